/*
 * Turns text into file-system paths and asks the system about them. A text that cannot be
 * converted becomes an empty optional, and system errors land in an error_code rather than being
 * thrown.
 */
#include "paths.h"

#include <system_error>

namespace kestrelon {

Text WithSeparator(Text path)
{
    if (path.empty() || path.back() != kDirSeparator)
        path += kDirSeparator;
    return path;
}

bool FileExists(const Text& path)
{
    const auto native = ToPath(path);
    if (!native || native->empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(*native, error);
}

std::optional<std::filesystem::path> ToPath(const Text& text)
{
    try {
        return std::filesystem::path(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Text FullPath(const Text& path)
{
    const auto native = ToPath(path);
    if (path.empty() || !native || native->has_root_directory())
        return path;
    std::error_code error;
    const auto full = std::filesystem::absolute(*native, error);
    // lexically_normal works on the text alone: "/a/../b" becomes "/b" without a look at the disk.
    return error ? path : full.lexically_normal().u16string();
}

}  // namespace kestrelon
