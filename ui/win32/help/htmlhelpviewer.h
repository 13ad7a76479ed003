#pragma once
// The platform's HTML Help viewer: HtmlHelpW of hhctrl.ocx, loaded when first used.

#include "platform.h"

namespace kestrelon {

class HtmlHelpViewer : public HelpViewer {
public:
    // Calls HtmlHelpW with no owner window; throws std::runtime_error when
    // hhctrl.ocx or HtmlHelpW cannot be loaded.
    void display(const Text& fileText, int command, std::int32_t data) override;
};

}  // namespace kestrelon
