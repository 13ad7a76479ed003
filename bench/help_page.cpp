// Times the program's own help viewer on one topic, as Help Topics shows it: from
// the request to the first painted page (file opened, contents and index filled,
// topic filtered and its first screen laid out), then on to the page laid out to
// its end (what the browser does in steps after the first paint, while the window
// waits), then one click on the first contents entry.
//
//   help_page FILE.chm TOPIC      e.g. help_page bin/QuizHelp.chm /quiz-format.html
//
// Prints "open_ms=... layout_ms=... click_ms=..."; bench/stress.sh runs it beside
// the program's own help page and takes the peak memory with GNU time.

#include "chmhelpviewer.h"
#include "chmviewerwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: help_page FILE.chm TOPIC\n");
        return 2;
    }
    const QString fileText = QString::fromLocal8Bit(argv[1]) + QStringLiteral("::") + QString::fromLocal8Bit(argv[2]);
    kestrelon::ChmHelpViewer viewer;

    QElapsedTimer timer;
    timer.start();
    viewer.display(fileText.toStdU16String(), 0, 0);
    kestrelon::ChmViewerWindow* window = viewer.window();
    window->show();
    window->grab();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    window->browser()->document()->documentLayout()->documentSize();
    const double layoutMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    double clickMs = 0;
    if (QTreeWidget* contents = window->contentsTree(); contents->topLevelItemCount() > 0) {
        timer.restart();
        emit contents->itemClicked(contents->topLevelItem(0), 0);
        window->grab();
        clickMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("open_ms=%.1f layout_ms=%.1f click_ms=%.1f topic=%s notice=\"%s\"\n", openMs, layoutMs, clickMs,
                qPrintable(window->currentTopic()), qPrintable(window->notice()));
    return 0;
}
