// kestrelon-checker: the checker window on its own, for quiz authors, opened from
// the desktop's menu or with a quiz file: kestrelon-checker [FILE].

#include "about.h"
#include "assets.h"
#include "checkerwindow.h"
#include "qtplatform.h"
#include "qttext.h"
#include "startarguments.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString title = kestrelon::toQString(kestrelon::ThisApplication().title);
    // The player's settings and folders: the same application to the desktop.
    QApplication::setApplicationName(title);
    QApplication::setOrganizationName(title);
    QApplication::setDesktopFileName(QStringLiteral(KESTRELON_APP_ID ".Checker"));
    QApplication::setWindowIcon(kestrelon::windowIcon());

    kestrelon::QtPlatform platform;
    platform.applyLanguage();
    kestrelon::CheckerWindow window(platform,
                                    kestrelon::ReadStartArguments(kestrelon::commandLineWords(argc, argv)).file);
    platform.setWindow(&window);
    window.show();
    return app.exec();
}
