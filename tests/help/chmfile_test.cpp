// The CHM reader on a small help file that the test build compiles with chmcmd
// (fixture/), and on damaged copies of it made here.

#include "chmfile.h"
#include "namedcases.h"
#include "quizfiles.h"
#include "specialfiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

// Checks the help-file reader from the outside: the fixture is opened from disk, and what comes
// back is compared with literals and with the source files it was compiled from. The tables of
// cases then follow a request through name lookup, context numbers and window definitions to the
// first topic shown. The later tests turn to refusals, first of paths that are no regular file,
// then of byte strings handed over in memory. Damaged copies are made from the fixture's bytes in
// memory, so the fixture itself stays as built and the tests need no set order.
const std::filesystem::path kFixture = KESTRELON_HELP_FIXTURE;
const std::filesystem::path kFixtureSources = KESTRELON_HELP_FIXTURE_SOURCES;

// Binary mode keeps line ends untranslated, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, not an error, so callers that depend on the content
// check it themselves.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ASSERT macros return without a value and cannot be used in a function that returns one, so a
// failed open is only recorded here. The pointer may then be null, and each caller asserts it
// before use.
std::unique_ptr<ChmFile> OpenFixture()
{
    ChmFile::Opened opened = ChmFile::open(kFixture);
    EXPECT_EQ(opened.error, ChmError::None);
    // The move has to be spelled out: a member of a local variable is not moved implicitly on
    // return, and a unique_ptr cannot be copied.
    return std::move(opened.file);
}

TEST(ChmFile, ReadsTheSystemRecord)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const ChmSystemInfo& info = file->system();
    EXPECT_EQ(info.title, "Fixture Title");
    EXPECT_EQ(info.defaultTopic, "other.html");
    // ResolveStart falls back to this window when the request names none or an unknown one, and to
    // the default topic above when the window has no home; the start cases below rely on both.
    EXPECT_EQ(info.defaultWindow, "Main");
    EXPECT_EQ(info.contentsFile, "toc.hhc");
    EXPECT_EQ(info.indexFile, "keywords.hhk");
}

TEST(ChmFile, ReadsTheWindowTypes)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const auto main = file->window("Main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->caption, "Fixture Main Caption");
    EXPECT_EQ(main->contentsFile, "toc.hhc");
    EXPECT_EQ(main->indexFile, "keywords.hhk");
    EXPECT_EQ(main->defaultFile, "other.html");
    // Differs from the default file on purpose of the start cases: a request for this window
    // without a topic must give start.html, so mixing up the two fields shows there.
    EXPECT_EQ(main->homeFile, "start.html");
    EXPECT_EQ(main->width, 600);
    EXPECT_EQ(main->height, 450);
    EXPECT_EQ(main->navigationWidth, 180);

    const auto second = file->window("Second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->caption, "Second Caption");
    // An empty home is a valid definition, not a failed read. It is what sends the start case for
    // this window on to the file's default topic, other.html.
    EXPECT_EQ(second->homeFile, "");
    EXPECT_FALSE(file->window("Third"));
}

// The objects come back byte for byte as they went in, from the compressed section.
class ChmObject : public testing::TestWithParam<const char*> {};

TEST_P(ChmObject, ReadsAsCompiled)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    // The parameter is relative, so that it can also be joined to the source folder below; objects
    // inside the help file are named from the root, hence the slash in front.
    const auto bytes = file->read(std::string("/") + GetParam());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, FileBytes(kFixtureSources / GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Fixture, ChmObject,
                         testing::Values("start.html", "other.html", "sub/deep.html", "sub/pic.png", "style.css",
                                         "toc.hhc"),
                         [](const auto& info) {
                             // Test names may not hold slashes or dots, so only letters and digits
                             // are kept: "sub/deep.html" becomes "subdeephtml". Two paths that
                             // differ only in the dropped characters would clash.
                             std::string name;
                             for (const char c : std::string(info.param))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

struct FindCase {
    const char* name;
    const char* path;
    // The expected name is the stored spelling, with leading slash and original case, whatever
    // form the path was asked for in.
    const char* found;  // nullptr: not found
};

class ChmFind : public testing::TestWithParam<FindCase> {};

TEST_P(ChmFind, NamesTheStoredObject)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const auto found = file->find(GetParam().path);
    // The null check must come first: building a std::string from a null pointer is undefined.
    if (GetParam().found)
        EXPECT_EQ(found, std::optional<std::string>(GetParam().found));
    else
        EXPECT_FALSE(found) << *found;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paths, ChmFind,
    testing::Values(FindCase{"Absolute", "/sub/deep.html", "/sub/deep.html"},
                    FindCase{"Relative", "sub/deep.html", "/sub/deep.html"},
                    FindCase{"OtherCase", "/SUB/Deep.HTML", "/sub/deep.html"},
                    FindCase{"Backslashes", "sub\\deep.html", "/sub/deep.html"},
                    FindCase{"StorePrefix", "fixture.chm::/sub/deep.html", "/sub/deep.html"},
                    FindCase{"Fragment", "sub/deep.html#part", "/sub/deep.html"},
                    FindCase{"DotSegment", "./sub/./deep.html", "/sub/deep.html"},
                    FindCase{"HashInName", "/#SYSTEM", "/#SYSTEM"},
                    FindCase{"Missing", "missing.html", nullptr},
                    FindCase{"Folder", "/sub/", nullptr},
                    FindCase{"Empty", "", nullptr}),
    CaseName());
// clang-format on

TEST(ChmFile, MapsContextNumbersToTopics)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->contextTopic(42), std::optional<std::string>("/sub/deep.html"));
    // Hexadecimal 10 is 16, the number the start case ContextNumberFromHex passes in decimal.
    EXPECT_EQ(file->contextTopic(0x10), std::optional<std::string>("/start.html"));
    EXPECT_FALSE(file->contextTopic(7));
}

