// The checker window on its own, as kestrelon-checker shows it: the model's rows and
// preview, the file checked again when it changes on disk, a file dropped on the
// window or chosen with Open…, and the keys.

#include "checkerface.h"
#include "checkerwindow.h"
#include "layout.h"
#include "qtplatform.h"
#include "qttext.h"
#include "recordeddialogs.h"
#include "tablemakerdialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <filesystem>

using namespace kestrelon;
using kestrelon::test::CheckerFace;
using kestrelon::test::QtCheckerFace;

namespace {

// Runs a checker window on a platform whose dialogs take prepared replies, and reads the window
// through QtCheckerFace. What it should show is worked out by a second CheckerView opened on the
// same path, while files it writes are compared byte for byte. Replies must be queued before the
// click that needs them, and changes on disk are picked up by calling poll() instead of waiting.
// QVERIFY and QCOMPARE return only from the function they stand in, so after a failure in a helper
// the case itself goes on.
const QString kData = QStringLiteral(KESTRELON_TEST_DATA);

// The real platform, with its dialogs and boxes answered from the records.
using DialogPlatform = RecordedDialogs<QtPlatform>;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a missing file
    // shows up as a failed comparison of bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void compareWithTheModel(const QtCheckerFace& face, const Text& path)
{
    // The expected view reads the disk anew on each call, so the file must not change between the
    // window's last check and this one. The path must also have the form the window holds, as the
    // file shown is compared too.
    CheckerView expected(layout::textRoom());
    expected.open(path);
    QCOMPARE(face.caption(), expected.contents().caption);
    QCOMPARE(face.file(), expected.contents().file);
    QCOMPARE(face.summary(), expected.contents().summary);
    QVERIFY(face.rows() == expected.contents().rows);
    QVERIFY(face.preview() == expected.contents().preview);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed when this object goes out of scope, so the bytes are written out before
    // the caller goes on to poll the window.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Cases replace "Oslo" and "Spain;Madrid" in copies of this text. QByteArray::replace changes
// nothing when it finds no match, so those strings have to stay in it.
const QByteArray kQuiz = "KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;Capital\r\nFrance;Paris\r\n"
                         "Norway;Oslo\r\nPoland;Warsaw\r\nSpain;Madrid\r\n\r\nQUESTIONS\r\n"
                         "1-4 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";

}  // namespace

// Qt Test runs the private slots as cases in the order declared. showsTheModel_data is no case
// itself but supplies the rows for which showsTheModel is repeated. The class has no fields: each
// case builds its own platform and window.
class CheckerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheModel_data();
    void showsTheModel();
    void checksAgainWhenTheFileChanges();
    void aDroppedFileIsChecked();
    void openAsksInTheFilesFolder();
    void keys();
    void aPastedTableBecomesAQuiz();
    void theTableGoesToCsvAndBack();
};

void CheckerWindowTest::showsTheModel_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("wrong delimiter") << kData + QStringLiteral("/check/wrong-delimiter.txt");
    QTest::newRow("trailing blank") << kData + QStringLiteral("/check/trailing-blank.txt");
    QTest::newRow("many findings") << kData + QStringLiteral("/check/mistakes.txt");
    QTest::newRow("rejected") << kData + QStringLiteral("/broken.txt");
    QTest::newRow("three mistakes") << kData + QStringLiteral("/check/three-mistakes.txt");
    QTest::newRow("missing") << kData + QStringLiteral("/missing.txt");
    // The null string stands for no file at all, the one row in which Check Again must be
    // disabled.
    QTest::newRow("none") << QString();
}

