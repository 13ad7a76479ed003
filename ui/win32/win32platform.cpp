#include "win32platform.h"

#include "about.h"
#include "handles.h"
#include "helpviewerfactory.h"
#include "listdialog.h"
#include "wintext.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrelon::win32 {

std::wstring dialogFilter(const Text& filter)
{
    std::wstring result;
    for (wchar_t c : toWide(filter))
        result += c == L'|' ? L'\0' : c;
    // One NUL ends the last pattern, a second the list.
    result += L'\0';
    result += L'\0';
    return result;
}

namespace {

// MessageBoxW puts its box at the centre of the screen; one that belongs to the
// window goes over the window instead, as its other dialogs do. The hook sees the
// box come up on this thread and moves it once, before it is shown.
thread_local HWND t_boxOwner = nullptr;
thread_local HHOOK t_boxHook = nullptr;

LRESULT CALLBACK CentreBoxOverOwner(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_boxHook) {
        HWND box = reinterpret_cast<HWND>(wParam);
        RECT owner{};
        RECT bounds{};
        GetWindowRect(t_boxOwner, &owner);
        GetWindowRect(box, &bounds);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(t_boxOwner, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcWork;
        const LONG width = bounds.right - bounds.left;
        const LONG height = bounds.bottom - bounds.top;
        const LONG x = std::clamp<LONG>(owner.left + (owner.right - owner.left - width) / 2, area.left,
                                        std::max(area.left, area.right - width));
        const LONG y = std::clamp<LONG>(owner.top + (owner.bottom - owner.top - height) / 2, area.top,
                                        std::max(area.top, area.bottom - height));
        SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(std::exchange(t_boxHook, nullptr));
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

Win32Platform::Win32Platform(Text programDirectory, std::wstring settingsKey)
    : m_programDirectory(std::move(programDirectory)), m_settingsKey(std::move(settingsKey))
{
}

Win32Platform::~Win32Platform() = default;

HWND Win32Platform::dialogOwner() const
{
    return m_window && IsWindow(m_window) && IsWindowVisible(m_window) ? m_window : nullptr;
}

Text Win32Platform::openFileDialog(const Text& title, const Text& filter, const Text& directory)
{
    const std::wstring wideTitle = toWide(title);
    const std::wstring wideFilter = dialogFilter(filter);
    const std::wstring wideDirectory = toWide(directory);
    // Room for the longest path the system can hand back.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = dialogOwner();
    dialog.lpstrFilter = wideFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = wideDirectory.c_str();
    dialog.lpstrTitle = wideTitle.c_str();
    // A typed name of a file that does not exist is let through: loading rejects it.
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog))
        return {};  // cancelled, or the dialog failed: both give no name
    return toText(file.data());
}

void Win32Platform::showMessage(const Text& text, MessageIcon icon, const Text& detail)
{
    // The reason, when there is one, as the box's second paragraph.
    const Text shown = detail.empty() ? text : text + u"\r\n\r\n" + detail;
    HWND owner = dialogOwner();
    const UINT type = MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : 0) | (owner ? 0 : MB_TASKMODAL);
    if (owner) {
        t_boxOwner = owner;
        t_boxHook = SetWindowsHookExW(WH_CBT, &CentreBoxOverOwner, nullptr, GetCurrentThreadId());
    }
    MessageBoxW(owner, toWide(shown).c_str(), toWide(ThisApplication().title).c_str(), type);
    if (t_boxHook)
        UnhookWindowsHookEx(std::exchange(t_boxHook, nullptr));
}

std::size_t Win32Platform::showList(const ListWindow& window)
{
    return ShowListDialog(dialogOwner(), window);
}

Text Win32Platform::readSetting(const Text& section, const Text& key, const Text& fallback)
{
    const std::wstring path = m_settingsKey + L'\\' + toWide(section);
    const std::wstring name = toWide(key);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes)
        != ERROR_SUCCESS)
        return fallback;
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes)
        != ERROR_SUCCESS)
        return fallback;
    value.resize(wcsnlen(value.c_str(), value.size()));
    return toText(value);
}

void Win32Platform::writeSetting(const Text& section, const Text& key, const Text& value)
{
    const std::wstring path = m_settingsKey + L'\\' + toWide(section);
    Key settings;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        settings.receive(), nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("the settings key could not be opened");
    const std::wstring wide = toWide(value);
    const auto bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(settings.get(), toWide(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       bytes)
        != ERROR_SUCCESS)
        throw std::runtime_error("the setting could not be written");
}

Text Win32Platform::programDirectory() const
{
    if (!m_programDirectory.empty())
        return m_programDirectory;
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut off: try again with more room
    }
    const auto slash = path.find_last_of(L"\\/");
    return toText(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash));
}

Text Win32Platform::dataDirectory() const
{
    PWSTR folder = nullptr;
    Text directory;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        directory = toText(folder) + u'\\' + ThisApplication().title;
    CoTaskMemFree(folder);
    return directory;
}

HelpViewer& Win32Platform::helpViewer()
{
    if (!m_helpViewer)
        m_helpViewer = createHelpViewer();
    return *m_helpViewer;
}

}  // namespace kestrelon::win32
