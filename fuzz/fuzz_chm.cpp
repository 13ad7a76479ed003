// libFuzzer target: the input is a hostile CHM help file, opened from memory and
// walked the way the help viewer walks it: every name, the system and window
// records, the sitemaps, context numbers, and the objects themselves.

#include "chmfile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using kestrelon::ChmFile;

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_chm: invariant broken: %s\n", what);
    std::abort();
}

void CheckSitemap(const std::vector<kestrelon::ChmSitemapEntry>& entries)
{
    Require(entries.size() <= kestrelon::kMaxSitemapEntries, "a sitemap stays within its entry limit");
    for (const auto& entry : entries) {
        Require(entry.depth >= 0 && entry.depth <= kestrelon::kMaxSitemapDepth,
                "a sitemap stays within its depth limit");
        Require(entry.name.size() <= kestrelon::kMaxSitemapNameBytes + 3, "a name stays within its length limit");
    }
}

// A name as help files write them: absolute, plain characters, no empty or "."
// segments. The viewer must find every such name; other names a damaged file may
// hold need not be reachable.
bool PlainName(std::string_view name)
{
    if (name.size() < 2 || name[0] != '/' || name.find("//") != std::string_view::npos
        || name.find("/./") != std::string_view::npos)
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

// Objects are decompressed on demand; a few per input keep each run short.
constexpr std::size_t kMaxObjectsRead = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckSitemap(kestrelon::ParseSitemap(bytes));

    auto opened = ChmFile::fromBytes(bytes);
    Require((opened.file == nullptr) == (opened.error != kestrelon::ChmError::None), "a file exactly when no error");
    if (!opened.file)
        return 0;
    ChmFile& file = *opened.file;

    std::size_t read = 0;
    for (const std::string& name : file.files()) {
        if (PlainName(name))
            Require(file.find(name) == name, "every plainly named object is found by its name");
        if (read++ < kMaxObjectsRead) {
            if (const auto object = file.read(name))
                Require(object->size() <= ChmFile::kMaxObjectSize, "an object stays within its size limit");
        }
    }
    const auto& system = file.system();
    CheckSitemap(file.sitemap(system.contentsFile));
    CheckSitemap(file.sitemap(system.indexFile));
    for (const auto& window : file.windows()) {
        Require(file.window(window.name).has_value(), "every window type is found by its name");
        CheckSitemap(file.sitemap(window.contentsFile));
    }
    for (const std::uint32_t id : {0u, 1u, 42u, 1000u, 0xFFFFFFFFu})
        (void)file.contextTopic(id);
    (void)file.find("../../etc/passwd");
    (void)file.find("QuizHelp.chm::/welcome.html#top");
    for (const int command : {0, 15})
        for (const std::int32_t number : {0, 1, 42, -1})
            (void)kestrelon::ResolveStart(file, "Main", "", command, number);
    (void)kestrelon::ResolveStart(file, "", "/nowhere.html", 0, 0);
    return 0;
}
