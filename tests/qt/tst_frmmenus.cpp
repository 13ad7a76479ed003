// The category items of the File menu after loading quiz files that name 0, 1, 3 and
// 10 categories, leave a gap, or name more than the menu holds; and how the check
// mark follows the All and category commands and an Open.

#include "frmtestsupport.h"

#include <QtTest>

using namespace kestrelon;
using namespace kestrelon::test;

// Each test drives the same chain: writeQuiz() puts a file in place, load() or the Open command
// reads it, and the menu actions are then compared with the header record's fields. The first
// field is the window title, the following ones are the categories.
class FrmMenus : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each test, so no row sees
    // the check marks or files of the one before.
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup() { m_session.reset(); }

    void categoryItems_data();
    void categoryItems();
    void categoryCommandsMoveTheCheckMark();
    void openHidesTheItemsOfThePreviousQuiz();
    void longCaptionsAreCutWithTheWholeInTheToolTip();

private:
    std::unique_ptr<Session> m_session;
};

// The order of the values in a row must follow the order of the columns. Every captions list has
// ten entries, because categoryItems() indexes it for items 1 to 10 without checking.
void FrmMenus::categoryItems_data()
{
    QTest::addColumn<QByteArray>("headerRecord");
    QTest::addColumn<QByteArray>("defaultCategory");
    QTest::addColumn<QStringList>("captions");  // the shown items' captions, "" for hidden
    QTest::addColumn<bool>("allVisible");
    QTest::addColumn<bool>("separatorVisible");
    QTest::addColumn<int>("checked");  // 0: All, else the category item

    const QStringList none(10, QString());
    // With no categories both All and the separator are hidden, yet checked is 0: All must carry
    // the mark even while it can't be seen.
    QTest::newRow("no categories") << QByteArray("Trees") << QByteArray("all") << none << false << false << 0;

    QStringList one = none;
    one[0] = QStringLiteral("Bark");
    // A single category leaves All hidden while the separator shows. All appears from two
    // categories on, as in the ampersand row.
    QTest::newRow("one category") << QByteArray("Trees;Bark") << QByteArray("Bark") << one << false << true << 1;

    QStringList three = none;
    three[0] = QStringLiteral("Bark");
    three[1] = QStringLiteral("Leaf");
    three[2] = QStringLiteral("Fruit");
    QTest::newRow("three categories") << QByteArray("Trees;Bark;Leaf;Fruit") << QByteArray("all") << three << true
                                      << true << 0;
    QTest::newRow("default names the third") << QByteArray("Trees;Bark;Leaf;Fruit") << QByteArray("Fruit") << three
                                             << true << true << 3;
    // Nothing selected counts as all: the mark goes on All.
    QTest::newRow("default names none") << QByteArray("Trees;Bark;Leaf;Fruit") << QByteArray(" Fruit") << three
                                        << true << true << 0;

    QStringList ten;
    QByteArray tenRecord = "Trees";
    // Builds "Trees;C1;C2" and so on up to "C10", with the matching captions beside it.
    for (int k = 1; k <= 10; ++k) {
        ten << QStringLiteral("C%1").arg(k);
        tenRecord += ";C" + QByteArray::number(k);
    }
    QTest::newRow("ten categories") << tenRecord << QByteArray("C10") << ten << true << true << 10;
    QTest::newRow("an eleventh is ignored") << tenRecord + ";C11" << QByteArray("all") << ten << true << true << 0;

    // The empty second field keeps its place: item 2 is hidden and Fruit stays item 3 instead of
    // moving up.
    QStringList gap = none;
    gap[0] = QStringLiteral("Bark");
    gap[2] = QStringLiteral("Fruit");
    QTest::newRow("gap") << QByteArray("Trees;Bark;;Fruit") << QByteArray("all") << gap << true << true << 0;

    QStringList ampersand = none;
    ampersand[0] = QStringLiteral("Nuts & Seeds");
    ampersand[1] = QStringLiteral("Leaf");
    QTest::newRow("ampersand shown as itself") << QByteArray("Trees;Nuts & Seeds;Leaf") << QByteArray("Nuts & Seeds")
                                               << ampersand << true << true << 1;
}

void FrmMenus::categoryItems()
{
    QFETCH(QByteArray, headerRecord);
    QFETCH(QByteArray, defaultCategory);
    QFETCH(QStringList, captions);
    QFETCH(bool, allVisible);
    QFETCH(bool, separatorVisible);
    QFETCH(int, checked);

    Session& s = *m_session;
    // The file has to exist before load(), which falls back on Orvandel.txt in the program folder
    // when no quiz is stored.
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz(headerRecord, 3, defaultCategory));
    QVERIFY(s.window->load());

    for (int k = 1; k <= 10; ++k) {
        const QString& caption = captions.at(k - 1);
        QCOMPARE(s.category(k)->isVisible(), !caption.isEmpty());
        QCOMPARE(toQString(s.window->categoryCaption(k)), caption);
        // Shown as written: no "&" becomes an access key.
        QCOMPARE(s.category(k)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), caption);
        QCOMPARE(s.category(k)->isChecked(), k == checked);
    }
    QCOMPARE(s.action(QStringLiteral("mAll"))->isVisible(), allVisible);
    // checked == 0 stands for All, so in each row exactly one of the eleven items is expected to
    // carry the mark.
    QCOMPARE(s.action(QStringLiteral("mAll"))->isChecked(), checked == 0);
    QCOMPARE(s.action(QStringLiteral("mSepCategory"))->isVisible(), separatorVisible);
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Trees"));
}

