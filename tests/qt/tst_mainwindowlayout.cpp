// The window as it is built: every element's place, size, text, font and colour,
// the fixed client area, the title-bar buttons, the menus, the tab order and the
// assets.

#include "accessibility.h"
#include "assets.h"
#include "logotext.h"
#include "mainwindowsupport.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QtTest>

using namespace kestrelon;
using namespace kestrelon::test;

namespace {

// The text colours used on a light palette. elements() and the palette test both compare with
// them, and the palette test also looks for navy among the drawn pixels.
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);

// ContrastRatio() is given 8-bit channels, while QColor returns them as int.
accessibility::Rgb rgb(const QColor& colour)
{
    return {quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
}

// A dark theme's palette, as desktops switch to at night.
QPalette darkPalette()
{
    // Starts from the current palette, so the roles not set here keep their values.
    QPalette palette = QApplication::palette();
    const QColor dark(53, 53, 53);
    for (const auto role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, dark);
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    // Text of 240 on a window of 53 has a contrast of about 10.8:1 by the WCAG formula; navy on
    // the same grey would have about 1.3:1.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, QColor(240, 240, 240));
    return palette;
}

// Reads size bytes from offset with the lowest byte first, as BMP headers store them. The size may
// be 4 at most, and the range must lie within bytes, which is not checked here.
quint32 littleEndian(const QByteArray& bytes, int offset, int size)
{
    quint32 value = 0;
    // Goes from the last byte to the first: 6A 00 00 00 gives 0x6A, or 106. The cast to quint8
    // keeps a byte of 0x80 or more from being sign-extended.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(offset + i));
    return value;
}

}  // namespace

class MainWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void init() { m_session = std::make_unique<Session>(); }
    void cleanup() { m_session.reset(); }

    void elements_data();
    void elements();
    void clientAreaIsFixed();
    void titleBarHasCloseButtonOnly();
    void menus();
    void tabOrderSkipsLabelsAndHiddenOptions();
    void okIsNeitherDefaultNorCancel();
    void labelsWrapAndNeverGrow();
    void paletteDecidesTheTextColours_data();
    void paletteDecidesTheTextColours();
    void windowFontFallsBackToLiberationSans();
    void logoTextUsesTheDisplayFace();
    void logoTextImagesDrawWhatTheFaceDraws_data();
    void logoTextImagesDrawWhatTheFaceDraws();
    void logoIsDrawnAtItsOwnSizeAndClipped();
    void assetsHaveTheirFormats();
    void iconIsTheDrawnPicture();
    void changesInPlaceShowANotification_data();
    void changesInPlaceShowANotification();

private:
    std::unique_ptr<Session> m_session;
};

// Place, size, text and font are the shared face case's; here what only Qt has:
// the elements are children of the client area, with the table's text colours.
void MainWindowLayout::elements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("textColour");  // invalid: the system's

    QTest::newRow("Question") << "Question" << kNavy;
    for (int i = 1; i <= 4; ++i) {
        const QString letter = QStringLiteral("Letter(%1)").arg(i);
        QTest::newRow(qPrintable(letter)) << letter << QColor();
        const QString answer = QStringLiteral("Answer(%1)").arg(i);
        QTest::newRow(qPrintable(answer)) << answer << kNavy;
    }
    QTest::newRow("Logo") << "Logo" << QColor();
    QTest::newRow("LogoText") << "LogoText" << kGreen;
    QTest::newRow("Ok") << "Ok" << QColor();
}

void MainWindowLayout::elements()
{
    QFETCH(QString, name);
    QFETCH(QColor, textColour);

    QWidget* element = m_session->element(name);
    QCOMPARE(element->parentWidget(), m_session->window->centralWidget());
    if (textColour.isValid())
        QCOMPARE(element->palette().color(QPalette::WindowText), textColour);
}

