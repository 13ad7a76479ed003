#pragma once
// What the player's command line asks for, read the same way by every face: the
// quiz file to open ("Open with" and a double-click name one), the help text or
// the version. Each face only splits its system's command line into words and
// shows what comes back.

#include "text.h"

#include <vector>

namespace kestrelon {

struct StartArguments {
    enum class Asks { Window, Help, Version };
    Asks asks = Asks::Window;
    // The quiz file to open, as a full path; empty for none.
    Text file;
    // Files named after the first: one quiz opens at a time.
    std::vector<Text> notOpened;
    // Words that look like options but are none of the program's; never opened.
    std::vector<Text> unknownOptions;
};

// The words after the program's name. "--" ends the options, so that a quiz file
// whose name begins with "-" can still be named. On Windows "/?" asks for the help
// too.
StartArguments ReadStartArguments(const std::vector<Text>& words);

// The words after the program's name of a Windows command line (GetCommandLineW's),
// split as the C runtime splits it into argv, for every program of the Windows
// build, the window's and the text tools alike.
std::vector<Text> WindowsCommandLineWords(TextView line);

// What --help and --version print, each ending in a line break.
Text UsageText();
Text VersionText();

}  // namespace kestrelon
