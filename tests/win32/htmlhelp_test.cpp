// The help launcher with the system's viewer: Help Topics hands the viewer the help
// file and the window "Main", and the viewer opens that window with its caption.
// Wine's viewer cannot draw the topic without its HTML engine, so the window is
// what is checked, not the page.

#include "htmlhelpviewer.h"
#include "quizfiles.h"
#include "recordingplatform.h"
#include "statewindow.h"
#include "windowcommands.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kestrelon {
namespace {

// The caption of the window type "Main" in docs/help/QuizHelp.hhp.
constexpr std::wstring_view kCaption = L"Kestrelon Help";
constexpr UINT kCloseAll = 0x12;  // HH_CLOSE_ALL

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (process != search.process || !IsWindowVisible(window) || caption != kCaption)
        return TRUE;
    search.found = window;
    return FALSE;
}

// The viewer's window belongs to this thread, so its messages are dispatched
// while it is looked for. Gives up after a while rather than hang.
HWND WaitForViewerWindow()
{
    for (int round = 0; round < 600; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Search search{GetCurrentProcessId(), nullptr};
        EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    }
    return nullptr;
}

void CloseViewer(HWND window)
{
    if (window)
        SendMessageW(window, WM_CLOSE, 0, 0);
    // The viewer keeps the file open until it is told to let go of every file.
    using HtmlHelpW = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    if (HMODULE library = GetModuleHandleW(L"hhctrl.ocx"))
        if (auto close = reinterpret_cast<HtmlHelpW>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW"))))
            close(nullptr, nullptr, kCloseAll, 0);
}

// Recorded dialogs and settings, but the system's help viewer.
class SystemHelpPlatform : public RecordingPlatform {
public:
    HelpViewer& helpViewer() override { return *m_viewer; }

private:
    std::unique_ptr<HelpViewer> m_viewer = std::make_unique<HtmlHelpViewer>();
};

TEST(HtmlHelp, HelpTopicsOpensTheMainWindowOfTheHelpFileInAFolderOfAnyName)
{
    // A folder name outside every ANSI code page: lost if the path went through one.
    QuizFiles files;
    const std::filesystem::path folder = files.dir() / u"Hilfe-\u03A9\u03BC\u03AD\u03B3\u03B1-\u30D8\u30EB\u30D7";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(KESTRELON_HELP_FILE, folder / "QuizHelp.chm");

    // The program in that folder.
    SystemHelpPlatform platform;
    platform.directory = folder.u16string();
    StateWindow quizWindow;
    RandomSource random(1);
    WindowCommands commands(quizWindow, platform, random);
    commands.helpTopics();

    const HWND viewer = WaitForViewerWindow();
    // Closed however the checks end; the folder cannot go while the viewer reads it.
    struct Closer {
        HWND window;
        ~Closer() { CloseViewer(window); }
    } closer{viewer};
    ASSERT_NE(viewer, nullptr) << "no window captioned \"Kestrelon Help\" appeared";
    // Where the window type "Main" puts it: [60,40,940,700] in the help project.
    RECT frame{};
    GetWindowRect(viewer, &frame);
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.top, 40);
    EXPECT_EQ(frame.right, 940);
    EXPECT_EQ(frame.bottom, 700);
}

}  // namespace
}  // namespace kestrelon
