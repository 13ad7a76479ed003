#pragma once
// The platform services of the Win32 window: the common Open dialog, MessageBoxW,
// the list windows (listdialog.h), the registry, the program's directory from the
// module path, the data folder %APPDATA%\Kestrelon and the system's HTML Help
// viewer. Tests replace the dialog and the boxes by overriding
// openFileDialog() and showMessage() in a subclass.

#include "platform.h"

#include <windows.h>

#include <memory>
#include <string>

namespace kestrelon::win32 {

// "Description|pattern" pairs, joined by bars, as the NUL-separated filter of the
// common dialogs (ending in two NULs).
std::wstring dialogFilter(const Text& filter);

class Win32Platform : public Platform {
public:
    // The registry key under HKEY_CURRENT_USER that holds the settings' sections:
    // the same place that Qt's settings use on Windows for this application.
    static constexpr wchar_t kSettingsKey[] = L"Software\\Kestrelon\\Kestrelon";

    // An empty programDirectory means the directory of the running program.
    explicit Win32Platform(Text programDirectory = {}, std::wstring settingsKey = kSettingsKey);
    ~Win32Platform() override;

    // The window the dialog and the boxes belong to, once it is on screen; before
    // that they stand on their own.
    void setWindow(HWND window) { m_window = window; }

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override;
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override;
    std::size_t showList(const ListWindow& window) override;
    Text readSetting(const Text& section, const Text& key, const Text& fallback) override;
    void writeSetting(const Text& section, const Text& key, const Text& value) override;
    Text programDirectory() const override;
    // The roaming application data folder's "Kestrelon", where the program's own
    // data follows the user from machine to machine.
    Text dataDirectory() const override;
    // Nothing to do here: the window destroys itself once the command that ended
    // the program has returned, and with it ends the message loop.
    void endProgram() override {}
    HelpViewer& helpViewer() override;

protected:
    // The owner of a modal dialog or box: the window while it is visible.
    HWND dialogOwner() const;

private:
    HWND m_window = nullptr;
    Text m_programDirectory;
    std::wstring m_settingsKey;
    std::unique_ptr<HelpViewer> m_helpViewer;
};

}  // namespace kestrelon::win32
