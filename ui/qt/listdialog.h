#pragma once
// ListDialog: a list window (listwindow.h) as a Qt dialog, the review of a pass's
// mistakes or the score history, centred over its parent. The summary stands at the
// top, then the chart, each section is a heading over a list (its accessible name)
// whose rows a delegate draws whole, wrapped, with their marks' icons and colours, and
// the buttons stand in a row at the bottom; the last button is the default, Escape
// closes with it too.
//
// Objects carry names for the tests and the accessibility tree: "summary(N)",
// "chart", "heading(N)", "list(N)" and "button(N)", each from 1.

#include "listwindow.h"

#include <QDialog>

#include <cstddef>

namespace kestrelon {

class ListDialog : public QDialog {
    Q_OBJECT

public:
    ListDialog(const ListWindow& window, QWidget* parent = nullptr);

    // The index of the button that closed the dialog; the last one for Escape and
    // the frame's close button.
    std::size_t pressed() const { return m_pressed; }

private:
    std::size_t m_pressed;
};

}  // namespace kestrelon
