/*
 * Serves a compiled HTML Help file from one string in memory, with libmspack loaded at run time
 * and reading that string through callbacks. Opening checks the signature, lets libmspack parse
 * the directory, indexes the object names, and then reads the system, window and context tables,
 * in that order because those reads go through the index. A later request turns its path into the
 * stored form, finds it in the index and has the object decompressed into a string lent to
 * libmspack for that one call. The callbacks, the bytes, the directory and the index live together
 * in Impl, which must stay at one address while libmspack holds pointers to it. ResolveStart then
 * picks the window and first topic from the parsed tables without decompressing anything more.
 */
#include "chmfile.h"

#include "regularfile.h"

#include "asciicase.h"

#include <dlfcn.h>
#include <mspack.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <new>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace kestrelon {

namespace {

using namespace chm_detail;

// libmspack decompresses a compressed object from the last reset point before it;
// a damaged directory could place one far into a section that would take long to
// reach, so offsets beyond this are refused. Help files are far smaller.
constexpr std::size_t kMaxSectionSpan = std::size_t{32} << 20;
// LZX windows of CHM files are at most 2 MiB; anything far larger is damage.
constexpr std::size_t kMaxAllocation = std::size_t{64} << 20;
// The caps below cut short instead of failing: names, windows and context pairs past their cap are
// left out, and longer text is truncated, while the file still opens.
constexpr std::size_t kMaxFiles = 100000;
constexpr std::size_t kMaxStringLength = 4096;
constexpr std::size_t kMaxWindows = 256;
constexpr std::size_t kMaxContexts = 65536;

// The names that libmspack passes back to our own open(); neither is a real file.
constexpr char kInputName[] = "chm-input";
constexpr char kOutputName[] = "chm-output";

// ---- libmspack, loaded with the first help file read --------------------------------

// Only the help reads compiled help files, so the library is not mapped and bound at
// every start of the player but with the first file opened. The soname is the one
// the headers' ABI belongs to.
constexpr char kMspackLibrary[] = "libmspack.so.0";

// The library's entry points. An empty failure means that all three pointers are set, so callers
// test failure before they use one.
struct Mspack {
    decltype(&mspack_sys_selftest_internal) selftest = nullptr;
    decltype(&mspack_create_chm_decompressor) createChm = nullptr;
    decltype(&mspack_destroy_chm_decompressor) destroyChm = nullptr;
    std::string failure;  // the loader's words when it could not be loaded
};

// The pointer type comes from the field, which takes it from the library's header, so the cast
// cannot drift from the declared signature. A symbol that is not found leaves null, which
// LoadedMspack checks for.
template <typename Function>
void Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

// Loads the library on the first call and keeps the outcome for the life of the process, a failure
// included: it is not tried again. The initialization of a local static also makes concurrent
// first calls wait for one load.
const Mspack& LoadedMspack()
{
    static const Mspack loaded = [] {
        Mspack mspack;
        // RTLD_NOW resolves the library's symbols here, so an unresolved function shows up as a
        // load failure and not in the middle of a call. The handle is not closed, because the
        // pointers bound from it must stay valid.
        void* library = ::dlopen(kMspackLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror may return null, and building a std::string from null is undefined, hence
            // the fallback text.
            const char* why = ::dlerror();
            mspack.failure = why ? why : std::string(kMspackLibrary) + ": cannot be loaded";
            return mspack;
        }
        Bind(library, "mspack_sys_selftest_internal", mspack.selftest);
        Bind(library, "mspack_create_chm_decompressor", mspack.createChm);
        Bind(library, "mspack_destroy_chm_decompressor", mspack.destroyChm);
        if (!mspack.selftest || !mspack.createChm || !mspack.destroyChm)
            mspack.failure = std::string(kMspackLibrary) + ": not the library this program was built for";
        return mspack;
    }();
    return loaded;
}

// ---- libmspack's file and memory access, served from memory ------------------------

struct MemorySystem {
    mspack_system sys;  // first, so that a callback's self leads back here
    // Where kInputName reads from and kOutputName writes to. A null pointer makes MemoryOpen
    // refuse that name; output is set only while extract() runs.
    const std::string* input = nullptr;
    std::string* output = nullptr;
    // The most bytes output may hold, set together with it from the object's length in the
    // directory.
    std::size_t outputLimit = 0;
};
// Only in a standard-layout type may a pointer to the first member be cast to the whole struct,
// which MemoryOpen relies on.
static_assert(std::is_standard_layout_v<MemorySystem>);

// What libmspack holds as an open file: a position over the owner's string. Reading handles refuse
// writes, and writing handles refuse reads and seeks.
struct MemoryFile {
    MemorySystem* owner;
    bool writing;
    std::size_t position;
};

MemoryFile* AsMemory(mspack_file* file)
{
    return reinterpret_cast<MemoryFile*>(file);
}

// The name and the mode must both match, so no path reaches the file system. Null stands for a
// failed open. Allocation uses nothrow because an exception must not travel through the library's
// C frames.
mspack_file* MemoryOpen(mspack_system* self, const char* name, int mode)
{
    auto* owner = reinterpret_cast<MemorySystem*>(self);
    MemoryFile* file = nullptr;
    if (mode == MSPACK_SYS_OPEN_READ && owner->input && std::strcmp(name, kInputName) == 0)
        file = new (std::nothrow) MemoryFile{owner, false, 0};
    else if (mode == MSPACK_SYS_OPEN_WRITE && owner->output && std::strcmp(name, kOutputName) == 0)
        file = new (std::nothrow) MemoryFile{owner, true, 0};
    return reinterpret_cast<mspack_file*>(file);
}

void MemoryClose(mspack_file* file)
{
    delete AsMemory(file);
}

// Gives fewer bytes than asked for near the end and 0 at the end, as a read from a file would; -1
// is kept for misuse of the handle.
int MemoryRead(mspack_file* handle, void* buffer, int bytes)
{
    MemoryFile* file = AsMemory(handle);
    if (!file || file->writing || bytes < 0)
        return -1;
    const std::string& input = *file->owner->input;
    // Capping the position at the size keeps the unsigned subtraction from wrapping.
    const std::size_t available = input.size() - std::min(file->position, input.size());
    const std::size_t count = std::min(available, static_cast<std::size_t>(bytes));
    if (count > 0)
        std::memcpy(buffer, input.data() + file->position, count);
    file->position += count;
    return static_cast<int>(count);
}

// Appends to the lent string. Refusing a write makes the library's extract call fail, so an object
// that unpacks to more than its stated length uses no more memory than that length.
int MemoryWrite(mspack_file* handle, void* buffer, int bytes)
{
    MemoryFile* file = AsMemory(handle);
    if (!file || !file->writing || bytes < 0)
        return -1;
    std::string& output = *file->owner->output;
    // The subtraction cannot wrap, because earlier writes passed the same test and left output
    // within the limit. With a limit of 100 and 90 bytes written, 10 more are taken and 11 are
    // refused.
    if (static_cast<std::size_t>(bytes) > file->owner->outputLimit - output.size())
        return -1;  // more than the directory promised: the object is damaged
    output.append(static_cast<const char*>(buffer), static_cast<std::size_t>(bytes));
    return bytes;
}

int MemorySeek(mspack_file* handle, off_t offset, int mode)
{
    MemoryFile* file = AsMemory(handle);
    if (!file || file->writing)
        return -1;
    const auto size = static_cast<long long>(file->owner->input->size());
    long long base = 0;
    // clang-format off
    switch (mode) {
    case MSPACK_SYS_SEEK_START: base = 0; break;
    case MSPACK_SYS_SEEK_CUR: base = static_cast<long long>(file->position); break;
    case MSPACK_SYS_SEEK_END: base = size; break;
    default: return -1;
    }
    // clang-format on
    const long long delta = offset;
    // Bounding the offset by the size first keeps base + delta from overflowing: base lies in
    // 0..size, so the sum stays within -size..2*size.
    if (delta > size || delta < -size)
        return -1;
    const long long target = base + delta;
    // The end itself is a valid position, and a read from there gives 0 bytes. On refusal the
    // position is left as it was.
    if (target < 0 || target > size)
        return -1;
    file->position = static_cast<std::size_t>(target);
    return 0;
}

off_t MemoryTell(mspack_file* handle)
{
    MemoryFile* file = AsMemory(handle);
    return file ? static_cast<off_t>(file->position) : -1;
}

// The library's messages are dropped; failures are learned from its return codes and last_error.
void MemoryMessage(mspack_file*, const char*, ...) {}

// Refuses by returning null, which the library takes as running out of memory. Blocks from here go
// back through MemoryFree, while MemoryFile handles use new and delete.
void* MemoryAlloc(mspack_system*, std::size_t bytes)
{
    return bytes > kMaxAllocation ? nullptr : std::malloc(bytes);
}

void MemoryFree(void* pointer)
{
    std::free(pointer);
}

// libmspack passes the source first and memcpy wants the destination first, so the arguments
// change places.
void MemoryCopy(void* source, void* destination, std::size_t bytes)
{
    std::memcpy(destination, source, bytes);
}

// ---- little helpers over untrusted bytes --------------------------------------------

std::uint32_t ReadU32(std::string_view data, std::size_t at)
{
    // Testing at before subtracting keeps the difference from wrapping. A field that does not fit
    // reads as 0, so callers that must tell it from a stored 0 check the size themselves.
    if (at > data.size() || data.size() - at < 4)
        return 0;
    std::uint32_t value = 0;
    // Little-endian, built from the highest byte down on any host: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return value;
}

// The same four bytes taken as two's complement: FF FF FF FF gives -1.
std::int32_t ReadI32(std::string_view data, std::size_t at)
{
    return static_cast<std::int32_t>(ReadU32(data, at));
}

std::uint16_t ReadU16(std::string_view data, std::size_t at)
{
    if (at > data.size() || data.size() - at < 2)
        return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at])
                                      | (static_cast<unsigned char>(data[at + 1]) << 8));
}

