// The smallest Qt 6 Widgets program with a window and a menu bar: what the quiz
// player's start-up and memory are measured against. With
// KESTRELON_QUIT_AFTER_SHOW set it ends once the window has painted, as the quiz
// player does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace {

class QuitOnFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)  // quit once this paint has reached the screen
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QCoreApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal window")));
    QuitOnFirstPaint quitter;
    if (qEnvironmentVariableIsSet("KESTRELON_QUIT_AFTER_SHOW"))
        window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}
