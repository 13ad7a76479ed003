#pragma once
// The checker window's behaviour, once for every face: which file it checks (a
// path made absolute, a file dropped on it, one chosen in the Open dialog), when it
// checks again (the poll of the file's stamp, Check Again), and the texts its rows,
// the row selected and the preview show. A face lays the window out, draws what it
// is handed, and passes each event here.

#include "checkerview.h"
#include "platform.h"
#include "tablemaker.h"
#include "text.h"

#include <array>
#include <vector>

namespace kestrelon {

// What a face's checker window draws, and the clipboard and maker window its table
// buttons need.
class CheckerScreen : public TableFace {
public:
    virtual ~CheckerScreen() = default;
    // The contents anew. keepPlace: the same file checked again, so the row selected
    // and the preview's scrolling stay where they were; otherwise both go to the top.
    virtual void display(const CheckerContents& contents, bool keepPlace) = 0;
};

class CheckerController {
public:
    // screen and platform must outlive the controller; platform gives the Open dialog.
    CheckerController(CheckerScreen& screen, Platform& platform);

    // Checks the quiz file at path (empty: none), as the Open dialog or a drop does;
    // a relative path is taken from the working folder.
    void openFile(const Text& path);
    // Files dropped on the window: the first is opened; none changes nothing.
    void dropped(const std::vector<Text>& files);
    // The Open button: asks for a file in the folder of the one checked.
    void chooseFile();
    // The timer: checks the file again when it changed on disk.
    void poll();
    // Check Again.
    void recheck();
    // The table buttons: a quiz made from a table file or from the clipboard's table
    // is checked once saved; the checked quiz's table saved as CSV, or replaced from
    // a table (and then checked again).
    void newFromTable();
    void newFromPasted();
    void saveTableAsCsv();
    void replaceTable();

    const CheckerView& view() const { return m_view; }

    // A row's cells, in the order of CheckerView::kColumns.
    static std::array<Text, 4> Cells(const CheckerRow& row);
    // The row selected whole, as the window shows it below the list, its lines ended
    // by newline; empty when row is not one of the rows.
    Text detail(int row, TextView newline) const;
    // The preview as one text, its lines ended by newline.
    Text preview(TextView newline) const;

private:
    // The folder of the file checked, where dialogs start; empty with none.
    Text folder() const;
    void openSaved(const Text& quiz);

    CheckerScreen& m_screen;
    Platform& m_platform;
    CheckerView m_view;
    TableCommands m_tables;
};

}  // namespace kestrelon
