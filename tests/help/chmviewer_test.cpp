// The help window as Help Topics opens it, on the offscreen platform: the topic a
// request asks for, the panes, navigation, one window at a time, and messages for
// files it cannot use.

#include "chmhelpviewer.h"
#include "chmviewerwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTextFrame>
#include <QTextTable>
#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <optional>

namespace kestrelon {

// Drives a ChmHelpViewer as a caller would, one display call with a file text, a command and a
// data number, then reads the resulting window through its accessors and child widgets. Qt Test
// runs init and cleanup around each test function and each data row, so a test starts with a
// viewer that has shown nothing. A slot ending in _data fills the table that the slot of the same
// name fetches from. Links and list items are mostly followed by emitting the widget's signal. The
// panes arrive after the page, so tests that look them up as child widgets retry, while
// contentsTree and indexList build them on demand.
class ChmViewerTest : public QObject {
    Q_OBJECT

private:
    // Builds the text that SplitHelpFileText takes apart: "/a/h.chm" and "Main" give
    // "/a/h.chm>Main". An empty window leaves out the '>' as well, which is how a request without
    // a window is made.
    static Text FileText(const QString& path, const QString& window = QStringLiteral("Main"))
    {
        return (window.isEmpty() ? path : path + QLatin1Char('>') + window).toStdU16String();
    }

    // The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
    static QString Fixture() { return QStringLiteral(KESTRELON_HELP_FIXTURE); }

    // The macro and "::/" are joined as adjacent literals, so the result already names file and
    // topic. Callers pass it to FileText with an empty window, and then nothing follows the topic.
    static QString Hostile(const char* topic)
    {
        return QStringLiteral(KESTRELON_HOSTILE_HELP "::/") + QLatin1String(topic);
    }

    // Counts how many tables lie inside one another below the frame, which is not counted itself.
    // A child adds one only if it is a table, so a plain frame in between adds nothing. For a
    // table in a table in a table under the root, the innermost call returns 0, the next 1, the
    // outer 2, and the root 3.
    static int TableDepth(QTextFrame* frame)
    {
        int deepest = 0;
        for (QTextFrame* child : frame->childFrames())
            deepest = std::max(deepest, TableDepth(child) + (qobject_cast<QTextTable*>(child) ? 1 : 0));
        return deepest;
    }

    static QString PlainText(ChmViewerWindow* window) { return window->browser()->toPlainText(); }

    // Turns a link into the absolute URL that QTextBrowser hands to anchorClicked, so a test can
    // emit that signal itself. The base is the page shown now: "../start.html" means something
    // else after a link has been followed. display must have made the window first.
    QUrl resolved(const QString& link) const { return m_viewer->window()->browser()->source().resolved(QUrl(link)); }

    // Owns the viewer under test. init replaces it for each row, and
    // damagedCopiesOpenWithoutCrashing also replaces it inside its loop.
    std::unique_ptr<ChmHelpViewer> m_viewer;

private slots:
    void init() { m_viewer = std::make_unique<ChmHelpViewer>(); }
    // Destroys the viewer before the next test. A window left over would be counted by
    // secondRequestReusesTheWindow, which looks at the top-level widgets of the whole application.
    void cleanup() { m_viewer.reset(); }

    void splitsTheFileText_data()
    {
        QTest::addColumn<QString>("fileText");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("window");
        // clang-format off
        QTest::newRow("FileOnly") << "/a/QuizHelp.chm" << "/a/QuizHelp.chm" << "" << "";
        QTest::newRow("FileAndWindow") << "/a/QuizHelp.chm>Main" << "/a/QuizHelp.chm" << "" << "Main";
        // The "::" goes away, but the topic keeps its leading slash, the form currentTopic uses
        // too.
        QTest::newRow("TopicAndWindow") << "/a/h.chm::/t/x.html>Main" << "/a/h.chm" << "/t/x.html" << "Main";
        // The window is what follows the last '>'. Splitting at the first would give the file "/a"
        // and the window "b/h.chm>Main".
        QTest::newRow("GreaterThanInPath") << "/a>b/h.chm>Main" << "/a>b/h.chm" << "" << "Main";
        // A '>' with nothing after it gives the same result as no '>' at all.
        QTest::newRow("EmptyWindow") << "/a/h.chm>" << "/a/h.chm" << "" << "";
        // clang-format on
    }

