/*
 * Opens a path once, finds out from the open handle or descriptor what it is, and does all further
 * reading, appending and locking through that handle. The class has two implementations, one for
 * Windows and one for POSIX, which report faults in the same terms; ReadRegularFile below them
 * uses only what both offer. The constructor does not throw on a failed open but records a fault,
 * so callers test the object before they use it. The size and the stamp are taken during
 * construction, before any read.
 */
#include "regularfile.h"

#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <cwctype>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace kestrelon {

namespace {

constexpr const char* kFolder = "it is a folder";
constexpr const char* kNamedPipe = "it is a named pipe, not a file";
constexpr const char* kDevice = "it is a device, not a file";
constexpr const char* kSocket = "it is a socket, not a file";

// A file written less than this long before its stamp was taken may be written
// again within the same tick of its time (FAT keeps two seconds).
constexpr std::int64_t kRacySeconds = 3;

}  // namespace

// A fault stays for the life of the object: nothing resets it, and read, seek, append and tryLock
// all give up at once when they see one.
void RegularFile::fail(FileFault fault, std::string reason)
{
    m_fault = fault;
    m_reason = std::move(reason);
}

#ifdef _WIN32

namespace {

std::int64_t Ticks(FILETIME time)
{
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

// The stamp of an open regular file, as StampOf gives it by name.
FileStamp StampOfHandle(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& information, bool& settled)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = information.dwVolumeSerialNumber;
    stamp.node = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    stamp.size = (std::uintmax_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    stamp.written = Ticks(information.ftLastWriteTime);
    // The change time is not part of BY_HANDLE_FILE_INFORMATION, so it takes a second query; when
    // that fails, the stamp keeps its default for it.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        stamp.changed = basic.ChangeTime.QuadPart;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // Three seconds are 30,000,000 ticks. A file written two seconds ago gives 20,000,000 and is
    // not settled; one whose time lies in the future gives a negative difference and is not
    // settled either.
    settled = Ticks(now) - stamp.written >= kRacySeconds * 10'000'000;  // 100 ns ticks
    return stamp;
}

// Where every named pipe of Windows lives, and nothing else: a pipe that refuses
// the access asked for is still a pipe.
bool InPipeNamespace(const std::filesystem::path& path)
{
    // Windows takes either slash and any letter case here, so //./PIPE/x has to become \\.\pipe\x
    // before the prefixes are compared.
    std::wstring name = path.wstring();
    for (wchar_t& c : name)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    return name.starts_with(L"\\\\.\\pipe\\") || name.starts_with(L"\\\\?\\pipe\\");
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, Mode mode)
{
    // Appending asks for the end of the file alone, so that no write lands anywhere
    // else. Backup semantics open a folder too, so that it can be told for what it is.
    const bool appending = mode == Mode::Append;
    // Sharing everything lets other programs read, write, rename or delete the file while it is
    // open here. Only appending creates a missing file.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | (appending ? FILE_APPEND_DATA : 0),
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                appending ? OPEN_ALWAYS : OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Taken before the next call, which may set the thread's last error anew. The attributes
        // looked up by name serve only to word the reason for an open that has already failed.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            fail(FileFault::Missing, "the file does not exist");
        else if (error == ERROR_PIPE_BUSY || InPipeNamespace(path))
            fail(FileFault::NotRegular, kNamedPipe);
        else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            fail(FileFault::NotRegular, kFolder);
        else
            fail(FileFault::Unreadable, std::system_category().message(static_cast<int>(error)));
        return;
    }
    // Kept before the checks below, so the destructor closes the handle on each of their early
    // returns.
    m_handle = handle;
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        fail(FileFault::NotRegular, kNamedPipe);
        return;
    case FILE_TYPE_CHAR:
        fail(FileFault::NotRegular, kDevice);
        return;
    default:
        fail(FileFault::NotRegular, kDevice);
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) {
        fail(FileFault::Unreadable, std::system_category().message(static_cast<int>(GetLastError())));
        return;
    }
    // A folder opened with backup semantics also counts as FILE_TYPE_DISK, so only its attributes
    // tell it from a file.
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        fail(FileFault::NotRegular, kFolder);
        return;
    }
    m_size = (std::uintmax_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    m_stamp = StampOfHandle(handle, information, m_stampSettled);
}

