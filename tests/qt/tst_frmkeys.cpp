// Keys on the options and on OK: A to D in either case select, Enter runs the OK
// command once per press wherever the focus is, other characters do nothing.

#include "frmtestsupport.h"

#include <QtTest>

using namespace kestrelon;
using namespace kestrelon::test;

// Each test function, and each row of a data table, runs between init() and cleanup() with a
// session of its own, so no score or selection carries over.
class FrmKeys : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_session.reset(); }

    void keys_data();
    void keys();
    void enterWithNothingSelectedCountsWrongAndExplains();
    void okButtonRunsOkOncePerPress_data();
    void okButtonRunsOkOncePerPress();

private:
    // The window on screen with the first question asked, as the user sees it.
    void showFirstQuestion();

    std::unique_ptr<Session> m_session;
};

void FrmKeys::init()
{
    m_session = std::make_unique<Session>();
    // Written before load(), which reads it.
    m_session->writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz("Trees;Bark;Leaf", 5));
    QVERIFY(m_session->window->load());
    m_session->window->show();
    // Keys go by the focus, and Qt gives a widget the focus once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_session->window.get()));
}

void FrmKeys::showFirstQuestion()
{
    // On the intro OK asks question 1 and scores nothing. The number goes from 0 to 1, the options
    // appear, and OK is disabled until one is chosen.
    m_session->ok()->click();
    QCOMPARE(m_session->quiz().questionNumber(), 1);
    QVERIFY(m_session->answer(1)->isVisible());
    QVERIFY(!m_session->ok()->isEnabled());
}

void FrmKeys::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");  // a Qt::Key
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selected");  // afterwards; Answer(1) is selected before
    // Compared with the count of answered questions: 0 when the key must not run OK, 1 when it
    // must.
    QTest::addColumn<int>("okRuns");

    // The focus is put on another option than the selected Answer(1). A row that expects 1 thus
    // also shows that having the focus does not select.
    const QString answer2 = QStringLiteral("Answer(2)");
    const QString ok = QStringLiteral("Ok");
    QTest::newRow("a on an option") << answer2 << int(Qt::Key_A) << "a" << 1 << 0;
    QTest::newRow("b on an option") << answer2 << int(Qt::Key_B) << "b" << 2 << 0;
    // Same key code as the row before; only the text differs, so the two rows cover both cases of
    // the letter.
    QTest::newRow("B on an option") << answer2 << int(Qt::Key_B) << "B" << 2 << 0;
    QTest::newRow("c on another option") << "Answer(4)" << int(Qt::Key_C) << "c" << 3 << 0;
    QTest::newRow("D on OK") << ok << int(Qt::Key_D) << "D" << 4 << 0;
    QTest::newRow("b on OK") << ok << int(Qt::Key_B) << "b" << 2 << 0;
    QTest::newRow("e does nothing") << answer2 << int(Qt::Key_E) << "e" << 1 << 0;
    QTest::newRow("1 does nothing") << answer2 << int(Qt::Key_1) << "1" << 1 << 0;
    QTest::newRow("E on OK does nothing") << ok << int(Qt::Key_E) << "E" << 1 << 0;
    QTest::newRow("Escape does nothing") << ok << int(Qt::Key_Escape) << "\x1b" << 1 << 0;
    // In the rows with one OK run the selected column is not compared: the next question starts
    // with nothing selected.
    QTest::newRow("Return on an option") << answer2 << int(Qt::Key_Return) << "\r" << 1 << 1;
    QTest::newRow("keypad Enter on an option") << "Answer(3)" << int(Qt::Key_Enter) << "\r" << 1 << 1;
    QTest::newRow("Return on OK") << ok << int(Qt::Key_Return) << "\r" << 1 << 1;
    QTest::newRow("keypad Enter on OK") << ok << int(Qt::Key_Enter) << "\r" << 1 << 1;
}

void FrmKeys::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(int, okRuns);

    Session& s = *m_session;
    showFirstQuestion();
    QTest::mouseClick(s.answer(1), Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(s.selectedAnswer(), 1);
    QVERIFY(s.ok()->isEnabled());

    QWidget* target = s.element(focus);
    // Focus given by call must leave Answer(1) selected; the rows that expect 1 would fail
    // otherwise.
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    // The text is given along with the key code, as the rows need "b" and "B" under one code.
    // Press and release are both sent: a command tied to both would make the answered count 2.
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(s.answered(), okRuns);
    if (okRuns == 0) {
        QCOMPARE(s.selectedAnswer(), selected);
        QVERIFY(s.ok()->isEnabled());
        QCOMPARE(s.quiz().questionNumber(), 1);
    } else {
        // OK ran once: the next question, nothing selected, OK waiting for a choice.
        QCOMPARE(s.quiz().questionNumber(), 2);
        QCOMPARE(s.selectedAnswer(), 0);
        QVERIFY(!s.ok()->isEnabled());
    }
}

void FrmKeys::enterWithNothingSelectedCountsWrongAndExplains()
{
    // The disabled OK button cannot be used here, so the key goes to an option. Return still runs
    // the OK command, and the empty choice is scored as wrong.
    Session& s = *m_session;
    showFirstQuestion();
    QVERIFY(QApplication::focusWidget() != s.ok());
    // Gives the option the focus without selecting it, so the question is still unanswered when
    // Return comes.
    s.answer(2)->setFocus();
    QTest::keyClick(s.answer(2), Qt::Key_Return);
    QCOMPARE(s.quiz().wrongCount(), 1);
    QCOMPARE(s.quiz().rightCount(), 0);
    QCOMPARE(s.messages().size(), 1);
    // Only the start of the explanation is compared, not the names that follow.
    QVERIFY(s.messages()[0].text.startsWith(QStringLiteral("The ")));
    QCOMPARE(s.messages()[0].icon, MessageIcon::None);
    // The wrong answer does not hold up the quiz: after the message the next question is asked.
    QCOMPARE(s.quiz().questionNumber(), 2);
}

void FrmKeys::okButtonRunsOkOncePerPress_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("Return") << "Return";
    QTest::newRow("keypad Enter") << "Enter";
    QTest::newRow("space bar") << "Space";
    QTest::newRow("mouse click") << "Mouse";
}

void FrmKeys::okButtonRunsOkOncePerPress()
{
    QFETCH(QString, press);
    Session& s = *m_session;
    // On the intro the options are hidden, OK is enabled and has the focus.
    QCOMPARE(QApplication::focusWidget(), s.ok());
    QCOMPARE(s.quiz().questionNumber(), 0);

    if (press == QLatin1String("Return"))
        QTest::keyClick(s.ok(), Qt::Key_Return);
    else if (press == QLatin1String("Enter"))
        QTest::keyClick(s.ok(), Qt::Key_Enter);
    else if (press == QLatin1String("Space"))
        QTest::keyClick(s.ok(), Qt::Key_Space);
    else
        QTest::mouseClick(s.ok(), Qt::LeftButton);

    // Run twice, OK would have scored question 1 and asked question 2.
    QCOMPARE(s.quiz().questionNumber(), 1);
    QCOMPARE(s.answered(), 0);
    // A message would mean that a question had been scored, which one press on the intro must not
    // do.
    QVERIFY(s.messages().isEmpty());
}

QTEST_MAIN(FrmKeys)
#include "tst_frmkeys.moc"
