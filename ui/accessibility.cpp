#include "accessibility.h"

#include "about.h"
#include "captionpolicy.h"
#include "windowstate.h"

#include <algorithm>
#include <cmath>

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

double RelativeLuminance(Rgb colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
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
    return ContrastRatio(background, {255, 255, 255}) > ContrastRatio(background, {0, 0, 0});
}

layout::Colour TextColour(const layout::Element& element, const Scheme& scheme)
{
    const layout::Colour& wanted = element.foreground;
    if (wanted.kind != layout::Colour::Fixed)
        return wanted;
    const Rgb fixed{wanted.red, wanted.green, wanted.blue};
    if (!scheme.highContrast && !IsDark(scheme.background)
        && ContrastRatio(fixed, scheme.background) >= MinimumContrast(element.font))
        return wanted;
    return {element.background.kind == layout::Colour::WindowBackground ? layout::Colour::WindowText
                                                                         : layout::Colour::ButtonText};
}

Rgb StrongestPixel(std::span<const Rgb> pixels, Rgb background)
{
    Rgb strongest = background;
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
