#pragma once
// The window's two images, embedded in the program.

#include <QIcon>
#include <QPixmap>

namespace kestrelon {

// The window icon, drawn by the asset script; the toolkit scales it to each size.
QIcon windowIcon();

// Gives the program's windows their icon once the first of them has painted: the
// icon is decoded and scaled for the window system only then, after what the user
// waits for.
void setWindowIconAfterFirstPaint();

// The 106 x 93 logo bitmap.
QPixmap logoPicture();

}  // namespace kestrelon
