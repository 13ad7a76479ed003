// Whole runs through the real widgets: start-up with and without a quiz file, a pass
// answered with the mouse and the keys, the score line, Reset Score, Open of a good
// and of a broken file, Help Topics, About and Exit. The Open dialog, the boxes and
// the help viewer are test doubles; the settings are real, kept in a temporary
// folder.

#include "frmtestsupport.h"

#include <QtTest>

using namespace kestrelon;
using namespace kestrelon::test;

namespace {

// Compared character for character, including the two blanks before "Exiting".
const QString kMustSelect = QStringLiteral("You must select a quiz file to begin the quiz.  Exiting");

}  // namespace

// The doubles record what the window asks of them, and the tests read it back through dialogs(),
// messages() and helpCalls(). Replies and hooks must be set before the step that opens the box. As
// init() makes a new Session, a size of 1 means one call in this test.
class FrmSession : public QObject {
    Q_OBJECT

private slots:
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup() { m_session.reset(); }

    void startUpWithTheSampleQuizShowsTheIntro();
    void startUpWithoutQuizAsksBeforeShowing_data();
    void startUpWithoutQuizAsksBeforeShowing();
    void wholePass();
    void openBrokenFileKeepsThePreviousQuiz();
    void openCancelledChangesNothing();
    void openBrokenFileWithoutPreviousEnds();
    void helpTopicsAndAbout();
    void exitClosesTheWindow();

private:
    std::unique_ptr<Session> m_session;
};

void FrmSession::startUpWithTheSampleQuizShowsTheIntro()
{
    Session& s = *m_session;
    // Orvandel.txt in the program folder is the file load() falls back on, so no dialog is needed.
    QFile::copy(QStringLiteral(KESTRELON_SAMPLE_QUIZ), s.programDir() + QStringLiteral("/Orvandel.txt"));
    QVERIFY(s.window->load());
    QVERIFY(s.dialogs().isEmpty());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("The First Forty Elements"));
    QCOMPARE(s.question()->text(),
             QStringLiteral("Choose a file category or press OK to begin the Orvandel quiz."));
    // isHidden() is asked because the window isn't shown yet: isVisible() would be false for every
    // child, whether it was hidden on purpose or not.
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(s.answer(i)->isHidden());
        QVERIFY(s.element(QStringLiteral("Label1(%1)").arg(i))->isHidden());
    }
    QVERIFY(!s.element(QStringLiteral("Logo"))->isHidden());
    QVERIFY(!s.element(QStringLiteral("LogoText"))->isHidden());
    QVERIFY(s.ok()->isEnabled());
    QCOMPARE(toQString(s.window->filename()), s.programDir() + QStringLiteral("/Orvandel.txt"));
    // Falling back on the default is not remembered.
    QVERIFY(s.storedFilename().isEmpty());
}

void FrmSession::startUpWithoutQuizAsksBeforeShowing_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("a quiz is chosen") << true;
    QTest::newRow("the dialog is cancelled") << false;
}

void FrmSession::startUpWithoutQuizAsksBeforeShowing()
{
    QFETCH(bool, choose);
    Session& s = *m_session;
    // The file is named trees.txt and isn't stored in the settings, so load() can't find it by
    // itself and has to ask.
    const QString quiz = s.writeQuiz(QStringLiteral("trees.txt"), simpleQuiz("Trees;Bark;Leaf"));
    if (choose)
        s.replyToDialog(quiz);
    // Starts as true so that the check in the cancelled case fails if the hook never runs. When a
    // quiz is chosen no message appears, and the flag is not looked at.
    bool shownDuringDialog = true;
    s.whileMessageShows([&](const QString&) { shownDuringDialog = s.window->isVisible(); });

    // load() returns false after a cancel, and in neither case does it show the window itself.
    QCOMPARE(s.window->load(), choose);
    QVERIFY(!s.window->isVisible());
    QCOMPARE(s.dialogs().size(), 1);
    QCOMPARE(s.dialogs()[0].title, QStringLiteral("Select Quiz File"));
    QCOMPARE(s.dialogs()[0].filter, QStringLiteral("Quiz Files (*.txt)|*.txt"));
    QCOMPARE(s.dialogs()[0].directory, s.programDir());
    if (choose) {
        // The window opens on the first question, and the choice is remembered.
        QVERIFY(s.messages().isEmpty());
        QVERIFY(s.question()->text().startsWith(QStringLiteral(" 1. What is the ")));
        QVERIFY(!s.answer(1)->isHidden());
        // OK stays disabled until an option is selected; on the intro it is enabled.
        QVERIFY(!s.ok()->isEnabled());
        QCOMPARE(s.storedFilename(), quiz);
    } else {
        QCOMPARE(s.messages().size(), 1);
        QCOMPARE(s.messages()[0].text, kMustSelect);
        QCOMPARE(s.messages()[0].icon, MessageIcon::Warning);
        QVERIFY(!shownDuringDialog);
        QVERIFY(s.storedFilename().isEmpty());
    }
}

