#include "commandline.h"

#include "startarguments.h"
#include "text.h"
#include "utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrelon {

std::vector<std::string> CommandLineArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    std::vector<std::string> arguments;
#ifdef _WIN32
    // The name is never read; the words are split as the window's programs split them.
    arguments.emplace_back(argc > 0 ? argv[0] : "");
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    for (const Text& word : WindowsCommandLineWords(reinterpret_cast<const char16_t*>(GetCommandLineW())))
        arguments.push_back(ToUtf8(word));
#else
    arguments.assign(argv, argv + argc);
#endif
    return arguments;
}

}  // namespace kestrelon