void MainWindowLayout::clientAreaIsFixed()
{
    MainWindow& window = *m_session->window;
    QCOMPARE(window.centralWidget()->size(), QSize(347, 185));
    QCOMPARE(window.layout()->sizeConstraint(), QLayout::SetFixedSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Equal limits leave the user nothing to resize. They follow from the SetFixedSize constraint,
    // which the layout applies when the window is laid out.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // The client area lies below the menu bar.
    QCOMPARE(window.centralWidget()->y(), window.menuBar()->height());
    // The menu bar's height depends on font and style, so the total is worked out from it and only
    // the 185 below it is fixed.
    QCOMPARE(window.height(), window.menuBar()->height() + 185);
    QCOMPARE(window.width(), 347);
}

void MainWindowLayout::titleBarHasCloseButtonOnly()
{
    const Qt::WindowFlags flags = m_session->window->windowFlags();
    // This hint switches off the default title-bar set, so the close button and the system menu
    // have to be requested by name.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The title before any quiz is loaded; load() replaces it with the quiz's own.
    QCOMPARE(m_session->window->windowTitle(), QStringLiteral("Kestrelon"));
}

void MainWindowLayout::menus()
{
    // Access keys marked by "&", and one shortcut key.
    struct Item {
        const char* name;
        const char* caption;  // nullptr: a separator
        bool visible;
        const char* shortcut = "";
    };
    // clang-format off
    const QList<Item> file{{"mOpen", "&Open\u2026", true},
                           {"SeparatorOpen", nullptr, true},
                           {"mResetScore", "&Reset Score", true},
                           {"mReviewMistakes", "Re&view Mistakes\u2026", true},
                           {"mPractiseMistakes", "&Practise Mistakes", true},
                           {"mScoreHistory", "&Score History\u2026", true},
                           {"mCheckQuiz", "&Check Quiz File\u2026", true},
                           {"mSepCheckQuiz", nullptr, true},
                           {"mAll", "All", false},            {"mcategory(1)", "", false},
                           {"mcategory(2)", "", false},       {"mcategory(3)", "", false},
                           {"mcategory(4)", "", false},       {"mcategory(5)", "", false},
                           {"mcategory(6)", "", false},       {"mcategory(7)", "", false},
                           {"mcategory(8)", "", false},       {"mcategory(9)", "", false},
                           {"mcategory(10)", "", false},      {"mSepCategory", nullptr, false},
                           {"mExit", "E&xit", true}};
    // clang-format on
    const QList<Item> help{{"mHelpTopics", "&Help Topics", true, "F1"}, {"mAbout", "&About", true}};

    QMenuBar* bar = m_session->window->menuBar();
    QCOMPARE(bar->actions().size(), 2);
    const QList<std::pair<QString, QList<Item>>> menus{{QStringLiteral("&File"), file},
                                                       {QStringLiteral("&Help"), help}};
    const char* const menuNames[] = {"mFile", "mHelp"};
    for (int m = 0; m < 2; ++m) {
        QMenu* menu = bar->actions().at(m)->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QLatin1String(menuNames[m]));
        QCOMPARE(menu->title(), menus[m].first);
        const QList<QAction*> actions = menu->actions();
        const QList<Item>& items = menus[m].second;
        QCOMPARE(actions.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            QAction* action = actions.at(i);
            QCOMPARE(action->objectName(), QLatin1String(items[i].name));
            QCOMPARE(action->isSeparator(), items[i].caption == nullptr);
            if (items[i].caption)
                QCOMPARE(action->text(), QString::fromUtf8(items[i].caption));
            QCOMPARE(action->isVisible(), items[i].visible);
            QVERIFY(!action->isChecked());
            // Qt counts a hidden action as disabled.
            QVERIFY(action->isEnabled() || !action->isVisible());
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(items[i].shortcut)));
        }
    }
}

void MainWindowLayout::tabOrderSkipsLabelsAndHiddenOptions()
{
    Session& s = *m_session;
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz("Trees;Bark;Leaf"));
    QVERIFY(s.window->load());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    // The options are hidden at first, so the focus starts on OK.
    QCOMPARE(QApplication::focusWidget(), s.ok());

    // The order of the tab stops; labels and the logo take no focus.
    const QList<QWidget*> order{s.answer(2), s.answer(3), s.answer(4), s.ok(), s.answer(1)};
    QList<QWidget*> chain;
    QWidget* widget = s.answer(2);
    do {
        if (widget->focusPolicy() & Qt::TabFocus && widget->window() == s.window.get())
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != s.answer(2));
    QCOMPARE(chain, order);
    // Where Tab goes from there is the shared face case's.
}

