#pragma once
// A list window (listwindow.h) as a Win32 dialog, the review of a pass's mistakes or
// the score history: built in memory from a dialog template, so that the dialog
// manager gives it Tab, Enter and Escape and the system its dialog font. The
// summary lines stand at the top, each section is a heading over a list box (which
// takes its accessible name from the heading before it), and the buttons stand in a
// row at the bottom; the last button is the default, Escape closes with it too.

#include "listwindow.h"

#include <windows.h>

#include <cstddef>

namespace kestrelon::win32 {

// The ids of the dialog's controls: the Nth summary line, section and button, from 0.
enum ListDialogId : int {
    kListSummary = 1000,
    kListHeading = 1100,
    kListBox = 1200,
    kListButton = 1300,
};

// Shows the dialog over owner (none: on its own) until it is closed; returns the
// index of the button that closed it, the last one for Escape and the frame's close
// button.
std::size_t ShowListDialog(HWND owner, const ListWindow& window);

}  // namespace kestrelon::win32