TEST(ChmFile, ReadsTheTableOfContents)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const auto entries = file->sitemap("toc.hhc");
    // Asserted, not expected, because the lines below index up to entries[2].
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Start & more");
    EXPECT_EQ(entries[0].local, "start.html");
    EXPECT_EQ(entries[0].depth, 0);
    EXPECT_EQ(entries[1].name, "Deep");
    // Depth counts from 0 at the top level: this entry lies under the one before it, and the next
    // returns to the top.
    EXPECT_EQ(entries[1].depth, 1);
    EXPECT_EQ(entries[2].name, "Other");
    EXPECT_EQ(entries[2].depth, 0);
}

// ---- what a viewer shows first ----------------------------------------------------

struct StartCase {
    const char* name;
    const char* window;
    const char* topicPath;
    // Decides whether data counts at all: 15 with data 42 gives /sub/deep.html, while 0 with the
    // same 42 gives the window's home.
    int command;
    std::int32_t data;
    const char* caption;
    const char* topic;  // empty: a problem is reported instead
};

class ChmStartTopic : public testing::TestWithParam<StartCase> {};

TEST_P(ChmStartTopic, FollowsTheFilesDefinitions)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    const StartCase& row = GetParam();
    const ChmStart start = ResolveStart(*file, row.window, row.topicPath, row.command, row.data);
    // The caption is expected even in rows where no topic is found, so a failed request still has
    // a titled window.
    EXPECT_EQ(start.caption, row.caption);
    EXPECT_EQ(start.topic, row.topic);
    // Topic and problem exclude each other. For context number 7 the row's topic is empty, the
    // right side is false, and the problem must therefore hold text.
    EXPECT_EQ(start.problem.empty(), std::string(row.topic) != "") << start.problem;
    // The window definition says "toc.hhc"; the resolved start gives the stored name with its
    // slash. Contents and index are expected in failing rows too.
    EXPECT_EQ(start.contents, "/toc.hhc");
    EXPECT_EQ(start.index, "/keywords.hhk");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Requests, ChmStartTopic,
    testing::Values(
        StartCase{"WindowHome", "Main", "", 0, 0, "Fixture Main Caption", "/start.html"},
        StartCase{"WindowNameInOtherCase", "main", "", 0, 0, "Fixture Main Caption", "/start.html"},
        StartCase{"WindowWithoutHomeTakesDefaultTopic", "Second", "", 0, 0, "Second Caption", "/other.html"},
        StartCase{"NoWindowTakesDefaultWindow", "", "", 0, 0, "Fixture Main Caption", "/start.html"},
        StartCase{"UnknownWindowTakesDefaultWindow", "Third", "", 0, 0, "Fixture Main Caption", "/start.html"},
        StartCase{"ContextNumber", "Main", "", 15, 42, "Fixture Main Caption", "/sub/deep.html"},
        StartCase{"ContextNumberFromHex", "Main", "", 15, 16, "Fixture Main Caption", "/start.html"},
        StartCase{"UnmappedContextNumber", "Main", "", 15, 7, "Fixture Main Caption", ""},
        StartCase{"NegativeContextNumber", "Main", "", 15, -42, "Fixture Main Caption", ""},
        StartCase{"DataIgnoredWithoutContextCommand", "Main", "", 0, 42, "Fixture Main Caption", "/start.html"},
        StartCase{"TopicInFileText", "Main", "/sub/deep.html#part", 0, 0, "Fixture Main Caption",
                  "/sub/deep.html"},
        StartCase{"MissingTopicInFileText", "Main", "/nowhere.html", 0, 0, "Fixture Main Caption", ""}),
    CaseName());
