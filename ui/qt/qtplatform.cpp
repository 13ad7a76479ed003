#include "qtplatform.h"

#include "about.h"
#include "captionpolicy.h"
#include "checkerwindow.h"
#include "chmhelpviewer.h"
#include "language.h"
#include "listdialog.h"
#include "qttext.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <string>

namespace kestrelon {

std::vector<Text> commandLineWords(int argc, char* argv[])
{
    std::vector<Text> words;
    for (int i = 1; i < argc; ++i)
        words.push_back(toText(QFile::decodeName(argv[i])));
    return words;
}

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

// A line on the standard error through stdio, as the commands write theirs
// (windowcommands.cpp): no iostreams set up at start.
void Log(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// QFileDialog keeps its own state (folders visited, history, view, sizes) in the
// user's "QtProject" settings: it reads them when made and writes them when
// destroyed, cancelled or not, and offers no way to stop that. The program writes
// nothing but the remembered path, so while a dialog lives the user's settings
// point to a folder that cannot exist (a path below /dev/null), where that write
// fails without a trace; then they point back where they were. Nothing else reads
// or writes settings while the modal dialog is open.
class DialogStateNotKept {
public:
    DialogStateNotKept() : m_native(folderOf(QSettings::NativeFormat)), m_ini(folderOf(QSettings::IniFormat))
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
        return QFileInfo(QSettings(format, QSettings::UserScope, QStringLiteral("QtProject")).fileName())
            .absolutePath();
    }

    const QString m_native;
    const QString m_ini;
};

}  // namespace

QtPlatform::QtPlatform(QString programDirectory, QString machineFolder)
    : m_machineFolder(std::move(machineFolder)), m_programDirectory(std::move(programDirectory))
{
}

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
    QMessageBox box(icon == MessageIcon::Warning       ? QMessageBox::Warning
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::NoIcon,
                    toQString(ThisApplication().title), lines, QMessageBox::Ok, dialogParent());
    // Quiz files may hold anything; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    // A box that tells (the wrong answer's) heads its text, which reads as a heading.
    if (icon == MessageIcon::Information)
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            QFont heading = label->font();
            heading.setBold(true);
            label->setFont(heading);
        }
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

QString QtPlatform::userFile() const
{
    const QString title = toQString(ThisApplication().title);
    // Where the toolkit keeps the user's files, found through a name no file has:
    // a settings object on the application's own name would read its files at once.
    const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("Kestrelon-no-such-settings"), title)
                              .fileName();
    return QDir::cleanPath(QFileInfo(probe).dir().filePath(QStringLiteral("../") + title + QLatin1Char('/') + title
                                                           + QStringLiteral(".conf")));
}

bool QtPlatform::settingsUsable()
{
    if (m_settingsUsable)
        return *m_settingsUsable;
    m_settingsUsable = true;
    const QString path = userFile();
    const RegularFile file(path.toStdU16String());
    if (file.fault() == FileFault::Missing || (file && file.size() <= kMaxSettingsBytes))
        return true;
    const std::string why = file ? "it is larger than " + std::to_string(kMaxSettingsBytes) + " bytes" : file.reason();
    Log("kestrelon: the settings file " + path.toStdString() + " is set aside (" + why + "); the defaults are used\n");
    m_settingsUsable = false;
    return false;
}

QString QtPlatform::machineFile() const
{
    const QString title = toQString(ThisApplication().title);
    return QDir(m_machineFolder).filePath(title + QLatin1Char('/') + title + QStringLiteral(".conf"));
}

namespace {

// A value as the settings file holds it: blanks around it go, double quotes around
// it keep them, and \\ and \" stand for a backslash and a quote, as the toolkit
// writes them.
QString SettingValue(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()
            && (value[i + 1] == QLatin1Char('\\') || value[i + 1] == QLatin1Char('"')))
            ++i;
        plain += value[i];
    }
    return plain;
}

// The groups and keys of an INI file, as "Group/key"; comments, blank lines and
// lines of no form are passed over; a key given twice keeps its last value.
std::map<QString, QString> SettingsOf(const std::string& bytes)
{
    std::map<QString, QString> values;
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString group;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        values[group + QLatin1Char('/') + line.left(equals).trimmed()] = SettingValue(line.mid(equals + 1));
    }
    return values;
}

}  // namespace

const std::map<QString, QString>& QtPlatform::machineSettings()
{
    if (m_machine)
        return *m_machine;
    m_machine.emplace();
    const QString path = machineFile();
    const FileContents contents = ReadRegularFile(path.toStdU16String(), kMaxSettingsBytes);
    if (contents.fault == FileFault::Missing)
        return *m_machine;
    if (contents.fault != FileFault::None || contents.tooLarge) {
        Log("kestrelon: the machine's settings file " + path.toStdString() + " is set aside ("
            + (contents.tooLarge ? "it is larger than " + std::to_string(kMaxSettingsBytes) + " bytes"
                                 : contents.reason)
            + "); no policy or preset is read from it\n");
        return *m_machine;
    }
    *m_machine = SettingsOf(contents.bytes);
    return *m_machine;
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
    QSettings settings(userFile(), QSettings::IniFormat);
    settings.beginGroup(toQString(section));
    return toText(settings.value(toQString(key), toQString(fallback)).toString());
}

bool QtPlatform::writeSetting(const Text& section, const Text& key, const Text& value)
{
    if (!settingsUsable())
        return false;
    QSettings settings(userFile(), QSettings::IniFormat);
    settings.beginGroup(toQString(section));
    settings.setValue(toQString(key), toQString(value));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

Text QtPlatform::policySetting(const Text& key)
{
    return presetSetting(u"Policies", key);
}

Text QtPlatform::presetSetting(const Text& section, const Text& key)
{
    const auto& values = machineSettings();
    const auto found = values.find(toQString(section) + QLatin1Char('/') + toQString(key));
    return found == values.end() ? Text() : toText(found->second);
}

const Language& QtPlatform::applyLanguage()
{
    const Language& language = SetLanguageFrom(*this);
    if (language.code() != "en") {
        auto texts = std::make_unique<QTranslator>();
        if (texts->load(QStringLiteral("qtbase_") + QString::fromStdString(language.code()),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(texts.get());
            m_qtTexts = std::move(texts);
        }
    }
    QApplication::setLayoutDirection(language.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    return language;
}

std::vector<std::string> QtPlatform::userLanguages() const
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // gettext's own reading of the environment, which the desktop's language settings set.
    return ProcessEnvironmentLanguages();
#else
    std::vector<std::string> languages;
    for (const QString& name : QLocale::system().uiLanguages())
        languages.push_back(name.toStdString());
    return languages;
#endif
}

Text QtPlatform::documentsDirectory() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return toText(QDir::toNativeSeparators(folder));
}

Text QtPlatform::programDirectory() const
{
    const QString directory = m_programDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                           : m_programDirectory;
    return toText(QDir::toNativeSeparators(directory));
}

Text QtPlatform::dataDirectory() const
{
    return toText(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

HelpViewer& QtPlatform::helpViewer()
{
    if (!m_helpViewer)
        m_helpViewer = std::make_unique<ChmHelpViewer>();
    return *m_helpViewer;
}

}  // namespace kestrelon