// Text up to the first NUL, the end of data, or kMaxStringLength.
std::string TextAt(std::string_view data, std::size_t at)
{
    // substr throws when at lies past the end, so an offset beyond the data gives empty text here
    // instead.
    if (at >= data.size())
        return {};
    const std::string_view rest = data.substr(at, kMaxStringLength);
    return std::string(rest.substr(0, rest.find('\0')));
}

// "x.chm::/a\b.html#part" -> "/a/b.html" with fragment "part": the form in which
// names are stored. Without fragment the "#" stays, as in the name "/#SYSTEM".
std::string StoredForm(std::string_view path, std::string* fragment = nullptr)
{
    // The last "::" counts, so whatever stands before it is dropped even if it holds another.
    if (const auto store = path.rfind("::"); store != std::string_view::npos)
        path = path.substr(store + 2);
    // Cuts at the first "#", and only when the caller asks for the fragment; otherwise *fragment
    // is not touched and the "#" remains part of the name.
    if (const auto hash = path.find('#'); fragment && hash != std::string_view::npos) {
        *fragment = std::string(path.substr(hash + 1));
        path = path.substr(0, hash);
    }
    // Starting with a slash makes relative and absolute paths alike, and the loop drops a slash
    // that follows one: "a//b" and "\a\b" both become "/a/b". An empty path gives "/".
    std::string out = "/";
    for (const char c : path) {
        const char slash = c == '\\' ? '/' : c;
        if (slash == '/' && out.back() == '/')
            continue;
        out += slash;
    }
    // "./" segments add nothing; ".." is left for the name lookup to fail on.
    for (auto dot = out.find("/./"); dot != std::string::npos; dot = out.find("/./"))
        out.erase(dot, 2);
    return out;
}

}  // namespace

