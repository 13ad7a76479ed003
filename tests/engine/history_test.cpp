// The score history: records as JSON lines and back, the store that only appends,
// its size limit by generations kept by copies of the program taking turns, tolerant
// and bounded reading, and what it says when it cannot write or read.

#include "history.h"
#include "namedcases.h"
#include "numbers.h"
#include "quizfiles.h"
#include "regularfile.h"
#include "specialfiles.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace kestrelon {
namespace {

// Tests the history on two levels: records turned into lines and parsed back in memory, and a
// store that writes such lines to disk and reads them again. Record builds the sample most tests
// start from and puts its number into right, so a list of right values tells which records came
// back and in what order. Append plants raw bytes in the store's files without going through the
// store, and Bytes reads them back unparsed. The Store fixture supplies the folder; Unwritable
// spoils that place before the store first writes to it.
HistoryRecord Record(int number, const Text& file = u"/quizzes/trees.txt")
{
    HistoryRecord record;
    record.time = u"2024-05-01T12:00:00+02:00";
    record.title = u"Trees";
    record.file = file;
    record.category = u"All";
    record.right = number;
    record.wrong = 1;
    record.percent = 50;
    record.grade = u"Practice more.";
    record.missed = {{3, u"Birch", u"Bark"}};
    return record;
}

std::string Bytes(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are on disk, so a comparison with "\n" means the same on
    // each system. A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Append(const std::filesystem::path& path, const std::string& bytes)
{
    // Creates the file if need be, but not its folder. The temporary stream closes at the end of
    // the statement, so the bytes are in the file before the store looks at it.
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(HistoryLine, KeepsEveryTextAsItWas)
{
    HistoryRecord record = Record(7);
    record.title = u"Quotes \" and \\ backslashes, a tab\t, a line\nbreak";
    record.file = u"C:\\Quizzes\\\u03a9\u03bc\u03ad\u03b3\u03b1\\\U0001F333.txt";
    record.category = u"\u00c9tages & \u201cnames\u201d";
    record.practice = true;
    // 32767 is the largest signed 16-bit number. The control character has to leave as an escape,
    // because the parser refuses a raw one (see RawControlCharacter below).
    record.missed.push_back({32767, u"\U0001F332 Spruce", u"\u0001control"});
    const std::string line = HistoryLine(record);
    // The store separates records by line ends, so the line break inside the title must be
    // escaped; written raw, it would split this record into two damaged lines.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto back = ParseHistoryLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
}

TEST(HistoryLine, IsTheDocumentedShape)
{
    // Compares the whole text, so the order of the fields, the absence of blanks and the practice
    // flag written even when false are all fixed here.
    EXPECT_EQ(HistoryLine(Record(7)),
              "{\"v\":1,\"time\":\"2024-05-01T12:00:00+02:00\",\"title\":\"Trees\",\"file\":\"/quizzes/trees.txt\","
              "\"category\":\"All\",\"practice\":false,\"right\":7,\"wrong\":1,\"percent\":50,"
              "\"grade\":\"Practice more.\",\"missed\":[{\"row\":3,\"subject\":\"Birch\",\"category\":\"Bark\"}]}");
}

TEST(HistoryLine, MadeFromAPassRecord)
{
    PassRecord pass;
    pass.title = Text(300, u't');
    pass.category = u"Bark";
    pass.score.countRight();
    for (int i = 0; i < 150; ++i) {
        pass.score.countWrong();
        Miss miss;
        miss.question.line = static_cast<std::int16_t>(i);
        miss.subject = u"s" + DecimalText(i);
        miss.categoryName = u"Bark";
        pass.misses.push_back(miss);
    }
    const HistoryRecord record = MakeHistoryRecord(pass, u"/q.txt", u"2024-05-01T12:00:00Z");
    EXPECT_EQ(record.right, 1);
    EXPECT_EQ(record.wrong, 150);
    // One right of 151 answers is 0.66 percent, which is rounded to 1 and not cut to 0.
    EXPECT_EQ(record.percent, 1);
    EXPECT_EQ(record.grade, u"Practice more.");
    // Bounded: long texts cut, at most kMaxMissed lines listed.
    EXPECT_EQ(record.title, Text(HistoryStore::kMaxTextChars, u't') + u"\u2026");
    // The first misses are kept and the later ones dropped, while wrong still counts all 150. The
    // rows run on without a gap, so the last one being 100 also fixes the limit at 100.
    ASSERT_EQ(record.missed.size(), HistoryStore::kMaxMissed);
    EXPECT_EQ(record.missed[0], (HistoryMiss{1, u"s0", u"Bark"}));
    EXPECT_EQ(record.missed.back().row, 100);
}

struct LineCase {
    const char* name;
    std::string line;
    bool record;
};

class ParsedLine : public testing::TestWithParam<LineCase> {};

TEST_P(ParsedLine, IsARecordOnlyWhenWhole)
{
    EXPECT_EQ(ParseHistoryLine(GetParam().line).has_value(), GetParam().record) << GetParam().line;
}

std::string Good()
{
    return HistoryLine(Record(7));
}

std::string Replaced(std::string line, const std::string& from, const std::string& to)
{
    // Changes the first occurrence only. If the text is not there, find gives npos and replace
    // throws std::out_of_range, so a case whose pattern no longer matches the format cannot pass
    // on an unaltered line.
    line.replace(line.find(from), from.size(), to);
    return line;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, ParsedLine, testing::Values(
    LineCase{"Whole", Good(), true},
    LineCase{"UnknownFieldsAndBlanks", Replaced(Good(), "{\"v\":1,", "{ \"v\" : 1 , \"later\":[1,{\"a\":null}],"), true},
    LineCase{"NewerVersion", Replaced(Good(), "\"v\":1", "\"v\":2"), true},
    LineCase{"EscapedSolidusAndUnicode", Replaced(Good(), "Trees", "T\\/r\\u00e9es \\ud83c\\udf33"), true},
    LineCase{"NoMisses", Replaced(Good(), "[{\"row\":3,\"subject\":\"Birch\",\"category\":\"Bark\"}]", "[]"), true},
    LineCase{"Empty", "", false},
    LineCase{"NotJson", "this is not a record", false},
    LineCase{"CutShort", Good().substr(0, Good().size() / 2), false},
    LineCase{"TwoRecordsOnOneLine", Good() + Good(), false},
    LineCase{"AnArray", "[" + Good() + "]", false},
    LineCase{"FieldMissing", Replaced(Good(), "\"grade\":\"Practice more.\",", ""), false},
    LineCase{"CountAsText", Replaced(Good(), "\"right\":7", "\"right\":\"7\""), false},
    LineCase{"CountWithAFraction", Replaced(Good(), "\"right\":7", "\"right\":7.5"), false},
    LineCase{"NegativeCount", Replaced(Good(), "\"right\":7", "\"right\":-7"), false},
    LineCase{"PercentPast100", Replaced(Good(), "\"percent\":50", "\"percent\":101"), false},
    LineCase{"HugeCount", Replaced(Good(), "\"right\":7", "\"right\":99999999999999999999999"), false},
    LineCase{"NoTime", Replaced(Good(), "2024-05-01T12:00:00+02:00", "yesterday"), false},
    LineCase{"EmptyFile", Replaced(Good(), "/quizzes/trees.txt", ""), false},
    LineCase{"PracticeAsNumber", Replaced(Good(), "\"practice\":false", "\"practice\":0"), false},
    LineCase{"MissWithoutRow", Replaced(Good(), "\"row\":3,", ""), false},
    LineCase{"InvalidUtf8", Replaced(Good(), "Trees", "Tr\xff\xfe"), false},
    LineCase{"LoneSurrogate", Replaced(Good(), "Trees", "\\ud83c"), false},
    LineCase{"RawControlCharacter", Replaced(Good(), "Trees", "Tr\x01"), false},
    LineCase{"BadEscape", Replaced(Good(), "Trees", "\\q"), false},
    LineCase{"DeeplyNested", Replaced(Good(), "{\"v\":1,", "{\"x\":" + std::string(5000, '[') + std::string(5000, ']') + ",\"v\":1,"), false}),
    CaseName());
// clang-format on

struct TimeCase {
    const char* name;
    const char16_t* time;
    bool valid;
};

class HistoryTime : public testing::TestWithParam<TimeCase> {};

TEST_P(HistoryTime, HasItsShape)
{
    EXPECT_EQ(IsHistoryTime(GetParam().time), GetParam().valid);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Times, HistoryTime, testing::Values(
    TimeCase{"Utc", u"2024-05-01T12:00:00Z", true},
    TimeCase{"East", u"2024-05-01T12:00:00+02:00", true},
    TimeCase{"West", u"2024-12-31T23:59:59-09:30", true},
    TimeCase{"NoZone", u"2024-05-01T12:00:00", false},
    TimeCase{"Blank", u"2024-05-01 12:00:00Z", false},
    TimeCase{"ShortZone", u"2024-05-01T12:00:00+2", false},
    TimeCase{"Letters", u"2024-O5-01T12:00:00Z", false}),
    CaseName());
// clang-format on

TEST(HistoryTime, NowIsOfThatShape)
{
    EXPECT_TRUE(IsHistoryTime(LocalHistoryTime())) << ToUtf8(LocalHistoryTime());
}

class Store : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the permissions are back while the folder
    // still exists.
    ~Store() override
    {
        // A file left read-only could not be removed with its folder.
        std::error_code ignored;
        // The overload with an error code is needed because many tests never make this file, and
        // an exception leaving a destructor would end the whole run.
        std::filesystem::permissions(folder / HistoryStore::kFileName, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }

    // Has to stay above folder: members are initialised in the order of declaration, and folder is
    // built from files.dir().
    QuizFiles files;
    // Only a path at this point; nothing in the fixture creates the folder, so tests that plant
    // files themselves create it first.
    std::filesystem::path folder = files.dir() / "Kestrelon";
};

TEST_F(Store, AppendsRecordsAndReadsThemBackOldestFirst)
{
    const HistoryStore store(folder);
    // The folder is made by the first record.
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(store.append(Record(i)).problem);
    const std::string bytes = Bytes(store.file());
    EXPECT_EQ(bytes, HistoryLine(Record(1)) + "\n" + HistoryLine(Record(2)) + "\n" + HistoryLine(Record(3)) + "\n");
    const auto reading = store.read();
    EXPECT_EQ(reading.damaged, 0);
    ASSERT_EQ(reading.records.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reading.records[static_cast<std::size_t>(i)], Record(i + 1));
    EXPECT_FALSE(std::filesystem::exists(store.olderFile()));
}

TEST_F(Store, NothingYet)
{
    const auto reading = HistoryStore(folder).read();
    EXPECT_TRUE(reading.records.empty());
    EXPECT_EQ(reading.damaged, 0);
}

TEST_F(Store, DamagedLinesAreSkippedAndCounted)
{
    const HistoryStore store(folder);
    std::filesystem::create_directories(folder);
    Append(store.olderFile(), HistoryLine(Record(1)) + "\r\n" + "garbage\n\n" + HistoryLine(Record(2)) + "\n");
    // A record cut short by a full disk: the next one still starts on a line of its own.
    Append(store.file(), HistoryLine(Record(3)) + "\n" + HistoryLine(Record(4)).substr(0, 40));
    EXPECT_FALSE(store.append(Record(5)).problem);
    Append(store.file(), std::string(HistoryStore::kMaxLineBytes + 10, 'x') + "\n" + HistoryLine(Record(6)) + "\n");
    Append(store.file(), HistoryLine(Record(7)));  // no line end at the end of the file

    const auto reading = store.read();
    EXPECT_EQ(reading.damaged, 3);
    std::vector<std::int32_t> read;
    for (const auto& record : reading.records)
        read.push_back(record.right);
    EXPECT_EQ(read, (std::vector<std::int32_t>{1, 2, 3, 5, 6, 7}));
}

// The store never rewrites a file: past its limit the file becomes the older
// generation, and the generation before that, the oldest records, goes.
TEST_F(Store, KeepsTheLatestRecordsWithinTwoLimits)
{
    const std::uintmax_t lineSize = HistoryLine(Record(10)).size() + 1;
    const HistoryStore store(folder, lineSize * 3);
    for (int i = 10; i < 30; ++i) {
        ASSERT_FALSE(store.append(Record(i)).problem);
        EXPECT_LE(std::filesystem::file_size(store.file()), lineSize * 3);
    }
    EXPECT_LE(std::filesystem::file_size(store.olderFile()), lineSize * 3);
    const auto reading = store.read();
    EXPECT_EQ(reading.damaged, 0);
    std::vector<std::int32_t> read;
    for (const auto& record : reading.records)
        read.push_back(record.right);
    // 20 records in files of three: the last two generations hold the last five.
    EXPECT_EQ(read, (std::vector<std::int32_t>{25, 26, 27, 28, 29}));
}

TEST_F(Store, ARecordLargerThanTheLimitStillGoesIn)
{
    const HistoryStore store(folder, 10);
    EXPECT_FALSE(store.append(Record(1)).problem);
    EXPECT_FALSE(store.append(Record(2)).problem);
    const auto reading = store.read();
    ASSERT_EQ(reading.records.size(), 2u);
    EXPECT_EQ(reading.records[1].right, 2);
}

#ifndef _WIN32
// The user whom permissions bind: the administrator writes into a read-only file, so
// as root the append is made by a child process that has become this user.
struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

OrdinaryUser Nobody()
{
    const passwd* entry = getpwnam("nobody");
    return entry ? OrdinaryUser{entry->pw_uid, entry->pw_gid} : OrdinaryUser{65534, 65534};
}

// What the store says to an append made as an ordinary user; the child tells it
// through a pipe, or that it could not become that user or reach the file at all.
std::optional<Text> AppendAsOrdinaryUser(const std::filesystem::path& folder, std::string& failed)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        failed = "no pipe";
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string said;
        const OrdinaryUser user = Nobody();
        const std::string file = (folder / HistoryStore::kFileName).string();
        if (setgid(user.gid) != 0 || setuid(user.uid) != 0)
            said = "!cannot become the ordinary user";
        else if (access(file.c_str(), R_OK) != 0 || access(file.c_str(), W_OK) == 0)
            said = "!the file is not readable and read-only for the ordinary user";
        else if (const auto appended = HistoryStore(folder).append(Record(1)); appended.recorded)
            said = "!the record was written to a read-only file";
        else if (appended.problem)
            said = "=" + ToUtf8(*appended.problem);
        else
            said = "-";
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t wrote = write(pipeEnds[1], said.data() + at, said.size() - at);
            if (wrote <= 0)
                break;
            at += static_cast<std::size_t>(wrote);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || said.empty()) {
        failed = "the child did not report";
        return std::nullopt;
    }
    if (said[0] == '!')
        failed = said.substr(1);
    if (said[0] != '=')
        return std::nullopt;
    return FromUtf8(said.substr(1));
}
#endif

// The history file made read-only, for whoever appends to it.
bool MakeReadOnlyFile(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const auto file = folder / HistoryStore::kFileName;
    std::ofstream(file).flush();
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#ifndef _WIN32
    // As root, the ordinary user's own history made read-only, in a folder that user
    // may enter and write; whether the user may read the file and not write it is
    // checked as that user.
    if (geteuid() == 0) {
        const OrdinaryUser user = Nobody();
        fs::permissions(folder.parent_path(), fs::perms::others_exec, fs::perm_options::add);
        const bool owned = chown(folder.c_str(), user.uid, user.gid) == 0
                        && chown(file.c_str(), user.uid, user.gid) == 0;
        (void)owned;
        return true;
    }
#endif
    return !std::ofstream(file, std::ios::app);
}

struct UnwritableCase {
    const char* name;
    // Makes the store's place unwritable; returns false where the system cannot.
    bool (*spoil)(const std::filesystem::path& folder);
    const char* reason;        // a part of what the store says, empty: anything
    bool permissions = false;  // what stops the writing is the file's permissions
};

class Unwritable : public Store, public testing::WithParamInterface<UnwritableCase> {};

bool DeviceInItsPlace(const std::filesystem::path& folder)
{
#ifdef _WIN32
    (void)folder;
    return false;
#else
    // A disk that is always full: opened the one safe way, it is told as a device
    // before anything is written to it.
    std::filesystem::create_directories(folder);
    std::error_code error;
    std::filesystem::create_symlink("/dev/full", folder / HistoryStore::kFileName, error);
    return !error && std::filesystem::exists("/dev/full");
#endif
}

TEST_P(Unwritable, SaysWhyAndReadsWhatThereIs)
{
    if (!GetParam().spoil(folder))
        GTEST_SKIP() << "not on this system";
    const HistoryStore store(folder);
    std::optional<Text> problem;
#ifndef _WIN32
    if (GetParam().permissions && geteuid() == 0) {
        std::string failed;
        problem = AppendAsOrdinaryUser(folder, failed);
        ASSERT_EQ(failed, "");
    } else
#endif
    {
        const auto appended = store.append(Record(1));
        EXPECT_FALSE(appended.recorded);
        problem = appended.problem;
    }
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(folder.u16string()), Text::npos) << ToUtf8(*problem);
    EXPECT_NE(ToUtf8(*problem).find(GetParam().reason), std::string::npos) << ToUtf8(*problem);
    EXPECT_TRUE(store.read().records.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, Unwritable, testing::Values(
    UnwritableCase{"FolderIsAFile",
                   [](const std::filesystem::path& folder) {
                       std::ofstream(folder) << "a file where the folder should be";
                       return true;
                   },
                   ""},
    UnwritableCase{"HistoryFileIsAFolder",
                   [](const std::filesystem::path& folder) {
                       std::filesystem::create_directories(folder / HistoryStore::kFileName);
                       return true;
                   },
                   ""},
    UnwritableCase{"ReadOnlyFile", MakeReadOnlyFile, "Permission denied", true},
    UnwritableCase{"DeviceInItsPlace", DeviceInItsPlace, "it is a device, not a file"}),
    CaseName());
// clang-format on

#ifndef _WIN32
// A write the system refuses, as it would on a full disk: the store says the system's
// reason, and the record is not counted as written.
TEST_F(Store, AWriteTheSystemRefusesIsToldWithItsReason)
{
    const HistoryStore store(folder);
    ASSERT_FALSE(store.append(Record(1)).problem);
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(store.file()));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto appended = store.append(Record(2));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
    EXPECT_FALSE(appended.recorded);
    ASSERT_TRUE(appended.problem);
    EXPECT_EQ(*appended.problem, store.file().u16string() + u": File too large");
    ASSERT_EQ(store.read().records.size(), 1u);
}
#endif

