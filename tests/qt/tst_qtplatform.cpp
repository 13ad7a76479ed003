// The real platform services of the window: the Open dialog and the message boxes as
// the user gets them, and the settings store under the application's title.

#include "qtplatform.h"
#include "qttext.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

using namespace kestrelon;

namespace {

// The user's settings go to folder for as long as it lives.
void keepUserSettingsIn(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Runs inspect on the modal window that the next exec() opens.
void whenModalOpens(std::function<void(QWidget*)> inspect)
{
    // A zero-delay timer fires only once an event loop runs, so the call must come before the
    // blocking one: exec() starts a nested loop, the timer fires inside it, and the modal window
    // is open by then. Callers capture locals by reference, which holds because they are still
    // waiting in the blocking call when inspect runs.
    QTimer::singleShot(0, [inspect = std::move(inspect)] {
        QWidget* modal = QApplication::activeModalWidget();
        // QVERIFY returns from the lambda alone; the test function itself goes on when the
        // blocking call returns.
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
    void aBoxOfAnyLengthFitsTheScreen();
    void explanationBoxHeadsTheExplanation();
    void messageBoxesCloseByKey_data();
    void messageBoxesCloseByKey();
    void openDialog_data();
    void openDialog();
    void openDialogKeepsNoStateOfItsOwn();
    void settingsKeepTheFilename();
    void theMachinesPresetAndPolicy_data();
    void theMachinesPresetAndPolicy();
    void anUnfitSettingsFileIsSetAside_data();
    void anUnfitSettingsFileIsSetAside();
    void programDirectoryIsTheProgramsOwn();
    void dataDirectoryIsTheUsersOwn();
    void documentsDirectoryIsTheUsersOwn();

private:
    // Lives as long as the test object, so whatever one test stores here the later ones see. Tests
    // that need an empty store make a QTemporaryDir of their own.
    QTemporaryDir m_settings;
};

void PlatformTest::init()
{
    keepUserSettingsIn(m_settings.path());
}

void PlatformTest::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // The label already names its pattern, so the pattern must not be appended a second time.
    QTest::newRow("quiz files") << "Quiz Files (*.txt)|*.txt" << QStringList{"Quiz Files (*.txt)"};
    QTest::newRow("pattern added") << "Quiz Files|*.txt" << QStringList{"Quiz Files (*.txt)"};
    // Four pieces between the bars make two label and pattern pairs, and so two filters in the
    // same order.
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
    QTest::newRow("information") << int(MessageIcon::Information) << int(QMessageBox::Information);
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
    // No QMessageBox icon has the value -1, so an inspector that never ran cannot pass for a box
    // without an icon.
    int boxIcon = -1;
    QList<QAbstractButton*> buttons;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        detail = box->informativeText();
        // QMessageBox has no getter for the format of its informative text, so the label is found
        // by the object name Qt gives it. Qt creates that label only for a non-empty informative
        // text, which is why this test must pass a detail.
        detailFormat = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))->textFormat();
        boxIcon = box->icon();
        buttons = box->buttons();
        // value(0) gives a null pointer for an empty list, where indexing would assert.
        QCOMPARE(box->standardButton(buttons.value(0)), QMessageBox::Ok);
        // The click ends the modal loop and lets showMessage() return, so everything must be read
        // from the box before it.
        box->button(QMessageBox::Ok)->click();
    });
    // The two CR LF pairs must come out as two bare line feeds, and the tags as ordinary
    // characters. Under Qt::AutoText the detail's <i> could be taken for markup, hence the check
    // for PlainText.
    platform.showMessage(u"Line one\r\n\r\n<b>not bold</b>", MessageIcon(icon), u"line 2: <i>plain</i>");
    QCOMPARE(title, QStringLiteral("Kestrelon"));
    QCOMPARE(text, QStringLiteral("Line one\n\n<b>not bold</b>"));
    QCOMPARE(detail, QStringLiteral("line 2: <i>plain</i>"));
    QCOMPARE(detailFormat, Qt::PlainText);
    QCOMPARE(boxIcon, expectedIcon);
    // The pointers in the list may outlive their box; only their number is used here.
    QCOMPARE(buttons.size(), 1);
}