// The pass has three questions, answered right, wrong, right. The expected score line and the
// count of 3 after the restart both rest on that order.
void FrmSession::wholePass()
{
    Session& s = *m_session;
    const QString quiz = s.writeQuiz(QStringLiteral("trees.txt"), simpleQuiz("Trees;Bark;Leaf", 3));
    // With the path stored, load() opens the quiz straight away and starts on the intro.
    s.storeFilename(quiz);
    QVERIFY(s.window->load());
    s.window->show();
    // Focus needs an active window: without the wait, focusWidget() could be null when the keys
    // are sent.
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));

    // The intro: OK starts the quiz.
    QTest::mouseClick(s.ok(), Qt::LeftButton);
    QCOMPARE(s.quiz().questionNumber(), 1);

    // Question 1, right, with the mouse.
    QTest::mouseClick(s.answer(s.quiz().correctPosition()), Qt::LeftButton, {}, QPoint(6, 8));
    // Selecting an option is what enables OK; the answer is counted only when OK is pressed.
    QVERIFY(s.ok()->isEnabled());
    QTest::mouseClick(s.ok(), Qt::LeftButton);
    QCOMPARE(s.quiz().rightCount(), 1);
    QCOMPARE(s.quiz().questionNumber(), 2);

    // Question 2, wrong, with the keys; the explanation waits with the question
    // still on screen until its box is closed.
    const QString question2 = s.question()->text();
    QString behindTheBox;
    // The hook runs while the box is open, so it catches what the label shows at that moment,
    // before the next question replaces it.
    s.whileMessageShows([&](const QString&) { behindTheBox = s.question()->text(); });
    // Gives the next position, wrapping round: 2 becomes 3 and 4 becomes 1. The result is within 1
    // to 4 and differs from the right one.
    const int wrong = s.quiz().correctPosition() % 4 + 1;
    // Pressing OK must have moved the focus to an option. Which one it is doesn't matter here, as
    // the letter keys select from any of them.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused == s.answer(1) || focused == s.answer(2) || focused == s.answer(3) || focused == s.answer(4));
    // Position 1 is the key a, so wrong = 3 sends c.
    QTest::keyClick(focused, char('a' + wrong - 1));
    QCOMPARE(s.selectedAnswer(), wrong);
    // The focus widget is fetched again because selecting by key may have moved the focus. Return
    // here does the work of OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(s.quiz().wrongCount(), 1);
    QCOMPARE(s.messages().size(), 1);
    QCOMPARE(s.messages()[0].icon, MessageIcon::None);
    QVERIFY(s.messages()[0].text.startsWith(QStringLiteral("The ")));
    QCOMPARE(behindTheBox, question2);
    // The hook holds references to local variables, so it is removed once it has served.
    s.whileMessageShows(nullptr);

    // Question 3, right; then the score line in place of the options.
    s.answer(s.quiz().correctPosition())->click();
    // Two right out of three is 66.7 percent, which the line rounds to 67%.
    s.ok()->click();
    QCOMPARE(s.question()->text(),
             QStringLiteral(" Test completed.  Score: 2 right, and 1 wrong.  (67%). Practice more."));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!s.answer(i)->isVisible());
    QVERIFY(s.element(QStringLiteral("Logo"))->isVisible());
    QVERIFY(s.element(QStringLiteral("LogoText"))->isVisible());
    QVERIFY(s.ok()->isEnabled());

    // The next OK starts again from the top; the counts run on until Reset Score.
    s.ok()->click();
    QCOMPARE(s.quiz().questionNumber(), 1);
    // Still the 2 right and 1 wrong of the finished pass: starting over doesn't touch the counts.
    QCOMPARE(s.answered(), 3);
    s.action(QStringLiteral("mResetScore"))->trigger();
    QCOMPARE(s.answered(), 0);
    QCOMPARE(s.quiz().questionNumber(), 1);
}

