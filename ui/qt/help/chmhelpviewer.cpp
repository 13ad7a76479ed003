#include "chmhelpviewer.h"

#include "chmviewerwindow.h"

#include <QCoreApplication>
#include <QString>

namespace kestrelon {

HelpFileText SplitHelpFileText(const Text& fileText)
{
    HelpFileText parts;
    // A window name holds no ">", a path might.
    const auto window = fileText.rfind(u'>');
    parts.file = fileText.substr(0, window);
    if (window != Text::npos)
        parts.window = fileText.substr(window + 1);
    if (const auto topic = parts.file.find(u"::"); topic != Text::npos) {
        parts.topic = parts.file.substr(topic + 2);
        parts.file.erase(topic);
    }
    return parts;
}

ChmHelpViewer::~ChmHelpViewer()
{
    // Widgets may not outlive the application object.
    if (QCoreApplication::instance())
        delete m_window.data();
}

ChmViewerWindow* ChmHelpViewer::window() const
{
    return m_window.data();
}

void ChmHelpViewer::display(const Text& fileText, int command, std::int32_t data)
{
    const HelpFileText parts = SplitHelpFileText(fileText);
    if (!m_window) {
        m_window = new ChmViewerWindow;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the main window ends the program even while help is open.
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_window->showHelp(QString::fromStdU16String(parts.file), QString::fromStdU16String(parts.window),
                       QString::fromStdU16String(parts.topic), command, data);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

}  // namespace kestrelon
