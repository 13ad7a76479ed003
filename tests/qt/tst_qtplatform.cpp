// The real platform services of the window: the Open dialog and the message boxes as
// the user gets them, and the settings store under the application's title.

#include "qtplatform.h"
#include "qttext.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kestrelon;

namespace {

// Runs inspect on the modal window that the next exec() opens.
void whenModalOpens(std::function<void(QWidget*)> inspect)
{
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        inspect(modal);
    });
}

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void nameFilters_data();
    void nameFilters();
    void messageBoxes_data();
    void messageBoxes();
    void messageBoxesCloseByKey_data();
    void messageBoxesCloseByKey();
    void openDialog_data();
    void openDialog();
    void openDialogKeepsNoStateOfItsOwn();
    void settingsKeepTheFilename();
    void programDirectoryIsTheProgramsOwn();

private:
    QTemporaryDir m_settings;
};

void PlatformTest::init()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void PlatformTest::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quiz files") << "Quiz Files (*.txt)|*.txt" << QStringList{"Quiz Files (*.txt)"};
    QTest::newRow("pattern added") << "Quiz Files|*.txt" << QStringList{"Quiz Files (*.txt)"};
    QTest::newRow("two filters") << "Quiz Files (*.txt)|*.txt|All Files|*.*"
                                 << QStringList{"Quiz Files (*.txt)", "All Files (*.*)"};
}

void PlatformTest::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(qtNameFilters(filter), expected);
}

void PlatformTest::messageBoxes_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("expectedIcon");
    QTest::newRow("warning") << int(MessageIcon::Warning) << int(QMessageBox::Warning);
    QTest::newRow("no icon") << int(MessageIcon::None) << int(QMessageBox::NoIcon);
}

void PlatformTest::messageBoxes()
{
    QFETCH(int, icon);
    QFETCH(int, expectedIcon);
    QtPlatform platform;
    QString title;
    QString text;
    QString detail;
    Qt::TextFormat detailFormat = Qt::AutoText;
    int boxIcon = -1;
    QList<QAbstractButton*> buttons;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        detail = box->informativeText();
        detailFormat = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))->textFormat();
        boxIcon = box->icon();
        buttons = box->buttons();
        QCOMPARE(box->standardButton(buttons.value(0)), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    platform.showMessage(u"Line one\r\n\r\n<b>not bold</b>", MessageIcon(icon), u"line 2: <i>plain</i>");
    QCOMPARE(title, QStringLiteral("Kestrelon"));
    QCOMPARE(text, QStringLiteral("Line one\n\n<b>not bold</b>"));
    QCOMPARE(detail, QStringLiteral("line 2: <i>plain</i>"));
    QCOMPARE(detailFormat, Qt::PlainText);
    QCOMPARE(boxIcon, expectedIcon);
    QCOMPARE(buttons.size(), 1);
}

void PlatformTest::messageBoxesCloseByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// An explanation, the score or About goes away with one key, as every box does.
void PlatformTest::messageBoxesCloseByKey()
{
    QFETCH(int, key);
    QtPlatform platform;
    bool closed = false;
    whenModalOpens([&](QWidget* modal) {
        QTest::keyClick(modal, Qt::Key(key));
        closed = !modal->isVisible();
        if (!closed)
            modal->close();  // so that a failure cannot hang the test
    });
    platform.showMessage(u"The Bark of Cedar is cedar-1.", MessageIcon::None, {});
    QVERIFY(closed);
}

void PlatformTest::openDialog_data()
{
    QTest::addColumn<QString>("choice");  // empty: Cancel
    QTest::newRow("cancel") << QString();
    QTest::newRow("an existing file") << "quiz.txt";
    QTest::newRow("a typed name of no file") << "missing.txt";
}

void PlatformTest::openDialog()
{
    QFETCH(QString, choice);
    QTemporaryDir dir;
    QFile quiz(dir.filePath(QStringLiteral("quiz.txt")));
    QVERIFY(quiz.open(QIODevice::WriteOnly));
    quiz.close();

    QtPlatform platform(dir.path());
    QString title;
    QStringList filters;
    QString directory;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        if (choice.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(dir.filePath(choice));
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    const Text chosen = platform.openFileDialog(u"Select Quiz File", u"Quiz Files (*.txt)|*.txt",
                                                platform.programDirectory());
    QCOMPARE(title, QStringLiteral("Select Quiz File"));
    QCOMPARE(filters, QStringList{QStringLiteral("Quiz Files (*.txt)")});
    QCOMPARE(directory, QDir(dir.path()).absolutePath());
    QCOMPARE(toQString(chosen), choice.isEmpty() ? QString() : dir.filePath(choice));
}

// Cancelled or not, the toolkit's dialog would save its folders and view in a file
// of its own (QtProject.conf); only the remembered path may be written.
void PlatformTest::openDialogKeepsNoStateOfItsOwn()
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QTemporaryDir dir;
    QtPlatform platform(dir.path());
    for (const bool accept : {false, true}) {
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            if (accept) {
                dialog->selectFile(dir.filePath(QStringLiteral("quiz.txt")));
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        platform.openFileDialog(u"Select Quiz File", u"Quiz Files (*.txt)|*.txt", platform.programDirectory());
    }
    QCOMPARE(QDir(settings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // The settings are where they were before the dialog.
    platform.writeSetting(u"Settings", u"Filename", u"/quizzes/a.txt");
    QCOMPARE(QDir(settings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Kestrelon"});
    QCOMPARE(QSettings(QStringLiteral("Kestrelon"), QStringLiteral("Kestrelon")).value("Settings/Filename").toString(),
             QStringLiteral("/quizzes/a.txt"));
}

void PlatformTest::settingsKeepTheFilename()
{
    QtPlatform platform;
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"/fallback/Orvandel.txt")),
             QStringLiteral("/fallback/Orvandel.txt"));
    platform.writeSetting(u"Settings", u"Filename", u"/quizzes/caf\u00e9.txt");
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"")), QStringLiteral("/quizzes/caf\u00e9.txt"));
    // Stored under the application's title, in the section "Settings".
    QSettings settings(QStringLiteral("Kestrelon"), QStringLiteral("Kestrelon"));
    QCOMPARE(settings.value(QStringLiteral("Settings/Filename")).toString(), QStringLiteral("/quizzes/caf\u00e9.txt"));
}

void PlatformTest::programDirectoryIsTheProgramsOwn()
{
    QtPlatform platform;
    QCOMPARE(toQString(platform.programDirectory()), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

QTEST_MAIN(PlatformTest)
#include "tst_qtplatform.moc"