RegularFile::~RegularFile()
{
    if (!m_handle)
        return;
    if (m_locked) {
        // Unlocks the same range that tryLock locked: one byte at offset 0.
        OVERLAPPED start{};
        UnlockFileEx(static_cast<HANDLE>(m_handle), 0, 1, 0, &start);
    }
    CloseHandle(static_cast<HANDLE>(m_handle));
}

std::size_t RegularFile::read(char* buffer, std::size_t count)
{
    if (m_fault != FileFault::None)
        return 0;
    DWORD got = 0;
    // ReadFile counts in 32 bits, so a request is cut to 1 GiB. A short read is therefore no sign
    // of the end; only 0 is.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!ReadFile(static_cast<HANDLE>(m_handle), buffer, chunk, &got, nullptr)) {
        fail(FileFault::Unreadable, std::system_category().message(static_cast<int>(GetLastError())));
        return 0;
    }
    return got;
}

bool RegularFile::seek(std::uintmax_t offset)
{
    if (m_fault != FileFault::None)
        return false;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(static_cast<HANDLE>(m_handle), to, nullptr, FILE_BEGIN)) {
        fail(FileFault::Unreadable, std::system_category().message(static_cast<int>(GetLastError())));
        return false;
    }
    return true;
}

bool RegularFile::append(std::string_view bytes)
{
    // Each turn writes at most 1 GiB and drops what was taken, so 2.5 GiB needs at least three
    // writes. After a failure, the parts already written stay in the file.
    while (m_fault == FileFault::None && !bytes.empty()) {
        // Both offsets at their highest: at the end of the file, whatever the handle.
        OVERLAPPED end{};
        end.Offset = 0xFFFFFFFF;
        end.OffsetHigh = 0xFFFFFFFF;
        DWORD wrote = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(static_cast<HANDLE>(m_handle), bytes.data(), chunk, &wrote, &end) || wrote == 0) {
            fail(FileFault::Unreadable, std::system_category().message(static_cast<int>(GetLastError())));
            return false;
        }
        bytes.remove_prefix(wrote);
    }
    return m_fault == FileFault::None;
}

bool RegularFile::tryLock()
{
    if (m_fault != FileFault::None)
        return false;
    OVERLAPPED start{};
    if (LockFileEx(static_cast<HANDLE>(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &start)) {
        m_locked = true;
        return true;
    }
    // A lock held elsewhere is an ordinary answer and leaves no fault, so the file stays usable
    // and the caller may try again. Other errors do become a fault.
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
        fail(FileFault::Unreadable, std::system_category().message(static_cast<int>(error)));
    return false;
}

#else

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The stamp of an open regular file, as StampOf gives it by name.
FileStamp StampOfStatus(const struct stat& status, bool& settled)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.node = static_cast<std::uint64_t>(status.st_ino);
    // Size is filled in for regular files only, and nothing else ever counts as settled.
    if (S_ISREG(status.st_mode))
        stamp.size = static_cast<std::uintmax_t>(status.st_size);
    stamp.written = Nanoseconds(status.st_mtim);
    stamp.changed = Nanoseconds(status.st_ctim);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    settled = S_ISREG(status.st_mode) && Nanoseconds(now) - stamp.written >= kRacySeconds * 1'000'000'000;
    return stamp;
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, Mode mode)
{
    // Without blocking: a named pipe would keep the open waiting for a writer, or for
    // a reader.
    const int access = mode == Mode::Append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY;
    // O_CLOEXEC keeps the descriptor from programs started later, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. The mode matters only when O_CREAT makes the file, and
    // the umask narrows it.
    const int descriptor = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) {
        const int error = errno;
        // ENOTDIR means that a part of the path used as a folder is not one, which counts as
        // missing too. EISDIR comes from asking for write access; a folder opened for reading
        // succeeds and is caught by the fstat below.
        if (error == ENOENT || error == ENOTDIR || (error == EINVAL && path.empty()))
            fail(FileFault::Missing, "the file does not exist");
        else if (error == EISDIR)
            fail(FileFault::NotRegular, kFolder);
        else if (error == ENXIO)
            fail(FileFault::NotRegular, kSocket);
        else
            fail(FileFault::Unreadable, std::generic_category().message(error));
        return;
    }
    m_descriptor = descriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        fail(FileFault::Unreadable, std::generic_category().message(errno));
        return;
    }
    if (S_ISDIR(status.st_mode))
        fail(FileFault::NotRegular, kFolder);
    else if (S_ISFIFO(status.st_mode))
        fail(FileFault::NotRegular, kNamedPipe);
    else if (S_ISSOCK(status.st_mode))
        fail(FileFault::NotRegular, kSocket);
    else if (!S_ISREG(status.st_mode))
        fail(FileFault::NotRegular, kDevice);
    else
        m_size = static_cast<std::uintmax_t>(status.st_size);
    m_stamp = StampOfStatus(status, m_stampSettled);
}

