// Whole runs of the window, driven by window messages: start-up with and without
// a quiz file, the Open command and its messages, a pass to its score, the
// remembered file in the registry, Help Topics, About and Exit.

#include "frmtestsupport.h"
#include "about.h"

using namespace kestrelon::test;
using kestrelon::win32::kAbout;
using kestrelon::win32::kExit;
using kestrelon::win32::kHelpTopics;
using kestrelon::win32::kOpen;
using kestrelon::win32::kResetScore;

namespace kestrelon {
namespace {

// The quiz title plays no part in this text: a quiz titled "Trees" is still announced under this
// name.
const std::wstring kIntro = L"Choose a file category or press OK to begin the Orvandel quiz.";

// With no file remembered, Orvandel.txt is picked up without a dialog, and the window waits at the
// introduction until OK is pressed.
TEST(FrmSession, StartsWithTheQuizBesideTheProgram)
{
    Session session;
    session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    EXPECT_TRUE(IsWindowVisible(session.hwnd()));
    EXPECT_EQ(windowText(session.hwnd()), L"Trees");
    EXPECT_EQ(windowText(session.question()), kIntro);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(ownVisible(session.answer(i)));
        EXPECT_FALSE(ownVisible(session.element(layout::letter(i))));
    }
    EXPECT_TRUE(IsWindowVisible(session.element(layout::Id::Logo)));
    EXPECT_TRUE(IsWindowVisible(session.element(layout::Id::LogoText)));
    EXPECT_TRUE(IsWindowEnabled(session.ok()));
    EXPECT_TRUE(session.platform->dialogs.empty());
    // Start-up reads the setting but never writes it.
    EXPECT_EQ(session.storedFilename(), L"");
}

TEST(FrmSession, FirstRunWithoutQuizAsksAndCancelEndsUnseen)
{
    // Neither a quiz nor a dialog reply is set up, so the file dialog ends as cancelled.
    Session session;
    bool destroyed = false;
    // Set before load, because the window is destroyed inside that call.
    session.window->onDestroyed = [&] { destroyed = true; };
    EXPECT_FALSE(session.window->load());
    ASSERT_EQ(session.platform->dialogs.size(), 1u);
    const DialogCall& dialog = session.platform->dialogs[0];
    EXPECT_EQ(dialog.title, u"Select Quiz File");
    EXPECT_EQ(dialog.filter, u"Quiz Files (*.txt)|*.txt");
    EXPECT_EQ(dialog.directory, session.programDir());
    ASSERT_EQ(session.platform->messages.size(), 1u);
    EXPECT_EQ(session.platform->messages[0].text, u"You must select a quiz file to begin the quiz.  Exiting");
    EXPECT_EQ(session.platform->messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(session.window->handle(), nullptr);
}

TEST(FrmSession, FirstRunOpensTheChosenFileAndRemembersIt)
{
    Session session;
    // The name differs from Orvandel.txt, so start-up does not find the file by itself and has to
    // ask. The reply is queued before loading, since the dialog comes up during it.
    const Text chosen = session.writeQuiz("trees.txt", simpleQuiz("Trees;Bark;Leaf"));
    session.platform->dialogReplies.push_back(chosen);
    ASSERT_TRUE(session.loadAndShow());
    // The first question is asked at once.
    EXPECT_EQ(session.quiz().questionNumber(), 1);
    EXPECT_TRUE(IsWindowVisible(session.answer(1)));
    EXPECT_FALSE(IsWindowVisible(session.element(layout::Id::Logo)));
    // A file chosen in the dialog is written to the settings, unlike one found beside the program.
    EXPECT_EQ(session.storedFilename(), toWide(chosen));
    EXPECT_EQ(session.window->filename(), chosen);
}

TEST(FrmSession, RemembersTheFileBetweenRuns)
{
    Text chosen;
    {
        Session first;
        chosen = first.writeQuiz("birds.txt", simpleQuiz("Birds;Song;Wing"));
        // This quiz is there as well, so a second run that ignored the setting would show "Trees"
        // instead of "Birds".
        first.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
        ASSERT_TRUE(first.loadAndShow());
        first.platform->dialogReplies.push_back(chosen);
        first.menu(kOpen);
        EXPECT_EQ(first.storedFilename(), toWide(chosen));
        // The next run, same settings: it starts on the remembered file.
        FakePlatform again(first.programDir(), first.settingsKey());
        // The window is handed both the platform and the random source, so they are declared
        // before it and destroyed after it.
        RandomSource random{3};
        win32::Frm window(again, random);
        ASSERT_TRUE(window.load());
        EXPECT_EQ(window.filename(), chosen);
        EXPECT_EQ(windowText(window.handle()), L"Birds");
    }
}

TEST(FrmSession, InvalidFileFallsBackOnThePreviousOne)
{
    Session session;
    const Text current = session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
    // Stored before loading, as an earlier run would have left it.
    session.storeFilename(current);
    ASSERT_TRUE(session.loadAndShow());
    session.click(session.ok());
    // The right option's number becomes its letter: 3 gives 'A' + 3 - 1, which is 'C'. One right
    // answer is needed first, so that the count going back to 0 can be seen.
    session.key(session.answer(1), static_cast<wchar_t>(L'A' + session.rightAnswer() - 1));
    session.click(session.ok());
    ASSERT_EQ(session.quiz().rightCount(), 1);

    session.platform->dialogReplies.push_back(session.writeQuiz("broken.txt", "not a quiz\r\n"));
    session.menu(kOpen);
    ASSERT_EQ(session.platform->messages.size(), 1u);
    EXPECT_EQ(session.platform->messages[0].text, u"Not a valid quiz file");
    EXPECT_EQ(session.platform->messages[0].icon, MessageIcon::Warning);
    // The previous file starts again from its first question, counts at 0.
    EXPECT_EQ(session.quiz().questionNumber(), 1);
    EXPECT_EQ(session.quiz().rightCount(), 0);
    EXPECT_EQ(session.window->filename(), current);
    // The rejected file must not replace the remembered one, or the next run would start on it.
    EXPECT_EQ(session.storedFilename(), toWide(current));
    EXPECT_TRUE(IsWindow(session.hwnd()));
}

TEST(FrmSession, OpenCancelledChangesNothing)
{
    Session session;
    session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    session.click(session.ok());
    // Selects option 3 while the key goes to option 2, leaving a half-answered question that Open
    // could disturb.
    session.key(session.answer(2), L'c');
    const std::wstring question = windowText(session.question());
    // No reply is queued, so the dialog opened here is cancelled.
    session.menu(kOpen);
    EXPECT_EQ(windowText(session.question()), question);
    EXPECT_EQ(session.selectedAnswer(), 3);
    EXPECT_TRUE(IsWindowEnabled(session.ok()));
    EXPECT_TRUE(session.platform->messages.empty());
}

// A whole pass with the keys and the mouse: right answers, a wrong one explained
// while the question still shows, the score line, and the next pass.
TEST(FrmSession, PassToTheScoreAndOnAgain)
{
    Session session;
    session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf", 3));
    ASSERT_TRUE(session.loadAndShow());
    std::wstring questionAtExplanation;
    // Runs while the explanation is up, the one moment that shows whether the question behind it
    // has already moved on.
    session.platform->whileMessageShows = [&](const Message&) {
        questionAtExplanation = windowText(session.question());
    };

    session.click(session.ok());
    const std::wstring first = windowText(session.question());
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(first.rfind(L" 1. What is the ", 0), 0u) << first;
    // Right, by key and Enter.
    session.key(session.answer(1), static_cast<wchar_t>(L'a' + session.rightAnswer() - 1));
    session.key(session.answer(1), L'\r');
    EXPECT_EQ(session.quiz().rightCount(), 1);
    // Wrong, by mouse and OK.
    const int wrong = session.rightAnswer() % 4 + 1;
    const std::wstring second = windowText(session.question());
    // The wrong option is the one after the right one, with 4 going round to 1: right 3 gives 3 %
    // 4 + 1 = 4, and right 4 gives 1.
    session.click(session.answer(wrong));
    EXPECT_TRUE(IsWindowEnabled(session.ok()));
    session.click(session.ok());
    EXPECT_EQ(session.quiz().wrongCount(), 1);
    ASSERT_EQ(session.platform->messages.size(), 1u);
    // The same text as before the answer proves that the next question waits until the message is
    // closed.
    EXPECT_EQ(questionAtExplanation, second);
    EXPECT_EQ(session.platform->messages[0].text.rfind(u"The ", 0), 0u);
    // Right again; then the score line replaces the options.
    session.key(session.ok(), static_cast<wchar_t>(L'A' + session.rightAnswer() - 1));
    session.click(session.ok());
    // The quiz has three questions, so this third answer ends the pass.
    EXPECT_FALSE(IsWindowVisible(session.answer(1)));
    EXPECT_TRUE(IsWindowVisible(session.element(layout::Id::Logo)));
    EXPECT_TRUE(IsWindowEnabled(session.ok()));
    const std::wstring score = windowText(session.question());
    EXPECT_NE(score.find(L"2"), std::wstring::npos) << score;
    // Two right out of three is 66.67 percent, shown rounded to 67.
    EXPECT_NE(score.find(L"67%"), std::wstring::npos) << score;

    // Reset Score changes nothing on screen; the next OK starts a new pass.
    session.menu(kResetScore);
    EXPECT_EQ(windowText(session.question()), score);
    session.click(session.ok());
    EXPECT_EQ(session.quiz().questionNumber(), 1);
    // The new pass starts with no answers counted, although the last one ended with three.
    EXPECT_EQ(session.answered(), 0);
}

TEST(FrmSession, HelpTopicsOpensTheHelpFileBesideTheProgram)
{
    Session session;
    session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    session.menu(kHelpTopics);
    ASSERT_EQ(session.platform->helpCalls.size(), 1u);
    // The part after ">" is the HTML Help way of naming the window in which the file opens.
    EXPECT_EQ(session.platform->helpCalls[0].file, session.programDir() + u"\\QuizHelp.chm>Main");
    EXPECT_EQ(session.platform->helpCalls[0].command, 0);
    EXPECT_EQ(session.platform->helpCalls[0].data, 0);
    EXPECT_TRUE(session.platform->messages.empty());
}

TEST(FrmSession, AboutShowsTheVersionAndLegalTexts)
{
    Session session;
    session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    session.menu(kAbout);
    ASSERT_EQ(session.platform->messages.size(), 1u);
    EXPECT_EQ(session.platform->messages[0].text, AboutText(ThisApplication()));
    // The comparison above would hold for any text AboutText returns; this one pins the version
    // actually shown.
    EXPECT_NE(session.platform->messages[0].text.find(u"Kestrelon Ver. 1.0 Rev. 2"), Text::npos);
    EXPECT_EQ(session.platform->messages[0].icon, MessageIcon::None);
}

TEST(FrmSession, ExitAndTheCloseButtonEndTheProgram)
{
    // 0 stands for the Exit command and WM_CLOSE for the close button. Each turn needs a session
    // of its own, as the window is gone at its end.
    for (UINT how : {0u, static_cast<UINT>(WM_CLOSE)}) {
        Session session;
        session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf"));
        ASSERT_TRUE(session.loadAndShow());
        // Puts a question on screen first, so the empty message list below shows that leaving in
        // mid-pass asks nothing.
        session.click(session.ok());
        bool destroyed = false;
        session.window->onDestroyed = [&] { destroyed = true; };
        // Taken while the window still exists, so that IsWindow can be asked about that same
        // handle afterwards.
        HWND window = session.hwnd();
        if (how == WM_CLOSE)
            SendMessageW(window, WM_CLOSE, 0, 0);
        else
            session.menu(kExit);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_TRUE(session.platform->messages.empty());
    }
}

}  // namespace
}  // namespace kestrelon