std::string_view ChmErrorText(ChmError error)
{
    // clang-format off
    switch (error) {
    // There is no default case, so a compiler can warn when a new enumerator has no text; the
    // return after the switch covers values outside the enumeration.
    case ChmError::None: return "The file was opened.";
    case ChmError::Missing: return "The file does not exist.";
    case ChmError::Unreadable: return "The file could not be read.";
    case ChmError::TooLarge: return "The file is too large to be a help file.";
    case ChmError::NotChm: return "The file is not a compiled HTML Help file.";
    case ChmError::Damaged: return "The file is damaged.";
    }
    // clang-format on
    return "The file could not be opened.";
}

// ---- the file -----------------------------------------------------------------------

struct ChmFile::Impl {
    // The library keeps the address of system.sys, and system points at bytes, so both must
    // outlive the decompressor and an Impl may not be copied or moved.
    MemorySystem system{};
    std::string bytes;
    mschm_decompressor* decompressor = nullptr;
    // Owned by the decompressor and released with its close(); the pointers in objects lead into
    // this header's list and die with it.
    mschmd_header* header = nullptr;

    std::vector<std::string> names;
    std::vector<mschmd_file*> objects;  // parallel to names
    // Both maps lead to an index into names and objects. Of names that differ only in case, folded
    // keeps the first in directory order, while exact still finds each.
    std::unordered_map<std::string, std::size_t> exact;
    std::unordered_map<std::string, std::size_t> folded;