// clang-format on

TEST(ChmStartTopic, KeepsTheFragmentOfATopic)
{
    const auto file = OpenFixture();
    ASSERT_TRUE(file);
    // The fragment comes back apart from the topic, which is the bare object name, as the
    // TopicInFileText row shows.
    EXPECT_EQ(ResolveStart(*file, "Main", "sub/deep.html#part", 0, 0).fragment, "part");
}

// ---- files that are not there or not right -----------------------------------------

TEST(ChmFileErrors, MissingFile)
{
    // The folder is the fixture's own, so only the file name is missing, not the path to it.
    const auto opened = ChmFile::open(kFixture.parent_path() / "no-such-file.chm");
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, ChmError::Missing);
}

struct SpecialCase {
    const char* name;
    SpecialKind kind;
    const char* reason;
};

class ChmSpecialFile : public testing::TestWithParam<SpecialCase> {};

// A help file that is no file is told for what it is, and never waited on.
TEST_P(ChmSpecialFile, IsUnreadableWithItsReason)
{
    QuizFiles files;
    SpecialFiles special(files);
    const auto path = special.make(GetParam().kind, "QuizHelp.chm");
    // Skipping returns from the test, so the path is dereferenced below only when there is one.
    if (!path)
        GTEST_SKIP() << "this system cannot make one";
    const auto opened = ChmFile::open(*path);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, ChmError::Unreadable);
    EXPECT_EQ(opened.reason, GetParam().reason);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, ChmSpecialFile, testing::Values(
    SpecialCase{"Folder", SpecialKind::Folder, "it is a folder"},
    SpecialCase{"NamedPipe", SpecialKind::NamedPipe, "it is a named pipe, not a file"},
    SpecialCase{"Device", SpecialKind::Device, "it is a device, not a file"}),
    CaseName());
// clang-format on

struct BytesCase {
    const char* name;
    // A std::string, not a char pointer, because the bytes may include zeros: the last row is 404
    // bytes long, and as a C string it would end after the four of "ITSF".
    std::string bytes;
    ChmError error;
};

class ChmNotAHelpFile : public testing::TestWithParam<BytesCase> {};

TEST_P(ChmNotAHelpFile, IsRefused)
{
    const auto opened = ChmFile::fromBytes(GetParam().bytes);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, GetParam().error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bytes, ChmNotAHelpFile,
    testing::Values(BytesCase{"Empty", "", ChmError::NotChm},
                    BytesCase{"Text", std::string(200, 'x'), ChmError::NotChm},
                    BytesCase{"MagicOnly", "ITSF", ChmError::NotChm},
                    BytesCase{"MagicAndZeros", "ITSF" + std::string(400, '\0'), ChmError::NotChm}),
    CaseName());
