// installcheck: looks at an installation of the program the way Windows and a user
// see it, for the installer test (installer_test.cmake).
//
//   installcheck installed DIR TITLE  the files side by side in DIR, the Start-menu
//                                     entry pointing at the program, the entry among
//                                     the installed apps; then starts the program
//                                     from elsewhere, expects its window with TITLE
//                                     and no other, and closes it
//   installcheck uninstall DIR        leaves a quiz file of the user's in DIR and a
//                                     remembered quiz file in the registry, then runs
//                                     the uninstaller as the installed apps list
//                                     would, silently, until it has finished
//   installcheck removed DIR          the program's files, the Start-menu entry and
//                                     the apps entry gone; the user's quiz file, its
//                                     folder and the remembered quiz file still there
//
// Exit status 0 when all is as expected; otherwise 1, with what was not on stderr.

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestrelon";
const wchar_t kSettingsKey[] = L"Software\\Kestrelon\\Kestrelon\\Settings";
const wchar_t kUserQuiz[] = L"my own quiz.txt";

int failures = 0;

void expect(bool condition, const std::wstring& what)
{
    if (!condition) {
        std::fwprintf(stderr, L"installcheck: %ls\n", what.c_str());
        ++failures;
    }
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring readString(const wchar_t* key, const wchar_t* name)
{
    wchar_t value[2048] = {};
    DWORD bytes = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return {};
    return value;
}

std::wstring startMenuEntry()
{
    PWSTR programs = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Programs, 0, nullptr, &programs)))
        path = std::wstring(programs) + L"\\Kestrelon.lnk";
    CoTaskMemFree(programs);
    return path;
}

// The program a shortcut starts, or empty.
std::wstring shortcutTarget(const std::wstring& link)
{
    std::wstring target;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ))
            && SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        file->Release();
    }
    shellLink->Release();
    return target;
}

struct ProcessWindows {
    DWORD process;
    std::vector<HWND> visible;
};

BOOL CALLBACK collect(HWND window, LPARAM found)
{
    auto& windows = *reinterpret_cast<ProcessWindows*>(found);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows.process && IsWindowVisible(window))
        windows.visible.push_back(window);
    return TRUE;
}

std::wstring windowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

void checkInstalled(const std::wstring& dir, const std::wstring& title)
{
    for (const wchar_t* file : {L"kestrelon.exe", L"QuizHelp.chm", L"Orvandel.txt", L"Uninstall.exe"})
        expect(exists(dir + L"\\" + file), std::wstring(L"not installed: ") + file);
    const std::wstring link = startMenuEntry();
    expect(exists(link), L"no Start-menu entry at " + link);
    const std::wstring target = shortcutTarget(link);
    expect(_wcsicmp(target.c_str(), (dir + L"\\kestrelon.exe").c_str()) == 0,
           L"the Start-menu entry starts " + target);
    expect(readString(kUninstallKey, L"DisplayName") == L"Kestrelon", L"not among the installed apps");
    expect(readString(kUninstallKey, L"UninstallString") == L"\"" + dir + L"\\Uninstall.exe\"",
           L"uninstall command: " + readString(kUninstallKey, L"UninstallString"));

    // A first start: nothing remembered, so the sample quiz beside the program
    // opens. Started from another folder, as a shortcut may do.
    std::wstring command = L"\"" + dir + L"\\kestrelon.exe\"";
    wchar_t elsewhere[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, elsewhere);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, elsewhere, &startup,
                        &process)) {
        expect(false, L"the installed program does not start");
        return;
    }
    WaitForInputIdle(process.hProcess, 60000);
    ProcessWindows windows{process.dwProcessId, {}};
    // Until the window is on screen; a slow first start of Wine may take a while.
    for (int tries = 0; tries < 600 && windows.visible.empty(); ++tries) {
        Sleep(100);
        EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    }
    expect(windows.visible.size() == 1, L"the program shows " + std::to_wstring(windows.visible.size())
                                            + L" windows, not its window alone");
    for (HWND window : windows.visible) {
        expect(className(window) == L"KestrelonFrm", L"a window of class " + className(window) + L": "
                                                         + windowText(window));
        if (className(window) == L"KestrelonFrm")
            expect(windowText(window) == title, L"the window's title is " + windowText(window));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    expect(WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0, L"the program does not end on close");
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    expect(status == 0, L"the program ended with status " + std::to_wstring(status));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void uninstall(const std::wstring& dir)
{
    // What the user made meanwhile: a quiz file of their own, and a remembered one.
    HANDLE file = CreateFileW((dir + L"\\" + kUserQuiz).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "KESTRELON=VER10\r\n", 17, &written, nullptr);
    CloseHandle(file);
    const std::wstring remembered = dir + L"\\" + kUserQuiz;
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"Filename", REG_SZ, remembered.c_str(),
                    static_cast<DWORD>((remembered.size() + 1) * sizeof(wchar_t)));

    std::wstring command = readString(kUninstallKey, L"UninstallString") + L" /S";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        expect(false, L"the uninstaller does not start: " + command);
        return;
    }
    WaitForSingleObject(process.hProcess, 120000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The uninstaller hands over to a copy of itself outside the folder, so that it
    // can remove itself; that copy is done once the uninstaller is gone.
    for (int tries = 0; tries < 1200 && exists(dir + L"\\Uninstall.exe"); ++tries)
        Sleep(100);
}

void checkRemoved(const std::wstring& dir)
{
    for (const wchar_t* file : {L"kestrelon.exe", L"QuizHelp.chm", L"Orvandel.txt", L"Uninstall.exe"})
        expect(!exists(dir + L"\\" + file), std::wstring(L"not removed: ") + file);
    expect(!exists(startMenuEntry()), L"the Start-menu entry is still there");
    expect(readString(kUninstallKey, L"DisplayName").empty(), L"still among the installed apps");
    expect(exists(dir + L"\\" + kUserQuiz), L"the user's quiz file is gone");
    expect(readString(kSettingsKey, L"Filename") == dir + L"\\" + kUserQuiz, L"the remembered quiz file is gone");
    // Leave the prefix as it was found for the next run.
    DeleteFileW((dir + L"\\" + kUserQuiz).c_str());
    RemoveDirectoryW(dir.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kestrelon\\Kestrelon");
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: installcheck installed|uninstall|removed DIR [TITLE]\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring mode = argv[1];
    std::wstring dir = argv[2];
    while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/'))
        dir.pop_back();
    if (mode == L"installed" && argc == 4) {
        // Nothing remembered yet: the first start of a new user.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kestrelon\\Kestrelon");
        checkInstalled(dir, argv[3]);
    } else if (mode == L"uninstall") {
        uninstall(dir);
    } else if (mode == L"removed") {
        checkRemoved(dir);
    } else {
        std::fwprintf(stderr, L"installcheck: unknown mode %ls\n", mode.c_str());
        return 2;
    }
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}