void FrmSession::openBrokenFileKeepsThePreviousQuiz()
{
    Session& s = *m_session;
    const QString good = s.writeQuiz(QStringLiteral("trees.txt"), simpleQuiz("Trees;Bark;Leaf", 3));
    s.storeFilename(good);
    QVERIFY(s.window->load());
    s.ok()->click();
    s.answer(s.quiz().correctPosition())->click();
    s.ok()->click();
    // One answer is counted first, so that the 0 after the failed Open shows a real reset and not
    // a count that never moved.
    QCOMPARE(s.answered(), 1);

    s.replyToDialog(s.writeQuiz(QStringLiteral("broken.txt"), quizBytes({"not a quiz at all"})));
    s.action(QStringLiteral("mOpen"))->trigger();
    QCOMPARE(s.messages().size(), 1);
    QCOMPARE(s.messages()[0].text, QStringLiteral("Not a valid quiz file"));
    QCOMPARE(s.messages()[0].icon, MessageIcon::Warning);
    // The previous quiz again from its first question, counts at 0, nothing forgotten.
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Trees"));
    QCOMPARE(s.quiz().questionNumber(), 1);
    QCOMPARE(s.answered(), 0);
    // Neither the name in use nor the stored one may change to the broken file, or the next start
    // would open it.
    QCOMPARE(toQString(s.window->filename()), good);
    QCOMPARE(s.storedFilename(), good);
    QVERIFY(!s.window->commands().ended());
}

void FrmSession::openCancelledChangesNothing()
{
    Session& s = *m_session;
    s.storeFilename(s.writeQuiz(QStringLiteral("trees.txt"), simpleQuiz("Trees;Bark;Leaf", 3)));
    QVERIFY(s.window->load());
    s.ok()->click();
    // An option is selected but not confirmed: this half-finished state must outlive the cancelled
    // dialog.
    s.answer(2)->click();
    const QString question = s.question()->text();

    // No reply was set, so the dialog double answers as cancelled. It is the first dialog of the
    // test, since load() took the stored path.
    s.action(QStringLiteral("mOpen"))->trigger();
    QCOMPARE(s.dialogs().size(), 1);
    QVERIFY(s.messages().isEmpty());
    QCOMPARE(s.question()->text(), question);
    QCOMPARE(s.selectedAnswer(), 2);
    QVERIFY(s.ok()->isEnabled());
    QVERIFY(s.action(QStringLiteral("mAll"))->isChecked());
}

void FrmSession::openBrokenFileWithoutPreviousEnds()
{
    Session& s = *m_session;
    // Start-up finds nothing and is given a broken file.
    s.replyToDialog(s.writeQuiz(QStringLiteral("broken.txt"), quizBytes({"KESTRELON=VER10"})));
    // With no earlier quiz to go back to, the failure ends the start-up: one box with a longer
    // text than the one shown when a previous quiz remains.
    QVERIFY(!s.window->load());
    QCOMPARE(s.messages().size(), 1);
    QCOMPARE(s.messages()[0].text,
             QStringLiteral("Not a valid quiz file.  You must load a valid quiz to use the Harborquest.  Exiting"));
    QCOMPARE(s.messages()[0].icon, MessageIcon::None);
    QVERIFY(!s.window->isVisible());
}

void FrmSession::helpTopicsAndAbout()
{
    Session& s = *m_session;
    s.storeFilename(s.writeQuiz(QStringLiteral("trees.txt"), simpleQuiz("Trees;Bark")));
    QVERIFY(s.window->load());
    const QString intro = s.question()->text();

    s.action(QStringLiteral("mHelpTopics"))->trigger();
    QCOMPARE(s.helpCalls().size(), 1);
    // The path of the help file and the part after ">" are handed over as one string.
    QCOMPARE(s.helpCalls()[0].file, s.programDir() + QStringLiteral("/QuizHelp.chm>Main"));
    QCOMPARE(s.helpCalls()[0].command, 0);
    QVERIFY(s.messages().isEmpty());

    s.action(QStringLiteral("mAbout"))->trigger();
    QCOMPARE(s.messages().size(), 1);
    QCOMPARE(s.messages()[0].icon, MessageIcon::None);
    // The version text is joined between the two line breaks at compile time, so it must fill a
    // line of its own in the box.
    QVERIFY(s.messages()[0].text.contains(QStringLiteral("\r\n" KESTRELON_VERSION_LINE "\r\n")));
    QCOMPARE(s.question()->text(), intro);
}

void FrmSession::exitClosesTheWindow()
{
    Session& s = *m_session;
    s.storeFilename(s.writeQuiz(QStringLiteral("trees.txt"), simpleQuiz("Trees;Bark")));
    QVERIFY(s.window->load());
    s.window->show();
    // The window must really be on screen first, or finding it not visible after Exit would prove
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // Exit comes in the middle of a question: it must not bring up a box, and the open question
    // must not be counted.
    s.ok()->click();

    s.action(QStringLiteral("mExit"))->trigger();
    QVERIFY(s.window->commands().ended());
    QVERIFY(!s.window->isVisible());
    QVERIFY(s.messages().isEmpty());
    QCOMPARE(s.answered(), 0);
}

QTEST_MAIN(FrmSession)
#include "tst_frmsession.moc"