    ChmSystemInfo info;
    std::vector<ChmWindow> windows;
    std::vector<std::pair<std::uint32_t, std::string>> contexts;  // id, path as stored

    // input points at the string object, not at its characters, so fromBytes can move the file's
    // contents into bytes afterwards and the callbacks see them.
    Impl()
    {
        system.sys = mspack_system{MemoryOpen,    MemoryClose, MemoryRead, MemoryWrite, MemorySeek, MemoryTell,
                                   MemoryMessage, MemoryAlloc, MemoryFree, MemoryCopy,  nullptr};
        system.input = &bytes;
    }

    // The header is closed before the decompressor that owns it. Both release memory through
    // system.sys, which still exists because members are destroyed after this body has run. The
    // header is null when opening failed.
    ~Impl()
    {
        if (decompressor) {
            if (header)
                decompressor->close(decompressor, header);
            LoadedMspack().destroyChm(decompressor);
        }
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::optional<std::size_t> lookup(std::string_view path) const
    {
        // A name may hold a "#" of its own; only when none matches is it a fragment.
        std::string fragment;
        // Tries the whole path, then the path without its fragment, each exactly before ignoring
        // case. "#SYSTEM" is found as "/#SYSTEM" in the first round, where the second would look
        // for "/"; "a.html#part" fails as a whole and is found as "/a.html".
        for (const std::string& stored : {StoredForm(path), StoredForm(path, &fragment)}) {
            if (const auto hit = exact.find(stored); hit != exact.end())
                return hit->second;
            if (const auto hit = folded.find(Folded(stored)); hit != folded.end())
                return hit->second;
        }
        return std::nullopt;
    }

    // Unpacks one object by its index in names. Nothing means that it was refused or damaged; an
    // object of length 0 gives an empty string.
    std::optional<std::string> extract(std::size_t index)
    {
        mschmd_file* object = objects[index];
        // The lengths and offsets are signed and come from the directory, so negative ones must go
        // before the casts to unsigned below.
        if (object->length < 0 || object->offset < 0
            || static_cast<unsigned long long>(object->length) > kMaxObjectSize)
            return std::nullopt;
        const auto length = static_cast<std::size_t>(object->length);
        const auto offset = static_cast<unsigned long long>(object->offset);
        // Section 0 is stored uncompressed, so an offset in it cannot exceed the file's own size.
        // An offset in a compressed section counts unpacked bytes, which the file's size does not
        // bound.
        const std::size_t span = object->section && object->section->id == 0 ? bytes.size() : kMaxSectionSpan;
        // The offset is tested first, so span - offset cannot wrap; adding offset and length
        // instead could overflow.
        if (offset > span || length > span - offset)
            return std::nullopt;
        if (length == 0)
            return std::string();
        std::string out;
        // Lent for this one call and taken back right after it, as out is a local that must not be
        // reachable through system later.
        system.output = &out;
        system.outputLimit = length;
        const int result = decompressor->extract(decompressor, object, kOutputName);
        system.output = nullptr;
        // Success with too few bytes also counts as damage, so a caller gets the object whole or
        // not at all. Too many were already refused by MemoryWrite.
        if (result != MSPACK_ERR_OK || out.size() != length)
            return std::nullopt;
        return out;
    }

    std::optional<std::string> read(std::string_view path)
    {
        const auto index = lookup(path);
        return index ? extract(*index) : std::nullopt;
    }

    // Walks records of a 16-bit code, a 16-bit length and that many bytes of text. A missing
    // object leaves info empty, unknown codes are skipped, and a later record with the same code
    // replaces an earlier one.
    void readSystem()
    {
        const auto data = read("/#SYSTEM");
        if (!data)
            return;
        const std::string_view view = *data;
        std::size_t pos = 4;  // after the version
        // The first test covers data shorter than the version field, where the subtraction would
        // wrap.
        while (pos <= view.size() && view.size() - pos >= 4) {
            const std::uint16_t code = ReadU16(view, pos);
            const std::uint16_t length = ReadU16(view, pos + 2);
            pos += 4;
            // A record that claims more than is left ends the walk, since no later record could be
            // located; those read before it are kept.
            if (length > view.size() - pos)
                break;
            const std::string text = TextAt(view.substr(pos, length), 0);
            // Advances by the stated length, not by the text, which may end at an earlier NUL. A
            // record at 4 holding "a.hhc" and its NUL has length 6: its text begins at 8 and the
            // next record at 14.
            pos += length;
            // clang-format off
            switch (code) {
            case 0: info.contentsFile = text; break;
            case 1: info.indexFile = text; break;
            case 2: info.defaultTopic = text; break;
            case 3: info.title = text; break;
            case 5: info.defaultWindow = text; break;
            case 6: info.compiledFile = text; break;
            default: break;
            }
            // clang-format on
        }
    }

    void readWindowsAndContexts()
    {
        // libmspack goes on from where it stopped only forwards, and starts again at
        // the section's last reset point for an object before it: read in the order
        // they are stored, the three cost one pass through what lies before them.
        constexpr std::array<const char*, 3> kNames = {"/#STRINGS", "/#WINDOWS", "/#IVB"};
        std::array<std::optional<std::size_t>, 3> found;
        std::array<std::size_t, 3> order = {0, 1, 2};
        for (std::size_t i = 0; i < kNames.size(); ++i)
            found[i] = lookup(kNames[i]);
        // Sorts by section, then by offset within it. An object that was not found gets (0, 0),
        // which does no harm because the extraction loop skips it.
        const auto stored = [&](std::size_t i) {
            return found[i] ? std::pair(objects[*found[i]]->section ? objects[*found[i]]->section->id : 0u,
                                        objects[*found[i]]->offset)
                            : std::pair(0u, off_t{0});
        };
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return stored(a) < stored(b); });
        std::array<std::optional<std::string>, 3> parts;
        for (const std::size_t i : order)
            if (found[i])
                parts[i] = extract(*found[i]);

