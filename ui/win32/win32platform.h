#pragma once
// The platform services of the Win32 window: the common Open dialog, MessageBoxW,
// the list windows (listdialog.h), the checker window (checkerwindow.h), the registry, the program's directory from the
// module path, the data folder %APPDATA%\Kestrelon and the system's HTML Help
// viewer. Tests replace the dialog and the boxes by overriding
// openFileDialog() and showMessage() in a subclass.

#include "platform.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon::win32 {

// "Description|pattern" pairs, joined by bars, as the NUL-separated filter of the
// common dialogs (ending in two NULs).
std::wstring dialogFilter(const Text& filter);

// The words of the program's command line after its name, as the C runtime reads
// them (WindowsCommandLineWords).
std::vector<Text> commandLineWords();

// Text for standard output (--help, --version): the console the program was
// started from, a pipe or a file; a box when there is none.
void WriteToStandardOutput(const Text& text);

class Win32Platform : public Platform {
public:
    // The registry key that holds the settings' sections: the user's under
    // HKEY_CURRENT_USER, the same place that Qt's settings use on Windows for this
    // application; the machine's preset under HKEY_LOCAL_MACHINE, read apart from
    // the user's. The administrator's policies, which no user setting overrides,
    // are under kPolicyKey in HKEY_LOCAL_MACHINE.
    static constexpr wchar_t kSettingsKey[] = L"Software\\Kestrelon\\Kestrelon";
    static constexpr wchar_t kPolicyKey[] = L"Software\\Policies\\Kestrelon\\Kestrelon";

    // An empty programDirectory means the directory of the running program.
    // The tests give keys of their own.
    explicit Win32Platform(Text programDirectory = {}, std::wstring settingsKey = kSettingsKey,
                           std::wstring policyKey = kPolicyKey);
    ~Win32Platform() override;

    // The window the dialog and the boxes belong to, once it is on screen; before
    // that they stand on their own.
    void setWindow(HWND window) { m_window = window; }

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override;
    Text saveFileDialog(const Text& title, const Text& filter, const Text& directory, const Text& name) override;
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override;
    std::size_t showList(const ListWindow& window) override;
    // The checker window (checkerwindow.h), modal over the player's window.
    void showChecker(const Text& path) override;
    // The user's own values under HKEY_CURRENT_USER, and no others.
    Text readSetting(const Text& section, const Text& key, const Text& fallback) override;
    bool writeSetting(const Text& section, const Text& key, const Text& value) override;
    // From HKEY_LOCAL_MACHINE alone.
    Text policySetting(const Text& key) override;
    Text presetSetting(const Text& section, const Text& key) override;
    Text programDirectory() const override;
    // The user's Documents folder (FOLDERID_Documents).
    Text documentsDirectory() const override;
    std::vector<std::string> userLanguages() const override;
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
    std::wstring m_policyKey;
    std::unique_ptr<HelpViewer> m_helpViewer;
};

}  // namespace kestrelon::win32
