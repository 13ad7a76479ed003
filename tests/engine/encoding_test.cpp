// Which encoding a quiz file is read in, and characters beyond the Basic
// Multilingual Plane kept whole.

#include "namedcases.h"
#include "placeholders.h"
#include "quizfixture.h"
#include "textstream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

struct EncodingCase {
    const char* name;
    std::string title;  // the bytes of the header record's first field
    TextEncoding encoding;
    const char16_t* shown;  // the window title
    std::string mark = {};
};

class Encoding : public QuizTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(Encoding, DecidesFromTheWholeFile)
{
    const auto& row = GetParam();
    ASSERT_TRUE(load({row.mark + "KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", row.title + ",A", "x,1", "",
                      "QUESTIONS", "1 Q"}));
    EXPECT_EQ(quiz().encoding(), row.encoding);
    ASSERT_TRUE(report.header);
    EXPECT_EQ(Show(report.header->title), Show(row.shown));
}

INSTANTIATE_TEST_SUITE_P(Files, Encoding, testing::Values(
    EncodingCase{"PlainAscii", "Zurich", TextEncoding::Windows1252, u"Zurich"},
    EncodingCase{"Utf8WithoutMark", "Z\xC3\xBCrich", TextEncoding::Utf8, u"Z\u00FCrich"},
    EncodingCase{"Windows1252Byte", "Z\xFCrich", TextEncoding::Windows1252, u"Z\u00FCrich"},
    EncodingCase{"Windows1252ThatLooksLikeUtf8InPart", "Z\xC3\xBCrich \xFC", TextEncoding::Windows1252,
                 u"Z\u00C3\u00BCrich \u00FC"},
    EncodingCase{"MarkWithAsciiOnly", "Zurich", TextEncoding::Utf8, u"Zurich", "\xEF\xBB\xBF"},
    EncodingCase{"MarkWithUtf8", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", TextEncoding::Utf8,
                 u"\u0391\u03B8\u03AE\u03BD\u03B1", "\xEF\xBB\xBF"},
    EncodingCase{"Japanese", "\xE6\x9D\xB1\xE4\xBA\xAC", TextEncoding::Utf8, u"\u6771\u4EAC"},
    EncodingCase{"BeyondTheBasicPlane", "\xF0\x9F\xA6\x85 Eagle", TextEncoding::Utf8, u"\U0001F985 Eagle"},
    EncodingCase{"OverlongFormIsNotUtf8", "\xC0\xAF", TextEncoding::Windows1252, u"\u00C0\u00AF"},
    EncodingCase{"SurrogateFormIsNotUtf8", "\xED\xA0\x80", TextEncoding::Windows1252, u"\u00ED\u00A0\u20AC"},
    EncodingCase{"CutSequenceIsNotUtf8", "\xE6\x9D", TextEncoding::Windows1252, u"\u00E6\u009D"}),
    CaseName());

TEST_F(QuizTest, InvalidByteFarDownTheFileKeepsWindows1252)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nZ\xC3\xBCrich,A\r\n";
    for (int i = 0; i < 20000; ++i)
        bytes += "line,value\r\n";
    bytes += "last,\xFC\r\n\r\nQUESTIONS\r\n1 Q\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("quiz.txt", bytes)));
    EXPECT_EQ(quiz().encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(report.header->title, u"Z\u00C3\u00BCrich");
}

TEST_F(QuizTest, CharacterCutByTheReadBufferIsDecodedWhole)
{
    // The reader takes the file 64 KiB at a time; the euro sign's three bytes
    // straddle the first boundary.
    // Comment lines take it near the boundary: lines are at most 32,767 characters.
    std::string bytes = "KESTRELON=VER10\r\n'" + std::string(30000, 'c') + "\r\n'" + std::string(30000, 'c')
                      + "\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\n";
    bytes += "x,";
    bytes += std::string(65536 - bytes.size() - 3, 'a') + "\xE2\x82\xAC\r\n\r\nQUESTIONS\r\n1 Q\r\n";
    ASSERT_TRUE(loadFile(files.writeBytes("quiz.txt", bytes)));
    EXPECT_TRUE(DataLines(quiz()).at(0).ends_with(u"a\u20AC"));
}

