/*
 * Builds the texts a screen reader is given and picks colours by measured contrast. The naming
 * functions cut captions to the limits of captionpolicy, and Announcement joins several texts into
 * one. For colours, kLinear feeds RelativeLuminance, ContrastRatio compares two luminances, and
 * IsDark, TextColour, StrongestPixel and OutlineColour decide by that ratio. No state is kept
 * between calls.
 */
#include "accessibility.h"

#include "about.h"
#include "captionpolicy.h"
#include "windowstate.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kestrelon::accessibility {

Text OptionName(int option, TextView caption)
{
    // The letter label's text without its full stop: "b".
    Text name = layout::shownText(layout::element(layout::letter(option)));
    if (name.ends_with(u'.'))
        name.pop_back();
    if (!caption.empty())
        name += u", " + captions::Limited(caption, captions::kToolTipChars).text;
    return name;
}

Text QuestionName(TextView caption)
{
    return captions::Limited(caption, captions::kToolTipChars).text;
}

Text WindowName(TextView title)
{
    return captions::Limited(title, captions::kTitleChars).text;
}

Text LogoName()
{
    return Format(Tr(u"{program} logo"), {{u"program", ThisApplication().title}});
}

Text Announcement(const WindowState& state, int focusedOption)
{
    Text said;
    // An empty text adds neither words nor a line break, so breaks stand only between texts: "x",
    // "" and "y" make two lines.
    const auto add = [&said](TextView text) {
        if (text.empty())
            return;
        if (!said.empty())
            said += u'\n';
        said += text;
    };
    for (const Text& text : state.announcement)
        add(captions::Limited(text, captions::kToolTipChars).text);
    if (focusedOption >= 1 && focusedOption <= 4) {
        const auto& option = state.answers.at(static_cast<std::size_t>(focusedOption - 1));
        if (option.visible)
            add(option.name);  // cut already
    }
    return said;
}

namespace {

// The fifth root by Newton's method, from above, for the table below.
constexpr double FifthRoot(double x)
{
    // Needs x above 0 and at most 1: from 1.0 the steps fall towards the root, and the first that
    // no longer falls ends the search at the limit of double's precision. An x above 1 would
    // return 1.0 at once.
    double root = 1.0;
    for (int step = 0; step < 200; ++step) {
        const double next = root - (root * root * root * root * root - x) / (5 * root * root * root * root);
        if (next >= root)
            break;
        root = next;
    }
    return root;
}

// Each 8-bit channel's value in linear light, made by the compiler: pow() at run
// time would bring its tables from the maths library into every start (about
// 230 KiB resident) for these 256 values. v^2.4 = v^2 (v^2)^(1/5).
constexpr std::array<double, 256> kLinear = [] {
    std::array<double, 256> table{};
    for (int channel = 0; channel < 256; ++channel) {
        const double c = channel / 255.0;
        const double v = (c + 0.055) / 1.055;
        // Channels 0 to 10 take the straight part (10 / 255 is about 0.039), 11 and up the power
        // curve.
        table[static_cast<std::size_t>(channel)] = c <= 0.04045 ? c / 12.92 : v * v * FifthRoot(v * v);
    }
    return table;
}();

}  // namespace

double RelativeLuminance(Rgb colour)
{
    return 0.2126 * kLinear[colour.red] + 0.7152 * kLinear[colour.green] + 0.0722 * kLinear[colour.blue];
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double MinimumContrast(const layout::Font& font)
{
    const bool large = font.points >= 18 || (font.bold && font.points >= 14);
    return large ? 3.0 : 4.5;
}

bool IsDark(Rgb background)
{
    // With L the background's luminance this compares 1.05 / (L + 0.05) with (L + 0.05) / 0.05, so
    // the change comes near L = 0.179, well below the middle of the scale.
    return ContrastRatio(background, {255, 255, 255}) > ContrastRatio(background, {0, 0, 0});
}

layout::Colour TextColour(const layout::Element& element, const Scheme& scheme)
{
    const layout::Colour& wanted = element.foreground;
    if (wanted.kind != layout::Colour::Fixed)
        return wanted;
    const Rgb fixed{wanted.red, wanted.green, wanted.blue};
    // Darkness is tested apart from contrast, because a light fixed colour could pass the contrast
    // test on a dark background.
    if (!scheme.highContrast && !IsDark(scheme.background)
        && ContrastRatio(fixed, scheme.background) >= MinimumContrast(element.font))
        return wanted;
    return {element.background.kind == layout::Colour::WindowBackground ? layout::Colour::WindowText
                                                                        : layout::Colour::ButtonText};
}

Rgb StrongestPixel(std::span<const Rgb> pixels, Rgb background)
{
    Rgb strongest = background;
    // 1 is the ratio of background to itself; of pixels that stand out equally, the first is kept.
    double contrast = 1;
    for (const Rgb& pixel : pixels)
        if (const double c = ContrastRatio(pixel, background); c > contrast) {
            strongest = pixel;
            contrast = c;
        }
    return strongest;
}

Rgb OutlineColour(Rgb drawn, Rgb text, Rgb background)
{
    if (ContrastRatio(drawn, background) >= kOutlineContrast)
        return drawn;
    if (ContrastRatio(text, background) >= kOutlineContrast)
        return text;
    return IsDark(background) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

}  // namespace kestrelon::accessibility
