#include "assets.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace kestrelon {

QIcon windowIcon()
{
    // With its size given, the icon is decoded only when a size is first drawn.
    QIcon icon;
    icon.addFile(QStringLiteral(":/kestrelon/kestrelon.png"), QSize(128, 128));
    return icon;
}

namespace {

class IconAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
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