TEST_F(QuizTest, MarkIsDroppedBeforeComments)
{
    ASSERT_TRUE(load({"\xEF\xBB\xBF' note", "KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "", "QUESTIONS", "1 Q"}));
    EXPECT_EQ(report.header->title, u"T");
}

// A delimiter beyond the Basic Multilingual Plane splits between whole characters,
// and a question that takes its fields never shows half of one.
TEST_F(QuizTest, DelimiterBeyondTheBasicPlaneKeepsFieldsWhole)
{
    const Text line = u"a\U0001F985b\U0001F985c";
    EXPECT_EQ(GetField(line, 2, u"\U0001F985"), u"b");
    EXPECT_EQ(GetField(line, 3, u"\U0001F985"), u"c");
    // A delimiter of two characters leaves its second at the start of the next field.
    EXPECT_EQ(GetField(u"a\U0001F985!b", 2, u"\U0001F985!"), u"!b");
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=\xF0\x9F\xA6\x85", "NONEOFABOVE=\xF0\x9F\xA6\x85",
                      "DATA=OBJECT", "Birds\xF0\x9F\xA6\x85" "Name", "eagle\xF0\x9F\xA6\x85" "Ea",
                      "owl\xF0\x9F\xA6\x85" "Ow", "", "QUESTIONS", "1 Q [OBJ] [ANS]", "SCORES"}));
    EXPECT_EQ(report.header->categories[0], u"Name");
    // The first character of NONEOFABOVE= is the whole pair, which is not Y.
    EXPECT_FALSE(quiz().noneOfTheAbove());
    for (int i = 0; i < 10; ++i) {
        for (const auto& option : askAgain().question.options)
            EXPECT_TRUE(option == u"Ea" || option == u"Ow") << Show(option);
    }
}

// Data lines are kept as the file's bytes and cut into fields there: the fields
// must be those of the decoded line, whatever the encoding and the delimiter.
struct ByteFieldCase {
    const char* name;
    TextEncoding encoding;
    std::string line;  // the file's bytes
    Text delimiter;
    std::int16_t n;
    Text field;
};

class ByteFields : public testing::TestWithParam<ByteFieldCase> {};

TEST_P(ByteFields, CutAsTheDecodedLine)
{
    const auto& row = GetParam();
    const ByteDelimiter delimiter(row.delimiter, row.encoding);
    const Text field = Decode(FieldBytes(row.line, row.n, delimiter.bytes, delimiter.step), row.encoding);
    EXPECT_EQ(Show(field), Show(row.field));
    EXPECT_EQ(Show(field), Show(GetField(Decode(row.line, row.encoding), row.n, row.delimiter)));
}

constexpr auto kCp1252 = TextEncoding::Windows1252;
constexpr auto kUtf8 = TextEncoding::Utf8;

INSTANTIATE_TEST_SUITE_P(Lines, ByteFields, testing::Values(
    ByteFieldCase{"EuroInWindows1252", kCp1252, "a\x80" "b\x80" "c", u"\u20AC", 2, u"b"},
    ByteFieldCase{"TailOfTwoCharactersStaysInWindows1252", kCp1252, "a\x80;b", u"\u20AC;", 2, u";b"},
    ByteFieldCase{"Utf8LookingBytesInWindows1252", kCp1252, "\xC3\xA9,x", u",", 1, u"\u00C3\u00A9"},
    ByteFieldCase{"EuroInUtf8", kUtf8, "a\xE2\x82\xAC" "b\xE2\x82\xAC" "c", u"\u20AC", 3, u"c"},
    ByteFieldCase{"TailOfTwoCharactersStaysInUtf8", kUtf8, "1\xC3\xA9;2\xC3\xA9;3", u"\u00E9;", 3, u";3"},
    ByteFieldCase{"DelimiterTwiceInARowInUtf8", kUtf8, "a\xC3\xA9\xC3\xA9" "bc", u"\u00E9", 3, u"bc"},
    ByteFieldCase{"EmptyFieldBetweenInUtf8", kUtf8, "a\xC3\xA9\xC3\xA9" "bc", u"\u00E9", 2, u""},
    ByteFieldCase{"BeyondTheBasicPlane", kUtf8, "x\xF0\x9F\xA6\x85y\xF0\x9F\xA6\x85z", u"\U0001F985", 3, u"z"},
    ByteFieldCase{"BeyondTheBasicPlaneWithATail", kUtf8, "x\xF0\x9F\xA6\x85!y", u"\U0001F985!", 2, u"!y"},
    ByteFieldCase{"PastTheLastField", kUtf8, "a\xC3\xA9" "b", u"\u00E9", 5, u""},
    // U+FFFD is kept as the byte 0xFF (see CompactUtf8).
    ByteFieldCase{"ReplacementCharacter", kUtf8, "a\xFF" "b\xFF" "c", u"\uFFFD", 2, u"b"}),
    CaseName());