void FrmMenus::categoryCommandsMoveTheCheckMark()
{
    Session& s = *m_session;
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz("Trees;Bark;Leaf;Fruit", 3));
    QVERIFY(s.window->load());
    QAction* all = s.action(QStringLiteral("mAll"));

    // Leaf is the second category. The command must move the mark and also restart the quiz on
    // that column, which the question text below shows.
    s.category(2)->trigger();
    QVERIFY(!all->isChecked());
    for (int k = 1; k <= 10; ++k)
        QCOMPARE(s.category(k)->isChecked(), k == 2);
    QVERIFY(s.question()->text().startsWith(QStringLiteral(" 1. What is the Leaf of ")));

    // Clicking the checked item again keeps it checked.
    s.category(2)->trigger();
    // Triggering a checkable QAction by itself flips its state, so without further care the second
    // trigger would clear the mark.
    QVERIFY(s.category(2)->isChecked());

    all->trigger();
    QVERIFY(all->isChecked());
    for (int k = 1; k <= 10; ++k)
        QVERIFY(!s.category(k)->isChecked());
}

// Fields of thousands of characters would stall the window's layout: captions show
// what the window can, the tool tip the rest, and the engine still reads the whole.
void FrmMenus::longCaptionsAreCutWithTheWholeInTheToolTip()
{
    Session& s = *m_session;
    // The header line comes to 12,000 + 1 + 15,000 = 27,001 characters. The longest data line,
    // Damson's, has 6 + 1 + 6 + 20,000 = 20,013.
    const QByteArray name(15000, 'n');  // with the title, within a line's 32,767 characters
    const QByteArray value(20000, 'v');
    const QByteArray title(12000, 't');
    QList<QByteArray> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "DATA=OBJECT", title + ";" + name};
    // The subject in front of each value keeps the five values different; they would otherwise be
    // the same run of v's.
    for (const char* subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"})
        lines << QByteArray(subject) + ";" + QByteArray(subject) + value;
    // [CAT] is replaced by the category's name, so the question grows past its limit once the long
    // category is selected.
    lines << "" << "ANSWER" << "[ANS]" << "QUESTIONS" << "1-3 What is the [CAT] of [OBJ]?" << "SCORES";
    s.writeQuiz(QStringLiteral("Orvandel.txt"), quizBytes(lines));
    QVERIFY(s.window->load());

    QAction* item = s.category(1);
    // The limits here and below are a round number of characters plus one for the ellipsis: 100 +
    // 1 for a caption.
    QVERIFY(item->text().size() <= 101);
    QVERIFY(item->text().endsWith(QChar(0x2026)));
    QVERIFY(item->toolTip().size() <= 4001);
    // Leaving out the ellipsis, the tool tip must begin with the very characters the caption kept:
    // 100 n's for a caption of 101.
    QVERIFY(item->toolTip().startsWith(QString(item->text().size() - 1, u'n')));
    // categoryCaption() still returns the uncut name; only the action's text is shortened.
    QCOMPARE(toQString(s.window->categoryCaption(1)).size(), 15000);
    QVERIFY(s.window->windowTitle().size() <= 201);

    item->trigger();  // the whole name still selects its column
    QVERIFY(item->isChecked());
    QVERIFY(s.question()->text().size() <= 1001);
    QVERIFY(s.question()->toolTip().size() <= 4001);
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(s.answer(i)->text().size() <= 301);
        QVERIFY(s.answer(i)->toolTip().contains(QString(200, u'v')));
    }
}

void FrmMenus::openHidesTheItemsOfThePreviousQuiz()
{
    Session& s = *m_session;
    QByteArray tenRecord = "Trees";
    for (int k = 1; k <= 10; ++k)
        tenRecord += ";C" + QByteArray::number(k);
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz(tenRecord));
    QVERIFY(s.window->load());
    QVERIFY(s.action(QStringLiteral("mAll"))->isChecked());

    // The reply must be set before the trigger, because the dialog is answered while mOpen runs.
    s.replyToDialog(s.writeQuiz(QStringLiteral("one.txt"), simpleQuiz("Shrubs;Height", 3, "all")));
    s.action(QStringLiteral("mOpen"))->trigger();
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Shrubs"));
    QVERIFY(s.category(1)->isVisible());
    // Items 2 to 10 were visible for the first quiz, so Open has to hide them as well as fill item
    // 1.
    for (int k = 2; k <= 10; ++k)
        QVERIFY(!s.category(k)->isVisible());
    QVERIFY(!s.action(QStringLiteral("mAll"))->isVisible());
    // After an Open the All item carries no check mark, whatever the file's default.
    QVERIFY(!s.action(QStringLiteral("mAll"))->isChecked());
    QVERIFY(s.action(QStringLiteral("mSepCategory"))->isVisible());
}

QTEST_MAIN(FrmMenus)
#include "tst_frmmenus.moc"