// An explanation of 32,000 characters: the box shows what the screen holds, cut with
// an ellipsis, and its OK button stays within reach.
void PlatformTest::aBoxOfAnyLengthFitsTheScreen()
{
    Text explanation;
    // Each round adds 67 characters, so the loop stops after 478 rounds at 32,026. The sentence
    // holds no ellipsis, so one at the end of the shown text can come only from the cut.
    while (explanation.size() < 32000)
        explanation += u"The river floods the valley every year and leaves its silt behind. ";
    QtPlatform platform;
    QRect box;
    QRect ok;
    QRect screen;
    QString text;
    whenModalOpens([&](QWidget* modal) {
        auto* messageBox = qobject_cast<QMessageBox*>(modal);
        QVERIFY(messageBox);
        box = messageBox->frameGeometry();
        QAbstractButton* button = messageBox->button(QMessageBox::Ok);
        // A button's position is relative to its parent; mapped to global coordinates it can be
        // compared with the screen's rectangle.
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        // The available geometry leaves out space reserved by panels and the like, where a button
        // could be covered.
        screen = messageBox->screen()->availableGeometry();
        text = messageBox->text();
        button->click();
    });
    platform.showMessage(explanation, MessageIcon::None, u"");
    QVERIFY2(screen.contains(ok), qPrintable(QStringLiteral("OK at %1,%2").arg(ok.x()).arg(ok.y())));
    QVERIFY(box.height() <= screen.height());
    QVERIFY(text.endsWith(QChar(0x2026)));
    // Without its ellipsis the shown text must be an exact beginning of the explanation: only the
    // tail may be lost. The check before this one guarantees the one character that chopped(1)
    // removes.
    QVERIFY(toQString(explanation).startsWith(text.chopped(1)));
}

// After a wrong answer: the heading first, in bold, with the information icon; the
// explanation below it as it came.
void PlatformTest::explanationBoxHeadsTheExplanation()
{
    QtPlatform platform;
    QString text;
    QString detail;
    bool bold = false;
    int icon = -1;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        detail = box->informativeText();
        icon = box->icon();
        bold = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font().bold();
        box->button(QMessageBox::Ok)->click();
    });
    platform.showExplanation(u"Not quite: you chose b, 55.", u"The Atomic number of Caesium is 55.");
    QCOMPARE(text, QStringLiteral("Not quite: you chose b, 55."));
    QCOMPARE(detail, QStringLiteral("The Atomic number of Caesium is 55."));
    QCOMPARE(icon, int(QMessageBox::Information));
    QVERIFY(bold);
}

void PlatformTest::messageBoxesCloseByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    // Key_Return is the main Enter key; the keypad's is Key_Enter, which this row does not send.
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
        // keyClick delivers the key before it returns, so visibility can be read at once. It is
        // recorded ahead of the fallback close(), which therefore cannot count as success.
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
    // This file is never created, yet its path is expected back: the dialog must accept a name
    // without asking that the file exist.
    QTest::newRow("a typed name of no file") << "missing.txt";
}

void PlatformTest::openDialog()
{
    QFETCH(QString, choice);
    QTemporaryDir dir;
    QFile quiz(dir.filePath(QStringLiteral("quiz.txt")));
    // Opening for writing creates the file; it stays empty, since only its existence matters to
    // the dialog.
    QVERIFY(quiz.open(QIODevice::WriteOnly));
    quiz.close();

    // The folder given here is what programDirectory() returns, and it reaches the dialog below as
    // its starting folder.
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
            // accept() is protected in QFileDialog, so it is invoked by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    const Text chosen = platform.openFileDialog(u"Select Quiz File", u"Quiz Files (*.txt)|*.txt",
                                                platform.programDirectory());
    QCOMPARE(title, QStringLiteral("Select Quiz File"));
    QCOMPARE(filters, QStringList{QStringLiteral("Quiz Files (*.txt)")});
    QCOMPARE(directory, QDir(dir.path()).absolutePath());
    // Cancel yields an empty text, which equals the null QString here because QString's comparison
    // does not tell null from empty.
    QCOMPARE(toQString(chosen), choice.isEmpty() ? QString() : dir.filePath(choice));
}

