#pragma once
// CheckerWindow: the checker window (checkerview.h) in plain Win32, for quiz
// authors. A dialog without a template's controls, so that the dialog manager
// gives it Tab, the access keys and the system's dialog font; its controls are
// made here: the file and the summary at the top, the findings as a report list
// view (line, kind, problem, fix) with the row selected whole below it, what the
// player reads in a read-only edit
// control, and the buttons Open…, Check Again and Close; below them the table
// buttons New Quiz from Table…, Paste Table, Save Table as CSV… and Replace Table
// from… (tablemaker.h). A quiz file dropped on
// the window is opened as if chosen; a timer asks the controller every second whether
// the file changed on disk. Escape and Enter close nothing: the window is left
// with Close or the frame's button. It can be resized; the lists take the room.
//
// Modal over the player's window (File > Check Quiz File…) or on its own
// (kestrelon-checker.exe): run() shows it and runs its messages until it closes.

#include "checkercontroller.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace kestrelon {

class Platform;

namespace win32 {

// The ids of the window's controls.
enum CheckerId : int {
    kCheckerFile = 2001,
    kCheckerSummary,
    kCheckerFindingsLabel,
    kCheckerFindings,
    kCheckerPreviewLabel,
    kCheckerPreview,
    kCheckerOpen,
    kCheckerRecheck,
    kCheckerClose,
    kCheckerDetail,  // the row selected, whole
    kCheckerFromTable,
    kCheckerPasteTable,
    kCheckerSaveCsv,
    kCheckerReplaceTable,
};

class CheckerWindow : public CheckerScreen {
public:
    // platform gives the Open dialog and must outlive the window; path is the quiz
    // file to check first (empty: none). Created hidden, owned by owner (none: on
    // its own).
    CheckerWindow(Platform& platform, const Text& path, HWND owner = nullptr);
    ~CheckerWindow() override;
    CheckerWindow(const CheckerWindow&) = delete;
    CheckerWindow& operator=(const CheckerWindow&) = delete;

    HWND handle() const { return m_window; }
    HWND control(CheckerId id) const { return GetDlgItem(m_window, id); }
    const CheckerView& view() const { return m_controller.view(); }

    // Opens the quiz file at path, as the Open dialog or a drop does.
    void openFile(const Text& path) { m_controller.openFile(path); }
    // What the timer does: checks the file again when it changed on disk.
    void poll() { m_controller.poll(); }
    // Shows the window and runs the thread's messages until it is closed, the owner
    // disabled meanwhile. A WM_QUIT that comes first ends it too, and is passed on.
    void run(int show = SW_SHOWNORMAL);
    bool closed() const { return m_closed; }

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void layOut();
    void display(const CheckerContents& contents, bool keepPlace) override;
    void showDetail();
    // The findings' columns fitted to the list's width, and the rows' height to
    // their texts wrapped in them.
    void fitColumns();
    void fitRows();
    void drawRow(const DRAWITEMSTRUCT& item) const;
    void dropped(HDROP drop);
    void close();
    Text clipboardText() override;
    bool showMaker(TableMaker& maker) override;

    CheckerController m_controller;
    HWND m_owner;
    HWND m_window = nullptr;
    bool m_closed = false;
    // The cells of the rows shown, as the rows draw them.
    std::vector<std::array<std::wstring, 4>> m_cells;
    int m_rowHeight = 0;
};

}  // namespace win32
}  // namespace kestrelon
