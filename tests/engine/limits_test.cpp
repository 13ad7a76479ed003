// The limits no quiz author meets: lines of at most 32,767 characters and files of
// at most 32 MB. A file just within each loads; one just past it does not, with the
// reason and the line, wherever the line stands.

#include "namedcases.h"
#include "quizfixture.h"
#include "textstream.h"

#include <filesystem>
#include <string>

namespace kestrelon {
namespace {

// A valid quiz whose line at `at` (0: none) is stretched to `length` characters of
// `unit` (one character, in the file's encoding).
std::string Quiz(int at, std::size_t length, const std::string& unit = "x", const std::string& lineBreak = "\r\n")
{
    // clang-format off
    const std::string lines[] = {"KESTRELON=VER10",        "DELIMITER=,",  "'comment", "DATA=OBJECT", "T,A",
                                 "a,1",                    "b,2",          "c,3",      "d,4",         "e,5",
                                 "",                       "QUESTIONS",    "1-2 Q [OBJ] [CAT]?",       "SCORES"};
    // clang-format on
    std::string bytes;
    for (int i = 0; i < static_cast<int>(std::size(lines)); ++i) {
        std::string line = lines[i];
        if (i + 1 == at) {
            std::string fill;
            for (std::size_t n = line.size(); n < length; ++n)
                fill += unit;
            line += fill;
        }
        bytes += line + lineBreak;
    }
    return bytes;
}

struct LimitCase {
    const char* name;
    std::string bytes;
    LoadFailure failure;  // None: loads
    std::size_t line;
};

class LineLimit : public QuizTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(LineLimit, HoldsWhereverTheLineStands)
{
    EXPECT_EQ(loadFile(files.writeBytes("quiz.txt", GetParam().bytes)), GetParam().failure == LoadFailure::None);
    EXPECT_EQ(session.loadError().failure, GetParam().failure);
    EXPECT_EQ(session.loadError().line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineLimit,
    testing::Values(LimitCase{"MagicLineAtTheLimit", Quiz(1, 32767), LoadFailure::None, 0},
                    LimitCase{"MagicLinePastIt", Quiz(1, 32768), LoadFailure::LineTooLong, 1},
                    LimitCase{"CommentPastIt", Quiz(3, 40000), LoadFailure::LineTooLong, 3},
                    LimitCase{"DataLineAtTheLimit", Quiz(7, 32767), LoadFailure::None, 0},
                    LimitCase{"DataLinePastIt", Quiz(7, 32768), LoadFailure::LineTooLong, 7},
                    LimitCase{"QuestionLineAtTheLimit", Quiz(13, 32767), LoadFailure::None, 0},
                    LimitCase{"QuestionLinePastIt", Quiz(13, 32768), LoadFailure::LineTooLong, 13},
                    LimitCase{"LastLinePastIt", Quiz(14, 100000), LoadFailure::LineTooLong, 14},
                    LimitCase{"CarriageReturnsOnly", Quiz(7, 32768, "x", "\r"), LoadFailure::LineTooLong, 7},
                    LimitCase{"LineFeedsOnly", Quiz(13, 32767, "x", "\n"), LoadFailure::None, 0},
                    // UTF-8: characters count, not bytes (two bytes each here).
                    LimitCase{"Utf8AtTheLimit", Quiz(7, 32767, "\xC3\xA9"), LoadFailure::None, 0},
                    LimitCase{"Utf8PastIt", Quiz(7, 32768, "\xC3\xA9"), LoadFailure::LineTooLong, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizTest, LineTooLongSaysSoWithItsLine)
{
    ASSERT_FALSE(loadFile(files.writeBytes("quiz.txt", Quiz(7, 50000))));
    EXPECT_EQ(Show(LoadErrorText(session.loadError())),
              "line 7: the line is longer than 32,767 characters: a quiz file's lines are at most 32,767 characters "
              "long");
}

class FileLimit : public QuizTest {};

TEST_F(FileLimit, AFileOfTheLimitLoads)
{
    const Text path = files.writeBytes("quiz.txt", std::string());
    std::string bytes = Quiz(0, 0);
    const std::string magic = "KESTRELON=VER10\r\n";
    std::string comments;
    const std::size_t room = kMaxFileBytes - bytes.size();
    while (comments.size() + 1002 + 3 <= room)
        comments += "'" + std::string(999, 'c') + "\r\n";
    comments += "'" + std::string(room - comments.size() - 3, 'c') + "\r\n";
    bytes.insert(magic.size(), comments);
    ASSERT_EQ(bytes.size(), kMaxFileBytes);
    files.writeBytes("quiz.txt", bytes);
    EXPECT_TRUE(loadFile(path)) << Show(LoadErrorText(session.loadError()));

    // One byte more, and it is refused before a line is read.
    bytes.insert(magic.size(), "'");
    files.writeBytes("quiz.txt", bytes);
    EXPECT_FALSE(loadFile(path));
    EXPECT_EQ(session.loadError().failure, LoadFailure::FileTooLarge);
    EXPECT_EQ(Show(LoadErrorText(session.loadError())),
              "the file is larger than 32 MB (33,554,432 bytes): a quiz file is at most that large");
}

TEST_F(FileLimit, AHugeFileIsRefusedWithoutBeingRead)
{
    // Sparse: a gigabyte that takes no room on disk, and must take no time either.
    const Text path = files.writeBytes("huge.txt", "KESTRELON=VER10\r\n");
    std::filesystem::resize_file(std::filesystem::path(path), std::uintmax_t{1} << 30);
    EXPECT_FALSE(loadFile(path));
    EXPECT_EQ(session.loadError().failure, LoadFailure::FileTooLarge);
    EXPECT_EQ(session.loadError().line, 0u);
}

}  // namespace
}  // namespace kestrelon
