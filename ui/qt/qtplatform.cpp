#include "qtplatform.h"

#include "about.h"
#include "helpviewerfactory.h"
#include "qttext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>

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

void QtPlatform::showMessage(const Text& text, MessageIcon icon, const Text& detail)
{
    const QString lines = toQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    toQString(ThisApplication().title), lines, QMessageBox::Ok, dialogParent());
    // Quiz files may hold anything; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    // The reason shows as the box's second paragraph: behind a details button an
    // author would have to look for it.
    if (!detail.empty()) {
        box.setInformativeText(toQString(detail));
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

Text QtPlatform::readSetting(const Text& section, const Text& key, const Text& fallback)
{
    const QString title = toQString(ThisApplication().title);
    QSettings settings(title, title);
    settings.beginGroup(toQString(section));
    return toText(settings.value(toQString(key), toQString(fallback)).toString());
}

void QtPlatform::writeSetting(const Text& section, const Text& key, const Text& value)
{
    const QString title = toQString(ThisApplication().title);
    QSettings settings(title, title);
    settings.beginGroup(toQString(section));
    settings.setValue(toQString(key), toQString(value));
}

Text QtPlatform::programDirectory() const
{
    const QString directory =
        m_programDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDirectory;
    return toText(QDir::toNativeSeparators(directory));
}

HelpViewer& QtPlatform::helpViewer()
{
    if (!m_helpViewer)
        m_helpViewer = createHelpViewer();
    return *m_helpViewer;
}

}  // namespace kestrelon
