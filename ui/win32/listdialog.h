#pragma once
// A list window (listwindow.h) as a Win32 dialog, the review of a pass's mistakes or
// the score history, centred over its owner: built in memory from a dialog template,
// so that the dialog manager gives it Tab, Enter and Escape and the system its dialog
// font. The summary lines stand at the top, then the chart (drawn with GDI; its text
// names the figures for assistive technology), each section is a heading over an
// owner-drawn list box whose rows are as tall as their wrapped text, marked lines
// after their icon and in their mark's colour; the list box takes its accessible name
// from the heading before it, and keeps each row's whole text as the item's string,
// which is the item's accessible name. The buttons stand in a row at the bottom; the
// last button is the default, Escape closes with it too.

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
    kListChartHeading = 1400,
    kListChart = 1401,
};

// Shows the dialog over owner (none: on its own) until it is closed; returns the
// index of the button that closed it, the last one for Escape and the frame's close
// button.
std::size_t ShowListDialog(HWND owner, const ListWindow& window);

}  // namespace kestrelon::win32
