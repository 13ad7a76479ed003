#pragma once
// The window's two images, embedded in the program.

#include <QIcon>
#include <QPixmap>

namespace kestrelon {

// The window icon, drawn by the asset script; the toolkit scales it to each size.
QIcon windowIcon();

// The 106 x 93 logo bitmap.
QPixmap logoPicture();

}  // namespace kestrelon
