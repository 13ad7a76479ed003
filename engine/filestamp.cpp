/*
 * Asks the system about a path, through an opened handle on Windows and through a single stat call
 * elsewhere. Both versions of StampOf start from a default stamp and fill it only after the system
 * has answered, so all failed looks compare equal. Times count 100-nanosecond ticks on Windows and
 * nanoseconds elsewhere.
 */
#include "filestamp.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace kestrelon {

#ifdef _WIN32

namespace {

std::int64_t Ticks(const FILETIME& time)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined;
    // high 1 and low 5 give 4294967301.
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

}  // namespace

FileStamp StampOf(const std::filesystem::path& path)
{
    FileStamp stamp;
    // Only the attributes: no reading, and backup semantics let a folder be looked at.
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return stamp;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(handle, &information)) {
        stamp.exists = true;
        stamp.device = information.dwVolumeSerialNumber;
        stamp.node = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
        if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            stamp.size = (std::uintmax_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
        stamp.written = Ticks(information.ftLastWriteTime);
        // The change time needs this second query; if it fails, changed stays 0 and the rest of
        // the stamp still holds.
        FILE_BASIC_INFO basic{};
        if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
            stamp.changed = basic.ChangeTime.QuadPart;
    }
    CloseHandle(handle);
    return stamp;
}

#else

FileStamp StampOf(const std::filesystem::path& path)
{
    FileStamp stamp;
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.node = static_cast<std::uint64_t>(status.st_ino);
    // st_size of a folder or device is not a content length, so size stays 0.
    if (S_ISREG(status.st_mode))
        stamp.size = static_cast<std::uintmax_t>(status.st_size);
    constexpr std::int64_t kNanoseconds = 1'000'000'000;
    // Seconds are widened before multiplying, so a 32-bit time_t cannot overflow; 2 s and 5 ns
    // give 2000000005.
    stamp.written = static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanoseconds + status.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * kNanoseconds + status.st_ctim.tv_nsec;
    return stamp;
}

#endif

}  // namespace kestrelon
