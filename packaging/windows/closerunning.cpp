// kestrelon-close.dll: what both uninstallers run before they remove a file. Every
// process started from the program's folder is asked to close the way a user closes
// it, by the close message to each of its top-level windows; a quiz pupil loses
// nothing by that, since a pass is written to the history only when it ends, in one
// write. A copy that has not ended after a while is named, and nothing is removed.
//
//   CloseRunningCopies   a custom action of the Windows Installer package: reads the
//                        folder from INSTALLDIR and the name from ProductName; the
//                        message goes through the installer, a box with Retry and
//                        Cancel, or the log when silent
//   CloseProgramsIn      for the NSIS uninstaller (System::Call): 0 when nothing from
//                        the folder runs any longer, else 1 and the message

#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

namespace {

// How long a copy may take to close after being asked: a window that asks nothing
// closes at once, even under a loaded Wine.
constexpr DWORD kPatienceMs = 20000;

struct Copy {
    DWORD id;
    HANDLE process;
    std::wstring name;
};

std::wstring lower(std::wstring text)
{
    if (!text.empty())
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The folder as the system would spell it for a program started from it: full, long
// names, no trailing backslash, small letters for comparing.
std::wstring canonical(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length);
    std::wstring longer(32768, L'\0');
    length = GetLongPathNameW(full.c_str(), longer.data(), static_cast<DWORD>(longer.size()));
    if (length > 0 && length < longer.size())
        full = longer.substr(0, length);
    while (!full.empty() && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return lower(full);
}

// Every process whose program lies directly in folder, this one excepted.
std::vector<Copy> copiesIn(const std::wstring& folder)
{
    std::vector<Copy> copies;
    const std::wstring wanted = canonical(folder);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return copies;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId() || entry.th32ProcessID == 0)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        std::wstring image(32768, L'\0');
        DWORD size = static_cast<DWORD>(image.size());
        bool ours = false;
        if (QueryFullProcessImageNameW(process, 0, image.data(), &size)) {
            image.resize(size);
            const auto slash = image.find_last_of(L"\\/");
            ours = slash != std::wstring::npos && canonical(image.substr(0, slash)) == wanted;
            if (ours)
                copies.push_back({entry.th32ProcessID, process, image.substr(slash + 1)});
        }
        if (!ours)
            CloseHandle(process);
    }
    CloseHandle(snapshot);
    return copies;
}

struct Asking {
    const std::vector<Copy>* copies;
};

BOOL CALLBACK askToClose(HWND window, LPARAM found)
{
    const auto& copies = *reinterpret_cast<Asking*>(found)->copies;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The windows a user would close: shown, and not owned by another (a box or a
    // dialog goes with the window that owns it).
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    for (const Copy& copy : copies)
        if (copy.id == owner)
            PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Asks every copy from folder to close and waits for them; the names of those that
// still run, empty when none does.
std::vector<std::wstring> closeCopiesIn(const std::wstring& folder)
{
    std::vector<Copy> copies = copiesIn(folder);
    std::vector<std::wstring> running;
    if (copies.empty())
        return running;
    Asking asking{&copies};
    EnumWindows(askToClose, reinterpret_cast<LPARAM>(&asking));
    const ULONGLONG until = GetTickCount64() + kPatienceMs;
    for (Copy& copy : copies) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < until ? static_cast<DWORD>(until - now) : 0;
        if (WaitForSingleObject(copy.process, left) != WAIT_OBJECT_0)
            running.push_back(copy.name);
        CloseHandle(copy.process);
    }
    return running;
}

std::wstring notClosedMessage(const std::wstring& title, const std::vector<std::wstring>& running)
{
    std::wstring names;
    for (std::size_t i = 0; i < running.size(); ++i)
        names += (i == 0 ? L"" : i + 1 == running.size() ? L" and " : L", ") + running[i];
    return title + L" cannot be removed while it runs: " + names
         + (running.size() == 1 ? L" is still running and did not close when asked."
                                : L" are still running and did not close when asked.")
         + L" Close " + (running.size() == 1 ? L"it" : L"them") + L", then uninstall " + title + L" again.";
}

std::wstring property(MSIHANDLE install, const wchar_t* name)
{
    std::wstring value(1, L'\0');
    DWORD size = 0;
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_MORE_DATA)
        return {};
    value.resize(size + 1);
    size = static_cast<DWORD>(value.size());
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS)
        return {};
    value.resize(size);
    return value;
}

int tell(MSIHANDLE install, INSTALLMESSAGE kind, const std::wstring& text)
{
    PMSIHANDLE record = MsiCreateRecord(1);
    // Field 0 is a template: brackets and braces in a name are written as themselves.
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'[' || c == L']' || c == L'{' || c == L'}')
            escaped += std::wstring(L"[\\") + c + L"]";
        else
            escaped += c;
    }
    MsiRecordSetStringW(record, 0, escaped.c_str());
    return MsiProcessMessage(install, kind, record);
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall CloseRunningCopies(MSIHANDLE install)
{
    const std::wstring folder = property(install, L"INSTALLDIR");
    const std::wstring title = property(install, L"ProductName");
    if (folder.empty())
        return ERROR_SUCCESS;
    for (;;) {
        const std::vector<std::wstring> running = closeCopiesIn(folder);
        if (running.empty())
            return ERROR_SUCCESS;
        const std::wstring message = notClosedMessage(title, running);
        const int answer =
            tell(install, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_RETRYCANCEL | MB_ICONWARNING), message);
        if (answer == IDRETRY)
            continue;
        return answer == IDCANCEL ? ERROR_INSTALL_USEREXIT : ERROR_INSTALL_FAILURE;
    }
}

extern "C" __declspec(dllexport) int CloseProgramsIn(const wchar_t* folder, const wchar_t* title, wchar_t* message,
                                                     int size)
{
    if (size > 0)
        message[0] = L'\0';
    const std::vector<std::wstring> running = closeCopiesIn(folder);
    if (running.empty())
        return 0;
    const std::wstring text = notClosedMessage(title, running);
    if (size > 0)
        lstrcpynW(message, text.c_str(), size);
    return 1;
}
