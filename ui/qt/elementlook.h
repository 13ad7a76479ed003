#pragma once
// An element of the window as the layout table gives it: its texts, font, place and
// look, for the window and for the build's drawing of the logo text alike.

#include "layout.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <string_view>

class QLabel;
class QWidget;

namespace kestrelon {

QString tableText(std::u16string_view text);
QString tableName(std::string_view name);
QFont tableFont(const layout::Font& spec);

// The layout's places are twips; Qt scales its pixels itself, so they are taken at
// 96 dpi.
QRect pixels(const layout::Place& place);

// A label that keeps its place and size: it wraps at word boundaries and cuts off
// what falls below its lower edge.
void placeLabel(QLabel* label, const layout::Element& element);

// The font of an element as the table gives it, and its background; its text colour
// follows the palette (MainWindow::applyColours).
void applyLook(QWidget* widget, const layout::Element& element);

}  // namespace kestrelon