    // Tests the free function alone, with no window. The parts are UTF-16 standard strings and are
    // turned into QString for comparing, so that a failure prints them.
    void splitsTheFileText()
    {
        QFETCH(QString, fileText);
        QFETCH(QString, file);
        QFETCH(QString, topic);
        QFETCH(QString, window);
        const HelpFileText parts = SplitHelpFileText(fileText.toStdU16String());
        QCOMPARE(QString::fromStdU16String(parts.file), file);
        QCOMPARE(QString::fromStdU16String(parts.topic), topic);
        QCOMPARE(QString::fromStdU16String(parts.window), window);
    }

    void showsTheRequestedTopic_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("data");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("WindowTypeHome") << "Main" << 0 << 0 << "Fixture Main Caption" << "/start.html" << "Start page";
        // This window has no home page of its own, yet a topic must still come up: /other.html.
        QTest::newRow("WindowWithoutHome") << "Second" << 0 << 0 << "Second Caption" << "/other.html" << "Other page";
        // With no window named, the caption and topic are those of Main.
        QTest::newRow("DefaultWindow") << "" << 0 << 0 << "Fixture Main Caption" << "/start.html" << "Start page";
        // With command 15 the data is a context number, which the fixture maps: 42 leads to
        // /sub/deep.html and not to the home page.
        QTest::newRow("ContextNumber") << "Main" << 15 << 42 << "Fixture Main Caption" << "/sub/deep.html"
                                       << "Deep page";
        // clang-format on
    }