        // Both tables hold offsets into this text, so they are parsed after all three are read,
        // whatever their order in the file. Without it every string is empty, and so no window or
        // context is kept.
        const std::string strings = parts[0].value_or(std::string());
        // Offset 0 stands for no string.
        auto stringAt = [&](std::uint32_t offset) { return offset == 0 ? std::string() : TextAt(strings, offset); };

        if (const auto& data = parts[1]) {
            const std::string_view view = *data;
            const std::uint32_t count = ReadU32(view, 0);
            const std::uint32_t size = ReadU32(view, 4);
            // The home file, the last field read, ends at 0x70.
            if (view.size() >= 8 && size >= 0x70) {
                // The stated count is held to the entries that fit whole. With 400 bytes of data
                // and a size of 196, (400 - 8) / 196 = 2, so a count of 5 still gives 2. The test
                // for 0x70 above also rules out a division by zero.
                const std::size_t fits = (view.size() - 8) / size;
                const std::size_t entries = std::min({static_cast<std::size_t>(count), fits, kMaxWindows});
                for (std::size_t i = 0; i < entries; ++i) {
                    // Steps by the size the file states, so entries with further fields after
                    // those read here stay aligned.
                    const std::size_t at = 8 + i * size;
                    ChmWindow window;
                    window.name = stringAt(ReadU32(view, at + 0x08));
                    window.caption = stringAt(ReadU32(view, at + 0x14));
                    window.contentsFile = stringAt(ReadU32(view, at + 0x60));
                    window.indexFile = stringAt(ReadU32(view, at + 0x64));
                    window.defaultFile = stringAt(ReadU32(view, at + 0x68));
                    window.homeFile = stringAt(ReadU32(view, at + 0x6C));
                    // Both bounds are included; anything outside them becomes 0, which ChmWindow
                    // uses for absent.
                    const auto plausible = [](long long value, long long low, long long high) {
                        return value >= low && value <= high ? static_cast<int>(value) : 0;
                    };
                    const long long left = ReadI32(view, at + 0x20);
                    const long long top = ReadI32(view, at + 0x24);
                    const long long right = ReadI32(view, at + 0x28);
                    const long long bottom = ReadI32(view, at + 0x2C);
                    // Computed as long long, because the difference of two 32-bit edges may not
                    // fit in 32 bits. Edges of 100 and 900 give 800; 2000000000 and -2000000000
                    // give a value out of range and so 0.
                    window.width = plausible(right - left, 200, 8000);
                    window.height = plausible(bottom - top, 150, 8000);
                    window.navigationWidth = plausible(ReadI32(view, at + 0x4C), 50, 2000);
                    // Windows are looked up by name, so one without a name could not be asked for
                    // and is dropped.
                    if (!window.name.empty())
                        windows.push_back(std::move(window));
                }
            }
        }

