/*
 * Builds both images from Qt resource paths, anew on each call.
 */
#include "assets.h"

namespace kestrelon {

QIcon windowIcon()
{
    return QIcon(QStringLiteral(":/kestrelon/kestrelon.png"));
}

QPixmap logoPicture()
{
    return QPixmap(QStringLiteral(":/kestrelon/logo.bmp"));
}

}  // namespace kestrelon
