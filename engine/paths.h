#pragma once
// Text as a file-system path: the program's directory joined with its file names,
// and whether a file is there.

#include "text.h"

#include <filesystem>
#include <optional>

namespace kestrelon {

// The directory separator that WithSeparator appends and that joins the program's
// directory with its file names.
#ifdef _WIN32
inline constexpr char16_t kDirSeparator = u'\\';
#else
inline constexpr char16_t kDirSeparator = u'/';
#endif

// path with the platform's directory separator at its end, added unless it is there.
Text WithSeparator(Text path);

// True only when a regular file (not a folder) exists at path.
bool FileExists(const Text& path);

// A path that cannot be represented gives nothing.
std::optional<std::filesystem::path> ToPath(const Text& text);

}  // namespace kestrelon
