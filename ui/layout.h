#pragma once
// The main window's layout, once for every face of it: places and sizes in twips,
// texts at creation, fonts, colours and tab order of the elements. The Qt window
// and the Win32 window both build themselves from this table, and the quiz checker
// estimates from it how much text they show.

#include "textroom.h"
#include "translate.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrelon::layout {

// Twips (1/1440 inch) from the top-left corner of the client area.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

// Twips as pixels at dpi, rounded to the nearest: at 96 dpi 15 twips make one pixel.
constexpr int toPixels(int twips, int dpi)
{
    return (twips * dpi + 720) / 1440;
}

// The fixed client area below the menu bar: 347 x 185 pixels at 96 dpi.
inline constexpr Place kClientArea{0, 0, 5205, 2775};

enum class Face {
    Window,   // "MS Sans Serif": the system's mapping of the name
    Display,  // the decorative display face of the logo text
};

struct Font {
    Face face;
    double points;
    bool bold;
};

inline constexpr std::u16string_view kWindowFamily = u"MS Sans Serif";
// Cabin Sketch, registered by some systems without the blank.
inline constexpr std::u16string_view kDisplayFamily = u"Cabin Sketch";
inline constexpr std::u16string_view kDisplayFamilyAlias = u"CabinSketch";

// The font of the window and of elements with none of their own.
inline constexpr Font kWindowFont{Face::Window, 8.25, false};

// A colour: one of the system's colour roles (following the user's scheme), a fixed
// colour, or no background at all.
struct Colour {
    enum Kind { ButtonFace, ButtonText, WindowBackground, WindowText, Fixed, Transparent };
    Kind kind;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

inline constexpr Colour kNavy{Colour::Fixed, 0, 0, 128};
inline constexpr Colour kGreen{Colour::Fixed, 0, 128, 0};
// Green that small text can be read in on the button face (6.5:1).
inline constexpr Colour kDarkGreen{Colour::Fixed, 0, 100, 0};

enum class Kind { Label, Option, Picture, Button };

// The elements in the order of the table below.
enum class Id {
    Question,
    Letter1,
    Letter2,
    Letter3,
    Letter4,
    Answer1,
    Answer2,
    Answer3,
    Answer4,
    Logo,
    LogoText,
    Ok,
    Mark,      // beside OK: the last answer was right
    PassMark,  // left of OK: a practice pass is running
};
inline constexpr int kElementCount = 14;

struct Element {
    Id id;
    std::string_view name;
    Kind kind;
    Place place;
    std::u16string_view text;  // at creation
    Font font;
    Colour foreground;
    Colour background;
    int tabIndex;
    // Takes the focus by Tab when visible and enabled; labels and the picture never do.
    bool tabStop;
};

inline constexpr std::u16string_view kIntro = N_(u"Choose a file category or press OK to begin the quiz.");

// The option rows begin at 720 twips and follow each other every 360.
inline constexpr int kFirstRow = 720;
inline constexpr int kRowStep = 360;

inline constexpr Font kAnswerFont{Face::Window, 9.75, true};
// A letter reads as the start of its option: the option's face and colour, on the
// option text's baseline (both are centred in the same row).
inline constexpr Font kLetterFont = kAnswerFont;
inline constexpr Colour kDefaultText{Colour::ButtonText};
inline constexpr Colour kDefaultBackground{Colour::ButtonFace};

// clang-format off
inline constexpr std::array<Element, kElementCount> kElements{{
    {Id::Question, "Question", Kind::Label, {240, 0, 4575, 615}, kIntro, {Face::Window, 12, true},
     kNavy, {Colour::Transparent}, 8, false},
    {Id::Letter1, "Letter(1)", Kind::Label, {240, kFirstRow, 255, 255}, N_(u"a."), kLetterFont,
     kNavy, kDefaultBackground, 4, false},
    {Id::Letter2, "Letter(2)", Kind::Label, {240, kFirstRow + kRowStep, 255, 255}, N_(u"b."), kLetterFont,
     kNavy, kDefaultBackground, 5, false},
    {Id::Letter3, "Letter(3)", Kind::Label, {240, kFirstRow + 2 * kRowStep, 255, 255}, N_(u"c."), kLetterFont,
     kNavy, kDefaultBackground, 6, false},
    {Id::Letter4, "Letter(4)", Kind::Label, {240, kFirstRow + 3 * kRowStep, 255, 255}, N_(u"d."), kLetterFont,
     kNavy, kDefaultBackground, 7, false},
    {Id::Answer1, "Answer(1)", Kind::Option, {480, kFirstRow, 4335, 255}, u"", kAnswerFont, kNavy,
     kDefaultBackground, 11, true},
    {Id::Answer2, "Answer(2)", Kind::Option, {480, kFirstRow + kRowStep, 4335, 255}, u"", kAnswerFont, kNavy,
     kDefaultBackground, 0, true},
    {Id::Answer3, "Answer(3)", Kind::Option, {480, kFirstRow + 2 * kRowStep, 4335, 255}, u"", kAnswerFont,
     kNavy, kDefaultBackground, 1, true},
    {Id::Answer4, "Answer(4)", Kind::Option, {480, kFirstRow + 3 * kRowStep, 4335, 255}, u"", kAnswerFont,
     kNavy, kDefaultBackground, 2, true},
    {Id::Logo, "Logo", Kind::Picture, {840, 720, 1575, 1335}, u"", kWindowFont,
     {Colour::WindowText}, {Colour::WindowBackground}, 9, false},
    {Id::LogoText, "LogoText", Kind::Label, {2760, 960, 1695, 1095}, u"Orvandel", {Face::Display, 18, true},
     kGreen, kDefaultBackground, 10, false},
    {Id::Ok, "Ok", Kind::Button, {2040, 2280, 975, 375}, N_(u"OK"), {Face::Window, 9.75, false}, kDefaultText,
     kDefaultBackground, 3, true},
    // The marks share OK's row, in the room either side of it; empty until the
    // window has something to say.
    {Id::Mark, "Mark", Kind::Label, {3135, 2280, 1680, 375}, u"", kAnswerFont, kDarkGreen, kDefaultBackground, 12,
     false},
    {Id::PassMark, "PassMark", Kind::Label, {240, 2280, 1680, 375}, u"", kAnswerFont, kNavy, kDefaultBackground,
     13, false},
}};
// clang-format on

constexpr const Element& element(Id id)
{
    return kElements[static_cast<int>(id)];
}

// An element's text at creation in the interface's language; the logo's name stays.
inline Text shownText(const Element& element)
{
    return element.text.empty() || element.id == Id::LogoText ? Text(element.text) : Tr(element.text);
}

constexpr Id answer(int index)  // 1 to 4
{
    return static_cast<Id>(static_cast<int>(Id::Answer1) + index - 1);
}

constexpr Id letter(int index)  // 1 to 4
{
    return static_cast<Id>(static_cast<int>(Id::Letter1) + index - 1);
}

constexpr bool tableIsConsistent()
{
    std::array<bool, kElementCount> tabIndexTaken{};
    for (int i = 0; i < kElementCount; ++i) {
        const Element& e = kElements[i];
        if (static_cast<int>(e.id) != i || e.tabIndex < 0 || e.tabIndex >= kElementCount || tabIndexTaken[e.tabIndex])
            return false;
        tabIndexTaken[e.tabIndex] = true;
    }
    return true;
}
static_assert(tableIsConsistent(), "rows in Id order, tab indices 0 to 13 once each");

// Every element by its tab index, 0 first.
constexpr std::array<Id, kElementCount> tabOrder()
{
    std::array<Id, kElementCount> order{};
    for (const Element& e : kElements)
        order[e.tabIndex] = e.id;
    return order;
}

// How far the window has grown past its own size, in twips: wider for an option
// that needs it, taller for a question of more lines than its label holds.
struct Growth {
    int wider = 0;
    int taller = 0;

