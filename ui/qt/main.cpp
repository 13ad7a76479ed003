// kestrelon: the quiz player. Start-up runs before the window is first shown, so a
// missing quiz file is asked for first, and a cancel ends the program unseen.

#include "about.h"
#include "assets.h"
#include "language.h"
#include "mainwindow.h"
#include "qtplatform.h"
#include "quitonfirstpaint.h"
#include "qttext.h"
#include "random.h"
#include "startarguments.h"
#include "utf8.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // --help and --version need no display: they are answered before the toolkit
    // starts, in the system's language (the settings store needs the toolkit).
    if (const auto asked = kestrelon::ReadStartArguments(kestrelon::commandLineWords(argc, argv));
        asked.asks != kestrelon::StartArguments::Asks::Window) {
        kestrelon::SetInterfaceLanguage(kestrelon::FirstWithCatalog(kestrelon::ProcessEnvironmentLanguages()));
        // stdio, not iostreams, whose set-up would cost every start.
        const std::string text = kestrelon::ToUtf8(asked.asks == kestrelon::StartArguments::Asks::Help
                                                       ? kestrelon::UsageText()
                                                       : kestrelon::VersionText());
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication app(argc, argv);
    const QString title = kestrelon::toQString(kestrelon::ThisApplication().title);
    QApplication::setApplicationName(title);
    QApplication::setOrganizationName(title);
    QApplication::setDesktopFileName(QStringLiteral(KESTRELON_APP_ID));
    kestrelon::setWindowIconAfterFirstPaint();

    kestrelon::RandomSource random;
    kestrelon::QtPlatform platform;
    platform.applyLanguage();
    kestrelon::MainWindow window(platform, random);
    platform.setWindow(&window);
    // "kestrelon FILE" opens FILE, as "Open with" and a double-click on a quiz do;
    // the toolkit has taken its own options (-platform, -style) out of argv.
    if (!window.load(kestrelon::ReadStartArguments(kestrelon::commandLineWords(argc, argv))))
        return 0;
    kestrelon::QuitOnFirstPaint quitter(window);
    window.show();
    // The keys work at once, with or without a window manager to hand the window the
    // focus (a kiosk, a test display).
    window.activateWindow();
    return app.exec();
}