// Cancelled or not, the toolkit's dialog would save its folders and view in a file
// of its own (QtProject.conf); only the remembered path may be written.
void PlatformTest::openDialogKeepsNoStateOfItsOwn()
{
    QTemporaryDir settings;
    keepUserSettingsIn(settings.path());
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
    // The fallback comes back only while the shared store holds no Filename, so this read must
    // stay ahead of the write.
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"/fallback/Orvandel.txt")),
             QStringLiteral("/fallback/Orvandel.txt"));
    // The accented letter checks that a non-ASCII path survives the conversion in both directions.
    platform.writeSetting(u"Settings", u"Filename", u"/quizzes/caf\u00e9.txt");
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"")), QStringLiteral("/quizzes/caf\u00e9.txt"));
    // Stored under the application's title, in the section "Settings".
    QSettings settings(QStringLiteral("Kestrelon"), QStringLiteral("Kestrelon"));
    QCOMPARE(settings.value(QStringLiteral("Settings/Filename")).toString(), QStringLiteral("/quizzes/caf\u00e9.txt"));
}

namespace {

// The machine's settings file in a folder standing for /etc/xdg.
void writeMachineFile(const QTemporaryDir& machine, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(machine.filePath(QStringLiteral("Kestrelon"))));
    QFile file(machine.filePath(QStringLiteral("Kestrelon/Kestrelon.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes the settings file in folder (the user's or the machine's) into what kind names: a named pipe, a
// folder, a file larger than a settings file can be.
void spoilSettingsFile(const QString& folder, const QString& kind)
{
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Kestrelon")));
    const QString file = folder + QStringLiteral("/Kestrelon/Kestrelon.conf");
    if (kind == QLatin1String("pipe")) {
        QVERIFY(mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QFile large(file);
        QVERIFY(large.open(QIODevice::WriteOnly));
        large.write("[Policies]\nFilename=/home/pupil/mine.txt\n[Settings]\nFilename=/home/pupil/mine.txt\n");
        QVERIFY(large.resize(qint64(QtPlatform::kMaxSettingsBytes) + 1));
    }
}

}  // namespace

void PlatformTest::theMachinesPresetAndPolicy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("policy");
    // clang-format off
    QTest::newRow("as the help shows it")
        << QByteArray("[Settings]\nFilename=/srv/quizzes/preset.txt\n[Policies]\nFilename=/srv/quizzes/fixed.txt\n")
        << "/srv/quizzes/preset.txt" << "/srv/quizzes/fixed.txt";
    QTest::newRow("written on Windows, with comments and blanks")
        << QByteArray("\xEF\xBB\xBF; the school's quiz\r\n[Policies]\r\n  Filename = /srv/Year 7 sc\xC3\xAD" "ence.txt  \r\n")
        << "" << "/srv/Year 7 sc\u00EDence.txt";
    QTest::newRow("quoted, as the toolkit writes blanks and commas")
        << QByteArray("[Policies]\nFilename=\" /srv/a, b \\\"c\\\".txt\"\n") << "" << " /srv/a, b \"c\".txt";
    QTest::newRow("the last of two") << QByteArray("[Policies]\nFilename=/a.txt\nFilename=/b.txt\n") << ""
                                     << "/b.txt";
    QTest::newRow("not in its group") << QByteArray("Filename=/a.txt\n[Other]\nFilename=/b.txt\n") << "" << "";
    // clang-format on
}

// The machine's settings file (/etc/xdg/Kestrelon/Kestrelon.conf), written by the
// administrator: its preset and its policy, read from that file alone; no user's
// file can set either.
void PlatformTest::theMachinesPresetAndPolicy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, preset);
    QFETCH(QString, policy);
    QTemporaryDir user;
    keepUserSettingsIn(user.path());
    QTemporaryDir machine;
    writeMachineFile(machine, bytes);
    {
        QSettings user(QStringLiteral("Kestrelon"), QStringLiteral("Kestrelon"));
        user.setValue(QStringLiteral("Policies/Filename"), QStringLiteral("/home/pupil/mine.txt"));
    }

    QtPlatform platform({}, machine.path());
    QCOMPARE(platform.machineFile(), machine.filePath(QStringLiteral("Kestrelon/Kestrelon.conf")));
    QCOMPARE(toQString(platform.presetSetting(u"Settings", u"Filename")), preset);
    QCOMPARE(toQString(platform.policySetting(u"Filename")), policy);
    // The user's own settings are the user's alone: the machine's preset is not one.
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"")), QString());
    QVERIFY(platform.writeSetting(u"Settings", u"Filename", u"/home/pupil/own.txt"));
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"")), QStringLiteral("/home/pupil/own.txt"));
    QCOMPARE(toQString(platform.policySetting(u"Filename")), policy);
}