void MainWindowLayout::okIsNeitherDefaultNorCancel()
{
    QPushButton* ok = m_session->ok();
    // Qt keeps these as two separate flags: an auto-default button isn't the default yet, but can
    // become it in a dialog when it gets the focus. Both must be off.
    QVERIFY(!ok->isDefault());
    QVERIFY(!ok->autoDefault());
}

// The cut and the size kept are the shared face case's; here the label's own wrapping.
void MainWindowLayout::labelsWrapAndNeverGrow()
{
    QLabel* question = m_session->question();
    QVERIFY(question->wordWrap());
    // Two lines of its own font fit.
    QVERIFY(2 * QFontMetrics(question->font()).height() <= question->height());
}

void MainWindowLayout::windowFontFallsBackToLiberationSans()
{
    if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
        QSKIP("the real MS Sans Serif is installed");
    for (const char* name : {"Question", "Letter(1)", "Answer(1)", "Ok"}) {
        const QFontInfo info(m_session->element(QLatin1String(name))->font());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    }
}

void MainWindowLayout::logoTextUsesTheDisplayFace()
{
    const QFontInfo info(m_session->element(QStringLiteral("LogoText"))->font());
    // Spaces are dropped because the family may be reported with or without one between the two
    // words.
    QVERIFY2(info.family().remove(u' ') == QStringLiteral("CabinSketch"), qPrintable(info.family()));
    QVERIFY(info.bold());
    QCOMPARE(info.pointSizeF(), 18.0);
    // The face draws the text alone, with no fallback face: it must have every letter.
    auto* label = m_session->element<QLabel>(QStringLiteral("LogoText"));
    // inFont() asks about this face itself, so a letter that a fallback would have supplied still
    // fails.
    const QFontMetrics metrics(label->font());
    for (const QChar letter : label->text())
        QVERIFY2(metrics.inFont(letter), qPrintable(QString(letter)));
}

void MainWindowLayout::logoTextImagesDrawWhatTheFaceDraws_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("dark");  // the text colour the palette gives it
    QTest::addColumn<bool>("rightToLeft");
    for (const int scale : kLogoTextScales) {
        QTest::addRow("%dx light", scale) << scale << false << false;
        QTest::addRow("%dx dark", scale) << scale << true << false;
    }
    QTest::addRow("1x right to left") << 1 << false << true;
}

// The build's image of the logo text, tinted, is the label's own drawing in its face,
// pixel for pixel, at each scale it was made for.
void MainWindowLayout::logoTextImagesDrawWhatTheFaceDraws()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(bool, rightToLeft);
    if (dark)
        m_session->window->setPalette(darkPalette());
    if (rightToLeft)
        m_session->window->setLayoutDirection(Qt::RightToLeft);
    auto* label = m_session->element<LogoTextLabel>(QStringLiteral("LogoText"));
    const QImage made(QStringLiteral(":/kestrelon/") + logoTextImageName(scale));
    QCOMPARE(made.size(), label->size() * scale);

    const auto drawn = [&](bool images) {
        label->setUsesDrawnImages(images);
        QImage image(label->size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(label->palette().color(QPalette::Window));
        label->render(&image);
        return image;
    };
    const QImage fromImage = drawn(true);
    const QImage inFace = drawn(false);
    QImage background(fromImage.size(), fromImage.format());
    background.setDevicePixelRatio(scale);
    background.fill(label->palette().color(QPalette::Window));
    QVERIFY(fromImage != background);  // the text is there
    QCOMPARE(fromImage, inFace);
}

