#pragma once
// Text as a file-system path: the program's directory joined with its file names,
// and whether a file is there.

#include "text.h"

#include <cstddef>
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

// The longest path Windows or Linux takes, in characters.
inline constexpr std::size_t kMaxPathChars = 32767;

// path with the platform's directory separator at its end, added unless it is there.
Text WithSeparator(Text path);

// True only when a regular file (not a folder) exists at path.
bool FileExists(const Text& path);

// A path that cannot be represented gives nothing.
std::optional<std::filesystem::path> ToPath(const Text& text);

// A path named by the user (on a command line, dropped, typed) as a full one: a
// relative path is taken from the working folder; one from the top of a drive or of
// the file system stays as it is written, and so does one that the system cannot
// make full (a working folder since removed), so that reading it names it as given.
Text FullPath(const Text& path);

}  // namespace kestrelon
