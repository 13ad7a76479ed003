#include "commandline.h"

#include "text.h"
#include "utf8.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace kestrelon {

std::vector<std::string> CommandLineArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    std::vector<std::string> arguments;
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        for (int i = 0; i < count; ++i)
            arguments.push_back(ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
        LocalFree(wide);
    }
#else
    arguments.assign(argv, argv + argc);
#endif
    return arguments;
}

}  // namespace kestrelon
