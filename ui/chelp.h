#pragma once
// The help launcher: hands a help file, optionally in one of its window types and at
// a context number, to the help viewer.

#include "platform.h"
#include "text.h"

#include <optional>

namespace kestrelon {

class Chelp {
public:
    static constexpr int HH_DISPLAY_TOPIC = 0;
    static constexpr int HH_HELP_CONTEXT = 15;

    explicit Chelp(HelpViewer& viewer) : m_viewer(viewer) {}

    // Without a context number the file's default topic is shown.
    void Show(const Text& NewFile, const Text& WindowPane,
              std::optional<std::int32_t> ContextID = std::nullopt);

private:
    HelpViewer& m_viewer;
};

}  // namespace kestrelon
