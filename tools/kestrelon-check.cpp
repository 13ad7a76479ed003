// kestrelon-check: tells a quiz author what keeps a quiz file from loading and what
// loads but plays wrongly, one finding a line in the form compilers use, so that
// editors can jump to the line.

#include "commandline.h"
#include "layout.h"
#include "quizcheck.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kHelp =
    "Usage: kestrelon-check FILE...\n"
    "Checks Kestrelon quiz files. Each finding is one line:\n"
    "  FILE:LINE: error: ...     the file is not a valid quiz file (the player rejects it)\n"
    "  FILE:LINE: warning: ...   the file loads, but this plays wrongly\n"
    "  FILE: note: read as ...   the encoding the file was read in (ASCII, UTF-8,\n"
    "                            Windows-1252 or UTF-16)\n"
    "Of each kind of warning the first 10 are shown, and one line more says how many\n"
    "more there are.\n"
    "Exit status: 0 when every file loads with nothing to warn about, 1 when one loads\n"
    "with warnings, 2 when one is not a valid quiz file or cannot be read.\n";

static_assert(kestrelon::kMaxFindingsOfAKind == 10, "the help above names the cap");

}  // namespace

// Files are checked in the order given and a bad one does not stop the run, so the exit status has
// to stand for all of them together.
int main(int argc, char* argv[])
{
    using namespace kestrelon;
    const std::vector<std::string> arguments = kestrelon::CommandLineArguments(argc, argv);
    // The first argument is the program's own name, so fewer than two means that no file was
    // named.
    if (arguments.size() < 2) {
        std::cerr << "kestrelon-check: no quiz file given\n" << kHelp;
        return 2;
    }
    int status = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            std::cout << kHelp;
            return 0;
        }
        const CheckResult result = CheckQuiz(FromUtf8(name), layout::textRoom());
        const bool opened = result.loaded || result.findings.empty() || result.findings.front().line != 0;
        if (opened)
            std::cout << name << ": note: read as " << ToUtf8(result.encoding) << '\n';
        for (const Finding& finding : result.findings) {
            std::cout << name;
            if (finding.line != 0)
                std::cout << ':' << finding.line;
            std::cout << (finding.kind == Finding::Kind::Error ? ": error: " : ": warning: ") << ToUtf8(finding.text)
                      << '\n';
            // The status only ever rises: a warning, an error and another warning give 1, 2 and
            // still 2.
            status = std::max(status, finding.kind == Finding::Kind::Error ? 2 : 1);
        }
    }
    return status;
}
