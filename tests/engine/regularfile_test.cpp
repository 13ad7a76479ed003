// Files that are no files: a folder, a named pipe nobody writes to, a device. Each is
// told for what it is, as a quiz file and as any file read whole, and none of them
// keeps the program waiting; a quiz that turns into one between two passes is told
// at the reload, which returns at once.

#include "namedcases.h"
#include "paths.h"
#include "quizfixture.h"
#include "regularfile.h"
#include "specialfiles.h"

#include <filesystem>
#include <string>

namespace kestrelon {
namespace {

struct SpecialCase {
    const char* name;
    SpecialKind kind;
    const char* reason;
};

class SpecialFile : public QuizTest, public testing::WithParamInterface<SpecialCase> {
protected:
    SpecialFiles special{files};
};

TEST_P(SpecialFile, IsToldForWhatItIs)
{
    const auto path = special.make(GetParam().kind, "special");
    if (!path)
        GTEST_SKIP() << "this system cannot make one";
    const FileContents contents = ReadRegularFile(*path, 1 << 20);
    EXPECT_EQ(contents.fault, FileFault::NotRegular);
    EXPECT_EQ(contents.reason, GetParam().reason);
    EXPECT_TRUE(contents.bytes.empty());
    // Opened to append, as the score history is, it is told the same way, and
    // nothing is made in its place.
    const RegularFile appending(*path, RegularFile::Mode::Append);
    EXPECT_EQ(appending.fault(), FileFault::NotRegular);
    EXPECT_EQ(appending.reason(), GetParam().reason);

    const LoadReport report = session.load(path->u16string());
    EXPECT_FALSE(report.loaded);
    EXPECT_EQ(LoadErrorText(report.error), u"the file cannot be read: " + FromAscii(GetParam().reason));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFile, testing::Values(
    SpecialCase{"Folder", SpecialKind::Folder, "it is a folder"},
    SpecialCase{"NamedPipe", SpecialKind::NamedPipe, "it is a named pipe, not a file"},
    SpecialCase{"Device", SpecialKind::Device, "it is a device, not a file"}),
    CaseName());
// clang-format on

TEST(RegularFile, MissingAndRegularFiles)
{
    QuizFiles files;
    const FileContents missing = ReadRegularFile(files.dir() / "missing.txt", 100);
    EXPECT_EQ(missing.fault, FileFault::Missing);
    const FileContents inMissingFolder = ReadRegularFile(files.dir() / "no-folder" / "quiz.txt", 100);
    EXPECT_EQ(inMissingFolder.fault, FileFault::Missing);

    files.writeBytes("ten.txt", "0123456789");
    const FileContents whole = ReadRegularFile(files.dir() / "ten.txt", 10);
    EXPECT_EQ(whole.fault, FileFault::None);
    EXPECT_FALSE(whole.tooLarge);
    EXPECT_EQ(whole.bytes, "0123456789");
    const FileContents tooLarge = ReadRegularFile(files.dir() / "ten.txt", 9);
    EXPECT_TRUE(tooLarge.tooLarge);
    EXPECT_TRUE(tooLarge.bytes.empty());
}

// Appending makes the file when it is missing, and every write goes to its end,
// wherever reading was.
TEST(RegularFile, AppendsAtTheEnd)
{
    QuizFiles files;
    const auto path = files.dir() / "appended.txt";
    {
        RegularFile file(path, RegularFile::Mode::Append);
        ASSERT_TRUE(file) << file.reason();
        EXPECT_EQ(file.size(), 0u);
        EXPECT_TRUE(file.append("first\n"));
    }
    RegularFile file(path, RegularFile::Mode::Append);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.size(), 6u);
    ASSERT_TRUE(file.seek(2));
    char two[2] = {};
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "rs");
    EXPECT_TRUE(file.append("second\n"));
    EXPECT_EQ(ReadRegularFile(path, 100).bytes, "first\nsecond\n");

    const RegularFile inMissingFolder(files.dir() / "no-folder" / "appended.txt", RegularFile::Mode::Append);
    EXPECT_EQ(inMissingFolder.fault(), FileFault::Missing);
}

// The lock copies of the program take turns at: one open of the file holds it at a
// time, until it is closed.
TEST(RegularFile, OneOpenHoldsTheLock)
{
    QuizFiles files;
    const auto path = files.dir() / "turns.lock";
    RegularFile other(path, RegularFile::Mode::Append);
    {
        RegularFile first(path, RegularFile::Mode::Append);
        ASSERT_TRUE(first.tryLock());
        EXPECT_FALSE(other.tryLock());
        EXPECT_TRUE(other) << other.reason();
    }
    EXPECT_TRUE(other.tryLock());
}

// An author's editor, or anyone, puts a named pipe where the quiz was: the reload at
// the end of the pass tells why the file fails and returns, and the quiz comes back
// when the file does.
TEST_F(QuizTest, AQuizReplacedByANamedPipeIsToldAtTheReloadWithoutWaiting)
{
    const Text path = files.write("quiz.txt", {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "a,1", "b,2",
                                               "c,3", "d,4", "", "QUESTIONS", "1 [OBJ]?", "SCORES"});
    ASSERT_TRUE(session.load(path).loaded);
    answer(0);
    const auto saved = files.dir() / "saved.txt";
    std::filesystem::rename(*ToPath(path), saved);
    SpecialFiles special(files);
    const auto pipe = special.make(SpecialKind::NamedPipe, "quiz.txt");
    if (!pipe || *pipe != *ToPath(path))
        GTEST_SKIP() << "named pipes live in a folder of their own here";

    const Step score = answerRight();
    EXPECT_EQ(score.shows, Step::Shows::Score);
    ASSERT_TRUE(score.reload);
    EXPECT_FALSE(score.reload->loaded);
    EXPECT_EQ(LoadErrorText(score.reload->error), u"the file cannot be read: it is a named pipe, not a file");

    std::filesystem::remove(*ToPath(path));
    std::filesystem::rename(saved, *ToPath(path));
    EXPECT_EQ(answer(0).shows, Step::Shows::Question);
}

}  // namespace
}  // namespace kestrelon
