#pragma once
// The platform services of the Qt window: QFileDialog, QMessageBox, the list
// windows (ListDialog), the checker window (CheckerWindow), QSettings, the running program's directory, the data folder
// of QStandardPaths and the help viewer. Tests replace the dialogs and the boxes by
// overriding openFileDialog() and showMessage() in a subclass.

#include "platform.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace kestrelon {

class Language;

// "Description|pattern" pairs, joined by bars, as name filters of a QFileDialog.
QStringList qtNameFilters(const QString& filter);

// The words of the program's command line after its name, as file names are spelt
// on this system; once QApplication has started, without the toolkit's own options
// (-platform, -style), which it takes out of argv.
std::vector<Text> commandLineWords(int argc, char* argv[]);

class QtPlatform : public Platform {
public:
    // The folder of the machine's settings, which only the administrator can write.
    static constexpr const char* kMachineFolder = "/etc/xdg";

    // An empty programDirectory means the directory of the running program. The
    // tests give a machine folder of their own.
    explicit QtPlatform(QString programDirectory = {}, QString machineFolder = QString::fromLatin1(kMachineFolder));
    ~QtPlatform() override;

    // The window the dialog and the boxes belong to, once it is on screen; before
    // that they stand on their own.
    void setWindow(QWidget* window) { m_window = window; }

    // Makes the language this platform's settings and system ask for (language.h) the
    // interface's, before any window: Qt's own dialogs and buttons in it too, and the
    // application right to left where it is written so.
    const Language& applyLanguage();

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override;
    Text saveFileDialog(const Text& title, const Text& filter, const Text& directory, const Text& name) override;
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override;
    std::size_t showList(const ListWindow& window) override;
    // The checker window (CheckerWindow), modal over the player's window.
    void showChecker(const Text& path) override;
    // The user's own file (~/.config/Kestrelon/Kestrelon.conf), and no other.
    Text readSetting(const Text& section, const Text& key, const Text& fallback) override;
    bool writeSetting(const Text& section, const Text& key, const Text& value) override;
    // From the machine's settings file only (/etc/xdg/Kestrelon/Kestrelon.conf),
    // read once as every file is (regularfile.h), before and apart from the user's:
    // the group "Policies", and for a preset its own group ("Settings").
    Text policySetting(const Text& key) override;
    Text presetSetting(const Text& section, const Text& key) override;
    // The machine's settings file, as the administrator writes it.
    QString machineFile() const;
    // The user's documents folder (~/Documents), else the home folder.
    Text documentsDirectory() const override;
    std::vector<std::string> userLanguages() const override;

    Text programDirectory() const override;
    // The application's data location (on Linux ~/.local/share/Kestrelon/Kestrelon).
    Text dataDirectory() const override;
    // Nothing to do here: the window closes itself once the command that ended the
    // program has returned, and with it goes the application.
    void endProgram() override {}
    HelpViewer& helpViewer() override;

protected:
    // The parent for a modal dialog or box: the window while it is visible.
    QWidget* dialogParent() const;
    // Once a dialog or box has closed: the keys go to the window again.
    void takeBackFocus() const;

private:
    std::unique_ptr<QTranslator> m_qtTexts;
    // Whether the user's settings file is fit for the toolkit to read, looked at
    // once: a named pipe would stall it, a huge file flood it. One that is not is
    // set aside with a word on standard error, and the user's settings go unused
    // for the run; the machine's still hold.
    bool settingsUsable();
    // The user's settings file, where the toolkit keeps it for this application.
    QString userFile() const;
    // "Group/key" -> value of the machine's file, read at the first call.
    const std::map<QString, QString>& machineSettings();

    std::optional<bool> m_settingsUsable;
    std::optional<std::map<QString, QString>> m_machine;
    QString m_machineFolder;
    QPointer<QWidget> m_window;
    QString m_programDirectory;
    std::unique_ptr<HelpViewer> m_helpViewer;
};

}  // namespace kestrelon