// What stands in the place of a generation instead of a file is named as itself, when
// a record is added and when the history is read, and nothing waits on it. A record
// goes in wherever it can: with the older generation blocked, the file grows past its
// limit rather than lose it.
struct InTheWayCase {
    const char* name;
    SpecialKind kind;
    bool older;  // in the place of history.1.jsonl, else of history.jsonl
    const char* reason;
};

class InTheWay : public Store, public testing::WithParamInterface<InTheWayCase> {};

TEST_P(InTheWay, IsNamedAsItself)
{
    const InTheWayCase& param = GetParam();
    const std::uintmax_t lineSize = HistoryLine(Record(1)).size() + 1;
    const HistoryStore store(folder, lineSize * 2);
    std::filesystem::create_directories(folder);
    const auto blocked = param.older ? store.olderFile() : store.file();
    const std::string blockedName(param.older ? HistoryStore::kOlderFileName : HistoryStore::kFileName);
    // At the limit: the next record sets the generation aside.
    if (param.older)
        Append(store.file(), HistoryLine(Record(1)) + "\n" + HistoryLine(Record(2)) + "\n");
    SpecialFiles special(files);
    const auto made = special.make(param.kind, "Kestrelon/" + blockedName);
    if (!made || *made != blocked)
        GTEST_SKIP() << "this system makes none at that place";

    const auto appended = store.append(Record(3));
    ASSERT_TRUE(appended.problem);
    EXPECT_EQ(*appended.problem, blocked.u16string() + u": " + FromAscii(param.reason));
    EXPECT_EQ(appended.recorded, param.older);

    const auto reading = store.read();
    EXPECT_EQ(reading.unread, (std::vector<HistoryStore::Unread>{{blocked.u16string(), FromAscii(param.reason)}}));
    std::vector<std::int32_t> read;
    for (const auto& record : reading.records)
        read.push_back(record.right);
    EXPECT_EQ(read, (param.older ? std::vector<std::int32_t>{1, 2, 3} : std::vector<std::int32_t>{}));
    EXPECT_EQ(reading.damaged, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, InTheWay, testing::Values(
    InTheWayCase{"PipeAsTheFile", SpecialKind::NamedPipe, false, "it is a named pipe, not a file"},
    InTheWayCase{"FolderAsTheFile", SpecialKind::Folder, false, "it is a folder"},
    InTheWayCase{"PipeAsTheOlderFile", SpecialKind::NamedPipe, true, "it is a named pipe, not a file"},
    InTheWayCase{"FolderAsTheOlderFile", SpecialKind::Folder, true, "it is a folder"}),
    CaseName());
// clang-format on

// Reading takes the latest bytes of the history, the current file's first, up to
// the store's reading limit; a line cut by that limit is passed over, not counted as
// damaged, and the reading says that older records were left.
struct BoundCase {
    const char* name;
    int older;     // records in history.1.jsonl, numbered from 1
    int current;   // records in history.jsonl, numbered on
    double lines;  // the reading limit, in lines
    int first;     // the first record read
    bool olderNotRead;
};

class BoundedReading : public Store, public testing::WithParamInterface<BoundCase> {};

TEST_P(BoundedReading, ReadsTheLatestPart)
{
    const BoundCase& param = GetParam();
    // Records 10 to 99 give lines of one length.
    const std::uintmax_t lineSize = HistoryLine(Record(10)).size() + 1;
    const HistoryStore store(folder, HistoryStore::kFileLimit,
                             static_cast<std::uintmax_t>(param.lines * static_cast<double>(lineSize)));
    std::filesystem::create_directories(folder);
    int number = 10;
    for (int i = 0; i < param.older; ++i)
        Append(store.olderFile(), HistoryLine(Record(number++)) + "\n");
    for (int i = 0; i < param.current; ++i)
        Append(store.file(), HistoryLine(Record(number++)) + "\n");

    const auto reading = store.read();
    EXPECT_EQ(reading.damaged, 0);
    EXPECT_EQ(reading.olderNotRead, param.olderNotRead);
    EXPECT_TRUE(reading.unread.empty());
    std::vector<std::int32_t> read;
    for (const auto& record : reading.records)
        read.push_back(record.right);
    std::vector<std::int32_t> expected;
    for (int i = param.first; i < number; ++i)
        expected.push_back(i);
    EXPECT_EQ(read, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, BoundedReading, testing::Values(
    BoundCase{"AllWithin", 3, 4, 7, 10, false},
    BoundCase{"CurrentWhole", 3, 4, 4, 13, true},
    BoundCase{"CutWithinTheOlder", 3, 4, 5.5, 12, true},
    BoundCase{"CutWithinTheCurrent", 3, 4, 2.5, 15, true},
    BoundCase{"OneByteShort", 0, 4, 3.99, 11, true},
    BoundCase{"OnlyTheCurrent", 0, 6, 6, 10, false}),
    CaseName());
// clang-format on

// A history joined into one file, or one with a vast hole in it: what is read is the
// latest part, whatever came before it.
TEST_F(Store, AHugeFileIsReadOnlyInItsLatestPart)
{
    const HistoryStore store(folder);
    std::filesystem::create_directories(folder);
    Append(store.file(), HistoryLine(Record(1)) + "\n");
    // Zeros without a line end, as a file without end would give.
    std::filesystem::resize_file(store.file(), std::uintmax_t{256} * 1024 * 1024);
    std::string latest = "\n";
    for (int i = 10; i < 40; ++i)
        latest += HistoryLine(Record(i)) + "\n";
    Append(store.file(), latest);

    const auto reading = store.read();
    EXPECT_TRUE(reading.olderNotRead);
    EXPECT_EQ(reading.damaged, 0);
    ASSERT_EQ(reading.records.size(), 30u);
    EXPECT_EQ(reading.records.front().right, 10);
    EXPECT_EQ(reading.records.back().right, 39);
}

// Copies of the program take turns at the history: many of them adding records at
// one moment, with the file at its limit, set the generation aside once, and every
// record is there afterwards.
class Together : public Store {
protected:
    std::filesystem::path appender() const
    {
#ifdef _WIN32
        std::wstring self(32768, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
        return std::filesystem::path(self).parent_path() / "history_appender.exe";
#else
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "history_appender";
#endif
    }

    // Starts each of the argument lists, lets them all go when every one has
    // started, and gives their exit statuses.
    std::vector<int> runTogether(const std::vector<std::vector<std::string>>& runs) const
    {
        std::vector<int> statuses;
        const std::string program = appender().string();
#ifdef _WIN32
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
            return statuses;
        SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
        std::vector<HANDLE> processes;
        for (const auto& arguments : runs) {
            std::wstring line = L"\"" + appender().wstring() + L"\"";
            for (const std::string& argument : arguments)
                line += L" \"" + std::filesystem::path(argument).wstring() + L"\"";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = readEnd;
            startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
            startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
            PROCESS_INFORMATION process{};
            if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
                break;
            CloseHandle(process.hThread);
            processes.push_back(process.hProcess);
        }
        CloseHandle(writeEnd);
        CloseHandle(readEnd);
        for (HANDLE process : processes) {
            WaitForSingleObject(process, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            statuses.push_back(static_cast<int>(code));
            CloseHandle(process);
        }
#else
        int ends[2];
        if (pipe(ends) != 0)
            return statuses;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        std::vector<pid_t> processes;
        for (const auto& arguments : runs) {
            std::vector<std::string> words{program};
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            pid_t process = 0;
            if (posix_spawn(&process, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
                break;
            processes.push_back(process);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        close(ends[0]);
        for (const pid_t process : processes) {
            int status = 0;
            while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
            }
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
#endif
        return statuses;
    }
};

TEST_F(Together, ManyCopiesAtTheLimitKeepEveryRecord)
{
    constexpr int kCopies = 12;
    constexpr int kRecords = 25;
    constexpr std::uintmax_t kLimit = 128 * 1024;
    const HistoryStore store(folder, kLimit);
    std::filesystem::create_directories(folder);
    // A generation exactly at its limit: whatever comes next starts a new one.
    std::string full;
    int kept = 0;
    while (full.size() + 2 * (HistoryLine(Record(kept + 1)).size() + 1) <= kLimit)
        full += HistoryLine(Record(++kept)) + "\n";
    HistoryRecord last = Record(++kept);
    last.title = Text(kLimit - full.size() - (HistoryLine(last).size() + 1), u'x') + last.title;
    full += HistoryLine(last) + "\n";
    ASSERT_EQ(full.size(), kLimit);
    Append(store.file(), full);

    std::vector<std::vector<std::string>> runs;
    for (int copy = 0; copy < kCopies; ++copy)
        runs.push_back({folder.string(), std::to_string(kLimit), "copy" + std::to_string(copy),
                        std::to_string(kRecords)});
    EXPECT_EQ(runTogether(runs), std::vector<int>(kCopies, 0));

    const auto reading = store.read();
    EXPECT_EQ(reading.damaged, 0);
    EXPECT_FALSE(reading.olderNotRead);
    std::map<std::string, std::vector<std::int32_t>> byTitle;
    for (const auto& record : reading.records)
        byTitle[record.title.ends_with(u"Trees") ? "kept" : ToUtf8(record.title)].push_back(record.right);
    std::vector<std::int32_t> keptNumbers;
    for (int i = 1; i <= kept; ++i)
        keptNumbers.push_back(i);
    EXPECT_EQ(byTitle["kept"], keptNumbers);
    std::vector<std::int32_t> inOrder;
    for (int i = 1; i <= kRecords; ++i)
        inOrder.push_back(i);
    for (int copy = 0; copy < kCopies; ++copy)
        EXPECT_EQ(byTitle["copy" + std::to_string(copy)], inOrder) << "copy" << copy;
    // The full generation was set aside whole, and once.
    EXPECT_EQ(std::filesystem::file_size(store.olderFile()), kLimit);
}

// A copy that holds its turn and never gives it up costs the record, told, and
// nothing waits for ever.
TEST_F(Store, ATurnThatNeverComesIsTold)
{
    const HistoryStore store(folder);
    std::filesystem::create_directories(folder);
    RegularFile holder(store.lockFile(), RegularFile::Mode::Append);
    ASSERT_TRUE(holder.tryLock());
    const auto appended = store.append(Record(1));
    EXPECT_FALSE(appended.recorded);
    ASSERT_TRUE(appended.problem);
    EXPECT_EQ(*appended.problem, store.lockFile().u16string() + u": another copy of the program holds it");
    EXPECT_TRUE(store.read().records.empty());
}

TEST(MostMissed, CountsTheFullPassesOfOneFileMostOftenFirst)
{
    const auto record = [](const Text& file, bool practice, std::vector<HistoryMiss> missed) {
        HistoryRecord r = Record(1, file);
        r.practice = practice;
        r.missed = std::move(missed);
        return r;
    };
    const Text trees = u"/q/trees.txt";
    const std::vector<HistoryRecord> records{
        record(trees, false, {{1, u"Alder", u"Bark"}, {2, u"Birch", u"Bark"}}),
        record(trees, false, {{2, u"Birch", u"Bark"}, {2, u"Birch", u"Leaf"}}),
        record(trees, true, {{2, u"Birch", u"Leaf"}, {2, u"Birch", u"Leaf"}}),
        record(u"/q/birds.txt", false, {{2, u"Birch", u"Leaf"}, {2, u"Birch", u"Leaf"}}),
        record(trees, false, {{3, u"Cedar", u"Bark"}})};
    EXPECT_EQ(MostMissed(records, trees),
              (std::vector<MissCount>{
                  {u"Birch", u"Bark", 2}, {u"Cedar", u"Bark", 1}, {u"Birch", u"Leaf", 1}, {u"Alder", u"Bark", 1}}));
}

}  // namespace
}  // namespace kestrelon
