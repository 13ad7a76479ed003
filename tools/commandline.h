#pragma once
// The command line of the text front ends (quizdriver, kestrelon-check) as UTF-8.

#include <string>
#include <vector>

namespace kestrelon {

// All arguments, the program's name first. On Windows the narrow argv is in the ANSI
// code page and loses what it cannot show, so the words after the name come from the
// wide command line, split as the window's programs split theirs (startarguments.h).
std::vector<std::string> CommandLineArguments(int argc, char* argv[]);

}  // namespace kestrelon
