#pragma once
// For the start-up benchmark (bench/startup.sh): with KESTRELON_QUIT_AFTER_SHOW set,
// a program ends once its window has painted for the first time. The quiz player
// and the minimal window it is measured against share this, so both stop alike.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kestrelon {

class QuitOnFirstPaint : public QObject {
public:
    // Watches window when the benchmark asks for it; does nothing otherwise.
    explicit QuitOnFirstPaint(QWidget& window)
    {
        if (qEnvironmentVariableIsSet("KESTRELON_QUIT_AFTER_SHOW"))
            window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)  // quit once this paint has reached the screen
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace kestrelon
