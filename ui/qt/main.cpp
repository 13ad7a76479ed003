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
    if (!window.load())
        return 0;
    kestrelon::QuitOnFirstPaint quitter(window);
    window.show();
    // The keys work at once, with or without a window manager to hand the window the
    // focus (a kiosk, a test display).
    window.activateWindow();
    return app.exec();
}
