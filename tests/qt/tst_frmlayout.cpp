// The window as it is built: every element's place, size, text, font and colour,
// the fixed client area, the title-bar buttons, the menus, the tab order and the
// assets.

#include "frmtestsupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace kestrelon;
using namespace kestrelon::test;

namespace {

const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);

// Reads size bytes from offset on, lowest byte first. The range must lie inside the array, and
// size may be 4 at most, or the high bytes are shifted out.
quint32 littleEndian(const QByteArray& bytes, int offset, int size)
{
    quint32 value = 0;
    // Runs from the last byte down, so the first one ends up lowest: 6A 00 00 00 gives 0, 0, 0 and
    // then 0x6A, which is 106.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(offset + i));
    return value;
}

}  // namespace

class FrmLayout : public QObject {
    Q_OBJECT

private slots:
    // A new window for each test and each row, so texts and selections set by one cannot reach the
    // next.
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup() { m_session.reset(); }

    void elements_data();
    void elements();
    void clientAreaIsFixed();
    void titleBarHasCloseButtonOnly();
    void menus();
    void tabOrderSkipsLabelsAndHiddenOptions();
    void okIsNeitherDefaultNorCancel();
    void answersAreOneExclusiveGroup();
    void labelsWrapAndNeverGrow();
    void cutTextShowsAsToolTip_data();
    void cutTextShowsAsToolTip();
    void windowFontFallsBackToLiberationSans();
    void logoTextUsesTheDisplayFace();
    void logoIsDrawnAtItsOwnSizeAndClipped();
    void assetsHaveTheirFormats();
    void iconLoadsAsDrawn();

private:
    std::unique_ptr<Session> m_session;
};

// One row per element. The places are relative to the client area, in pixels.
void FrmLayout::elements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("textColour");  // invalid: the system's

    // Shown by the window as built: elements() does not call load() first.
    const QString intro = QStringLiteral("Choose a file category or press OK to begin the Orvandel quiz.");
    QTest::newRow("Question") << "Question" << QRect(16, 0, 305, 41) << intro << 12.0 << true << kNavy;
    const char* const letters[] = {"a.", "b.", "c.", "d."};
    for (int i = 1; i <= 4; ++i) {
        // Tops at 48, 72, 96 and 120. With a height of 17 the last option ends at 137, where the
        // logo (48 + 89) and its text (64 + 73) end too.
        const int top = 48 + 24 * (i - 1);
        const QString letter = QStringLiteral("Label1(%1)").arg(i);
        QTest::newRow(qPrintable(letter)) << letter << QRect(16, top, 17, 17) << QString::fromLatin1(letters[i - 1])
                                          << 8.25 << false << QColor();
        // The button starts at 32 and ends at 321, the right edge of the question (16 + 305).
        const QString answer = QStringLiteral("Answer(%1)").arg(i);
        QTest::newRow(qPrintable(answer)) << answer << QRect(32, top, 289, 17) << QString() << 9.75 << true << kNavy;
    }
    QTest::newRow("Logo") << "Logo" << QRect(56, 48, 105, 89) << QString() << 8.25 << false << QColor();
    QTest::newRow("LogoText") << "LogoText" << QRect(184, 64, 113, 73) << "Orvandel" << 18.0 << true << kGreen;
    QTest::newRow("Ok") << "Ok" << QRect(136, 152, 65, 25) << "OK" << 9.75 << false << QColor();
}

