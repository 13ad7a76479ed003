#pragma once
// The help launcher: hands a help file, optionally in one of its window types and at
// a context number, to the help viewer.

#include "platform.h"
#include "text.h"

#include <optional>

namespace kestrelon {

class HelpLauncher {
public:
    // The viewer's commands, as the system's HTML Help numbers them.
    static constexpr int kDisplayTopic = 0;
    static constexpr int kHelpContext = 15;

    explicit HelpLauncher(HelpViewer& viewer) : m_viewer(viewer) {}

    // Shows file in its window type `window` (none when empty) at a context number,
    // or at the file's default topic without one.
    void show(const Text& file, const Text& window, std::optional<std::int32_t> context = std::nullopt);

private:
    HelpViewer& m_viewer;
};

}  // namespace kestrelon
