// kestrelon-checker.exe: the checker window on its own, for quiz authors, opened
// from the Start menu or with a quiz file: kestrelon-checker.exe [FILE].

#include "checkerwindow.h"
#include "language.h"
#include "startarguments.h"
#include "win32platform.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    kestrelon::win32::Win32Platform platform;
    // The language before any window; right to left, every window is mirrored.
    if (kestrelon::SetLanguageFrom(platform).rightToLeft())
        SetProcessDefaultLayout(LAYOUT_RTL);
    kestrelon::win32::CheckerWindow window(platform,
                                           kestrelon::ReadStartArguments(kestrelon::win32::commandLineWords()).file);
    platform.setWindow(window.handle());
    window.run(show);
    return 0;
}