        if (const auto& data = parts[2]) {
            const std::string_view view = *data;
            // The first field is the length in bytes of the pairs after it, not their number.
            const std::size_t declared = ReadU32(view, 0);
            const std::size_t available = view.size() >= 4 ? view.size() - 4 : 0;
            // Takes the smaller of the stated and the real length, then whole pairs of 8 bytes.
            // With 26 bytes present, a stated 24 gives 3 pairs, and so does a stated 100, the last
            // 2 bytes being ignored.
            const std::size_t pairs = std::min(std::min(declared, available) / 8, kMaxContexts);
            for (std::size_t i = 0; i < pairs; ++i) {
                const std::size_t at = 4 + i * 8;
                // A pair is the context number followed by the offset of its path. One whose path
                // is empty is skipped, as it could lead to no topic.
                std::string path = stringAt(ReadU32(view, at + 4));
                if (!path.empty())
                    contexts.emplace_back(ReadU32(view, at), std::move(path));
            }
        }
    }
};

ChmFile::ChmFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
ChmFile::~ChmFile() = default;

ChmFile::Opened ChmFile::open(const std::filesystem::path& path)
{
    // The size limit goes to the reader too, so an oversized file is reported by its tooLarge
    // flag.
    FileContents contents = ReadRegularFile(path, kMaxFileSize);
    if (contents.fault == FileFault::Missing)
        return {nullptr, ChmError::Missing, {}};
    if (contents.fault != FileFault::None)
        return {nullptr, ChmError::Unreadable, contents.reason};
    if (contents.tooLarge)
        return {nullptr, ChmError::TooLarge, {}};
    return fromBytes(std::move(contents.bytes));
}

