#pragma once
// The platform's HTML Help viewer: HtmlHelpA of hhctrl.ocx, loaded when first used.

#ifdef _WIN32

#include "platform.h"

namespace kestrelon {

class HtmlHelpViewer : public HelpViewer {
public:
    // Calls HtmlHelpA with no owner window and the file text in the ANSI code page;
    // throws std::runtime_error when hhctrl.ocx or HtmlHelpA cannot be loaded.
    void display(const Text& fileText, int command, std::int32_t data) override;
};

}  // namespace kestrelon

#endif
