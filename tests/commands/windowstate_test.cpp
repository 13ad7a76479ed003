// The window's state as a face draws it: captions cut once to the room the face
// measures, with their tool tips and names, and the element that takes the focus.

#include "accessibility.h"
#include "captionpolicy.h"
#include "namedcases.h"
#include "windowmeasure.h"
#include "windowstate.h"
#include "utf8.h"
#include "translate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrelon {
namespace {

// A face whose every character is 10 pixels wide, its elements 100 pixels wide and
// one line of 20 high (the question two); it counts what it is asked to measure.
class MeasuredWindow : public WindowMeasure {
public:
    mutable int measured = 0;
    captions::Room room(layout::Id id) const override { return {100, id == layout::Id::Question ? 40 : 20, 20}; }
    int textWidth(layout::Id, TextView text) const override
    {
        ++measured;
        return 10 * static_cast<int>(text.size());
    }
};

TEST(WindowState, CaptionsAreCutToTheRoomWithTheWholeInTheToolTipAndTheName)
{
    MeasuredWindow window;
    const WindowState before;
    WindowState state = before;
    state.title = u"Trees";
    state.showQuestion(u"one two three four five six seven eight nine ten eleven");
    state.answers[0].caption = u"Salt & Pepper";
    state.answers[1].caption = u"Short";
    state.item(menus::category(1)).caption = u"Nuts & Seeds";
    Lay(state, before, window);

    EXPECT_EQ(state.shownTitle, u"Trees");
    EXPECT_EQ(state.windowName, accessibility::WindowName(u"Trees"));
    ASSERT_FALSE(state.shownQuestion.empty());
    EXPECT_EQ(state.shownQuestion.back(), captions::kEllipsis);
    EXPECT_EQ(state.questionToolTip, state.question);
    EXPECT_EQ(state.questionName, accessibility::QuestionName(state.question));
    // 13 characters do not fit in 10: cut, the "&" doubled for the toolkits in what
    // shows, and the whole as the user reads it in the tool tip and the name.
    EXPECT_EQ(state.answers[0].shown.back(), captions::kEllipsis);
    EXPECT_EQ(state.answers[0].toolTip, u"Salt & Pepper");
    EXPECT_EQ(state.answers[0].name, accessibility::OptionName(1, u"Salt & Pepper"));
    EXPECT_EQ(state.answers[1].shown, u"Short");
    EXPECT_EQ(state.answers[1].toolTip, u"");
    EXPECT_EQ(state.item(menus::category(1)).shown, u"Nuts && Seeds");
    // A fixed item keeps its access-key mark.
    EXPECT_EQ(state.item(menus::Item::Open).shown, menus::entry(menus::Item::Open).caption);
}

struct DirectionCase {
    const char* name;
    const char16_t* text;
    const char* interface;
    bool rightToLeft;
};
class TextReads : public testing::TestWithParam<DirectionCase> {};

// A question or an option reads as its first strong character does, whatever the
// interface's language; numbers, blanks and punctuation decide nothing.
TEST_P(TextReads, AsItsFirstStrongCharacter)
{
    const DirectionCase& c = GetParam();
    SetInterfaceLanguage(LanguageFor(c.interface));
    MeasuredWindow window;
    const WindowState before;
    WindowState state = before;
    state.showQuestion(c.text);
    state.answers[2].caption = c.text;
    Lay(state, before, window);
    SetInterfaceLanguage(English());
    EXPECT_EQ(state.questionRightToLeft, c.rightToLeft);
    EXPECT_EQ(state.answers[2].rightToLeft, c.rightToLeft);
    EXPECT_FALSE(state.answers[0].rightToLeft && !c.rightToLeft);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripts, TextReads, testing::Values(
    DirectionCase{"English", u" 3. What is the capital of France?", "en", false},
    DirectionCase{"HebrewAfterTheNumber", u" 12. \u05DE\u05D4 \u05D4\u05D1\u05D9\u05E8\u05D4?", "en", true},
    DirectionCase{"ArabicUnderGerman", u" 7. \u0645\u0627 \u0647\u064A \u0639\u0627\u0635\u0645\u0629 2024?", "de", true},
    DirectionCase{"EnglishUnderArabic", u" 7. Paris 1789", "ar", false},
    DirectionCase{"LatinAfterArabicDigits", u"\u0661\u0662 km", "en", false},
    DirectionCase{"OnlyNumbersReadAsTheInterface", u" 4. 1024 (2^10)", "ar", true},
    DirectionCase{"OnlyNumbersUnderEnglish", u" 4. 1024", "en", false},
    DirectionCase{"RightToLeftMarkFirst", u"\u200F(12) abc", "en", true},
    DirectionCase{"GreekIsLeftToRight", u"\u00AB\u03B1\u03B2\u00BB", "ar", false}), CaseName());
// clang-format on

TEST(WindowState, ACaptionAsBeforeKeepsItsCutUnmeasured)
{
    MeasuredWindow window;
    WindowState before;
    before.showQuestion(u"one two three four five six seven eight nine ten eleven");
    for (auto& answer : before.answers)
        answer.caption = u"a long option that does not fit";
    Lay(before, WindowState(), window);
    window.measured = 0;

    WindowState state = before;
    state.showQuestion(state.question);  // the same text told again
    state.selectAnswer(2);
    Lay(state, before, window);
    EXPECT_EQ(window.measured, 0);
    EXPECT_EQ(state.shownQuestion, before.shownQuestion);
    EXPECT_EQ(state.answers[3].shown, before.answers[3].shown);
    EXPECT_NE(state.questionShows, before.questionShows);
}

TEST(WindowState, ALiteralCaptionDoublesEveryAmpersand)
{
    EXPECT_EQ(captions::Literal(u"&a && b&"), u"&&a &&&& b&&");
    EXPECT_EQ(captions::Literal(u""), u"");
}

// The same face on a screen whose work area holds a client area of 800 x 300 pixels
// (the window's own is 347 x 185): 453 pixels to grow wider, 115 taller.
class ScreenWindow : public MeasuredWindow {
public:
    Extent work{800, 300};
    Extent workArea() const override { return work; }
};

struct GrowthCase {
    const char* name;
    const char16_t* question;
    const char16_t* option;  // the first option's caption, the others short
    int widerPixels;         // at least so much wider; -1: the whole work area
    int tallerPixels;        // -1: the whole work area
    bool cut;
};

class WindowGrowth : public testing::TestWithParam<GrowthCase> {};

// The window grows for what does not fit, up to the screen's work area; only past
// that is a caption cut. The next state whose texts fit is at the window's own size.
TEST_P(WindowGrowth, GrowsToTheWorkAreaAndBack)
{
    const GrowthCase& c = GetParam();
    ScreenWindow window;
    const WindowState before;
    WindowState state = before;
    state.showQuestion(c.question);
    state.answers[0].caption = c.option;
    state.answers[1].caption = u"Short";
    Lay(state, before, window);
    const int wider = layout::toPixels(layout::kClientArea.width + state.growth.wider, 96) - 347;
    const int taller = layout::toPixels(layout::kClientArea.height + state.growth.taller, 96) - 185;
    if (c.widerPixels < 0) {
        EXPECT_EQ(wider, 800 - 347);
    } else {
        EXPECT_GE(wider, c.widerPixels);
    }
    EXPECT_LE(wider, std::max(c.widerPixels, 800 - 347) + 1);
    if (c.tallerPixels < 0) {
        EXPECT_LE(taller, 300 - 185);
    } else {
        EXPECT_GE(taller, c.tallerPixels);
    }
    const bool questionCut = !state.questionToolTip.empty();
    const bool optionCut = !state.answers[0].toolTip.empty();
    EXPECT_EQ(questionCut || optionCut, c.cut);
    if (!questionCut) {
        EXPECT_EQ(state.shownQuestion, state.question);
    }
    if (!optionCut) {
        EXPECT_EQ(state.answers[0].shown, state.answers[0].caption);
    }
    EXPECT_EQ(state.answers[1].shown, u"Short");

    WindowState next = state;
    next.showQuestion(u" 2. Short?");
    for (auto& answer : next.answers)
        answer.caption = u"Short";
    Lay(next, state, window);
    EXPECT_EQ(next.growth, layout::Growth{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, WindowGrowth, testing::Values(
    GrowthCase{"AllFit", u" 1. Short?", u"Short", 0, 0, false},
    // 300 pixels where the option has 100.
    GrowthCase{"AnOptionWiderThanItsRoom", u" 1. Short?", u"abcdefghij abcdefghij abcdefgh", 200, 0, false},
    GrowthCase{"AnOptionPastTheScreen", u" 1. Short?",
               u"abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij", -1, 0, true},
    // Two words a line: four lines where the label holds two.
    GrowthCase{"AQuestionOfFourLines", u"aaaa bbbb cccc dddd eeee ffff gggg hhhh", u"Short", 0, 40, false},
    GrowthCase{"AQuestionPastTheScreen",
               u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr",
               u"Short", 0, -1, true}),
    CaseName());
// clang-format on

// Hidden options ask for no room: the score line or the introduction shows in the
// window's own width.
TEST(WindowGrowth, HiddenOptionsDoNotWidenTheWindow)
{
    ScreenWindow window;
    const WindowState before;
    WindowState state = before;
    state.answers[0].caption = u"abcdefghij abcdefghij abcdefgh";
    state.showOptions(false);
    Lay(state, before, window);
    EXPECT_EQ(state.growth.wider, 0);
}

// Where the introduction cannot show whole, its title gives way inside its quotes:
// the sentence keeps its beginning and its end.
TEST(WindowGrowth, TheIntroductionsTitleGivesWayInsideItsQuotes)
{
    ScreenWindow window;
    // Seventeen lines of ten characters.
    window.work = {800, 500};
    const Text title = u"Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Mu Nu Xi Omicron Pi Rho";
    const Text text = u"Choose a file category or press OK to begin the quiz \"" + title + u"\".";
    const WindowState before;
    WindowState state = before;
    state.showQuestion(text, {text.size() - 2 - title.size(), title.size()});
    Lay(state, before, window);
    EXPECT_TRUE(state.shownQuestion.starts_with(u"Choose a file category or press OK to begin the quiz \"Alpha"))
        << ToUtf8(state.shownQuestion);
    EXPECT_TRUE(state.shownQuestion.ends_with(u"\u2026\".")) << ToUtf8(state.shownQuestion);
    EXPECT_EQ(state.questionToolTip, text);
}

struct FocusCase {
    const char* name;
    bool optionsShown;
    bool ok;
    layout::Id first;
};

class FirstFocus : public testing::TestWithParam<FocusCase> {};

TEST_P(FirstFocus, IsTheFirstTabStopShownAndEnabled)
{
    WindowState state;
    state.showOptions(GetParam().optionsShown);
    state.ok = GetParam().ok;
    EXPECT_EQ(kestrelon::FirstFocus(state), GetParam().first);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(States, FirstFocus, testing::Values(
    FocusCase{"TheLogoAndOk", false, true, layout::Id::Ok},
    // The table's tab order starts at the second option.
    FocusCase{"AQuestionWithOkGreyedOut", true, false, layout::Id::Answer2},
    FocusCase{"AQuestionAnswered", true, true, layout::Id::Answer2}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
