#pragma once
// What assistive technology is told and what the user's colours change, decided once
// for every face: the names a screen reader reads for the window's elements, and
// which colour the elements' text takes in a high-contrast or dark colour scheme.
// Each face measures its own scheme and raises its own platform's events; what the
// names are and when a fixed colour gives way is here.

#include "layout.h"
#include "text.h"
#include "translate.h"

#include <cstdint>
#include <span>

namespace kestrelon {
struct WindowState;
}

namespace kestrelon::accessibility {

// An option's name: its letter and its whole caption, "b, 55" (up to the length of
// a tool tip); the letter alone while it has no caption. option is 1 to 4.
Text OptionName(int option, TextView caption);

// The question label's name: its whole caption, up to the length of a tool tip.
Text QuestionName(TextView caption);

// The window's name: the quiz title as its title bar shows it.
Text WindowName(TextView title);

// The logo picture's name, "Kestrelon logo".
Text LogoName();

// What a screen reader says of a change in place (WindowState::announcement): its
// texts, then the name of the option that has the focus (1 to 4; 0 when none has),
// in one utterance, since a screen reader cuts off what it was saying for the next.
// Each text is cut where a tool tip is; the texts stand on lines of their own.
Text Announcement(const WindowState& state, int focusedOption);

// The start of a practice pass, said before its first question.
inline constexpr std::u16string_view kPracticeStarts = N_(u"Practice pass.");

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

// Relative luminance and contrast ratio as WCAG 2.1 defines them: 1:1 to 21:1.
double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);

// The least contrast the text of font needs against its background: 4.5:1, or 3:1
// for large text (18 points, or 14 points bold).
double MinimumContrast(const layout::Font& font);

// A background that white text stands out from better than black text does.
bool IsDark(Rgb background);

// What a face measured of the user's colour scheme: the background the window's
// text stands on, and whether the system is in a high-contrast mode.
struct Scheme {
    Rgb background;
    bool highContrast = false;
};

// The colour element's text is drawn in under scheme: the table's colour, except
// that a fixed colour gives way to the scheme's own text colour for the element's
// background when the system is in high contrast, when the background is dark, or
// when the fixed colour would stand against it below the minimum contrast. On a
// light scheme the window keeps its look.
layout::Colour TextColour(const layout::Element& element, const Scheme& scheme);

// The least contrast a control's outline needs against what is next to it, so that
// the control and its state can be made out: an option's circle, a focus frame.
inline constexpr double kOutlineContrast = 3.0;

// The pixel of pixels that stands out most from background: the colour a style's
// drawing of a small mark (an option's circle) shows at best, read from an image of
// it. background itself when pixels is empty.
Rgb StrongestPixel(std::span<const Rgb> pixels, Rgb background);

// The colour a control's outline is drawn in on background: drawn, the colour the
// style or theme gives it, while it stands out at kOutlineContrast; else the
// scheme's text colour, or where that falls short too, black or white, whichever
// stands out more.
Rgb OutlineColour(Rgb drawn, Rgb text, Rgb background);

}  // namespace kestrelon::accessibility