RegularFile::~RegularFile()
{
    // Zero is a valid descriptor, so -1 marks a failed open. Closing also gives up a lock taken
    // with flock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::size_t RegularFile::read(char* buffer, std::size_t count)
{
    if (m_fault != FileFault::None)
        return 0;
    for (;;) {
        const ssize_t got = ::read(m_descriptor, buffer, count);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A signal arrived before any byte was read, so the call is simply repeated.
        if (errno == EINTR)
            continue;
        fail(FileFault::Unreadable, std::generic_category().message(errno));
        return 0;
    }
}

bool RegularFile::seek(std::uintmax_t offset)
{
    if (m_fault != FileFault::None)
        return false;
    // Moves reading only: with O_APPEND the system sets the position to the end before each write.
    if (::lseek(m_descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
        fail(FileFault::Unreadable, std::generic_category().message(errno));
        return false;
    }
    return true;
}

bool RegularFile::append(std::string_view bytes)
{
    while (m_fault == FileFault::None && !bytes.empty()) {
        const ssize_t wrote = ::write(m_descriptor, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no errno, so it is reported as EIO; going on could loop
        // forever. A partial write is fine: if 6 of 10 bytes go out, the next turn sends the other
        // 4.
        if (wrote <= 0) {
            fail(FileFault::Unreadable, std::generic_category().message(wrote < 0 ? errno : EIO));
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return m_fault == FileFault::None;
}

bool RegularFile::tryLock()
{
    if (m_fault != FileFault::None)
        return false;
    for (;;) {
        // The lock belongs to this open of the file, so a second open conflicts with it even
        // within the same process.
        if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            fail(FileFault::Unreadable, std::generic_category().message(errno));
        return false;
    }
}

#endif

FileContents ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    FileContents contents;
    RegularFile file(path);
    if (!file) {
        contents.fault = file.fault();
        contents.reason = file.reason();
        return contents;
    }
    // Refuses by the size at opening, before any memory is set aside for the contents.
    if (file.size() > maxBytes) {
        contents.tooLarge = true;
        return contents;
    }
    // The size as opened, and one byte more to see a file that grew since.
    std::string bytes(static_cast<std::size_t>(file.size()) + 1, '\0');
    std::size_t count = 0;
    for (;;) {
        if (count == bytes.size()) {
            // A full buffer larger than maxBytes proves that the file is too large. With a limit
            // of 1000 the buffer ends at 1001 bytes: a file of exactly 1000 leaves one free, while
            // one more byte fills it.
            if (bytes.size() > maxBytes) {
                contents.tooLarge = true;
                return contents;
            }
            // Doubles up to the limit plus one: 601 bytes become 1001, not 1202, under a limit of
            // 1000. The buffer always grows here, so the read below never asks for 0 bytes, whose
            // result would look like the end of the file.
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes.size() * 2, maxBytes + 1)));
        }
        const std::size_t got = file.read(bytes.data() + count, bytes.size() - count);
        if (got == 0)
            break;
        count += got;
    }
    // A read returns 0 for an error as well as for the end, so the fault decides which it was;
    // after an error the bytes read so far are dropped.
    if (!file) {
        contents.fault = file.fault();
        contents.reason = file.reason();
        return contents;
    }
    // Cuts off the unused tail, at least the one extra byte.
    bytes.resize(count);
    contents.bytes = std::move(bytes);
    return contents;
}

}  // namespace kestrelon