void FrmLayout::elements()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(QColor, textColour);

    QWidget* element = m_session->element(name);
    // The geometry below is relative to the parent. Were the parent the window itself, the menu
    // bar's height would be part of every top.
    QCOMPARE(element->parentWidget(), m_session->window->centralWidget());
    QCOMPARE(element->geometry(), geometry);
    // The window is not on screen in this test, so isVisible() would be false for each element;
    // isHidden() tells whether the element itself was hidden.
    QVERIFY(!element->isHidden());
    QVERIFY(element->isEnabled());
    // Labels and buttons have no common text(), so the type decides. For an element that is
    // neither, the text column is not compared.
    if (auto* label = qobject_cast<QLabel*>(element))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(element))
        QCOMPARE(button->text(), text);
    QCOMPARE(element->font().pointSizeF(), points);
    QCOMPARE(element->font().bold(), bold);
    // An invalid colour in the table stands for the system's own, which differs between machines
    // and is not compared.
    if (textColour.isValid())
        QCOMPARE(element->palette().color(QPalette::WindowText), textColour);
}

void FrmLayout::clientAreaIsFixed()
{
    Frm& window = *m_session->window;
    // Already right before the window is shown.
    QCOMPARE(window.centralWidget()->size(), QSize(347, 185));
    QCOMPARE(window.layout()->sizeConstraint(), QLayout::SetFixedSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Compared after showing, when the layout has set its fixed size on the window; equal limits
    // leave nothing to drag.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // The client area lies below the menu bar.
    QCOMPARE(window.centralWidget()->y(), window.menuBar()->height());
    // The bar's height depends on the style and font, so it is read from the bar, while the 185
    // below it are fixed.
    QCOMPARE(window.height(), window.menuBar()->height() + 185);
    QCOMPARE(window.width(), 347);
}

void FrmLayout::titleBarHasCloseButtonOnly()
{
    const Qt::WindowFlags flags = m_session->window->windowFlags();
    // This flag switches off the title bar's default buttons, so the close button and the system
    // menu must be asked for by name.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_session->window->windowTitle(), QStringLiteral("Kestrelon"));
}

void FrmLayout::menus()
{
    // The expected state of one menu entry, in menu order.
    struct Item {
        const char* name;
        const char* caption;  // nullptr: a separator
        bool visible;
    };
    // Seventeen entries, the hidden ones included. The ten category entries exist from the start
    // with empty captions, which differ from the null caption of a separator: their text is
    // compared and must be empty.
    const QList<Item> file{{"mOpen", "Open", true},           {"SeparatorOpen", nullptr, true},
                           {"mResetScore", "Reset Score", true}, {"mSepClearScore", nullptr, true},
                           {"mAll", "All", false},            {"mcategory(1)", "", false},
                           {"mcategory(2)", "", false},       {"mcategory(3)", "", false},
                           {"mcategory(4)", "", false},       {"mcategory(5)", "", false},
                           {"mcategory(6)", "", false},       {"mcategory(7)", "", false},
                           {"mcategory(8)", "", false},       {"mcategory(9)", "", false},
                           {"mcategory(10)", "", false},      {"mSepCategory", nullptr, false},
                           {"mExit", "Exit", true}};
    const QList<Item> help{{"mHelpTopics", "Help Topics", true}, {"mAbout", "About", true}};

    QMenuBar* bar = m_session->window->menuBar();
    QCOMPARE(bar->actions().size(), 2);
    const QList<std::pair<QString, QList<Item>>> menus{{QStringLiteral("File"), file}, {QStringLiteral("Help"), help}};
    const char* const menuNames[] = {"mFile", "mHelp"};
    for (int m = 0; m < 2; ++m) {
        // Null when the entry in the bar is a plain action without a menu.
        QMenu* menu = bar->actions().at(m)->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QLatin1String(menuNames[m]));
        QCOMPARE(menu->title(), menus[m].first);
        const QList<QAction*> actions = menu->actions();
        const QList<Item>& items = menus[m].second;
        // Checked before the loop, so each index below is valid in both lists.
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            QAction* action = actions.at(i);
            QCOMPARE(action->objectName(), QLatin1String(items[i].name));
            QCOMPARE(action->isSeparator(), items[i].caption == nullptr);
            if (items[i].caption)
                QCOMPARE(action->text(), QLatin1String(items[i].caption));
            // An action's visibility is its own and does not depend on the window, which is not
            // shown here.
            QCOMPARE(action->isVisible(), items[i].visible);
            QVERIFY(!action->isChecked());
            // Qt counts a hidden action as disabled.
            QVERIFY(action->isEnabled() || !action->isVisible());
            QVERIFY(action->shortcut().isEmpty());
        }
    }
}

