#include "qtplatform.h"

#include "about.h"
#include "captionpolicy.h"
#include "checkerwindow.h"
#include "helpviewerfactory.h"
#include "listdialog.h"
#include "qttext.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <iostream>
#include <string>

namespace kestrelon {

QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses of the description.
        if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

namespace {

// QFileDialog keeps its own state (folders visited, history, view, sizes) in the
// user's "QtProject" settings: it reads them when made and writes them when
// destroyed, cancelled or not, and offers no way to stop that. The program writes
// nothing but the remembered path, so while a dialog lives the user's settings
// point to a folder that cannot exist (a path below /dev/null), where that write
// fails without a trace; then they point back where they were. Nothing else reads
// or writes settings while the modal dialog is open.
class DialogStateNotKept {
public:
    DialogStateNotKept()
        : m_native(folderOf(QSettings::NativeFormat)), m_ini(folderOf(QSettings::IniFormat))
    {
        const QString nowhere = QStringLiteral("/dev/null/kestrelon-keeps-no-dialog-state");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
    }
    ~DialogStateNotKept()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_native);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_ini);
    }
    DialogStateNotKept(const DialogStateNotKept&) = delete;
    DialogStateNotKept& operator=(const DialogStateNotKept&) = delete;

private:
    // The folder the settings of that format are kept in now (no getter exists).
    static QString folderOf(QSettings::Format format)
    {
        return QFileInfo(QSettings(format, QSettings::UserScope, QStringLiteral("QtProject")).fileName()).absolutePath();
    }

    const QString m_native;
    const QString m_ini;
};

}  // namespace

QtPlatform::QtPlatform(QString programDirectory) : m_programDirectory(std::move(programDirectory)) {}

QtPlatform::~QtPlatform() = default;

QWidget* QtPlatform::dialogParent() const
{
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

Text QtPlatform::openFileDialog(const Text& title, const Text& filter, const Text& directory)
{
    const DialogStateNotKept notKept;  // outlives the dialog, whose destructor writes
    QFileDialog dialog(dialogParent(), toQString(title), toQString(directory));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name of a file that does not exist is let through: loading rejects it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(qtNameFilters(toQString(filter)));
    const int result = dialog.exec();
    takeBackFocus();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return toText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

Text QtPlatform::saveFileDialog(const Text& title, const Text& filter, const Text& directory, const Text& name)
{
    const DialogStateNotKept notKept;
    QFileDialog dialog(dialogParent(), toQString(title), toQString(directory));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(qtNameFilters(toQString(filter)));
    const QString offered = toQString(name);
    if (!offered.isEmpty())
        dialog.selectFile(offered);
    const int suffix = offered.lastIndexOf(u'.');
    if (suffix > 0)
        dialog.setDefaultSuffix(offered.mid(suffix + 1));
    const int result = dialog.exec();
    takeBackFocus();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return toText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void QtPlatform::showMessage(const Text& text, MessageIcon icon, const Text& detail)
{
    // No more than the screen's work area can show, so that OK stays on it: a box
    // is at most half the screen wide (and 500 pixels) beside its icon.
    const QScreen* screen = dialogParent() ? dialogParent()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(QApplication::font("QMessageBoxLabel"));
    const auto fitted = captions::FittedBox(
        text, detail, std::max(200, std::min(area.width() / 2, 500) - 100),
        std::max(3, (area.height() - 200) / metrics.lineSpacing()), [&metrics](TextView piece) {
            return metrics.horizontalAdvance(QString::fromUtf16(piece.data(), qsizetype(piece.size())));
        });
    const QString lines = toQString(fitted.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    toQString(ThisApplication().title), lines, QMessageBox::Ok, dialogParent());
    // Quiz files may hold anything; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    // The reason shows as the box's second paragraph: behind a details button an
    // author would have to look for it.
    if (!fitted.detail.empty()) {
        box.setInformativeText(toQString(fitted.detail));
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            // Wide enough that a reason reads as a sentence, not a column of words.
            label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 45);
        }
    }
    box.exec();
    takeBackFocus();
}

void QtPlatform::takeBackFocus() const
{
    // A window manager hands the focus back to the window when a box closes; without
    // one (a kiosk, a test display) the window takes it back itself, so that the
    // keyboard goes on working.
    if (QWidget* window = dialogParent())
        window->activateWindow();
}

bool QtPlatform::settingsUsable()
{
    if (m_settingsUsable)
        return *m_settingsUsable;
    m_settingsUsable = true;
    const QString title = toQString(ThisApplication().title);
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        // Where the toolkit keeps this scope's files, found through a name no file has.
        const QString probe =
            QSettings(QSettings::NativeFormat, scope, QStringLiteral("Kestrelon-no-such-settings"), title).fileName();
        const QDir folder = QFileInfo(probe).dir();
        // The application's file and the organization's, as the toolkit reads both.
        for (const QString& name : {title + QLatin1Char('/') + title + QStringLiteral(".conf"),
                                    title + QStringLiteral(".conf")}) {
            const QString path = QDir::cleanPath(folder.filePath(QStringLiteral("../") + name));
            const RegularFile file(path.toStdU16String());
            if (file.fault() == FileFault::Missing || (file && file.size() <= kMaxSettingsBytes))
                continue;
            const std::string why = file ? "it is larger than " + std::to_string(kMaxSettingsBytes) + " bytes"
                                         : file.reason();
            std::cerr << "kestrelon: the settings file " << path.toStdString() << " is set aside (" << why
                      << "); the defaults are used\n";
            m_settingsUsable = false;
        }
    }
    return *m_settingsUsable;
}

std::size_t QtPlatform::showList(const ListWindow& window)
{
    ListDialog dialog(window, dialogParent());
    dialog.exec();
    return dialog.pressed();
}

void QtPlatform::showChecker(const Text& path)
{
    CheckerWindow window(*this, path, dialogParent());
    window.exec();
}

Text QtPlatform::readSetting(const Text& section, const Text& key, const Text& fallback)
{
    if (!settingsUsable())
        return fallback;
    const QString title = toQString(ThisApplication().title);
    QSettings settings(title, title);
    settings.beginGroup(toQString(section));
    return toText(settings.value(toQString(key), toQString(fallback)).toString());
}

bool QtPlatform::writeSetting(const Text& section, const Text& key, const Text& value)
{
    if (!settingsUsable())
        return false;
    const QString title = toQString(ThisApplication().title);
    QSettings settings(title, title);
    settings.beginGroup(toQString(section));
    settings.setValue(toQString(key), toQString(value));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

Text QtPlatform::policySetting(const Text& key)
{
    if (!settingsUsable())
        return {};
    const QString title = toQString(ThisApplication().title);
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, title, title);
    settings.beginGroup(QStringLiteral("Policies"));
    return toText(settings.value(toQString(key)).toString());
}

Text QtPlatform::programDirectory() const
{
    const QString directory =
        m_programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDirectory;
    return toText(QDir::toNativeSeparators(directory));
}

Text QtPlatform::dataDirectory() const
{
    return toText(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

HelpViewer& QtPlatform::helpViewer()
{
    if (!m_helpViewer)
        m_helpViewer = createHelpViewer();
    return *m_helpViewer;
}

}  // namespace kestrelon