// clang-format on

// Built inside the test: as a table row, 64 MiB would be made at every start of the
// test program, test discovery included.
TEST(ChmNotAHelpFile, TooLargeIsRefused)
{
    // One byte past the limit is the smallest size to be refused. The filling lacks the signature
    // as well, so expecting TooLarge and not NotChm also fixes that the size is judged first.
    const auto opened = ChmFile::fromBytes(std::string(ChmFile::kMaxFileSize + 1, 'I'));
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, ChmError::TooLarge);
}

// Uses every part of a file that opened; a damaged one must not crash or hang.
void Exercise(ChmFile& file)
{
    for (const std::string& name : file.files()) {
        if (const auto bytes = file.read(name)) {
            // The limit must hold whatever length a damaged directory claims for the object.
            EXPECT_LE(bytes->size(), ChmFile::kMaxObjectSize);
        }
    }
    // The results are dropped here and below: on damaged input there is no right answer to compare
    // with, only the need to return.
    for (const ChmWindow& window : file.windows())
        ResolveStart(file, window.name, "", 0, 0);
    // 16 and 42 are mapped in the intact fixture; -1 tries a negative number.
    for (const std::int32_t id : {0, 16, 42, -1})
        ResolveStart(file, "Main", "", 15, id);
    // These names come from the file itself and may be damaged too, so they can name an object
    // that does not exist.
    file.sitemap(file.system().contentsFile);
    file.sitemap(file.system().indexFile);
}

// The cut is applied before the flips, so first is a share of what is left after cutting.
struct DamageCase {
    const char* name;
    double cut;    // keep this share of the file, 1 = all
    int stride;    // flip every stride-th byte from first; 0 = none
    double first;  // share of the file where flipping starts
};

class ChmDamaged : public testing::TestWithParam<DamageCase> {};

TEST_P(ChmDamaged, OpensOrIsRefusedWithoutCrashing)
{
    std::string bytes = FileBytes(kFixture);
    // An absent or tiny fixture would leave little to damage, and the test would pass without
    // testing anything.
    ASSERT_GT(bytes.size(), 0x1000u);
    const DamageCase& row = GetParam();
    // The product is rounded down, so a share just under 1 still drops something: of 25,000 bytes,
    // 0.9999 keeps 24,997.
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * row.cut));
    // Without this check a stride of 0 would never advance. A stride of 3 from share 0 flips bytes
    // 0, 3, 6 and so on, the signature's first byte included. Inverting all eight bits changes any
    // byte value.
    if (row.stride > 0)
        for (auto at = static_cast<std::size_t>(static_cast<double>(bytes.size()) * row.first); at < bytes.size();
             at += static_cast<std::size_t>(row.stride))
            bytes[at] = static_cast<char>(~bytes[at]);

    auto opened = ChmFile::fromBytes(bytes);
    // A file and an error exclude each other, and one of the two must be there.
    EXPECT_EQ(opened.file == nullptr, opened.error != ChmError::None);
    if (opened.file)
        Exercise(*opened.file);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Variants, ChmDamaged,
                         testing::Values(DamageCase{"CutInHeader", 0.004, 0, 0},
                                         DamageCase{"CutInDirectory", 0.2, 0, 0},
                                         DamageCase{"CutInHalf", 0.5, 0, 0},
                                         DamageCase{"LastByteMissing", 0.9999, 0, 0},
                                         DamageCase{"HeaderFlipped", 1, 3, 0},
                                         DamageCase{"EveryHundredthFlipped", 1, 100, 0},
                                         DamageCase{"CompressedDataFlipped", 1, 7, 0.5},
                                         DamageCase{"TailFlipped", 1, 1, 0.9}),
                         CaseName());
// clang-format on

// Every object's bytes, read in the order given; nothing for one that cannot be read.
std::vector<std::optional<std::string>> ReadAll(ChmFile& file, bool backwards)
{
    const std::vector<std::string>& names = file.files();
    std::vector<std::optional<std::string>> read(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names, backwards reads 2, 1, 0. Each result goes to the slot of its name, not
        // of its turn, so both orders give vectors that compare directly.
        const std::size_t at = backwards ? names.size() - 1 - i : i;
        read[at] = file.read(names[at]);
    }
    return read;
}