ChmFile::Opened ChmFile::fromBytes(std::string bytes)
{
    if (bytes.size() > kMaxFileSize)
        return {nullptr, ChmError::TooLarge, {}};
    // 0x38 is 0x28 + 16, the end of the second GUID, so both comparisons below stay within the
    // bytes.
    if (bytes.size() < 0x38 || bytes.compare(0, 4, "ITSF") != 0)
        return {nullptr, ChmError::NotChm, {}};

    // chmcmd writes the first header GUID twice; libmspack wants the second one,
    // which differs from the first only in its lowest byte.
    static constexpr unsigned char kFirstGuid[16] = {0x10, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                                     0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
    // Needs both copies to be equal, so a header that already has the right second GUID is left
    // alone. The change is made to the bytes in memory, not to the file on disk.
    if (std::memcmp(bytes.data() + 0x18, kFirstGuid, 16) == 0 && std::memcmp(bytes.data() + 0x28, kFirstGuid, 16) == 0)
        bytes[0x28] = 0x11;

    // Comes after the signature check, so a file of another kind is reported as such even where
    // the library cannot be loaded.
    const Mspack& mspack = LoadedMspack();
    if (!mspack.failure.empty())
        return {nullptr, ChmError::Unreadable, mspack.failure};
    // MSPACK_SYS_SELFTEST, through the library as loaded.
    if (mspack.selftest(static_cast<int>(sizeof(off_t))) != MSPACK_ERR_OK)
        return {nullptr, ChmError::Unreadable, {}};

    // From here on Impl's destructor cleans up on each early return. The bytes must be in place
    // before open(), which reads them through the callbacks.
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->decompressor = mspack.createChm(&impl->system.sys);
    if (!impl->decompressor)
        return {nullptr, ChmError::Unreadable, {}};
    impl->header = impl->decompressor->open(impl->decompressor, kInputName);
    if (!impl->header) {
        // Read before returning, since the return destroys impl and the decompressor with it.
        const int error = impl->decompressor->last_error(impl->decompressor);
        return {nullptr, error == MSPACK_ERR_SIGNATURE ? ChmError::NotChm : ChmError::Damaged, {}};
    }
    // The list belongs to the header, so the pointers stored below stay valid as long as impl
    // keeps it open.
    for (mschmd_file* object = impl->header->files; object && impl->names.size() < kMaxFiles; object = object->next) {
        if (!object->filename)
            continue;
        std::string name(object->filename, ::strnlen(object->filename, kMaxStringLength));
        // The first object of a name wins, so names holds no duplicates and stays parallel to
        // objects.
        if (name.empty() || impl->exact.count(name))
            continue;
        // Both maps take the index before push_back makes it valid, and the name is moved away
        // last because they still copy from it.
        impl->exact.emplace(name, impl->names.size());
        impl->folded.emplace(Folded(name), impl->names.size());
        impl->names.push_back(std::move(name));
        impl->objects.push_back(object);
    }
    // These find their objects through lookup(), so the index above must be complete first.
    impl->readSystem();
    impl->readWindowsAndContexts();
    // The constructor is private, which make_unique cannot reach, hence the plain new.
    return {std::unique_ptr<ChmFile>(new ChmFile(std::move(impl))), ChmError::None, {}};
}

const std::vector<std::string>& ChmFile::files() const
{
    return m_impl->names;
}

// Returns the name as stored, not as asked for: "A.HTML" gives "/a.html" when that is the object's
// name.
std::optional<std::string> ChmFile::find(std::string_view path) const
{
    const auto index = m_impl->lookup(path);
    return index ? std::optional<std::string>(m_impl->names[*index]) : std::nullopt;
}

std::optional<std::string> ChmFile::read(std::string_view path)
{
    return m_impl->read(path);
}

const ChmSystemInfo& ChmFile::system() const
{
    return m_impl->info;
}

const std::vector<ChmWindow>& ChmFile::windows() const
{
    return m_impl->windows;
}

std::optional<ChmWindow> ChmFile::window(std::string_view name) const
{
    // Two passes, so that an exact match later in the list beats an earlier one that differs in
    // case: with "Main" before "main", asking for "main" gives the second.
    for (const auto& window : m_impl->windows)
        if (window.name == name)
            return window;
    for (const auto& window : m_impl->windows)
        if (EqualIgnoringCase(window.name, name))
            return window;
    return std::nullopt;
}

std::optional<std::string> ChmFile::contextTopic(std::uint32_t id) const
{
    // When a number occurs more than once, its first pair in the file counts.
    const auto pair = std::find_if(m_impl->contexts.begin(), m_impl->contexts.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    if (pair == m_impl->contexts.end())
        return std::nullopt;
    // Brings the author's path to the slashes and case of the names compared below:
    // "C:\Work\html\a.htm" becomes "/c:/work/html/a.htm".
    const std::string path = Folded(StoredForm(pair->second));
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < m_impl->names.size(); ++i) {
        const std::string name = Folded(m_impl->names[i]);
        // Skips the root, folders, and names longer than the path; the last also keeps path.size()
        // - name.size() from wrapping below.
        if (name.size() < 2 || name.back() == '/' || name.size() > path.size())
            continue;
        // The leading slash of a stored name makes it match whole path parts only. For
        // "/c:/work/html/a.htm" both "/a.htm" and "/html/a.htm" fit, and the longer wins as the
        // more specific.
        if (path.compare(path.size() - name.size(), name.size(), name) == 0
            && (!best || name.size() > m_impl->names[*best].size()))
            best = i;
    }
    return best ? std::optional<std::string>(m_impl->names[*best]) : std::nullopt;
}

std::vector<ChmSitemapEntry> ChmFile::sitemap(std::string_view path)
{
    const auto data = read(path);
    return data ? ParseSitemap(*data) : std::vector<ChmSitemapEntry>();
}

ChmStart ResolveStart(const ChmFile& file, std::string_view windowName, std::string_view topicPath, int command,
                      std::int32_t data)
{
    constexpr int kHelpContext = 15;
    ChmStart start;
    const ChmSystemInfo& info = file.system();

    std::optional<ChmWindow> window;
    // A window asked for but not found falls back to the file's default. If that is missing as
    // well, start.window keeps its empty fields and the choices below pass on to the file's own
    // settings.
    if (!windowName.empty())
        window = file.window(windowName);
    if (!window && !info.defaultWindow.empty())
        window = file.window(info.defaultWindow);
    if (window)
        start.window = *window;

    // Gives the stored name of the first path that exists in the file, so a definition naming a
    // missing object falls through to the next. Empty paths are skipped because they would be
    // looked up as "/".
    auto firstFound = [&](std::initializer_list<std::string_view> paths) {
        for (const std::string_view path : paths)
            if (!path.empty())
                if (auto found = file.find(path))
                    return *found;
        return std::string();
    };
    start.caption = !start.window.caption.empty() ? start.window.caption : info.title;
    start.home = firstFound({start.window.homeFile, start.window.defaultFile, info.defaultTopic});
    start.contents = firstFound({start.window.contentsFile, info.contentsFile});
    start.index = firstFound({start.window.indexFile, info.indexFile});

    if (!topicPath.empty()) {
        // Called for the fragment alone; the lookup on the next line makes its own stored form.
        // "x.chm::/a.html#part" gives the fragment "part" and the topic "/a.html".
        StoredForm(topicPath, &start.fragment);
        start.topic = firstFound({topicPath});
        if (start.topic.empty())
            start.problem = "The help file has no topic \"" + std::string(topicPath.substr(0, 200)) + "\".";
    } else if (command == kHelpContext) {
        // Context numbers are stored unsigned, so a negative argument keeps its bits: -1 looks for
        // 4294967295, while the message shows the number as it was passed.
        start.topic = file.contextTopic(static_cast<std::uint32_t>(data)).value_or(std::string());
        if (start.topic.empty())
            start.problem = "The help file has no topic for the context number " + std::to_string(data) + ".";
    } else {
        // Reached for any other command when no topic path was given. The home topic was resolved
        // above, so it is empty only if none of its three sources names an object in the file.
        start.topic = start.home;
        if (start.topic.empty())
            start.problem = "The help file names no topic to show first.";
    }
    return start;
}

}  // namespace kestrelon
