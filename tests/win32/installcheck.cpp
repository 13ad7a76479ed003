// installcheck: looks at an installation of the program the way Windows and a user
// see it, for the installer tests (installer_test.cmake, msi_test.cmake). SCOPE is
// "user" for the per-user installer (NSIS) and "machine" for the package for all
// users (MSI); DIR "default" stands for Program Files\Kestrelon.
//
//   installcheck install-msi MSI [NAME=VALUE...]
//                              runs msiexec /i "MSI" /qn NAME="VALUE"... as a school's
//                              deployment would, until it has finished
//   installcheck installed SCOPE DIR VERSION PUBLISHER [--preset FILE] [--title TITLE]
//                              the files side by side in DIR, the Start-menu entries
//                              pointing at the program and at the checker window
//                              (which starts from there, shows its window and
//                              closes), "Open with" for .txt files
//                              without taking .txt, the one entry among the installed
//                              apps with VERSION and PUBLISHER, the installed checker
//                              passing the installed sample quiz; for machine, the
//                              preset quiz FILE (or none); with --title, starts the
//                              program from elsewhere, expects its window with TITLE
//                              and no other, and closes it
//   installcheck uninstall SCOPE DIR [--running]
//                              leaves a quiz file of the user's in DIR and a
//                              remembered quiz file in the registry, then runs the
//                              uninstaller as the installed apps list would,
//                              silently, until it has finished; with --running, the
//                              installed program and checker window are started
//                              first and must have closed when asked, leaving the
//                              score history as it was
//   installcheck uninstall-refused SCOPE DIR
//                              starts the installed program as a copy that cannot
//                              answer (suspended), runs the silent uninstall the way
//                              a deployment that reads its status does, and expects
//                              a failure status with a message naming the program,
//                              every file and the entry among the installed apps
//                              kept
//   installcheck removed SCOPE DIR
//                              the program's files, the Start-menu entries, the apps
//                              entry and every registry entry of the installer gone;
//                              the user's quiz file, its folder and the remembered
//                              quiz file still there
//   installcheck clean         removes what an earlier run left installed
//
// The package's upgrade code comes from the environment, KESTRELON_UPGRADE_CODE.
// Exit status 0 when all is as expected; otherwise 1, with what was not on stderr.