void FrmLayout::tabOrderSkipsLabelsAndHiddenOptions()
{
    Session& s = *m_session;
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz("Trees;Bark;Leaf"));
    QVERIFY(s.window->load());
    s.window->show();
    // The focus widget is asked for next, and Qt reports one in an active window only.
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    // The options are hidden at first, so the focus starts on OK.
    QCOMPARE(QApplication::focusWidget(), s.ok());

    // The order of the tab stops; labels and the logo take no focus.
    const QList<QWidget*> order{s.answer(2), s.answer(3), s.answer(4), s.ok(), s.answer(1)};
    QList<QWidget*> chain;
    QWidget* widget = s.answer(2);
    do {
        // The chain holds every widget of the window, also those that take no Tab. Hidden ones
        // stay in it too, so the options are found although they are not shown yet.
        if (widget->focusPolicy() & Qt::TabFocus && widget->window() == s.window.get())
            chain << widget;
        // Leads back to the starting widget in the end, which is what stops the loop.
        widget = widget->nextInFocusChain();
    } while (widget != s.answer(2));
    QCOMPARE(chain, order);

    // The options are one group and so one stop.
    s.ok()->click();
    // Choosing an option enables OK; a disabled button would not take the focus on the next line.
    s.answer(3)->click();
    s.ok()->setFocus();
    QTest::keyClick(s.ok(), Qt::Key_Tab);
    // Which option gets the focus is left open; it must be one of the radio buttons. The next Tab
    // has to leave the whole group for OK and not stop at another option.
    QWidget* option = QApplication::focusWidget();
    QVERIFY(qobject_cast<QRadioButton*>(option));
    QTest::keyClick(option, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), s.ok());
}

void FrmLayout::okIsNeitherDefaultNorCancel()
{
    QPushButton* ok = m_session->ok();
    // Two separate flags: default marks the button that Enter presses in a dialog, autoDefault
    // lets a button become that one when it gets the focus.
    QVERIFY(!ok->isDefault());
    QVERIFY(!ok->autoDefault());
}