    bool operator==(const Growth&) const = default;
};

// The client area grown by growth.
constexpr Place clientArea(Growth growth)
{
    return {0, 0, kClientArea.width + growth.wider, kClientArea.height + growth.taller};
}

// An element's place in a window grown by growth: the question and the options take
// the width, everything below the question moves down by the height, and what is
// centred under the options (the logo, OK and its marks) stays centred. With no
// growth, the table's place.
constexpr Place placed(Id id, Growth growth)
{
    Place place = element(id).place;
    switch (id) {
    case Id::Question:
        place.width += growth.wider;
        place.height += growth.taller;
        return place;
    case Id::Answer1:
    case Id::Answer2:
    case Id::Answer3:
    case Id::Answer4:
        place.width += growth.wider;
        break;
    case Id::Letter1:
    case Id::Letter2:
    case Id::Letter3:
    case Id::Letter4:
        break;
    default:
        place.left += growth.wider / 2;
        break;
    }
    place.top += growth.taller;
    return place;
}

// The logo bitmap is drawn at its own size from the inner top-left corner of Logo.
inline constexpr int kLogoWidth = 106;
inline constexpr int kLogoHeight = 93;

// How much text the question label and an option hold, in average glyphs, for the
// quiz checker, which measures without fonts. An average glyph of the window's bold
// face, as Liberation Sans (the fallback of its family) draws it, is about 0.477 of
// the face's size, and a line of it about 1.15 times the size high.
inline constexpr double kAverageGlyphEm = 0.477;
inline constexpr double kLineSpacingEm = 1.15;
// An option's text starts right of its circle.
inline constexpr int kOptionIndicatorPixels = 20;

constexpr double emPixels(const Font& font)
{
    return font.points * 96 / 72;
}

constexpr TextRoom textRoom()
{
    const Element& question = element(Id::Question);
    const Element& option = element(Id::Answer1);
    const auto glyphs = [](int pixels, const Font& font) {
        return static_cast<int>(pixels / (emPixels(font) * kAverageGlyphEm) + 0.5);
    };
    return {glyphs(toPixels(question.place.width, 96), question.font),
            static_cast<int>(toPixels(question.place.height, 96) / (emPixels(question.font) * kLineSpacingEm)),
            glyphs(toPixels(option.place.width, 96) - kOptionIndicatorPixels, option.font)};
}
static_assert(textRoom().questionWidth == 40 && textRoom().questionLines == 2 && textRoom().optionWidth == 43);

}  // namespace kestrelon::layout
