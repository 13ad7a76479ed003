#pragma once
// The help viewer of this platform: the system's HTML Help viewer on Windows, the
// program's own CHM viewer elsewhere.

#include "platform.h"

#include <memory>

namespace kestrelon {

std::unique_ptr<HelpViewer> createHelpViewer();

}  // namespace kestrelon