void FrmLayout::answersAreOneExclusiveGroup()
{
    Session& s = *m_session;
    s.window->setAnswerSelected(2, true);
    // Selecting 4 must clear 2, or two options would be on at once.
    s.window->setAnswerSelected(4, true);
    QCOMPARE(s.selectedAnswer(), 4);
    // An exclusive button group normally refuses to switch off its checked button, so having none
    // selected afterwards is a case of its own. The result 0 stands for no selection.
    s.window->setAnswerSelected(4, false);
    QCOMPARE(s.selectedAnswer(), 0);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // Near the left edge, on the option's round mark: its caption is empty here, so the middle of
    // the button would not take the click.
    QTest::mouseClick(s.answer(3), Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(s.selectedAnswer(), 3);
}

void FrmLayout::labelsWrapAndNeverGrow()
{
    Session& s = *m_session;
    const QString longQuestion =
        QStringLiteral("12. Which of the following long-winded descriptions names the one and only "
                       "element whose atomic number is exactly twelve, and why?");
    s.window->setQuestion(toText(longQuestion));
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    QLabel* question = s.question();
    QVERIFY(question->wordWrap());
    QCOMPARE(question->text(), longQuestion);
    // The size from the table in elements_data(), after a text far too long for it and after the
    // layout has run.
    QCOMPARE(question->size(), QSize(305, 41));
    // More lines than the label holds: the rest is cut off, not made room for.
    QVERIFY(question->heightForWidth(305) > 41);
    // Two lines of its own font fit.
    QVERIFY(2 * QFontMetrics(question->font()).height() <= 41);
}

void FrmLayout::cutTextShowsAsToolTip_data()
{
    QTest::addColumn<int>("option");  // 0: the question
    // For the question this is the label's text, for an option its caption.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short question") << 0 << " 1. What is the Symbol of Helium?" << false;
    // Wraps to more lines than the 41 pixels of the label can hold, so part of it is not seen.
    QTest::newRow("question of three lines")
        << 0 << " 12. Which of the following long-winded descriptions names the one and only element whose "
                "atomic number is exactly twelve, and why?" << true;
    QTest::newRow("short option") << 2 << "He" << false;
    // An option has a single line of 289 pixels, so here the width decides, not the number of
    // lines.
    QTest::newRow("option wider than its button")
        << 3 << "The most common isotope of a very long-named element, by far" << true;
    // The ampersand must not make a short caption count as cut.
    QTest::newRow("option with an ampersand") << 1 << "Salt & Pepper" << false;
}

// The layout cuts; the whole text stays one hover away.
void FrmLayout::cutTextShowsAsToolTip()
{
    QFETCH(int, option);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    Session& s = *m_session;
    // Option 0 means the question. The cast is needed because a label and a radio button have no
    // common pointer type in a conditional.
    QWidget* element = option == 0 ? static_cast<QWidget*>(s.question()) : s.answer(option);
    if (option == 0)
        s.window->setQuestion(toText(text));
    else
        s.window->setAnswerCaption(option, toText(text));
    // The window is never shown in this test, so the tool tip has to be right as soon as the text
    // is set. A text that fits must have none.
    QCOMPARE(element->toolTip(), cut ? text : QString());
    QCOMPARE(element->size(), option == 0 ? QSize(305, 41) : QSize(289, 17));
}

void FrmLayout::windowFontFallsBackToLiberationSans()
{
    // With the real font installed there is nothing to fall back from, and the check would fail
    // for no fault of the window.
    if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
        QSKIP("the real MS Sans Serif is installed");
    // One element of each kind: question, letter, option and button.
    for (const char* name : {"Question", "Label1(1)", "Answer(1)", "Ok"}) {
        // QFontInfo tells which font was found; the QFont itself would only repeat the family that
        // was asked for.
        const QFontInfo info(m_session->element(QLatin1String(name))->font());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    }
}

void FrmLayout::logoTextUsesTheDisplayFace()
{
    const QFontInfo info(m_session->element(QStringLiteral("LogoText"))->font());
    // Spaces are taken out first, so the face is recognised whether its family is written in one
    // word or two.
    QVERIFY2(info.family().remove(u' ') == QStringLiteral("CabinSketch"), qPrintable(info.family()));
    QVERIFY(info.bold());
    // The size of the font found, not of the one asked for, so a face that exists only in other
    // sizes would show here.
    QCOMPARE(info.pointSizeF(), 18.0);
    // The face draws the text alone, with no fallback face: it must have every letter.
    auto* label = m_session->element<QLabel>(QStringLiteral("LogoText"));
    // Tests each letter against the label's own font. A missing one would be drawn from another
    // face without any error.
    const QFontMetrics metrics(label->font());
    for (const QChar letter : label->text())
        QVERIFY2(metrics.inFont(letter), qPrintable(QString(letter)));
}

void FrmLayout::logoIsDrawnAtItsOwnSizeAndClipped()
{
    auto* logo = m_session->element<QFrame>(QStringLiteral("Logo"));
    const QImage bitmap(QStringLiteral(":/kestrelon/logo.bmp"));
    // Larger than the whole box of 105 by 89, so something has to be cut off.
    QCOMPARE(bitmap.size(), QSize(106, 93));
    // The box without its border. The picture is drawn from its top left corner.
    const QRect inside = logo->contentsRect();
    // The bitmap is larger than the inside of the box.
    QVERIFY(inside.width() < bitmap.width() && inside.height() < bitmap.height());

    const QImage shown = logo->grab().toImage();
    // The four inner corners and the middle. Each point is looked up at the same offset in the
    // bitmap: scaling the picture to fit would move other pixels to the right and bottom corners,
    // and centring it would shift all five points.
    for (const QPoint& p : {QPoint(0, 0), QPoint(inside.width() - 1, 0), QPoint(0, inside.height() - 1),
                            QPoint(inside.width() - 1, inside.height() - 1),
                            QPoint(inside.width() / 2, inside.height() / 2)}) {
        QCOMPARE(shown.pixelColor(inside.topLeft() + p), bitmap.pixelColor(p));
    }
    // The border is still the border: the bitmap does not run over it.
    QVERIFY(shown.pixelColor(logo->width() - 1, logo->height() / 2)
            != bitmap.pixelColor(logo->width() - 1 - inside.left(), logo->height() / 2 - inside.top()));
}

void FrmLayout::assetsHaveTheirFormats()
{
    QFile logo(QStringLiteral(":/kestrelon/logo.bmp"));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    const QByteArray bmp = logo.readAll();
    // A row has 106 * 3 = 318 bytes, filled up to 320 because rows of a BMP end on a multiple of
    // four. 93 rows make 29760, and the headers add 54.
    QCOMPARE(bmp.size(), 29814);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    // Fields of the BMP header at their fixed offsets: the width at 18, the height at 22.
    QCOMPARE(littleEndian(bmp, 18, 4), 106u);
    QCOMPARE(littleEndian(bmp, 22, 4), 93u);
    QCOMPARE(littleEndian(bmp, 28, 2), 24u);  // bits per pixel
    QCOMPARE(littleEndian(bmp, 30, 4), 0u);   // uncompressed

    QFile icon(QStringLiteral(":/kestrelon/kestrelon.ico"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    const QByteArray ico = icon.readAll();
    // A 6-byte header and a 16-byte entry make 22. Then come 40 of bitmap header, 1024 of colour
    // table, 16 * 48 = 768 of pixels and 16 * 4 = 64 of mask: 1918.
    QCOMPARE(ico.size(), 1918);
    QCOMPARE(littleEndian(ico, 4, 2), 1u);  // one image
    // The image's entry starts at offset 6 with its width and height, one byte each.
    QCOMPARE(quint8(ico.at(6)), quint8(16));
    QCOMPARE(quint8(ico.at(7)), quint8(16));
    // The bitmap header starts at 22, after the file header and the one entry; its bits per pixel
    // are 14 bytes further on.
    QCOMPARE(littleEndian(ico, 22 + 14, 2), 24u);
}

void FrmLayout::iconLoadsAsDrawn()
{
    QFile file(QStringLiteral(":/kestrelon/kestrelon.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    // Taken from the window, so the check covers the way from the file through Qt's icon loading
    // to the icon in use.
    const QImage image = m_session->window->windowIcon().pixmap(16, 16).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    // The pixels after the colour table: rows bottom-up, blue-green-red.
    const int pixels = 22 + 40 + 256 * 4;
    // Points inside the badge, away from each other and not mirrored, so swapped or flipped rows
    // and columns show up.
    for (const QPoint& p : {QPoint(8, 8), QPoint(4, 6), QPoint(11, 9), QPoint(7, 2)}) {
        // A row is 16 * 3 = 48 bytes, already a multiple of four, so there is no filling. The
        // pixels start at 22 + 40 + 1024 = 1086. For (8, 8) that gives 1086 + 7 * 48 + 24 = 1446.
        const int at = pixels + (15 - p.y()) * 48 + p.x() * 3;
        // The file has blue first, so red is read from the third byte and blue from the first.
        const QColor expected(quint8(ico.at(at + 2)), quint8(ico.at(at + 1)), quint8(ico.at(at)));
        QCOMPARE(image.pixelColor(p).rgb(), expected.rgb());
    }
    // The corners lie outside the round badge and are transparent.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

QTEST_MAIN(FrmLayout)
#include "tst_frmlayout.moc"
