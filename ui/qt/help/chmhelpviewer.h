#pragma once
// The help viewer of platforms without HTML Help: the program's own CHM window.
// One window at a time: a second request brings the open window forward and shows
// what it asks for there.

#include "platform.h"
#include "text.h"

#include <QPointer>

namespace kestrelon {

class ChmViewerWindow;

// The parts of the text handed to HTML Help: "file", "file>window" or
// "file::/topic.html>window".
struct HelpFileText {
    Text file;
    Text topic;
    Text window;
};
HelpFileText SplitHelpFileText(const Text& fileText);

class ChmHelpViewer : public HelpViewer {
public:
    ChmHelpViewer() = default;
    ~ChmHelpViewer() override;
    ChmHelpViewer(const ChmHelpViewer&) = delete;
    ChmHelpViewer& operator=(const ChmHelpViewer&) = delete;

    void display(const Text& fileText, int command, std::int32_t data) override;

    // The open viewer window, or null once it has been closed.
    ChmViewerWindow* window() const;

private:
    QPointer<ChmViewerWindow> m_window;
};

}  // namespace kestrelon