// A file marked as UTF-8 may hold broken bytes: each is U+FFFD, so two different
// broken bytes are the same value, as they look. The quiz asks as if the file held
// U+FFFD itself.
TEST_F(QuizTest, BrokenBytesAreTheReplacementCharacterEverywhere)
{
    const auto quizWith = [](const std::string& a, const std::string& b) {
        return "\xEF\xBB\xBFKESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\nv," + a + "\r\nw," + b
             + "\r\nx," + a + "\r\ny,1\r\nz,2\r\n\r\nQUESTIONS\r\n1-8 Q [OBJ]?\r\nSCORES\r\n";
    };
    const auto questions = [&](const std::string& bytes) {
        RandomSource seeded(7);
        QuizSession quiz(seeded);
        EXPECT_TRUE(quiz.load(files.writeBytes("quiz.txt", bytes)).loaded);
        std::vector<Text> shown;
        for (int i = 0; i < 8; ++i) {
            const Step step = quiz.answer(std::nullopt);
            shown.push_back(step.question.text);
            for (const auto& option : step.question.options)
                shown.push_back(option);
        }
        return shown;
    };
    const auto shown = questions(quizWith("\xFF", "\xFE"));
    EXPECT_EQ(shown, questions(quizWith("\xEF\xBF\xBD", "\xEF\xBF\xBD")));
    EXPECT_EQ(shown, questions(quizWith("\xE2", "\xEF\xBF\xBD")));
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"\uFFFD"), shown.end());
}

// Each load reads the file afresh: a quiz without a DELIMITER= line has no
// delimiter, whatever the quiz read before it had (here one that Windows-1252
// cannot hold), and every field of it is empty.
TEST_F(QuizTest, WithoutADelimiterLineEveryFieldIsEmptyWhateverWasReadBefore)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=\xC4\x80", "DATA=OBJECT", "T\xC4\x80" "A", "x\xC4\x80" "1", "",
                      "QUESTIONS", "1 Q"}));
    ASSERT_EQ(quiz().encoding(), TextEncoding::Utf8);
    ASSERT_TRUE(load({"KESTRELON=VER10", "DATA=OBJECT", "T\xFC?A", "x?1", "y?2", "", "QUESTIONS", "1 Q [OBJ]?",
                      "SCORES"}));
    ASSERT_EQ(quiz().encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(quiz().delimiter(), u"");
    EXPECT_EQ(report.header->title, u"");
    EXPECT_EQ(report.header->categoryCount, 0);
    for (const auto& option : answer(0).question.options)
        EXPECT_EQ(option, u"") << Show(option);
}

TEST(FilledTemplate, LongValueIsCutBetweenWholeCharacters)
{
    Text value;
    for (int i = 0; i < 20000; ++i)
        value += u"\U0001F985";
    const Text filled = FillPlaceholders(u"x[OBJ]", value, {}, {});
    ASSERT_FALSE(filled.empty());
    EXPECT_FALSE(IsHighSurrogate(filled.back()));
}

}  // namespace
}  // namespace kestrelon
