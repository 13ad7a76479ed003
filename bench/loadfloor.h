#pragma once
// The floor for loading a quiz: the least any loader could do, reading the whole
// file into one buffer and counting its line feeds.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <utility>

namespace kestrelon {

// The number of line feeds in the file at path; -1 when it cannot be read. The
// buffer is left in kept, as a loader keeps what it read.
inline long FloorRead(const char* path, std::unique_ptr<char[]>& kept)
{
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    auto buffer = std::unique_ptr<char[]>(new char[size + 1]);
    std::size_t count = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.get() + count, size + 1 - count);
        if (got <= 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    ::close(fd);
    long lines = 0;
    const char* at = buffer.get();
    const char* const end = at + count;
    while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
        ++lines;
        at = static_cast<const char*>(found) + 1;
    }
    kept = std::move(buffer);
    return lines;
}

}  // namespace kestrelon