void CheckerWindowTest::showsTheModel()
{
    QFETCH(QString, file);
    // Declared before the window so that it is destroyed after it, here and in the other cases.
    DialogPlatform platform;
    CheckerWindow window(platform, toText(file));
    window.show();
    // The layout is settled only once the window is on screen, so this comes before the rows are
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QtCheckerFace face(window);
    compareWithTheModel(face, toText(file));
    // Check Again has something to check only with a file; the rows show whole.
    QCOMPARE(face.recheckEnabled(), !file.isEmpty());
    QVERIFY(face.rowsShowWhole());
    // An error row carries the error's icon, a warning row the warning's.
    for (int i = 0; i < face.findings()->topLevelItemCount(); ++i)
        QVERIFY(!face.findings()->topLevelItem(i)->icon(1).isNull());
}

void CheckerWindowTest::checksAgainWhenTheFileChanges()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quiz.txt"));
    writeFile(path, kQuiz);
    DialogPlatform platform;
    CheckerWindow window(platform, toText(path));
    window.show();
    QtCheckerFace face(window);
    const auto before = face.rows();

    // Same length: only the time of writing tells.
    QByteArray changed = kQuiz;
    // The second delimiter splits the Norway line into three fields instead of two, while the file
    // keeps its length.
    changed.replace("Oslo", "Os;o");
    writeFile(path, changed);
    const std::filesystem::path file(path.toStdString());
    // Two writes in quick succession can carry the same time where the file system's clock is
    // coarse. Moving the time two seconds on makes the change certain to show.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    window.poll();
    QVERIFY(face.rows() != before);
    compareWithTheModel(face, toText(path));

    QVERIFY(QFile::remove(path));
    // With the file gone the window must stay open and report an error as its first row, not keep
    // the old findings.
    window.poll();
    QVERIFY(window.isVisible());
    QVERIFY(!face.rows().empty());
    QVERIFY(face.rows().front().error);
    QVERIFY(face.preview() == std::vector<Text>{u"Nothing was read."});

    writeFile(path, kQuiz);
    window.poll();
    // The first contents are back, so equal rows show that nothing of the error remained.
    QVERIFY(face.rows() == before);
}

void CheckerWindowTest::aDroppedFileIsChecked()
{
    DialogPlatform platform;
    CheckerWindow window(platform, {});
    window.show();
    QVERIFY(window.acceptDrops());
    const QString dropped = kData + QStringLiteral("/check/wrong-delimiter.txt");
    // The events keep only a pointer to the data, so it has to live until both are sent.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    const QPoint at = window.rect().center();
    // The enter event comes first, as in a real drag, where a window that refuses it gets no drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // The window is expected to hold the absolute path, whatever form kData has.
    compareWithTheModel(QtCheckerFace(window), toText(QFileInfo(dropped).absoluteFilePath()));

    // Text that is no file is turned away.
    QMimeData text;
    text.setText(QStringLiteral("KESTRELON=VER10"));
    QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Refused beforehand, so that an accepted event at the end could only be the window's doing.
    other.setAccepted(false);
    QApplication::sendEvent(&window, &other);
    QVERIFY(!other.isAccepted());
}

void CheckerWindowTest::openAsksInTheFilesFolder()
{
    DialogPlatform platform;
    const QString first = kData + QStringLiteral("/check/wrong-delimiter.txt");
    const QString second = kData + QStringLiteral("/check/trailing-blank.txt");
    CheckerWindow window(platform, toText(first));
    window.show();
    QtCheckerFace face(window);
    // The reply has to be waiting before the click, because the dialog is answered while the click
    // is still being handled.
    platform.record.dialogReplies.push_back(toText(second));
    QTest::mouseClick(face.child<QPushButton>("open"), Qt::LeftButton);
    QCOMPARE(platform.record.dialogs.size(), std::size_t(1));
    // The dialog must start in the folder of the file being checked, not in that of the reply.
    QCOMPARE(toQString(platform.record.dialogs[0].directory), QFileInfo(first).absolutePath());
    QCOMPARE(toQString(platform.record.dialogs[0].title), QStringLiteral("Select Quiz File"));
    compareWithTheModel(face, toText(second));

    // A cancel changes nothing.
    QTest::mouseClick(face.child<QPushButton>("open"), Qt::LeftButton);
    // No reply was queued for this second click, which makes it the cancel; the file chosen before
    // must still be shown.
    compareWithTheModel(face, toText(second));
}