void MainWindowLayout::logoIsDrawnAtItsOwnSizeAndClipped()
{
    auto* logo = m_session->element<QFrame>(QStringLiteral("Logo"));
    const QImage bitmap(QStringLiteral(":/kestrelon/logo.bmp"));
    QCOMPARE(bitmap.size(), QSize(106, 93));
    const QRect inside = logo->contentsRect();
    // The bitmap is larger than the inside of the box.
    QVERIFY(inside.width() < bitmap.width() && inside.height() < bitmap.height());

    const QImage shown = logo->grab().toImage();
    for (const QPoint& p :
         {QPoint(0, 0), QPoint(inside.width() - 1, 0), QPoint(0, inside.height() - 1),
          QPoint(inside.width() - 1, inside.height() - 1), QPoint(inside.width() / 2, inside.height() / 2)}) {
        QCOMPARE(shown.pixelColor(inside.topLeft() + p), bitmap.pixelColor(p));
    }
    // The border is still the border: the bitmap does not run over it.
    QVERIFY(shown.pixelColor(logo->width() - 1, logo->height() / 2)
            != bitmap.pixelColor(logo->width() - 1 - inside.left(), logo->height() / 2 - inside.top()));
}

void MainWindowLayout::paletteDecidesTheTextColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette: the fixed colours") << false;
    QTest::newRow("dark palette: the palette's text colour") << true;
}

// On a dark palette the navy and green would be unreadable: the palette's own text
// colour takes their place, at least 4.5:1 against the window, and gives it back
// when the palette turns light again.
void MainWindowLayout::paletteDecidesTheTextColours()
{
    QFETCH(bool, dark);
    Session& s = *m_session;
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz("Trees;Bark;Leaf"));
    QVERIFY(s.window->load());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    // Leaves the intro, so the options are on screen when their colours are checked.
    s.ok()->click();

    const QPalette before = QApplication::palette();
    // A failed check returns from the test at once. The guard still puts the palette back, which
    // belongs to the application and would otherwise carry over into the following tests.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    const QPalette palette = dark ? darkPalette() : before;
    QApplication::setPalette(palette);
    // The change reaches the widgets as posted events.
    QCoreApplication::processEvents();
    const QColor background = palette.color(QPalette::Window);
    const QList<std::pair<QString, QColor>> fixed{{"Question", kNavy},  {"Answer(1)", kNavy}, {"Answer(2)", kNavy},
                                                  {"Answer(3)", kNavy}, {"Answer(4)", kNavy}, {"LogoText", kGreen}};
    for (const auto& [name, colour] : fixed) {
        const QColor text = s.element(name)->palette().color(QPalette::WindowText);
        QCOMPARE(text, dark ? palette.color(QPalette::WindowText) : colour);
        // The logo's 18-point bold counts as large text, for which WCAG asks 3:1; the smaller text
        // needs 4.5:1.
        QVERIFY2(accessibility::ContrastRatio(rgb(text), rgb(background)) >= (name == "LogoText" ? 3.0 : 4.5),
                 qPrintable(name));
    }

    // What is drawn: the question's text in the palette's colour, no navy left.
    const QImage shot = s.window->grab().toImage();
    // The label's position is relative to the central widget, but the picture covers the whole
    // window, menu bar included, so the central widget's own position is added.
    const QRect question = s.question()->geometry().translated(s.question()->parentWidget()->pos());
    int navy = 0;
    int light = 0;
    for (int y = question.top(); y <= question.bottom(); ++y)
        for (int x = question.left(); x <= question.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            // Adds 1 for an exact match. The blended pixels at the edges of smoothed letters match
            // neither colour, so the tests ask for more than 20 hits and not for a full count.
            navy += pixel == kNavy;
            light += pixel == palette.color(QPalette::WindowText);
        }
    if (dark) {
        QCOMPARE(navy, 0);
        QVERIFY(light > 20);
        // The picture is saved only when this variable names a folder; a normal run writes
        // nothing.
        const QString folder = qEnvironmentVariable("KESTRELON_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(shot.save(folder + QStringLiteral("/qt-dark-palette.png")));
        // Back to the light palette: back to navy.
        QApplication::setPalette(before);
        QCoreApplication::processEvents();
        // The fixed colour has to come back by itself, so the palette's colour must not have
        // replaced it for good.
        QCOMPARE(s.question()->palette().color(QPalette::WindowText), kNavy);
    } else {
        QVERIFY(navy > 20);
    }
}