#include <windows.h>
#include <msi.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const wchar_t kUserUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestrelon";
const wchar_t kUninstallKeys[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kProgramKey[] = L"Software\\Kestrelon\\Kestrelon";
const wchar_t kSettingsKey[] = L"Software\\Kestrelon\\Kestrelon\\Settings";
const wchar_t kProgId[] = L"Kestrelon.Quiz";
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

std::optional<std::wstring> readString(HKEY root, const std::wstring& key, const wchar_t* name)
{
    wchar_t value[2048] = {};
    DWORD bytes = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

std::optional<DWORD> readNumber(HKEY root, const std::wstring& key, const wchar_t* name)
{
    DWORD value = 0;
    DWORD bytes = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool keyExists(HKEY root, const std::wstring& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool valueExists(HKEY root, const std::wstring& key, const wchar_t* name)
{
    return RegGetValueW(root, key.c_str(), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        result = path;
    CoTaskMemFree(path);
    return result;
}

bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// What differs between the two installers.
struct Scope {
    bool machine;
    HKEY root() const { return machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }
    // Windows Installer puts a per-machine package's entries into everyone's Start
    // menu; Wine's (8.0) into the installing user's, as it does not yet follow
    // ALLUSERS there.
    std::wstring startMenuEntry(const std::wstring& name = L"Kestrelon") const
    {
        const bool everyone = machine && !underWine();
        return knownFolder(everyone ? FOLDERID_CommonPrograms : FOLDERID_Programs) + L"\\" + name + L".lnk";
    }
    std::wstring checkerEntry() const { return startMenuEntry(L"Kestrelon Quiz Checker"); }
    std::vector<std::wstring> files() const
    {
        std::vector<std::wstring> names{L"kestrelon.exe", L"kestrelon-check.exe", L"kestrelon-checker.exe",
                                        L"QuizHelp.chm", L"Orvandel.txt"};
        if (!machine)
            names.push_back(L"Uninstall.exe");
        return names;
    }
};

std::wstring upgradeCode()
{
    wchar_t code[64] = {};
    GetEnvironmentVariableW(L"KESTRELON_UPGRADE_CODE", code, 64);
    return code;
}

// The products installed under the package's upgrade code.
std::vector<std::wstring> relatedProducts(const std::wstring& upgrade)
{
    std::vector<std::wstring> products;
    wchar_t product[39] = {};
    for (DWORD i = 0; MsiEnumRelatedProductsW(upgrade.c_str(), 0, i, product) == ERROR_SUCCESS; ++i)
        products.emplace_back(product);
    return products;
}

// The key of the entry among the installed apps, or empty when there is none (or,
// for the package, more than one).
std::wstring uninstallKey(const Scope& scope)
{
    if (!scope.machine)
        return keyExists(HKEY_CURRENT_USER, kUserUninstallKey) ? kUserUninstallKey : L"";
    const std::vector<std::wstring> products = relatedProducts(upgradeCode());
    expect(products.size() <= 1, std::to_wstring(products.size()) + L" versions installed side by side");
    return products.size() == 1 ? kUninstallKeys + products.front() : L"";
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
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Runs a command line to its end; false when it cannot start.
bool runToEnd(std::wstring command, DWORD* status = nullptr)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 300000);
    if (status)
        GetExitCodeProcess(process.hProcess, status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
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

// A program started from DIR with its one window on screen, or a null process.
struct Started {
    PROCESS_INFORMATION process{};
    std::vector<HWND> windows;
};

Started startShown(const std::wstring& program, const wchar_t* folder = nullptr)
{
    Started started;
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &started.process)) {
        expect(false, program + L" does not start");
        return started;
    }
    WaitForInputIdle(started.process.hProcess, 60000);
    ProcessWindows windows{started.process.dwProcessId, {}};
    // Until the window is on screen; a slow first start of Wine may take a while.
    for (int tries = 0; tries < 600 && windows.visible.empty(); ++tries) {
        Sleep(100);
        EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    }
    started.windows = windows.visible;
    return started;
}

// The program ended by itself with status 0 (closed, not killed).
void expectEnded(Started& started, const std::wstring& what)
{
    if (!started.process.hProcess)
        return;
    const bool ended = WaitForSingleObject(started.process.hProcess, 60000) == WAIT_OBJECT_0;
    expect(ended, what + L" is still running");
    DWORD status = 1;
    GetExitCodeProcess(started.process.hProcess, &status);
    if (ended)
        expect(status == 0, what + L" ended with status " + std::to_wstring(status));
    else
        TerminateProcess(started.process.hProcess, 1);
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
    started.process = {};
}

// A first start of a new user: nothing remembered, so the sample quiz beside the
// program opens. Started from another folder, as a shortcut may do.
void checkStarts(const std::wstring& dir, const std::wstring& title)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
    wchar_t elsewhere[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, elsewhere);
    Started program = startShown(dir + L"\\kestrelon.exe", elsewhere);
    if (!program.process.hProcess)
        return;
    expect(program.windows.size() == 1,
           L"the program shows " + std::to_wstring(program.windows.size()) + L" windows, not its window alone");
    for (HWND window : program.windows) {
        expect(className(window) == L"KestrelonMainWindow",
               L"a window of class " + className(window) + L": " + windowText(window));
        if (className(window) == L"KestrelonMainWindow")
            expect(windowText(window) == title, L"the window's title is " + windowText(window));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    expectEnded(program, L"the program, closed,");
}

// The checker window started as its Start-menu entry starts it: the program the
// entry points at, with no file, shows its one window, and closes on WM_CLOSE.
void checkCheckerStarts(const std::wstring& program)
{
    Started checker = startShown(program);
    if (!checker.process.hProcess)
        return;
    expect(checker.windows.size() == 1,
           L"the checker shows " + std::to_wstring(checker.windows.size()) + L" windows, not its window alone");
    for (HWND window : checker.windows) {
        expect(windowText(window) == L"Kestrelon Quiz Checker", L"the checker's title is " + windowText(window));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    expectEnded(checker, L"the checker, closed,");
}

// "Open with Kestrelon" for .txt files, and .txt still opening with what it did.
void checkOpenWith(const Scope& scope, const std::wstring& dir)
{
    const std::wstring classes = L"Software\\Classes\\";
    expect(valueExists(scope.root(), classes + L".txt\\OpenWithProgids", kProgId),
           L"Kestrelon is not among the programs .txt files open with");
    const std::wstring command =
        readString(scope.root(), classes + kProgId + L"\\shell\\open\\command", nullptr).value_or(L"(none)");
    expect(command == L"\"" + dir + L"\\kestrelon.exe\" \"%1\"",
           L"the open command of " + std::wstring(kProgId) + L" is " + command);
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const std::wstring key = root == HKEY_CLASSES_ROOT ? L".txt" : classes + L".txt";
        expect(readString(root, key, nullptr).value_or(L"") != kProgId, L".txt was taken: " + key);
    }
}

void checkInstalled(const Scope& scope, const std::wstring& dir, const std::wstring& version,
                    const std::wstring& publisher, const std::optional<std::wstring>& preset,
                    const std::optional<std::wstring>& title)
{
    for (const std::wstring& file : scope.files())
        expect(exists(dir + L"\\" + file), L"not installed: " + file);
    const std::wstring link = scope.startMenuEntry();
    expect(exists(link), L"no Start-menu entry at " + link);
    const std::wstring target = shortcutTarget(link);
    expect(_wcsicmp(target.c_str(), (dir + L"\\kestrelon.exe").c_str()) == 0, L"the Start-menu entry starts " + target);
    const std::wstring checkerLink = scope.checkerEntry();
    expect(exists(checkerLink), L"no Start-menu entry at " + checkerLink);
    const std::wstring checker = shortcutTarget(checkerLink);
    expect(_wcsicmp(checker.c_str(), (dir + L"\\kestrelon-checker.exe").c_str()) == 0,
           L"the checker's Start-menu entry starts " + checker);

    const std::wstring entry = uninstallKey(scope);
    expect(!entry.empty(), L"not among the installed apps");
    if (!entry.empty()) {
        const HKEY root = scope.root();
        expect(readString(root, entry, L"DisplayName") == L"Kestrelon",
               L"not named Kestrelon among the installed apps");
        const std::wstring shown = readString(root, entry, L"DisplayVersion").value_or(L"(none)");
        expect(shown == version, L"listed as version " + shown);
        const std::wstring by = readString(root, entry, L"Publisher").value_or(L"(none)");
        expect(by == publisher, L"listed as published by " + by);
        // What the installed apps list shows beside the name: the size, at least the
        // program's own, and what the program is; and no Repair, which would have
        // nothing to mend.
        WIN32_FILE_ATTRIBUTE_DATA program{};
        const std::wstring programFile = dir + L"\\kestrelon.exe";
        GetFileAttributesExW(programFile.c_str(), GetFileExInfoStandard, &program);
        // The MSI's size is Windows Installer's to write, from its costing, which
        // Wine's msiexec does not do; the per-user installer writes its own.
        const DWORD size = readNumber(root, entry, L"EstimatedSize").value_or(0);
        if (!scope.machine)
            expect(size >= program.nFileSizeLow / 1024 && size > 0,
                   L"listed with the size " + std::to_wstring(size) + L" KB");
        const std::wstring comments = readString(root, entry, L"Comments").value_or(L"");
        expect(comments == L"Multiple-choice quizzes from hand-written quiz files.",
               L"listed with the comments " + comments);
        expect(readNumber(root, entry, L"NoRepair") == 1u, L"offers Repair among the installed apps");
        expect(readNumber(root, entry, L"NoModify") == 1u, L"offers Modify among the installed apps");
        const std::wstring uninstall = readString(root, entry, L"UninstallString").value_or(L"(none)");
        if (!scope.machine)
            expect(uninstall == L"\"" + dir + L"\\Uninstall.exe\"", L"uninstall command: " + uninstall);
    }
    checkOpenWith(scope, dir);
    // The checker that comes with the program finds nothing wrong with the sample.
    DWORD status = 1;
    const std::wstring check = L"\"" + dir + L"\\kestrelon-check.exe\" \"" + dir + L"\\Orvandel.txt\"";
    expect(runToEnd(check, &status) && status == 0, check + L" ended with status " + std::to_wstring(status));

    if (scope.machine) {
        const std::optional<std::wstring> value = readString(HKEY_LOCAL_MACHINE, kSettingsKey, L"Filename");
        if (preset)
            expect(value == preset, L"the preset quiz is " + value.value_or(L"(none)") + L", not " + *preset);
        else
            expect(!value, L"a preset quiz that nobody asked for: " + value.value_or(L""));
        // Installed where asked, and nowhere else.
        const std::wstring standard = knownFolder(FOLDERID_ProgramFiles) + L"\\Kestrelon";
        if (_wcsicmp(standard.c_str(), dir.c_str()) != 0)
            expect(!exists(standard), L"something was installed into " + standard);
    }
    if (title) {
        checkStarts(dir, *title);
        if (!checker.empty())
            checkCheckerStarts(checker);
    }
}

std::string fileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The score history of this user, where the program keeps it.
std::wstring historyFile()
{
    return knownFolder(FOLDERID_RoamingAppData) + L"\\Kestrelon\\history.jsonl";
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The main window's controls (ui/win32/controlids.h).
constexpr int kQuestionControl = 100;
constexpr int kFirstAnswerControl = 105;
constexpr int kOkControl = 111;

// A pass of the sample quiz under way: OK on the introduction, the first option
// chosen and OK. Posted, not sent: a wrong answer's explanation is a box that waits
// for the pupil, which is where the uninstaller may find the program.
// A control's text as the program holds it; another process's control is asked.
std::wstring controlText(HWND control)
{
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000, &copied);
    return text;
}

void startPass(HWND window)
{
    const HWND question = GetDlgItem(window, kQuestionControl);
    const std::wstring introduction = controlText(question);
    const auto click = [&](int id) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    };
    click(kOkControl);
    for (int tries = 0; tries < 600 && controlText(question) == introduction; ++tries)
        Sleep(100);
    expect(controlText(question) != introduction, L"OK did not start a pass: " + introduction);
    click(kFirstAnswerControl);
    click(kOkControl);
}

void uninstall(const Scope& scope, const std::wstring& dir, bool running)
{
    // The program and the checker window as a user left them open, over a history
    // that a pass finished earlier wrote.
    std::vector<std::pair<Started, std::wstring>> started;
    const std::wstring history = historyFile();
    const std::string record = "{\"v\":1,\"time\":\"2024-05-01T12:00:00+02:00\",\"title\":\"Trees\","
                               "\"file\":\"C:\\\\q\\\\trees.txt\",\"category\":\"All\",\"practice\":false,"
                               "\"right\":3,\"wrong\":1,\"percent\":75,\"grade\":\"Good.\",\"missed\":[]}\n";
    if (running) {
        CreateDirectoryW(history.substr(0, history.rfind(L'\\')).c_str(), nullptr);
        writeFile(history, record);
        RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
        wchar_t elsewhere[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, elsewhere);
        for (const wchar_t* name : {L"kestrelon.exe", L"kestrelon-checker.exe"}) {
            started.emplace_back(startShown(dir + L"\\" + name, elsewhere), name);
            expect(started.back().first.windows.size() == 1, std::wstring(name) + L" shows "
                                                                 + std::to_wstring(started.back().first.windows.size())
                                                                 + L" windows, not its window alone");
        }
        if (started.front().first.windows.size() == 1)
            startPass(started.front().first.windows.front());
    }
    // What the user made meanwhile: a quiz file of their own, and a remembered one.
    HANDLE file = CreateFileW((dir + L"\\" + kUserQuiz).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "KESTRELON=VER10\r\n", 17, &written, nullptr);
    CloseHandle(file);
    const std::wstring remembered = dir + L"\\" + kUserQuiz;
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"Filename", REG_SZ, remembered.c_str(),
                    static_cast<DWORD>((remembered.size() + 1) * sizeof(wchar_t)));

    const std::wstring entry = uninstallKey(scope);
    // Silently: /S for the NSIS uninstaller, /qn for msiexec.
    const std::wstring command = readString(scope.root(), entry, L"UninstallString").value_or(L"")
                               + (scope.machine ? L" /qn" : L" /S");
    DWORD status = 0;
    if (entry.empty() || !runToEnd(command, &status))
        expect(false, L"the uninstaller does not start: " + command);
    else
        expect(status == 0, command + L" ended with status " + std::to_wstring(status));
    // The NSIS uninstaller hands over to a copy of itself outside the folder, so that
    // it can remove itself; that copy is done once the uninstaller is gone.
    for (int tries = 0; !scope.machine && tries < 1200 && exists(dir + L"\\Uninstall.exe"); ++tries)
        Sleep(100);
    for (auto& [program, name] : started)
        expectEnded(program, name + L", asked to close by the uninstaller,");
    if (running) {
        expect(fileBytes(history) == record, L"the score history changed: " + history);
        DeleteFileW(history.c_str());
    }
}

// A copy of the program that cannot answer: started, and never let run.
int uninstallRefused(const Scope& scope, const std::wstring& dir)
{
    std::wstring command = L"\"" + dir + L"\\kestrelon.exe\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION stuck{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &stuck)) {
        expect(false, L"the installed program does not start");
        return 1;
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring said = std::wstring(temp) + L"kestrelon-uninstall-said.txt";
    std::wstring uninstall;
    std::wstring copy;
    if (scope.machine) {
        // msiexec tells a silent failure in its log.
        const std::wstring entry = uninstallKey(scope);
        uninstall = L"msiexec /x " + entry.substr(entry.rfind(L'\\') + 1) + L" /qn /l*v \"" + said + L"\"";
    } else {
        // As the uninstaller's own copy runs: from outside the folder, told where the
        // folder is, so that its status is the uninstall's.
        copy = std::wstring(temp) + L"kestrelon-uninstall-copy.exe";
        expect(CopyFileW((dir + L"\\Uninstall.exe").c_str(), copy.c_str(), FALSE), L"Uninstall.exe cannot be copied");
        uninstall = L"\"" + copy + L"\" /S _?=" + dir;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(said.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW redirected{};
    redirected.cb = sizeof redirected;
    redirected.dwFlags = STARTF_USESTDHANDLES;
    redirected.hStdOutput = output;
    redirected.hStdError = output;
    PROCESS_INFORMATION process{};
    DWORD status = 0;
    if (CreateProcessW(nullptr, uninstall.data(), nullptr, nullptr, !scope.machine, 0, nullptr, nullptr,
                       scope.machine ? &startup : &redirected, &process)) {
        WaitForSingleObject(process.hProcess, 300000);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        expect(false, L"the uninstaller does not start: " + uninstall);
    }
    CloseHandle(output);
    expect(status != 0, uninstall + L" ended with status 0 while the program ran");
    // Windows Installer's log is in the system's code page or UTF-16; either way the
    // program's name is there in ASCII letters, alone or spaced by zero bytes.
    std::string message = fileBytes(said);
    std::string narrow;
    for (const char c : message)
        if (c != '\0')
            narrow += c;
    for (const char* part : {"Kestrelon cannot be removed while it runs", "kestrelon.exe is still running"})
        expect(narrow.find(part) != std::string::npos,
               uninstall + L" did not say: " + std::wstring(part, part + std::char_traits<char>::length(part)));

    for (const std::wstring& file : scope.files())
        expect(exists(dir + L"\\" + file), L"removed although the program ran: " + file);
    expect(!uninstallKey(scope).empty(), L"gone from the installed apps although the program ran");
    expect(exists(scope.startMenuEntry()), L"the Start-menu entry is gone although the program ran");

    TerminateProcess(stuck.hProcess, 1);
    WaitForSingleObject(stuck.hProcess, 60000);
    CloseHandle(stuck.hThread);
    CloseHandle(stuck.hProcess);
    DeleteFileW(said.c_str());
    if (!copy.empty())
        DeleteFileW(copy.c_str());
    return failures == 0 ? 0 : 1;
}

void checkRemoved(const Scope& scope, const std::wstring& dir)
{
    for (const std::wstring& file : scope.files())
        expect(!exists(dir + L"\\" + file), L"not removed: " + file);
    expect(!exists(scope.startMenuEntry()), L"the Start-menu entry is still there");
    expect(!exists(scope.checkerEntry()), L"the checker's Start-menu entry is still there");
    if (scope.machine)
        expect(relatedProducts(upgradeCode()).empty(), L"still among the installed apps");
    else
        expect(!keyExists(HKEY_CURRENT_USER, kUserUninstallKey), L"still among the installed apps");
    const std::wstring classes = L"Software\\Classes\\";
    expect(!keyExists(scope.root(), classes + kProgId), L"the file type " + std::wstring(kProgId) + L" is still there");
    expect(!valueExists(scope.root(), classes + L".txt\\OpenWithProgids", kProgId),
           L".txt files still offer to open with Kestrelon");
    if (scope.machine)
        expect(!keyExists(HKEY_LOCAL_MACHINE, L"Software\\Kestrelon"),
               L"HKEY_LOCAL_MACHINE\\Software\\Kestrelon is still there");

    expect(exists(dir + L"\\" + kUserQuiz), L"the user's quiz file is gone");
    expect(readString(HKEY_CURRENT_USER, kSettingsKey, L"Filename") == dir + L"\\" + kUserQuiz,
           L"the remembered quiz file is gone");
    // Leave the prefix as it was found for the next run.
    DeleteFileW((dir + L"\\" + kUserQuiz).c_str());
    RemoveDirectoryW(dir.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
}

// msiexec's command line as a school's deployment tool would write it.
int installPackage(int argc, wchar_t* argv[])
{
    std::wstring command = L"msiexec /i \"" + std::wstring(argv[2]) + L"\" /qn";
    for (int i = 3; i < argc; ++i) {
        const std::wstring assignment = argv[i];
        const std::size_t equals = assignment.find(L'=');
        command += L" " + assignment.substr(0, equals + 1) + L"\"" + assignment.substr(equals + 1) + L"\"";
    }
    DWORD status = 0;
    expect(runToEnd(command, &status), L"msiexec does not start");
    expect(status == 0, command + L" ended with status " + std::to_wstring(status));
    return failures == 0 ? 0 : 1;
}

// Whatever a failed earlier run left: installed versions of the package and the keys
// of both installers.
int clean()
{
    for (const std::wstring& product : relatedProducts(upgradeCode()))
        runToEnd(L"msiexec /x " + product + L" /qn");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Kestrelon");
    RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[])
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"install-msi" && argc >= 3)
        return installPackage(argc, argv);
    if (mode == L"clean")
        return clean();
    if (argc < 4 || (std::wstring(argv[2]) != L"user" && std::wstring(argv[2]) != L"machine")) {
        std::fwprintf(stderr,
                      L"usage: installcheck installed|uninstall|uninstall-refused|removed user|machine DIR ...\n"
                      L"       installcheck install-msi MSI [NAME=VALUE...] | clean\n");
        return 2;
    }
    const Scope scope{std::wstring(argv[2]) == L"machine"};
    std::wstring dir = argv[3];
    if (dir == L"default")
        dir = knownFolder(FOLDERID_ProgramFiles) + L"\\Kestrelon";
    while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/'))
        dir.pop_back();
    if (mode == L"installed" && argc >= 6) {
        std::optional<std::wstring> preset, title;
        for (int i = 6; i + 1 < argc; i += 2) {
            if (std::wstring(argv[i]) == L"--preset")
                preset = argv[i + 1];
            else if (std::wstring(argv[i]) == L"--title")
                title = argv[i + 1];
        }
        checkInstalled(scope, dir, argv[4], argv[5], preset, title);
    } else if (mode == L"uninstall") {
        uninstall(scope, dir, argc > 4 && std::wstring(argv[4]) == L"--running");
    } else if (mode == L"uninstall-refused") {
        uninstallRefused(scope, dir);
    } else if (mode == L"removed") {
        checkRemoved(scope, dir);
    } else {
        std::fwprintf(stderr, L"installcheck: unknown mode %ls\n", mode.c_str());
        return 2;
    }
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}
