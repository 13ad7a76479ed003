#pragma once
// Opening a file the one safe way, for what the program reads (the quiz, a table,
// the help file, the machine's settings) and for the score history, which it reads
// and appends to. A path may name anything: a named pipe, whose opener waits until
// someone writes; a device that never ends; a folder; or a file swapped for one of
// these between a look at its name and the open. So a file is opened without
// blocking, checked on the open handle to be a regular file, and read from that
// handle only: nothing is looked up by name first.
//
// Not everything goes through it: the user's settings file of the Qt face is only
// looked at through it once, then read and written by QSettings by its name; the
// files the program writes whole (a quiz or table saved, quizdriver's settings) are
// written by name; and the history's older generation is set aside by name.
//
// The one unit of the engine that speaks to the system directly (POSIX, or the
// Windows API), since the standard library cannot open without blocking.

#include "filestamp.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrelon {

enum class FileFault {
    None,
    Missing,     // nothing at the path, or a folder on the way missing
    NotRegular,  // a folder, a named pipe, a device, a socket
    Unreadable,  // the system's reason
};

class RegularFile {
public:
    enum class Mode {
        Read,
        // Read and append: made when missing; every write goes to the end of the
        // file, wherever reading is.
        Append,
    };

    explicit RegularFile(const std::filesystem::path& path, Mode mode = Mode::Read);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Open, and a regular file.
    explicit operator bool() const { return m_fault == FileFault::None; }
    FileFault fault() const { return m_fault; }
    // Why it is not, in plain words for a message: "it is a named pipe, not a
    // file", "it is a folder", or the system's reason.
    const std::string& reason() const { return m_reason; }
    // The size the file had when it was opened; it may grow while it is read.
    std::uintmax_t size() const { return m_size; }
    // The file's stamp when it was opened, before a byte of it was read.
    const FileStamp& stamp() const { return m_stamp; }
    // Whether the file was written long enough before it was opened that a later
    // write changes its stamp: one written moments before may be written again
    // within the same tick of its time (FAT keeps two seconds).
    bool stampSettled() const { return m_stampSettled; }

    // Reads up to count bytes into buffer; 0 at the end of the file, and on an error
    // (then fault() and reason() say what it was).
    std::size_t read(char* buffer, std::size_t count);
    // Reading goes on from offset. False on an error (then fault() and reason() say).
    bool seek(std::uintmax_t offset);
    // Appends all of bytes in one write (Mode::Append). False on an error, such as a
    // full disk (then fault() and reason() say).
    bool append(std::string_view bytes);

    // An exclusive lock on the file that copies of the program take turns at (flock,
    // or LockFileEx on Windows); it ends with the file. False at once when another
    // open of the file holds it, or on an error.
    bool tryLock();

private:
    void fail(FileFault fault, std::string reason);

#ifdef _WIN32
    void* m_handle = nullptr;
    bool m_locked = false;
#else
    int m_descriptor = -1;
#endif
    FileFault m_fault = FileFault::None;
    std::string m_reason;
    std::uintmax_t m_size = 0;
    FileStamp m_stamp;
    bool m_stampSettled = false;
};

// The whole of a regular file of at most maxBytes. A larger one, or anything that is
// not a regular file, gives its fault and reason instead.
struct FileContents {
    FileFault fault = FileFault::None;
    bool tooLarge = false;
    std::string reason;
    std::string bytes;
};
FileContents ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace kestrelon
