// Keys on the options and on OK: A to D in either case select, Enter runs the OK
// command once per press wherever the focus is, other characters do nothing.

#include "frmtestsupport.h"
#include "namedcases.h"

using namespace kestrelon::test;

namespace kestrelon {
namespace {

struct KeyCase {
    const char* name;
    int focus;  // an option 1 to 4, or 0 for OK
    wchar_t character;
    int selected;  // afterwards; option 1 is selected before
    int okRuns;
};

class FrmKey : public testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override
    {
        session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf", 5));
        ASSERT_TRUE(session.loadAndShow());
        session.click(session.ok());
        ASSERT_EQ(session.quiz().questionNumber(), 1);
        ASSERT_TRUE(IsWindowVisible(session.answer(1)));
        ASSERT_FALSE(IsWindowEnabled(session.ok()));
    }
    Session session;
};

TEST_P(FrmKey, ActsAsTheKeyHandlingSays)
{
    const KeyCase& c = GetParam();
    session.click(session.answer(1));
    ASSERT_EQ(session.selectedAnswer(), 1);
    ASSERT_TRUE(IsWindowEnabled(session.ok()));
    const int answeredBefore = session.answered();
    session.key(c.focus ? session.answer(c.focus) : session.ok(), c.character);
    EXPECT_EQ(session.answered() - answeredBefore, c.okRuns);
    if (c.okRuns == 0) {
        EXPECT_EQ(session.selectedAnswer(), c.selected);
        EXPECT_TRUE(IsWindowEnabled(session.ok()));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, FrmKey,
                         testing::Values(KeyCase{"aOnAnOption", 2, L'a', 1, 0}, KeyCase{"bOnAnOption", 2, L'b', 2, 0},
                                         KeyCase{"BOnAnOption", 2, L'B', 2, 0},
                                         KeyCase{"cOnAnotherOption", 4, L'c', 3, 0},
                                         KeyCase{"DOnOk", 0, L'D', 4, 0}, KeyCase{"bOnOk", 0, L'b', 2, 0},
                                         KeyCase{"eDoesNothing", 2, L'e', 1, 0},
                                         KeyCase{"OneDoesNothing", 2, L'1', 1, 0},
                                         KeyCase{"BlankDoesNothing", 3, L' ', 1, 0},
                                         KeyCase{"EOnOkDoesNothing", 0, L'E', 1, 0},
                                         KeyCase{"EscapeDoesNothing", 0, L'\x1b', 1, 0},
                                         KeyCase{"EnterOnAnOption", 2, L'\r', 1, 1},
                                         KeyCase{"EnterOnOk", 0, L'\r', 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrmKey, LetterSelectsAndEnablesOk)
{
    ASSERT_EQ(session.selectedAnswer(), 0);
    session.key(session.answer(1), L'd');
    EXPECT_EQ(session.selectedAnswer(), 4);
    EXPECT_TRUE(IsWindowEnabled(session.ok()));
}

TEST_F(FrmKey, EnterWithNothingSelectedCountsWrongAndExplains)
{
    session.key(session.answer(1), L'\r');
    EXPECT_EQ(session.quiz().wrongCount(), 1);
    ASSERT_EQ(session.platform->messages.size(), 1u);
    EXPECT_EQ(session.platform->messages[0].icon, MessageIcon::None);
    EXPECT_EQ(session.quiz().questionNumber(), 2);
}

// The dialog manager sees Enter on a focused control before the control does: it
// must reach the key handling once, not press the button as well.
TEST_F(FrmKey, EnterThroughTheMessageLoopRunsOkOnce)
{
    for (int focus : {0, 3}) {
        HWND target = focus ? session.answer(focus) : session.ok();
        session.click(session.answer(2));
        SetFocus(target);
        ASSERT_EQ(GetFocus(), target);
        const int before = session.answered();
        MSG down{target, WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {}};
        if (!session.window->preTranslate(down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        pumpMessages();
        EXPECT_EQ(session.answered() - before, 1) << (focus ? "option" : "OK");
    }
}

}  // namespace
}  // namespace kestrelon
