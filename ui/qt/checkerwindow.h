#pragma once
// CheckerWindow: the checker window (checkerview.h) as a Qt dialog, for quiz
// authors. The file and the summary stand at the top, the findings below them as
// a list of rows (line, kind, problem, fix) with the row selected whole below it,
// then what the player reads as a
// read-only text, and the buttons Open…, Check Again and Close; a second row holds
// the table buttons: New Quiz from Table…, Paste Table, Save Table as CSV… and
// Replace Table from…. A quiz file
// dropped on the window is opened as if chosen; every second the controller looks
// whether the file changed on disk and, when it did, the window shows it anew.
// Escape closes nothing: the window is left with Close or the frame's button.
//
// Objects carry names for the tests and the accessibility tree: "file", "summary",
// "findings", "detail", "preview", "open", "recheck", "close", and the table
// buttons "fromtable", "pastetable", "savecsv" and "replacetable" (tablemaker.h).

#include "checkercontroller.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace kestrelon {

class Platform;

class CheckerWindow : public QDialog, public CheckerScreen {
    Q_OBJECT

public:
    // platform gives the Open dialog and must outlive the window; path is the quiz
    // file to check first (empty: none).
    CheckerWindow(Platform& platform, const Text& path, QWidget* parent = nullptr);

    const CheckerView& view() const { return m_controller.view(); }
    // Opens the quiz file at path, as the Open dialog or a drop does.
    void openFile(const Text& path) { m_controller.openFile(path); }
    // What the timer does: checks the file again when it changed on disk.
    void poll() { m_controller.poll(); }

    void display(const CheckerContents& contents, bool keepPlace) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showDetail();
    Text clipboardText() override;
    bool showMaker(TableMaker& maker) override;

    CheckerController m_controller;
    QLabel* m_file = nullptr;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_findings = nullptr;
    QLabel* m_detail = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QPushButton* m_recheck = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace kestrelon
