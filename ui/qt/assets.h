#pragma once
// The window's two images, embedded in the program.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kestrelon {

// The 16 x 16 window icon.
QIcon windowIcon();

// The 106 x 93 logo bitmap.
QPixmap logoPicture();

// The first image of an icon file. A 24-bit image is read here: classic icon
// editors give it a colour table too, and its AND mask carries the transparency;
// Qt's own reader takes the table for pixels and drops the mask. Other depths go to
// Qt's reader.
QImage readIcon(const QByteArray& ico);

}  // namespace kestrelon
