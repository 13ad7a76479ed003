#pragma once
// What stands at a path now, to tell when it changed: whether anything is there,
// which file it is (its device and node, or on Windows its volume and file index),
// its size, its time of writing and its time of change. A file replaced by another
// of the same size and time of writing (a copy that keeps its time, a save through
// a new file renamed over the old) is another file, or was changed later.
//
// Like regularfile, it speaks to the system directly: the standard library knows
// neither a file's identity nor its time of change. Nothing is opened for reading.

#include <cstdint>
#include <filesystem>

namespace kestrelon {

struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;  // the volume on Windows
    std::uint64_t node = 0;    // the file index on Windows
    std::uintmax_t size = 0;   // of a regular file; 0 for anything else
    std::int64_t written = 0;  // in the system's units
    std::int64_t changed = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what stands at path, following symbolic links; nothing there (or a
// path the system cannot look at) gives a stamp that does not exist.
FileStamp StampOf(const std::filesystem::path& path);

}  // namespace kestrelon
