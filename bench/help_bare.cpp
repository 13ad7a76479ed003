// The yardstick of the help viewer's first page (bench/help.sh): a bare QTextBrowser
// showing the same topic from the help's source folder, timed as help_page times
// the viewer, from the request to the first painted page.
//
//   help_bare TOPIC.html      e.g. help_bare docs/help/welcome.html
//
// Prints "open_ms=...".

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_bare TOPIC.html\n");
        return 2;
    }
    const QString topic = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();

    QElapsedTimer timer;
    timer.start();
    QTextBrowser browser;
    browser.resize(800, 600);  // the help window's size
    browser.setSource(QUrl::fromLocalFile(topic));
    browser.show();
    browser.grab();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (browser.document()->isEmpty()) {
        std::fprintf(stderr, "help_bare: %s shows nothing\n", qPrintable(topic));
        return 1;
    }
    std::printf("open_ms=%.1f\n", openMs);
    return 0;
}
