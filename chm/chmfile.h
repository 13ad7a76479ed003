#pragma once
// A compiled HTML Help (CHM) file, read into memory and decompressed with libmspack.
// Standard C++ only, so that it can be tested and fuzzed without a window system.
//
// Every byte of the file is untrusted: offsets and lengths are checked before use,
// sizes are capped, and a damaged part reads as missing rather than failing later.
// Names inside the file ("/index.html") are bytes as stored, normally UTF-8 or the
// author's ANSI code page; callers decide how to show them.

#include "sitemap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

enum class ChmError {
    None,
    Missing,     // no file at the path
    Unreadable,  // a folder, a named pipe, a device, no permission, a read error
    TooLarge,    // larger than ChmFile::kMaxFileSize
    NotChm,      // not a compiled HTML Help file at all
    Damaged,     // begins like one, but its directory cannot be read
};

// One sentence for the user, e.g. "The file does not exist."
std::string_view ChmErrorText(ChmError error);

// What the file's #SYSTEM record says; empty where it says nothing.
struct ChmSystemInfo {
    std::string contentsFile;  // the .hhc table of contents
    std::string indexFile;     // the .hhk index
    std::string defaultTopic;
    std::string title;
    std::string defaultWindow;  // name of a window type
    std::string compiledFile;
};

// One window type of #WINDOWS. Paths are as stored: usually relative to the root.
struct ChmWindow {
    std::string name;
    std::string caption;
    std::string contentsFile;
    std::string indexFile;
    std::string defaultFile;
    std::string homeFile;
    // Outer size that the author asked for; 0 when absent or implausible.
    int width = 0;
    int height = 0;
    int navigationWidth = 0;
};

class ChmFile {
public:
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;
    static constexpr std::size_t kMaxObjectSize = std::size_t{16} << 20;

    struct Opened {
        std::unique_ptr<ChmFile> file;  // null exactly when error is not None
        ChmError error = ChmError::None;
        // What the path names when it is no file to read, in plain words (see
        // RegularFile); empty otherwise.
        std::string reason;
    };

    static Opened open(const std::filesystem::path& path);
    // The same from the file's bytes; accepts the header that chmcmd writes.
    static Opened fromBytes(std::string bytes);

    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Every object name in the file, in directory order (e.g. "/index.html",
    // "/#SYSTEM"); the internal "::" names are left out.
    const std::vector<std::string>& files() const;

    // The stored name of the object that path names, or nothing. path may be
    // relative or absolute, use backslashes, carry a "file.chm::" prefix or a
    // "#fragment"; an exact match wins over one that ignores ASCII case.
    std::optional<std::string> find(std::string_view path) const;

    // The bytes of the object that path names (see find). Nothing when it is
    // missing, larger than kMaxObjectSize or cannot be decompressed.
    std::optional<std::string> read(std::string_view path);

    const ChmSystemInfo& system() const;
    const std::vector<ChmWindow>& windows() const;
    // The window type of that name, matched exactly, then ignoring ASCII case.
    std::optional<ChmWindow> window(std::string_view name) const;

    // The stored name of the topic mapped to a help context number. The file keeps
    // the path the topic had on the author's disk, so its tail is matched against
    // the names inside the file; the longest match wins.
    std::optional<std::string> contextTopic(std::uint32_t id) const;

    // The entries of a sitemap object in the file (see ParseSitemap); empty when it
    // cannot be read.
    std::vector<ChmSitemapEntry> sitemap(std::string_view path);

private:
    struct Impl;
    explicit ChmFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// What a viewer shows for one request, worked out from the file's definitions.
struct ChmStart {
    std::string caption;   // the window type's caption, else the file's title
    std::string topic;     // stored name of the first topic to show
    std::string fragment;  // anchor within it, without "#"
    std::string home;      // stored name of the home topic
    std::string contents;  // stored name of the .hhc, or empty
    std::string index;     // stored name of the .hhk, or empty
    ChmWindow window;      // the window type used; name empty when none
    std::string problem;   // why no topic could be found; empty on success
};

// windowName empty or unknown: the file's default window type. topicPath, when
// given (the "file.chm::/topic.html" form), wins over command and data. command 15
// shows the topic of context number data; any other command the home topic, which
// is the window type's home file, else its default file, else the file's default
// topic.
ChmStart ResolveStart(const ChmFile& file, std::string_view windowName, std::string_view topicPath, int command,
                      std::int32_t data);

}  // namespace kestrelon
