#pragma once
// The platform services of the Qt window: QFileDialog, QMessageBox, QSettings, the
// running program's directory and the help viewer. Tests replace the dialogs and the
// boxes by overriding openFileDialog() and showMessage() in a subclass.

#include "platform.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace kestrelon {

// "Description|pattern" pairs, joined by bars, as name filters of a QFileDialog.
QStringList qtNameFilters(const QString& filter);

class QtPlatform : public Platform {
public:
    // An empty programDirectory means the directory of the running program.
    explicit QtPlatform(QString programDirectory = {});
    ~QtPlatform() override;

    // The window the dialog and the boxes belong to, once it is on screen; before
    // that they stand on their own.
    void setWindow(QWidget* window) { m_window = window; }

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override;
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override;
    Text readSetting(const Text& section, const Text& key, const Text& fallback) override;
    void writeSetting(const Text& section, const Text& key, const Text& value) override;
    Text programDirectory() const override;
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
    QPointer<QWidget> m_window;
    QString m_programDirectory;
    std::unique_ptr<HelpViewer> m_helpViewer;
};

}  // namespace kestrelon