void MainWindowLayout::assetsHaveTheirFormats()
{
    QFile logo(QStringLiteral(":/kestrelon/logo.bmp"));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    const QByteArray bmp = logo.readAll();
    QCOMPARE(bmp.size(), 29814);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(littleEndian(bmp, 18, 4), 106u);
    QCOMPARE(littleEndian(bmp, 22, 4), 93u);
    QCOMPARE(littleEndian(bmp, 28, 2), 24u);  // bits per pixel
    QCOMPARE(littleEndian(bmp, 30, 4), 0u);   // uncompressed
}

// The icon is the asset script's picture, which the toolkit scales to each size: a
// round badge, transparent in the corners. The program's windows get it once the
// first of them has painted, as the program sets it up.
void MainWindowLayout::iconIsTheDrawnPicture()
{
    const QImage drawn(QStringLiteral(":/kestrelon/kestrelon.png"));
    QCOMPARE(drawn.size(), QSize(128, 128));
    const auto noIcon = qScopeGuard([] { QApplication::setWindowIcon(QIcon()); });
    setWindowIconAfterFirstPaint();
    QVERIFY(m_session->window->windowIcon().isNull());
    m_session->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_session->window.get()));
    QTRY_VERIFY(!m_session->window->windowIcon().isNull());
    const QIcon icon = m_session->window->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(128, 128)));
    const QImage small = icon.pixmap(16, 16).toImage();
    QCOMPARE(small.size(), QSize(16, 16));
    QCOMPARE(small.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(small.pixelColor(8, 8).alpha(), 255);
    QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
}

namespace {

// Counts the times a widget is shown: each a notification told to assistive technology.
class ShowCounter : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

}  // namespace

void MainWindowLayout::changesInPlaceShowANotification_data()
{
    QTest::addColumn<int>("answers");  // Enter on option b, after OK
    QTest::newRow("the introduction, once the window is active") << -1;
    QTest::newRow("OK: the first question, then the option the focus went to") << 0;
    QTest::newRow("a key's answer: the next question, then the option chosen") << 1;
    QTest::newRow("the last answer: the score line, the options gone") << 3;
}

// A change that leaves the focus where it was is shown anew as a notification in a
// status bar, named by what a screen reader is to say (the Orca pass hears Orca say
// it); nothing of it is drawn.
void MainWindowLayout::changesInPlaceShowANotification()
{
    QFETCH(int, answers);
    Session& s = *m_session;
    s.writeQuiz(QStringLiteral("Orvandel.txt"), simpleQuiz("Trees;Bark;Leaf"));
    auto* notice = s.window->findChild<QWidget*>(QStringLiteral("Announcement"));
    QVERIFY(notice);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(notice);
    QVERIFY(told && told->parent());
    QCOMPARE(told->role(), QAccessible::Notification);
    QCOMPARE(told->parent()->role(), QAccessible::StatusBar);
    ShowCounter counter;
    notice->installEventFilter(&counter);

    QVERIFY(s.window->load());
    QCOMPARE(counter.shown, 0);  // nothing is told before the window shows
    s.window->show();
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    // Shown with the window, then anew for the introduction.
    QTRY_COMPARE(counter.shown, 2);
    for (int i = 0; i <= answers; ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Once for each change: the option chosen by B is none.
        QTRY_COMPARE(counter.shown, 3 + i);
    }
    const QString said = told->text(QAccessible::Name);
    auto* focused = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    if (answers < 0) {
        QCOMPARE(said, toQString(WindowCommands::Introduction(u"Trees")));
    } else if (answers == 3) {
        QVERIFY2(said.startsWith(QStringLiteral(" Test completed.  Score: ")), qPrintable(said));
        QVERIFY(!focused);
    } else {
        QVERIFY(focused);
        QVERIFY2(said.startsWith(QStringLiteral(" %1. What is the ").arg(answers + 1)), qPrintable(said));
        QCOMPARE(said, s.question()->text() + QLatin1Char('\n') + focused->accessibleName());
        if (answers > 0)
            QCOMPARE(focused, s.answer(2));
    }
    for (QWidget* part : {notice, notice->parentWidget()})
        QCOMPARE(part->size(), QSize(0, 0));
}

QTEST_MAIN(MainWindowLayout)
#include "tst_mainwindowlayout.moc"
