/*
 * Loads the two images from the program's resources and holds the icon back with an
 * application-wide event filter, which removes itself at the first paint event it sees.
 */
#include "assets.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace kestrelon {

QIcon windowIcon()
{
    return QIcon(QStringLiteral(":/kestrelon/kestrelon.png"));
}

namespace {

class IconAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The filter sees the event before its target does, so the zero timer leaves the icon
            // until control is back in the event loop.
            QTimer::singleShot(0, [] { QApplication::setWindowIcon(windowIcon()); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void setWindowIconAfterFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new IconAfterFirstPaint);
}

QPixmap logoPicture()
{
    return QPixmap(QStringLiteral(":/kestrelon/logo.bmp"));
}

}  // namespace kestrelon