void PlatformTest::anUnfitSettingsFileIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("usersOwn");  // the user's file, or else the machine's
    const std::pair<const char*, const char*> kinds[] = {
        {"a named pipe", "pipe"}, {"a folder", "folder"}, {"larger than a settings file can be", "large"}};
    for (const auto& [what, kind] : kinds) {
        QTest::addRow("the user's, %s", what) << QString::fromLatin1(kind) << true;
        QTest::addRow("the machine's, %s", what) << QString::fromLatin1(kind) << false;
    }
}

// A settings file that would stall or flood the toolkit is never read, and start-up
// goes on. A pupil who spoils their own file sets their own settings aside (the
// defaults, nothing written), never the administrator's preset and policy; a spoilt
// machine file gives neither, and the user's settings still work.
void PlatformTest::anUnfitSettingsFileIsSetAside()
{
    QFETCH(QString, kind);
    QFETCH(bool, usersOwn);
    QTemporaryDir user;
    keepUserSettingsIn(user.path());
    QTemporaryDir machine;
    if (usersOwn) {
        spoilSettingsFile(user.path(), kind);
        writeMachineFile(machine, "[Settings]\nFilename=/srv/preset.txt\n[Policies]\nFilename=/srv/fixed.txt\n");
    } else {
        spoilSettingsFile(machine.path(), kind);
    }
    QtPlatform platform({}, machine.path());
    QCOMPARE(toQString(platform.policySetting(u"Filename")), usersOwn ? QStringLiteral("/srv/fixed.txt") : QString());
    QCOMPARE(toQString(platform.presetSetting(u"Settings", u"Filename")),
             usersOwn ? QStringLiteral("/srv/preset.txt") : QString());
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"none")), QStringLiteral("none"));
    QCOMPARE(platform.writeSetting(u"Settings", u"Filename", u"/home/pupil/own.txt"), !usersOwn);
    QCOMPARE(toQString(platform.readSetting(u"Settings", u"Filename", u"none")),
             usersOwn ? QStringLiteral("none") : QStringLiteral("/home/pupil/own.txt"));
    if (usersOwn) {
        // Left as it was, for the user to look at: never replaced by a file of ours.
        QCOMPARE(QFileInfo(user.filePath(QStringLiteral("Kestrelon/Kestrelon.conf"))).isFile(),
                 kind == QLatin1String("large"));
    }
}

void PlatformTest::programDirectoryIsTheProgramsOwn()
{
    // Without a folder argument the platform falls back on the directory of the running
    // executable, here the test's own.
    QtPlatform platform;
    QCOMPARE(toQString(platform.programDirectory()), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

// The program's names, as main() sets them, give the folder the help names.
void PlatformTest::dataDirectoryIsTheUsersOwn()
{
    QTemporaryDir home;
    // Set before the platform is asked, as Qt takes the base of the user's data folder from this
    // variable.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrelon"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrelon"));
    QtPlatform platform;
    // The first Kestrelon is the organization, the second the application; with either name unset
    // the path would be a level shorter or end differently.
    QCOMPARE(toQString(platform.dataDirectory()), QDir::toNativeSeparators(home.path() + "/Kestrelon/Kestrelon"));
    qunsetenv("XDG_DATA_HOME");
}

// Where the Open dialog starts without a quiz of the user's: their documents, or
// their home where they keep no documents folder.
void PlatformTest::documentsDirectoryIsTheUsersOwn()
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    QCOMPARE(toQString(QtPlatform().documentsDirectory()), home.path());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    QCOMPARE(toQString(QtPlatform().documentsDirectory()), home.filePath(QStringLiteral("Documents")));
    qputenv("HOME", before);
    qunsetenv("XDG_CONFIG_HOME");
}

// Supplies a main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(PlatformTest)
#include "tst_qtplatform.moc"