    void showsTheRequestedTopic()
    {
        QFETCH(QString, window);
        QFETCH(int, command);
        QFETCH(int, data);
        QFETCH(QString, caption);
        QFETCH(QString, topic);
        QFETCH(QString, text);
        m_viewer->display(FileText(Fixture(), window), command, data);
        ChmViewerWindow* viewer = m_viewer->window();
        // QVERIFY returns from the test when it fails, so the lines below never use a null window.
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), caption);
        QCOMPARE(viewer->currentTopic(), topic);
        // The second argument prints the whole page on failure, which shows whether a message came
        // up in place of the topic.
        QVERIFY2(PlainText(viewer).contains(text), qPrintable(PlainText(viewer)));
        // An empty problem tells a shown topic from a message page. saysWhatItCannotShow checks
        // the opposite case.
        QCOMPARE(viewer->problem(), QString());
    }

    void isAWindowOfItsOwn()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        QVERIFY(viewer);
        // A dialog with a parent is a window too, so the missing parent is checked separately
        // below.
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->parentWidget(), nullptr);
        QCOMPARE(viewer->windowModality(), Qt::NonModal);
        // Closing the main window still ends the program.
        QVERIFY(!viewer->testAttribute(Qt::WA_QuitOnClose));
    }

    void secondRequestReusesTheWindow()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        // A QPointer turns null if the window is deleted, so a viewer that replaced its window
        // would fail the comparison below and not leave a dangling pointer.
        QPointer<ChmViewerWindow> first = m_viewer->window();
        // Leaves the home page first. Otherwise the check for /start.html after the second request
        // would hold even if that request did nothing.
        emit first->browser()->anchorClicked(resolved(QStringLiteral("sub/deep.html")));
        QCOMPARE(first->currentTopic(), QStringLiteral("/sub/deep.html"));

        m_viewer->display(FileText(Fixture()), 0, 0);
        QCOMPARE(m_viewer->window(), first.data());
        QCOMPARE(first->currentTopic(), QStringLiteral("/start.html"));
        // Comparing pointers shows only that the viewer kept its window. The count also finds a
        // second window that it made and does not report.
        int viewers = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            viewers += qobject_cast<ChmViewerWindow*>(widget) != nullptr;
        QCOMPARE(viewers, 1);
        // The way back survives the second request.
        QVERIFY(first->browser()->isBackwardAvailable());
    }

    void opensANewWindowOnceClosed()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        QPointer<ChmViewerWindow> first = m_viewer->window();
        first->close();
        // The deletion may come only when events are processed after close has returned.
        // QTRY_VERIFY runs the event loop while it waits, where a plain QVERIFY could fail too
        // early.
        QTRY_VERIFY(first.isNull());
        // The viewer has to forget the deleted window as well, or the next display would work on a
        // dead pointer.
        QCOMPARE(m_viewer->window(), nullptr);
        m_viewer->display(FileText(Fixture()), 0, 0);
        QVERIFY(m_viewer->window());
        QCOMPARE(m_viewer->window()->currentTopic(), QStringLiteral("/start.html"));
    }

    void buildsContentsAndIndex()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        QTreeWidget* contents = viewer->contentsTree();
        QCOMPARE(contents->topLevelItemCount(), 2);
        QCOMPARE(contents->topLevelItem(0)->text(0), QStringLiteral("Start & more"));
        QCOMPARE(contents->topLevelItem(0)->childCount(), 1);
        QTreeWidgetItem* deep = contents->topLevelItem(0)->child(0);
        QCOMPARE(deep->text(0), QStringLiteral("Deep"));
        // The handler gets the item itself, so neither the tree's layout nor a click position
        // matters here.
        emit contents->itemClicked(deep, 0);
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/sub/deep.html"));

        QListWidget* index = viewer->indexList();
        QCOMPARE(index->count(), 2);
        QCOMPARE(index->item(0)->text(), QStringLiteral("beginning"));
        // The page is at /sub/deep.html by now, so reaching /start.html shows that the index entry
        // really moved it.
        emit index->itemActivated(index->item(0));
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/start.html"));
    }

    void buildsTheIndexWhenItsTabIsShown()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        // The panes come once the first page has painted.
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QTabWidget* tabs = nullptr;
        // The assignment sits inside the macro on purpose: each retry searches again until the
        // tabs exist. The extra parentheses mark it as an assignment and not a mistyped
        // comparison.
        QTRY_VERIFY((tabs = viewer->findChild<QTabWidget*>()));
        tabs->setCurrentIndex(1);
        // As the user sees it: the list on the tab, not the accessor that builds it.
        auto* shown = tabs->currentWidget()->findChild<QListWidget*>();
        QVERIFY(shown);
        QCOMPARE(shown->count(), 2);
        QCOMPARE(shown->item(0)->text(), QStringLiteral("beginning"));
        // Typed into at once: the keyword is found.
        auto* filter = tabs->currentWidget()->findChild<QLineEdit*>();
        QVERIFY(filter);
        // QLineEdit sends textEdited for typing but not for setText, so the signal is emitted by
        // hand to reach the handler that typing reaches.
        emit filter->textEdited(QStringLiteral("beg"));
        QCOMPARE(shown->currentRow(), 0);
    }

    // As the user sees it, the tree on the window rather than the accessor that
    // builds it: the panes come once the first page has painted, in the place kept
    // for them, so that the page keeps its width; the contents filled, the page
    // shown marked, and the toolbar's icons set.
    void fillsTheContentsOnceThePageHasPainted()
    {
        // Where the page stands as it first paints.
        struct FirstPaint : QObject {
            // Must be set before the filter is installed, since the first paint event reads its
            // geometry.
            QWidget* page = nullptr;
            // Stays empty until the first paint and is then never overwritten, so later paints,
            // after the panes have come, cannot change the recorded place.
            std::optional<QRect> place;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && !place)
                    place = page->geometry();
                // Returning false lets the event go on to the viewport. Returning true would
                // swallow the paint.
                return false;
            }
        } firstPaint;
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        firstPaint.page = viewer->browser();
        // A scroll area paints its contents on the viewport, so the paint events arrive there,
        // while the place compared is that of the browser around it. The filter has to be in place
        // before the event loop runs below, or the first paint is missed.
        viewer->browser()->viewport()->installEventFilter(&firstPaint);
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QTRY_VERIFY(firstPaint.place);
        QTreeWidget* shown = nullptr;
        QTRY_VERIFY((shown = viewer->findChild<QTreeWidget*>()));
        QVERIFY(shown->isVisible());
        QVERIFY(shown->width() > 0);
        // The same rectangle before and after the panes came: their arrival neither moved nor
        // narrowed the page.
        QCOMPARE(viewer->browser()->geometry(), *firstPaint.place);
        // Retried, because the tree can be found before its items are in it.
        QTRY_COMPARE(shown->topLevelItemCount(), 2);
        QVERIFY(shown->currentItem());
        // The toolbar's icons come with them.
        auto* toolBar = viewer->findChild<QToolBar*>();
        QVERIFY(toolBar);
        // Every action needs an icon, so a separator added to the toolbar would fail here: it is
        // an action without one.
        for (const QAction* action : toolBar->actions())
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        // Each contents item carries its target as a URL under Qt::UserRole. Only the path is
        // compared, so a fragment would not matter.
        QCOMPARE(shown->currentItem()->data(0, Qt::UserRole).toUrl().path(), QStringLiteral("/start.html"));

        // A second request on the painted window marks its topic at once.
        emit viewer->browser()->anchorClicked(resolved(QStringLiteral("sub/deep.html")));
        // Compared without a retry: once the window has painted, the mark must move before the
        // signal's handler returns.
        QCOMPARE(shown->currentItem()->text(0), QStringLiteral("Deep"));
    }

    void followsLinksBackAndForward()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        QTextBrowser* browser = viewer->browser();
        // The part after '#' stays in the browser's source but is not part of currentTopic.
        emit browser->anchorClicked(resolved(QStringLiteral("sub/deep.html#part")));
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/sub/deep.html"));
        QCOMPARE(browser->source().fragment(), QStringLiteral("part"));
        // Resolved against /sub/deep.html, the page shown now, so ".." leads up to /start.html.
        emit browser->anchorClicked(resolved(QStringLiteral("../start.html")));
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/start.html"));
        // The history is now start, deep, start. Two steps back pass deep and reach the first
        // start, and one step forward returns to deep. currentTopic has to follow these moves
        // although no link was clicked.
        browser->backward();
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/sub/deep.html"));
        browser->backward();
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/start.html"));
        browser->forward();
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/sub/deep.html"));
    }

    void servesImagesAndStyleSheetsFromTheFile()
    {
        // Opens the deep page so that "pic.png" resolves to /sub/pic.png and "../style.css" to
        // /style.css.
        m_viewer->display(FileText(Fixture()), 15, 42);
        QTextBrowser* browser = m_viewer->window()->browser();
        QFile picture(QStringLiteral(KESTRELON_HELP_FIXTURE_SOURCES "/sub/pic.png"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        // Decoded once by the viewer, and served decoded, in the form the screen draws.
        const QVariant image = browser->loadResource(QTextDocument::ImageResource, resolved(QStringLiteral("pic.png")));
        // QImage counts images of different pixel formats as unequal, so the picture read from
        // disk is converted to the format of the one served.
        const QImage::Format drawn = image.value<QImage>().format();
        QCOMPARE(image.value<QImage>(), QImage::fromData(picture.readAll()).convertToFormat(drawn));
        const QVariant css = browser->loadResource(QTextDocument::StyleSheetResource,
                                                   resolved(QStringLiteral("../style.css")));
        QVERIFY(css.toByteArray().contains("h1"));
        // White space that does not wrap makes a paragraph one word for the layout.
        QVERIFY(css.toByteArray().contains("kbd { white-space: normal; }"));
    }

    void servesNothingFromOutsideTheFile_data()
    {
        QTest::addColumn<QUrl>("url");
        // QTextBrowser's stock loadResource reads local files, so this row fails if the viewer's
        // own handling is lost.
        QTest::newRow("LocalFile") << QUrl::fromLocalFile(QStringLiteral(KESTRELON_HELP_FIXTURE_SOURCES "/start.html"));
        // The URL goes to loadResource without being resolved, so it does not say which file it
        // belongs to, even though the help file has a topic of that name.
        QTest::newRow("Relative") << QUrl(QStringLiteral("start.html"));
        QTest::newRow("Web") << QUrl(QStringLiteral("https://example.org/"));
    }

    void servesNothingFromOutsideTheFile()
    {
        QFETCH(QUrl, url);
        m_viewer->display(FileText(Fixture()), 0, 0);
        QTextBrowser* browser = m_viewer->window()->browser();
        // An invalid QVariant is how loadResource says that it has nothing. Pages and images are
        // asked for separately, as the kind of resource could take a different path.
        QVERIFY(!browser->loadResource(QTextDocument::HtmlResource, url).isValid());
        QVERIFY(!browser->loadResource(QTextDocument::ImageResource, url).isValid());
    }

    void saysWhatItCannotShow_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("MissingFile") << QByteArray() << 0 << 0 << "The file does not exist.";
        QTest::newRow("NotAHelpFile") << QByteArray("KESTRELON=VER10\r\n") << 0 << 0
                                      << "The file is not a compiled HTML Help file.";
        // The bytes "fixture" are a marker and not content: the test then opens the real fixture,
        // which has no topic for number 7.
        QTest::newRow("UnmappedContext") << QByteArray("fixture") << 15 << 7 << "context number 7";
    }

    void saysWhatItCannotShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, command);
        QFETCH(int, data);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The directory is new and empty, so unless bytes are written below, the path names a file
        // that does not exist.
        QString path = dir.filePath(QStringLiteral("QuizHelp.chm"));
        if (bytes == "fixture") {
            path = Fixture();
        } else if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile goes out of scope at the end of this block, which flushes and closes it
            // before display opens the path.
            file.write(bytes);
        }
        m_viewer->display(FileText(path), command, data);
        ChmViewerWindow* viewer = m_viewer->window();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY2(viewer->problem().contains(message), qPrintable(viewer->problem()));
        // The message must be on the page as well as in problem(), since the page is what the user
        // sees.
        QVERIFY(PlainText(viewer).contains(message));
        QCOMPARE(viewer->currentTopic(), QString());
    }

    void recoversWhenTheFileTurnsUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QuizHelp.chm"));
        m_viewer->display(FileText(path), 0, 0);
        QVERIFY(!m_viewer->window()->problem().isEmpty());
        // QFile::copy refuses to overwrite, so its success also shows that the failed request left
        // no file behind.
        QVERIFY(QFile::copy(Fixture(), path));
        // The same path is asked for again in the same viewer, so an earlier failure must not be
        // remembered as the answer.
        m_viewer->display(FileText(path), 0, 0);
        QCOMPARE(m_viewer->window()->problem(), QString());
        QCOMPARE(m_viewer->window()->currentTopic(), QStringLiteral("/start.html"));
    }

    void showsAMessageForALinkToAMissingTopic()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        emit viewer->browser()->anchorClicked(resolved(QStringLiteral("missing.html")));
        QVERIFY(PlainText(viewer).contains(QStringLiteral("not in the help file")));
        // The message took a place in the history like any page, so one step back returns to the
        // topic that held the link.
        viewer->browser()->backward();
        QCOMPARE(viewer->currentTopic(), QStringLiteral("/start.html"));
        QVERIFY(PlainText(viewer).contains(QStringLiteral("Start page")));
    }

    // The hostile help file's topics reach the browser within their budgets, and
    // say on the page what was left out.
    void hostileTopicsAreShownWithinTheirBudgets_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("NestedTables") << "nested.html" << "shown flat" << "innermost";
        // The text looked for comes after the images, so leaving some out must not cut off the
        // rest of the page.
        QTest::newRow("OneImageTwentyWays") << "images.html" << "2 images are left out" << "End of images";
        QTest::newRow("LargeTopic") << "large.html" << "after its first 128 KB" << "Large topic";
        // clang-format on
    }

    void hostileTopicsAreShownWithinTheirBudgets()
    {
        QFETCH(QString, topic);
        QFETCH(QString, notice);
        QFETCH(QString, text);
        // The pointer from qPrintable lives until the end of this whole statement, which is long
        // enough because Hostile copies the characters into a QString.
        m_viewer->display(FileText(Hostile(qPrintable(topic)), QString()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        QCOMPARE(viewer->currentTopic(), QLatin1Char('/') + topic);
        QVERIFY2(viewer->notice().contains(notice), qPrintable(viewer->notice()));
        const QString shown = PlainText(viewer);
        // Accepts a page that begins with the first 20 characters of the notice, or one that holds
        // the notice in full anywhere.
        QVERIFY(shown.startsWith(viewer->notice().left(20)) || shown.contains(viewer->notice()));
        QVERIFY(shown.contains(text));
        QVERIFY(TableDepth(viewer->browser()->document()->rootFrame()) <= 8);
        // 150 * 1024 is 153600 characters. A topic cut at 128 KB, or 131072, stays below it with
        // 22528 to spare for the notice.
        QVERIFY(viewer->browser()->document()->characterCount() < 150 * 1024);
    }

    // Counts decodes and not requests: the page names one image in many ways, and resolving
    // "sub/../PHOTO.png" removes the "sub/.." step, so that it too must lead to the image already
    // held.
    void decodesEachImageObjectOnce()
    {
        m_viewer->display(FileText(Hostile("images.html"), QString()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        viewer->show();
        viewer->browser()->viewport()->grab();  // lays out and paints every image
        QCOMPARE(viewer->imagesDecoded(), std::size_t{1});
        // Spelt yet another way, asked for directly: the same decoded image.
        const QVariant image = viewer->browser()->loadResource(QTextDocument::ImageResource,
                                                               resolved(QStringLiteral("sub/../PHOTO.png")));
        QCOMPARE(image.value<QImage>().size(), QSize(1000, 1000));
        QVERIFY(!viewer->browser()
                     ->loadResource(QTextDocument::ImageResource, resolved(QStringLiteral("huge.png")))
                     .isValid());
        // Unchanged after huge.png was asked for, so refusing it did not count as a decode.
        QCOMPARE(viewer->imagesDecoded(), std::size_t{1});
    }

    void cutsLongContentsNames()
    {
        m_viewer->display(FileText(Hostile("nested.html"), QString()), 0, 0);
        QTreeWidget* contents = m_viewer->window()->contentsTree();
        QCOMPARE(contents->topLevelItemCount(), 3);
        // A name is cut to 256 characters and gets an ellipsis, 257 in all, so a reader can tell
        // that it was shortened.
        QCOMPARE(contents->topLevelItem(0)->text(0), QString(256, QLatin1Char('N')) + QChar(0x2026));
    }

    void damagedCopiesOpenWithoutCrashing()
    {
        QFile fixture(Fixture());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray original = fixture.readAll();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.chm"));
        // Moves the damage through the file in steps of a twenty-fifth of its size. For 10000
        // bytes the step is 400 and the starts are 48, 448 and so on up to 9648, 25 copies in all.
        // The step cannot be 0, as the loop is entered only for files of more than 48 bytes.
        for (qsizetype at = 0x30; at < original.size(); at += original.size() / 25) {
            // Starts from the intact bytes each round, so a copy has one damaged stretch and the
            // damage does not add up.
            QByteArray bytes = original;
            // Inverts up to 64 bytes, fewer at the end of the file. Inverting changes every byte
            // it touches, where writing a fixed value might leave some as they were.
            for (qsizetype i = at; i < qMin(at + 64, bytes.size()); ++i)
                bytes[i] = static_cast<char>(~bytes[i]);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            // Closed by hand because the QFile is still in scope when display opens the path, and
            // unflushed bytes would be missing.
            file.close();
            // A fresh viewer each time: the same path would otherwise be kept open.
            m_viewer = std::make_unique<ChmHelpViewer>();
            m_viewer->display(FileText(path), 0, 0);
            // Page or message are both accepted, since which one comes depends on where the damage
            // fell. The request after this one goes through the context number lookup too.
            QVERIFY(m_viewer->window());
            m_viewer->display(FileText(path), 15, 42);
        }
    }
    // --- For a screen reader and the keyboard alone ---------------------------------

    // The topic is named by its title, on every page it goes to, and its whole text
    // is there to read: not one unnamed label.
    void topicIsNamedByItsTitle_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("Home") << "" << "Start" << "Start page";
        QTest::newRow("LinkFollowed") << "sub/deep.html" << "Deep" << "The part of the deep page.";
        // The message page has no topic title, so the message serves as the name, and the text
        // must say which topic was asked for.
        QTest::newRow("MissingTopic") << "missing.html" << "This topic is not in the help file." << "/missing.html";
        // clang-format on
    }

    void topicIsNamedByItsTitle()
    {
        QFETCH(QString, link);
        QFETCH(QString, name);
        QFETCH(QString, text);
        m_viewer->display(FileText(Fixture()), 0, 0);
        QTextBrowser* topic = m_viewer->window()->browser();
        if (!link.isEmpty())
            emit topic->anchorClicked(resolved(link));
        // Qt owns the interface and keeps it for the widget, so it must not be deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(topic);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // A document to read, not the label Qt makes of a read-only browser.
        QCOMPARE(accessible->role(), QAccessible::Document);
        QAccessibleTextInterface* reading = accessible->textInterface();
        QVERIFY(reading);
        const QString read = reading->text(0, reading->characterCount());
        QVERIFY2(read.contains(text), qPrintable(read));
    }

    // Tab goes from link to link inside the topic, each told by its text, and Enter
    // follows the one it is on; Shift+Tab goes back.
    void linksAreReachedByTab_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("backTabs");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("FirstLink") << 1 << 0 << "Deep page" << "/sub/deep.html";
        // Leads to the same topic as the first link, so only the selected text and the description
        // tell the two apart.
        QTest::newRow("SecondLink") << 2 << 0 << "Part of the deep page" << "/sub/deep.html";
        QTest::newRow("ThirdLink") << 3 << 0 << "A missing page" << "/missing.html";
        // Two steps forward and one back end on the first link. The test presses the forward keys
        // before the backward ones.
        QTest::newRow("BackToTheFirst") << 2 << 1 << "Deep page" << "/sub/deep.html";
        // clang-format on
    }

    void linksAreReachedByTab()
    {
        QFETCH(int, tabs);
        QFETCH(int, backTabs);
        QFETCH(QString, link);
        QFETCH(QString, target);
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        // Key focus needs an active window. Without one, QApplication::focusWidget() may be null
        // and there is nothing to send keys to.
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QTextBrowser* topic = viewer->browser();
        topic->setFocus(Qt::OtherFocusReason);
        // Keys go to whichever widget has the focus, not straight to the topic, so a Tab that
        // leaves the topic is caught by the focus check below.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int i = 0; i < backTabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), topic);
        // QTextBrowser selects the link that the keyboard is on, so the selection tells which one
        // was reached.
        QCOMPARE(topic->textCursor().selectedText(), link);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(topic);
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Link: ") + link);
        QTest::keyClick(topic, Qt::Key_Return);
        QCOMPARE(viewer->currentTopic(), target);
        // Off the link, nothing is told of one.
        QCOMPARE(accessible->text(QAccessible::Description), QString());
    }

    // The window's first focus is on the panes' tabs, and Tab goes from them through
    // the panes to the topic, though the panes come after the first page.
    void firstFocusIsOnThePanes()
    {
        m_viewer->display(FileText(Fixture()), 0, 0);
        ChmViewerWindow* viewer = m_viewer->window();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QTabWidget* tabs = nullptr;
        QTRY_VERIFY((tabs = viewer->findChild<QTabWidget*>()));
        // Retried, because the focus can only move to the tab bar once the panes have been built.
        QTRY_COMPARE(QApplication::focusWidget(), tabs->tabBar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), viewer->contentsTree());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Two Tabs from the tab bar must be enough: any other focusable widget between the tree
        // and the topic breaks this order.
        QCOMPARE(QApplication::focusWidget(), viewer->browser());
    }

    // Escape closes the help wherever its focus is.
    void escapeClosesIt_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("Topic") << "topic";
        QTest::newRow("Contents") << "contents";
        QTest::newRow("IndexFilter") << "filter";
    }

    void escapeClosesIt()
    {
        QFETCH(QString, focus);
        m_viewer->display(FileText(Fixture()), 0, 0);
        // Escape may delete the window, and the QPointer then turns null, so the last check can
        // still ask about it.
        QPointer<ChmViewerWindow> viewer = m_viewer->window();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QWidget* target = viewer->browser();
        if (focus == QLatin1String("contents"))
            target = viewer->contentsTree();
        if (focus == QLatin1String("filter")) {
            QTabWidget* tabs = nullptr;
            QTRY_VERIFY((tabs = viewer->findChild<QTabWidget*>()));  // after the first page
            // A widget on a hidden tab cannot take the focus, so the index tab is brought up
            // before its filter is used.
            tabs->setCurrentIndex(1);
            target = tabs->currentWidget()->findChild<QLineEdit*>();
        }
        target->setFocus(Qt::OtherFocusReason);
        // Makes sure that the key starts from the intended widget. Otherwise the rows could all
        // pass by way of the same one.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Escape);
        // Closed may mean deleted or only hidden. The null test comes first so that a deleted
        // window is not asked whether it is visible.
        QTRY_VERIFY(viewer.isNull() || !viewer->isVisible());
    }
};

}  // namespace kestrelon

// Supplies main with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(kestrelon::ChmViewerTest)
#include "chmviewer_test.moc"
