// kestrelon: the quiz player. Start-up runs before the window is first shown, so a
// missing quiz file is asked for first, and a cancel ends the program unseen.

#include "about.h"
#include "assets.h"
#include "frm.h"
#include "qtplatform.h"
#include "qttext.h"
#include "random.h"

#include <QApplication>
#include <QEvent>

namespace {

// For the start-up benchmark (bench/startup.sh): with KESTRELON_QUIT_AFTER_SHOW
// set, the program ends once its window has painted for the first time.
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
    const QString title = kestrelon::toQString(kestrelon::ThisApplication().title);
    QApplication::setApplicationName(title);
    QApplication::setOrganizationName(title);
    QApplication::setDesktopFileName(QStringLiteral(KESTRELON_APP_ID));
    QApplication::setWindowIcon(kestrelon::windowIcon());

    kestrelon::RandomSource random;
    kestrelon::QtPlatform platform;
    kestrelon::Frm window(platform, random);
    platform.setWindow(&window);
    if (!window.load())
        return 0;
    QuitOnFirstPaint quitter;
    if (qEnvironmentVariableIsSet("KESTRELON_QUIT_AFTER_SHOW"))
        window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}
