// The smallest Qt 6 Widgets program with a window and a menu bar: what the quiz
// player's start-up and memory are measured against. With
// KESTRELON_QUIT_AFTER_SHOW set it ends once the window has painted, as the quiz
// player does.

#include "quitonfirstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.menuBar()
        ->addMenu(QStringLiteral("&File"))
        ->addAction(QStringLiteral("E&xit"), &app, &QCoreApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal window")));
    kestrelon::QuitOnFirstPaint quitter(window);
    window.show();
    return app.exec();
}
