// kestrelon.exe: the quiz player on Windows. Start-up runs before the window is
// first shown, so a missing quiz file is asked for first, and a cancel ends the
// program unseen.

#include "language.h"
#include "mainwindow.h"
#include "random.h"
#include "startarguments.h"
#include "win32platform.h"

#include <windows.h>
#include <ole2.h>

namespace {

// A single-threaded apartment for the window's thread: screen readers' calls to the
// window's accessible objects arrive through its message loop, one at a time.
struct Apartment {
    Apartment() { OleInitialize(nullptr); }
    ~Apartment() { OleUninitialize(); }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    const kestrelon::StartArguments arguments = kestrelon::ReadStartArguments(kestrelon::win32::commandLineWords());
    kestrelon::win32::Win32Platform platform;
    // The language before any window or text; right to left, every window the
    // program makes from here on is mirrored.
    if (kestrelon::SetLanguageFrom(platform).rightToLeft())
        SetProcessDefaultLayout(LAYOUT_RTL);
    if (arguments.asks != kestrelon::StartArguments::Asks::Window) {
        kestrelon::win32::WriteToStandardOutput(arguments.asks == kestrelon::StartArguments::Asks::Help
                                                    ? kestrelon::UsageText()
                                                    : kestrelon::VersionText());
        return 0;
    }
    const Apartment apartment;
    kestrelon::RandomSource random;
    kestrelon::win32::MainWindow window(platform, random);
    platform.setWindow(window.handle());
    window.onDestroyed = [] { PostQuitMessage(0); };
    if (!window.load(arguments))
        return 0;
    ShowWindow(window.handle(), show);
    UpdateWindow(window.handle());

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (window.preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
