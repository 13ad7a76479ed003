// kestrelon: the quiz player. Start-up runs before the window is first shown, so a
// missing quiz file is asked for first, and a cancel ends the program unseen.

#include "about.h"
#include "assets.h"
#include "mainwindow.h"
#include "qtplatform.h"
#include "quitonfirstpaint.h"
#include "qttext.h"
#include "random.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString title = kestrelon::toQString(kestrelon::ThisApplication().title);
    QApplication::setApplicationName(title);
    QApplication::setOrganizationName(title);
    QApplication::setDesktopFileName(QStringLiteral(KESTRELON_APP_ID));
    QApplication::setWindowIcon(kestrelon::windowIcon());

    kestrelon::RandomSource random;
    kestrelon::QtPlatform platform;
    kestrelon::MainWindow window(platform, random);
    platform.setWindow(&window);
    // "kestrelon FILE" opens FILE, as "Open with" and a double-click on a quiz do.
    const QStringList arguments = QApplication::arguments();
    const QString named = arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
    if (!window.load(kestrelon::toText(named)))
        return 0;
    kestrelon::QuitOnFirstPaint quitter(window);
    window.show();
    // The keys work at once, with or without a window manager to hand the window the
    // focus (a kiosk, a test display).
    window.activateWindow();
    return app.exec();
}
