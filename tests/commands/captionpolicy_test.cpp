// How much of a caption shows, measured here with a font of ten pixels a character:
// whole when it fits, otherwise cut with an ellipsis after the last word that fits,
// inside a word only when one fills a line, and never inside a character.

#include "captionpolicy.h"
#include "namedcases.h"

#include <gtest/gtest.h>

namespace kestrelon {
namespace {

int TenPixels(TextView text)
{
    return static_cast<int>(text.size()) * 10;
}

struct FitCase {
    const char* name;
    const char16_t* caption;
    std::size_t chars;
    int width;  // pixels: characters times ten
    int lines;
    const char16_t* shown;
    bool toolTip;
};

class Fitted : public testing::TestWithParam<FitCase> {};

TEST_P(Fitted, ShowsWhatFits)
{
    const FitCase& c = GetParam();
    const captions::Shown shown = captions::Fitted(c.caption, c.chars, c.width, c.lines, TenPixels);
    EXPECT_EQ(shown.text, Text(c.shown));
    EXPECT_EQ(shown.toolTip, c.toolTip ? Text(c.caption) : Text());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Captions, Fitted, testing::Values(
    FitCase{"FitsOnOneLine", u"one two", 100, 70, 1, u"one two", false},
    FitCase{"FitsOnTwoLines", u"one two three", 100, 70, 2, u"one two three", false},
    FitCase{"CutAfterTheLastWordThatFits", u"one two three four", 100, 90, 1, u"one two\u2026", true},
    FitCase{"CutOnTheLastOfTwoLines", u"one two three four five", 100, 90, 2, u"one two three\u2026", true},
    FitCase{"AWordWiderThanALineBreaksInside", u"abcdefghijklmnop", 100, 50, 2, u"abcdefghi\u2026", true},
    FitCase{"PastItsCharactersItIsCutWhateverTheRoom", u"one two three", 7, 1000, 1, u"one two\u2026", true},
    FitCase{"ASurrogatePairStaysWhole", u"ab\U0001F985cd", 3, 1000, 1, u"ab\u2026", true},
    FitCase{"AMarkStaysWithItsLetter", u"abe\u0301cd", 3, 1000, 1, u"ab\u2026", true},
    FitCase{"EmptyShowsEmpty", u"", 100, 10, 1, u"", false}),
    CaseName());
// clang-format on

TEST(FittedBox, TextAndDetailShareTheLinesTheScreenHas)
{
    // Ten lines of ten characters: the detail keeps at most a third, the text the rest
    // but the line between them.
    Text text;
    for (int i = 0; i < 40; ++i)
        text += u"word ";
    const Text detail = u"line 3: why it failed, told in words of a sentence";
    const auto box = captions::FittedBox(text, detail, 100, 10, TenPixels);
    EXPECT_EQ(box.detail, u"line 3: why it failed,\u2026");
    EXPECT_EQ(box.text.back(), u'\u2026');
    EXPECT_EQ(box.text.size(), 6u * 10u);
}

TEST(FittedBox, ParagraphsStartTheirOwnLines)
{
    const Text about = u"Company\r\n\r\nKestrelon 1.0\r\nCopyright\r\nmore";
    EXPECT_EQ(captions::FittedBox(about, u"", 200, 5, TenPixels).text, about);
    EXPECT_EQ(captions::FittedBox(about, u"", 200, 4, TenPixels).text,
              u"Company\r\n\r\nKestrelon 1.0\r\nCopyright\u2026");
}

}  // namespace
}  // namespace kestrelon