void CheckerWindowTest::keys()
{
    DialogPlatform platform;
    CheckerWindow window(platform, toText(kData + QStringLiteral("/check/mistakes.txt")));
    window.show();
    window.activateWindow();
    // Focus and access keys work only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QtCheckerFace face(window);
    QCOMPARE(face.focused(), CheckerFace::Focus::Findings);
    QCOMPARE(face.findings()->currentItem(), face.findings()->topLevelItem(0));
    // Down moves along the findings.
    face.press(test::Key::Down);
    QCOMPARE(face.findings()->currentItem(), face.findings()->topLevelItem(1));
    // Tab: the findings, the preview, then the buttons row by row.
    const QList<QWidget*> order{
        face.child<QWidget>("preview"), face.child<QWidget>("open"),         face.child<QWidget>("recheck"),
        face.child<QWidget>("close"),   face.child<QWidget>("fromtable"),    face.child<QWidget>("pastetable"),
        face.child<QWidget>("savecsv"), face.child<QWidget>("replacetable"), face.findings()};
    // The list ends with the findings, where the focus began, so it also checks that Tab wraps
    // round. Tab passes over disabled buttons, so each button in the order must be enabled, which
    // for Check Again takes an open file.
    for (QWidget* next : order) {
        face.press(test::Key::Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The access keys of the labels and the buttons.
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    QCOMPARE(face.focused(), CheckerFace::Focus::Preview);
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(face.focused(), CheckerFace::Focus::Findings);
    // Neither Escape nor Enter closes it or loses a row.
    const auto rows = face.rows();
    face.press(test::Key::Escape);
    face.press(test::Key::Return);
    QVERIFY(window.isVisible());
    QVERIFY(face.rows() == rows);
    QCOMPARE(face.findingsName(), Text(CheckerView::kFindingsName));
    QCOMPARE(face.previewName(), Text(CheckerView::kPreviewName));
    // Close closes it (a button's access key clicks it a moment later).
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    // QTRY_VERIFY keeps the event loop running until the condition holds or its time is up; a
    // plain QVERIFY would look before the delayed click arrived.
    QTRY_VERIFY(!window.isVisible());
}

// Paste Table: the maker shows the table and samples that follow the edits; Save
// writes the quiz, which the window then checks.
void CheckerWindowTest::aPastedTableBecomesAQuiz()
{
    QTemporaryDir dir;
    DialogPlatform platform;
    CheckerWindow window(platform, {});
    window.show();
    QtCheckerFace face(window);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("Country\tCapital\nFrance\tParis\nNorway\tOslo\nPoland\tWarsaw\nSpain\tMadrid\n"));
    const QString quiz = dir.filePath(QStringLiteral("capitals.txt"));
    platform.record.dialogReplies.push_back(toText(quiz));
    bool shown = false;
    // The click on Paste Table does not return while the maker is open, so the steps inside it are
    // scheduled beforehand and run in the dialog's own event loop. The checks in here leave only
    // the lambda, which is why shown is tested after the click.
    QTimer::singleShot(0, [&] {
        auto* maker = qobject_cast<TableMakerDialog*>(QApplication::activeModalWidget());
        QVERIFY(maker);
        shown = true;
        auto* table = maker->findChild<QPlainTextEdit*>(QStringLiteral("table"));
        QVERIFY(table->toPlainText().startsWith(QStringLiteral("1: Country | Capital\n2: France | Paris")));
        auto* question = maker->findChild<QLineEdit*>(QStringLiteral("question"));
        // Selecting everything makes the typed text replace the suggested question instead of
        // adding to it.
        question->selectAll();
        QTest::keyClicks(question, QStringLiteral("Which city governs [OBJ]?"));
        auto* samples = maker->findChild<QPlainTextEdit*>(QStringLiteral("samples"));
        // Read straight after the typing, without a wait, so the samples must follow each key at
        // once.
        QVERIFY(samples->toPlainText().contains(QStringLiteral("Which city governs ")));
        auto* title = maker->findChild<QLineEdit*>(QStringLiteral("title"));
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Capitals"));
        // Saving closes the maker and lets the click that opened it return.
        QTest::mouseClick(maker->findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
    });
    QTest::mouseClick(face.child<QPushButton>("pastetable"), Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(platform.record.dialogs.size(), std::size_t(1));
    QCOMPARE(toQString(platform.record.dialogs[0].title), QStringLiteral("Save Quiz As"));
    QVERIFY(platform.record.messages.empty());
    // The typed title takes the place of the heading Country, the tabs of the pasted text become
    // commas, and every line ends in CR LF.
    QCOMPARE(fileBytes(quiz), QByteArray("KESTRELON=VER10\r\nDELIMITER=\",\"\r\nDEFAULT=All\r\nDATA=OBJECT\r\n"
                                         "Capitals,Capital\r\nFrance,Paris\r\nNorway,Oslo\r\nPoland,Warsaw\r\n"
                                         "Spain,Madrid\r\n\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n"
                                         "1-4 Which city governs [OBJ]?\r\nSCORES\r\n"));
    compareWithTheModel(face, toText(QFileInfo(quiz).absoluteFilePath()));
    // Agreeing with the model is not enough here, as both could show the same findings; a quiz the
    // maker writes must have none.
    QVERIFY(face.rows().empty());
}

// Save Table as CSV… writes the quiz's table; Replace Table from… puts an edited
// one back, and the window checks the quiz again.
void CheckerWindowTest::theTableGoesToCsvAndBack()
{
    QTemporaryDir dir;
    const QString quiz = dir.filePath(QStringLiteral("q.txt"));
    writeFile(quiz, kQuiz);
    DialogPlatform platform;
    CheckerWindow window(platform, toText(quiz));
    window.show();
    QtCheckerFace face(window);
    const QString csv = dir.filePath(QStringLiteral("q.csv"));
    platform.record.dialogReplies.push_back(toText(csv));
    QTest::mouseClick(face.child<QPushButton>("savecsv"), Qt::LeftButton);
    // The CSV begins with the UTF-8 byte order mark, and the quiz's semicolons become commas. The
    // T can follow \xBF directly because it is no hexadecimal digit; a letter from A to F would be
    // read as part of the escape.
    QCOMPARE(fileBytes(csv), QByteArray("\xEF\xBB\xBFT,Capital\r\nFrance,Paris\r\nNorway,Oslo\r\nPoland,Warsaw\r\n"
                                        "Spain,Madrid\r\n"));
    // The edited table comes back without the byte order mark and with one row more, so both forms
    // of CSV have to be accepted.
    writeFile(csv, "T,Capital\r\nFrance,Paris\r\nNorway,Oslo\r\nPoland,Warsaw\r\nSpain,Madrid\r\nItaly,Rome\r\n");
    platform.record.dialogReplies.push_back(toText(csv));
    QTest::mouseClick(face.child<QPushButton>("replacetable"), Qt::LeftButton);
    // The quiz keeps its own semicolons and everything outside the table; only the Italy row is
    // new.
    QByteArray expected = kQuiz;
    expected.replace("Spain;Madrid\r\n", "Spain;Madrid\r\nItaly;Rome\r\n");
    QCOMPARE(fileBytes(quiz), expected);
    // One message is expected over both steps together, the saving and the replacing.
    QCOMPARE(platform.record.messages.size(), std::size_t(1));
    compareWithTheModel(face, toText(quiz));
}

// Supplies main with an application object and runs the cases. The moc file has to be included
// here because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(CheckerWindowTest)
#include "tst_checkerwindow.moc"