// One byte at a time, all through the file: each flip is refused as damaged or not
// a help file, or the file opens and reads around it. What it reads does not depend
// on the order objects are read in, so a failed or misled decompression leaves
// nothing behind for the next read.
TEST(ChmDamaged, SingleFlippedBytesAnywhere)
{
    const std::string original = FileBytes(kFixture);
    auto pristine = ChmFile::fromBytes(original);
    ASSERT_TRUE(pristine.file);
    // Kept by name, not by position, because a damaged directory may list fewer, other or
    // reordered objects.
    std::map<std::string, std::optional<std::string>> before;
    for (const std::string& name : pristine.file->files())
        before[name] = pristine.file->read(name);

    // Each outcome must turn up at least once in the run; otherwise the loop could pass while a
    // whole kind of damage went untested.
    bool refused = false, unchanged = false, changed = false;
    // Visits 0, 1, 2, 3, 4, then 41, 78 and so on: each byte of the signature, after that one in
    // 37. Every visit opens the copy and reads all its objects several times, so a smaller step
    // costs time in proportion.
    for (std::size_t at = 0; at < original.size(); at += at < 4 ? 1 : 37) {
        std::string bytes = original;
        // XOR with a value other than zero changes any byte; the signature's 'I', 0x49, becomes
        // 0x13.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        auto opened = ChmFile::fromBytes(std::move(bytes));
        EXPECT_EQ(opened.file == nullptr, opened.error != ChmError::None) << "flip at " << at;
        if (!opened.file) {
            EXPECT_TRUE(opened.error == ChmError::NotChm || opened.error == ChmError::Damaged)
                << "flip at " << at << ": " << ChmErrorText(opened.error);
            if (at < 4) {
                EXPECT_EQ(opened.error, ChmError::NotChm) << "a flip in the signature, at " << at;
            }
            // Signature flips give NotChm and do not count, so this flag needs a flip further in.
            refused = refused || opened.error == ChmError::Damaged;
            continue;
        }
        EXPECT_GE(at, 4u) << "opened with a damaged signature";
        const auto forwards = ReadAll(*opened.file, false);
        // The second pass runs on the same open file, so state left by the first pass would show
        // here as well as a dependence on order.
        EXPECT_EQ(ReadAll(*opened.file, true), forwards) << "flip at " << at;
        // The count is compared first because the loop below visits only the names the copy still
        // lists; a lost object would otherwise go unnoticed.
        bool same = opened.file->files().size() == before.size();
        for (std::size_t i = 0; i < forwards.size(); ++i) {
            const auto was = before.find(opened.file->files()[i]);
            // An object unreadable both before and after counts as the same. The test against
            // end() must stand before the dereference.
            same = same && was != before.end() && was->second == forwards[i];
        }
        if (same)
            unchanged = true;
        else
            changed = true;
        Exercise(*opened.file);
    }
    EXPECT_TRUE(refused) << "no flip in the directory was found damaged";
    EXPECT_TRUE(unchanged) << "no flip in unused bytes left the file as it was";
    EXPECT_TRUE(changed) << "no flip in the contents changed what was read";
}

TEST(ChmDamaged, HeaderCutShortIsNotAHelpFile)
{
    // 48 bytes keep the signature but not the whole header, so the expected error is the one for a
    // foreign file.
    const std::string bytes = FileBytes(kFixture).substr(0, 0x30);
    EXPECT_EQ(ChmFile::fromBytes(bytes).error, ChmError::NotChm);
}

TEST(ChmDamaged, DirectoryCutShortIsDamaged)
{
    // 512 bytes get past the header check and end in the directory, so the file is recognised as
    // help and reported as damaged.
    const std::string bytes = FileBytes(kFixture).substr(0, 0x200);
    EXPECT_EQ(ChmFile::fromBytes(bytes).error, ChmError::Damaged);
}

}  // namespace
}  // namespace kestrelon
