// What assistive technology is told and the colours of a high-contrast or dark
// scheme, as every face takes them from ui/accessibility.h.

#include "accessibility.h"
#include "captionpolicy.h"
#include "namedcases.h"
#include "windowstate.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrelon {
namespace {

using namespace accessibility;

// One option's number and caption with the name expected for it. Options count from 1, so 2 is
// "b".
struct NameCase {
    const char* name;
    int option;
    const char16_t* caption;
    const char16_t* expected;
};

class OptionNames : public testing::TestWithParam<NameCase> {};

// With a caption the name is the letter, a comma, a blank and the caption; with an empty one it is
// the letter alone, with no comma left hanging.
TEST_P(OptionNames, AreTheLetterAndTheWholeCaption)
{
    EXPECT_EQ(OptionName(GetParam().option, GetParam().caption), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OptionNames, testing::Values(
    NameCase{"Number", 2, u"55", u"b, 55"},
    NameCase{"NoCaptionYet", 1, u"", u"a"},
    // As written: an "&" is no access key here.
    NameCase{"Ampersand", 4, u"Salt & Pepper", u"d, Salt & Pepper"},
    NameCase{"NoneOfTheAbove", 3, u"None of the above", u"c, None of the above"}),
    CaseName());
// clang-format on

TEST(AccessibleNames, LongTextsAreCutWhereATooltipIs)
{
    // Far longer than the tooltip limit, so that both OptionName and QuestionName have to cut it.
    const Text caption(5000, u'v');
    const Text name = OptionName(2, caption);
    EXPECT_EQ(name.substr(0, 3), u"b, ");
    // The limit counts the caption, not the whole name: 3 characters for "b, ", then kToolTipChars
    // of caption, then the ellipsis.
    EXPECT_EQ(name.size(), 3 + captions::kToolTipChars + 1);
    EXPECT_EQ(name.back(), captions::kEllipsis);
    EXPECT_EQ(QuestionName(caption).size(), captions::kToolTipChars + 1);
    // A text within the limit comes back unchanged, its leading blank included.
    EXPECT_EQ(QuestionName(u" 1. What is the Symbol of Helium?"), u" 1. What is the Symbol of Helium?");
    EXPECT_EQ(WindowName(u"Trees"), u"Trees");
    // Window names have a limit of their own, kTitleChars, with the ellipsis again on top of it.
    EXPECT_EQ(WindowName(Text(500, u't')).size(), captions::kTitleChars + 1);
    EXPECT_EQ(LogoName(), u"Kestrelon logo");
}

// The texts announced and the option with the focus, counted from 1; 0 means that no option has
// it.
struct AnnouncementCase {
    const char* name;
    std::vector<Text> texts;
    int focused;
    bool optionsShown;
    Text expected;
};

class Announcements : public testing::TestWithParam<AnnouncementCase> {};

TEST_P(Announcements, AreTheTextsThenTheFocusedOptionInOneUtterance)
{
    WindowState state;
    // Index 1 is option 2, as the array counts from 0 and options from 1. It is the only answer
    // given a name here, so the cases that expect an option spoken focus 2.
    state.answers[1].name = OptionName(2, u"55");
    state.showOptions(GetParam().optionsShown);
    state.announce(GetParam().texts);
    // The parts are joined by a line break between them, none before the first or after the last.
    // An empty text adds no break: "" and " 1. Why?" give just " 1. Why?".
    EXPECT_EQ(Announcement(state, GetParam().focused), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Announcements, testing::Values(
    AnnouncementCase{"QuestionThenFocusedOption", {u" 2. What is 5 times 11?"}, 2, true,
                     u" 2. What is 5 times 11?\nb, 55"},
    AnnouncementCase{"FocusElsewhere", {u" Test completed.  Score: 1 right"}, 0, true,
                     u" Test completed.  Score: 1 right"},
    // The score line hides the options; one that kept the focus says nothing of itself.
    AnnouncementCase{"FocusedOptionHidden", {u" Test completed."}, 2, false, u" Test completed."},
    AnnouncementCase{"EachTextInTurn", {u"Practice pass.", u" 1. Why?"}, 2, true, u"Practice pass.\n 1. Why?\nb, 55"},
    AnnouncementCase{"EmptyTextsLeftOut", {u"", u" 1. Why?"}, 0, true, u" 1. Why?"}),
    CaseName());
// clang-format on

TEST(Announcements, ALongTextIsCutWhereATooltipIs)
{
    WindowState state;
    // No option has the focus, so the length below is that of the cut text and its ellipsis alone.
    state.announce({Text(5000, u'q')});
    const Text said = Announcement(state, 0);
    EXPECT_EQ(said.size(), captions::kToolTipChars + 1);
    EXPECT_EQ(said.back(), captions::kEllipsis);
}

TEST(Contrast, RatiosAsWcagDefinesThem)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black is
    // 1.05 / 0.05 = 21, the largest there is. Equal colours give 1, the smallest.
    EXPECT_DOUBLE_EQ(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio({119, 119, 119}, {119, 119, 119}), 1.0);
    // #777 on white is the classic just-below-AA grey.
    EXPECT_NEAR(ContrastRatio({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
    // Which colour is the text and which the background makes no difference, to the last bit: the
    // comparison is exact.
    EXPECT_EQ(ContrastRatio({0, 0, 128}, {240, 240, 240}), ContrastRatio({240, 240, 240}, {0, 0, 128}));
    EXPECT_TRUE(IsDark({53, 53, 53}));
    EXPECT_TRUE(IsDark({0, 0, 0}));
    EXPECT_FALSE(IsDark({240, 240, 240}));
    EXPECT_FALSE(IsDark({255, 255, 255}));
    // The minimum depends on the font: the question's counts as ordinary text, which needs 4.5:1,
    // the logo text's as large text, which needs 3:1.
    EXPECT_DOUBLE_EQ(MinimumContrast(layout::element(layout::Id::Question).font), 4.5);
    EXPECT_DOUBLE_EQ(MinimumContrast(layout::element(layout::Id::LogoText).font), 3.0);
}

// An element of the layout on a given background, and whether TextColour leaves it the colour the
// layout gives it.
struct ColourCase {
    const char* name;
    layout::Id id;
    Rgb background;
    bool highContrast;
    bool keepsItsOwn;  // else the scheme's button text
};

class TextColours : public testing::TestWithParam<ColourCase> {};

TEST_P(TextColours, FixedColoursGiveWayInHighContrastAndOnDark)
{
    const ColourCase& c = GetParam();
    const layout::Element& element = layout::element(c.id);
    const layout::Colour colour = TextColour(element, {c.background, c.highContrast});
    // A kept colour is compared in kind and in each channel. A replaced one is compared in kind
    // only, since the scheme decides what button text looks like.
    if (c.keepsItsOwn) {
        EXPECT_EQ(colour.kind, element.foreground.kind);
        EXPECT_EQ(colour.red, element.foreground.red);
        EXPECT_EQ(colour.green, element.foreground.green);
        EXPECT_EQ(colour.blue, element.foreground.blue);
    } else {
        EXPECT_EQ(colour.kind, layout::Colour::ButtonText);
    }
}

constexpr Rgb kLight{240, 240, 240};    // a light theme's window, Windows' button face
constexpr Rgb kClassic{212, 208, 200};  // the classic grey button face
constexpr Rgb kDark{53, 53, 53};
// Between light and dark: {0, 0, 128} on it reaches only about 4.05:1, short of the 4.5 ordinary
// text needs.
constexpr Rgb kMiddle{128, 128, 128};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TextColours, testing::Values(
    ColourCase{"NavyQuestionOnLight", layout::Id::Question, kLight, false, true},
    ColourCase{"NavyOptionOnClassicGrey", layout::Id::Answer2, kClassic, false, true},
    ColourCase{"GreenLogoTextOnLight", layout::Id::LogoText, kLight, false, true},
    ColourCase{"NavyQuestionOnDark", layout::Id::Question, kDark, false, false},
    ColourCase{"NavyOptionOnDark", layout::Id::Answer3, kDark, false, false},
    ColourCase{"GreenLogoTextOnDark", layout::Id::LogoText, kDark, false, false},
    ColourCase{"NavyOnMiddleGreyBelowTheMinimum", layout::Id::Answer1, kMiddle, false, false},
    ColourCase{"HighContrastWhite", layout::Id::Question, {255, 255, 255}, true, false},
    ColourCase{"HighContrastBlack", layout::Id::Answer4, {0, 0, 0}, true, false},
    ColourCase{"NavyLetterOnDark", layout::Id::Letter1, kDark, false, false},
    // The system's colours follow the scheme already.
    ColourCase{"OkInHighContrast", layout::Id::Ok, {0, 0, 0}, true, true}),
    CaseName());
// clang-format on

struct OutlineCase {
    const char* name;
    Rgb drawn;  // as the style or theme draws the outline
    // The first colour to fall back on when the drawn one is too faint.
    Rgb text;
    Rgb background;
    Rgb expected;
};

// The cases go through the choice in order: the drawn colour if it reaches kOutlineContrast, else
// the text's, else black or white.
class Outlines : public testing::TestWithParam<OutlineCase> {};

TEST_P(Outlines, KeepTheStylesColourOnlyAtThreeToOne)
{
    const OutlineCase& c = GetParam();
    const Rgb outline = OutlineColour(c.drawn, c.text, c.background);
    EXPECT_EQ(outline, c.expected);
    // Holds the expected colours to the rule as well, so a new case cannot expect an outline that
    // is too faint. On {100, 100, 100} the text's {140, 140, 140} gives about 1.8:1, while white
    // gives about 5.9 and black about 3.5; on {190, 190, 190} white would give under 1.9 and black
    // gives about 11.3.
    EXPECT_GE(ContrastRatio(outline, c.background), kOutlineContrast);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Outlines, testing::Values(
    // A light grey circle of about 2:1 on a light window: the text's black instead.
    OutlineCase{"PaleCircleOnLight", {150, 150, 150}, {0, 0, 0}, kLight, {0, 0, 0}},
    OutlineCase{"DarkCircleOnLightKept", {90, 90, 90}, {0, 0, 0}, kLight, {90, 90, 90}},
    OutlineCase{"DimCircleOnDark", {80, 80, 80}, {255, 255, 255}, kDark, {255, 255, 255}},
    OutlineCase{"InvisibleOnHighContrastBlack", {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}},
    // A palette whose text falls short too: white on a dark middle grey.
    OutlineCase{"TextShortOnMiddleGrey", {110, 110, 110}, {140, 140, 140}, {100, 100, 100},
                {255, 255, 255}},
    OutlineCase{"TextShortOnLightGrey", {200, 200, 200}, {170, 170, 170}, {190, 190, 190}, {0, 0, 0}}),
    CaseName());
// clang-format on

TEST(Outlines, AMarkIsSeenByItsStrongestPixel)
{
    const std::vector<Rgb> pale{kLight, {200, 200, 200}, {128, 128, 128}, {230, 230, 230}};
    // Against this window {128, 128, 128} has about 3.5:1 and {200, 200, 200} about 1.5:1. The
    // window's own colour among the pixels counts for 1:1 and so does not win.
    EXPECT_EQ(StrongestPixel(pale, kLight), (Rgb{128, 128, 128}));
    // On a dark window the lighter pixel stands out, not the darker.
    const std::vector<Rgb> onDark{{0, 0, 0}, {120, 120, 120}, kDark};
    // Black has about 1.7:1 on this window, {120, 120, 120} about 2.8:1.
    EXPECT_EQ(StrongestPixel(onDark, kDark), (Rgb{120, 120, 120}));
    // With no pixels the background itself comes back, which has a contrast of 1 and so reads as a
    // mark that cannot be seen.
    EXPECT_EQ(StrongestPixel({}, kLight), kLight);
}

}  // namespace
}  // namespace kestrelon
