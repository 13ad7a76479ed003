#include "win32platform.h"

#include "about.h"
#include "apartment.h"
#include "captionpolicy.h"
#include "checkerwindow.h"
#include "handles.h"
#include "htmlhelpviewer.h"
#include "language.h"
#include "translate.h"
#include "listdialog.h"
#include "placement.h"
#include "startarguments.h"
#include "systemfunction.h"
#include "utf8.h"
#include "wintext.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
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
        CentreOver(reinterpret_cast<HWND>(wParam), t_boxOwner);
        UnhookWindowsHookEx(std::exchange(t_boxHook, nullptr));
        return 0;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

std::vector<Text> commandLineWords()
{
    return WindowsCommandLineWords(toText(GetCommandLineW()));
}

void WriteToStandardOutput(const Text& text)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // A window program started from a console has no output of its own: it writes
    // to the console it was started from.
    if (!out || out == INVALID_HANDLE_VALUE) {
        if (AttachConsole(ATTACH_PARENT_PROCESS))
            out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    if (!out || out == INVALID_HANDLE_VALUE) {
        // Started from Explorer or a shortcut: nowhere to print, so a box says it.
        MessageBoxW(nullptr, toWide(text).c_str(), toWide(ThisApplication().title).c_str(), MB_OK);
        return;
    }
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        Text lines;
        for (char16_t c : text)
            lines += c == u'\n' ? Text(u"\r\n") : Text(1, c);
        const std::wstring wide = toWide(lines);
        DWORD written = 0;
        WriteConsoleW(out, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // A pipe or a file: UTF-8, lines ending in LF alone as on every other system.
    const std::string bytes = ToUtf8(text);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

Win32Platform::Win32Platform(Text programDirectory, std::wstring settingsKey, std::wstring policyKey)
    : m_programDirectory(std::move(programDirectory)), m_settingsKey(std::move(settingsKey)),
      m_policyKey(std::move(policyKey))
{
}

Win32Platform::~Win32Platform() = default;

HWND Win32Platform::dialogOwner() const
{
    return m_window && IsWindow(m_window) && IsWindowVisible(m_window) ? m_window : nullptr;
}

namespace {

using FileDialog = BOOL(WINAPI*)(LPOPENFILENAMEW);

// The common dialogs are loaded when first asked for: at start-up they, and all
// they pull in, would cost every start for a dialog most starts never show.
FileDialog CommonFileDialog(const char* function, const char* dialog)
{
    // The dialogs' shell folders are COM objects.
    JoinApartment();
    const auto run = SystemFunction<FileDialog>(L"comdlg32.dll", function);
    if (!run)
        throw std::runtime_error(std::string("the ") + dialog + " dialog of the system could not be loaded");
    return run;
}

// Open and Save ask the same of their dialog; only the flags, a file name to start
// from, and the system function differ.
Text RunFileDialog(FileDialog run, HWND owner, const Text& title, const Text& filter, const Text& directory,
                   const Text& name, DWORD flags)
{
    const std::wstring wideTitle = toWide(title);
    const std::wstring wideFilter = dialogFilter(filter);
    const std::wstring wideDirectory = toWide(directory);
    const std::wstring wideName = toWide(name);
    // Room for the longest path the system can hand back.
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(wideName.begin(), std::min(wideName.size(), file.size() - 1), file.begin());
    const auto dot = wideName.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : wideName.substr(dot + 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = wideFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = wideDirectory.c_str();
    dialog.lpstrTitle = wideTitle.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = flags | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!run(&dialog))
        return {};  // cancelled, or the dialog failed: both give no name
    return toText(file.data());
}

}  // namespace

Text Win32Platform::openFileDialog(const Text& title, const Text& filter, const Text& directory)
{
    // A typed name of a file that does not exist is let through: loading rejects it.
    static const FileDialog open = CommonFileDialog("GetOpenFileNameW", "Open");
    return RunFileDialog(open, dialogOwner(), title, filter, directory, {}, 0);
}

Text Win32Platform::saveFileDialog(const Text& title, const Text& filter, const Text& directory, const Text& name)
{
    static const FileDialog save = CommonFileDialog("GetSaveFileNameW", "Save");
    return RunFileDialog(save, dialogOwner(), title, filter, directory, name, OFN_OVERWRITEPROMPT);
}

void Win32Platform::showMessage(const Text& text, MessageIcon icon, const Text& detail)
{
    // No more than the monitor's work area can show, so that OK stays on it. How wide
    // a box wraps its text is the system's to decide: reckoned with the narrowest
    // (Wine's, some 250 pixels), a wider box only takes fewer lines.
    HWND owner = dialogOwner();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const Font font(CreateFontIndirectW(&metrics.lfMessageFont));
    const WindowDc dc(nullptr);
    const Selected selected(dc.get(), font.get());
    TEXTMETRICW line{};
    GetTextMetricsW(dc.get(), &line);
    const RECT& area = monitor.rcWork;
    const auto fitted = captions::FittedBox(
        text, detail, std::min<LONG>(250, (area.right - area.left) / 2),
        std::max<LONG>(3, (area.bottom - area.top - 160) / std::max<LONG>(1, line.tmHeight)), [&dc](TextView piece) {
            SIZE size{};
            const std::wstring wide = toWide(Text(piece));
            GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
            return static_cast<int>(size.cx);
        });
    // The reason, when there is one, as the box's second paragraph.
    const Text shown = fitted.detail.empty() ? fitted.text : fitted.text + u"\r\n\r\n" + fitted.detail;
    const UINT type = MB_OK
                    | (icon == MessageIcon::Warning       ? MB_ICONWARNING
                       : icon == MessageIcon::Information ? MB_ICONINFORMATION
                                                          : 0)
                    | (owner ? 0 : MB_TASKMODAL)
                    // Right to left the text reads and stands as the mirrored windows do.
                    | (InterfaceLanguage().rightToLeft() ? MB_RTLREADING | MB_RIGHT : 0);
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

void Win32Platform::showChecker(const Text& path)
{
    CheckerWindow window(*this, path, dialogOwner());
    window.run();
}

namespace {

// A string value of the registry, or nothing where it is absent or no string. The
// store holds paths: a value longer than any path is damaged, and is not read.
std::optional<Text> RegistryText(HKEY root, const std::wstring& path, const std::wstring& name)
{
    DWORD bytes = 0;
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    if (bytes / sizeof(wchar_t) > Win32Platform::kMaxSettingChars) {
        // Through stdio, not iostream: <iostream> alone would set up the streams and
        // their locale at every start.
        const std::string line = "kestrelon: the setting " + ToUtf8(toText(path + L'\\' + name))
                               + " is longer than a path can be; it is set aside\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return std::nullopt;
    }
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(wcsnlen(value.c_str(), value.size()));
    return toText(value);
}

}  // namespace

Text Win32Platform::readSetting(const Text& section, const Text& key, const Text& fallback)
{
    const std::wstring path = m_settingsKey + L'\\' + toWide(section);
    const std::wstring name = toWide(key);
    return RegistryText(HKEY_CURRENT_USER, path, name).value_or(fallback);
}

Text Win32Platform::presetSetting(const Text& section, const Text& key)
{
    return RegistryText(HKEY_LOCAL_MACHINE, m_settingsKey + L'\\' + toWide(section), toWide(key)).value_or(Text());
}

Text Win32Platform::policySetting(const Text& key)
{
    return RegistryText(HKEY_LOCAL_MACHINE, m_policyKey, toWide(key)).value_or(Text());
}

bool Win32Platform::writeSetting(const Text& section, const Text& key, const Text& value)
{
    const std::wstring path = m_settingsKey + L'\\' + toWide(section);
    Key settings;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, settings.receive(),
                        nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring wide = toWide(value);
    const auto bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(settings.get(), toWide(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                          bytes)
        == ERROR_SUCCESS;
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

namespace {

// ole32's, which the shell has loaded by the time a folder of it is freed.
void FreeTaskMemory(void* memory)
{
    using FreeFunction = void(WINAPI*)(LPVOID);
    static const auto release = SystemFunction<FreeFunction>(L"ole32.dll", "CoTaskMemFree");
    if (release)
        release(memory);
}

}  // namespace

Text Win32Platform::dataDirectory() const
{
    // The shell is loaded when a finished pass first needs it, for the reason the
    // common dialogs are.
    using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static const auto knownFolderPath = SystemFunction<KnownFolderPath>(L"shell32.dll", "SHGetKnownFolderPath");
    PWSTR folder = nullptr;
    Text directory;
    if (knownFolderPath && SUCCEEDED(knownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        directory = toText(folder) + u'\\' + ThisApplication().title;
    FreeTaskMemory(folder);
    return directory;
}

std::vector<std::string> Win32Platform::userLanguages() const
{
    return SystemLanguages();
}

Text Win32Platform::documentsDirectory() const
{
    using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static const auto knownFolderPath = SystemFunction<KnownFolderPath>(L"shell32.dll", "SHGetKnownFolderPath");
    PWSTR folder = nullptr;
    Text directory;
    if (knownFolderPath && SUCCEEDED(knownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &folder)))
        directory = toText(folder);
    FreeTaskMemory(folder);
    return directory;
}

HelpViewer& Win32Platform::helpViewer()
{
    if (!m_helpViewer) {
        // The system's help viewer is an ActiveX host.
        JoinApartment();
        m_helpViewer = std::make_unique<HtmlHelpViewer>();
    }
    return *m_helpViewer;
}

}  // namespace kestrelon::win32
