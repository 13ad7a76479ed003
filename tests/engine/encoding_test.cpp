// Which encoding a quiz file is read in, and characters beyond the Basic
// Multilingual Plane kept whole.

#include "fields.h"
#include "namedcases.h"
#include "placeholders.h"
#include "quizfixture.h"
#include "textstream.h"
#include "quiz.h"
#include "utf8.h"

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

// clang-format off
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
// clang-format on

// Quiz files written in Windows-1252, as older quizzes are, keep reading as it: their
// accented letters stand alone, each a byte that is not UTF-8, and the few pairs
// that happen to be valid UTF-8 never outnumber them.
struct Cp1252Case {
    const char* name;
    std::string value;  // the bytes of a data line's value
    const char16_t* text;
};

class Windows1252Text : public QuizTest, public testing::WithParamInterface<Cp1252Case> {};

TEST_P(Windows1252Text, KeepsReadingAsWindows1252)
{
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=;", "DATA=OBJECT", "Quiz;Text", "one;" + GetParam().value, "",
                      "QUESTIONS", "1 [OBJ]", "SCORES"}));
    EXPECT_EQ(quiz().encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(Show(quiz().value(0, 2)), Show(GetParam().text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Windows1252Text, testing::Values(
    Cp1252Case{"French", "Cr\xE8me br\xFBl\xE9" "e \xE0 l\x92\xE9t\xE9, na\xEFve fa\xE7" "ade",
               u"Cr\u00E8me br\u00FBl\u00E9e \u00E0 l\u2019\u00E9t\u00E9, na\u00EFve fa\u00E7ade"},
    Cp1252Case{"German", "Stra\xDF" "e, Gr\xFC\xDF" "e, \xC4pfel und \xD6l f\xFCr \x84" "alle\x93",
               u"Stra\u00DFe, Gr\u00FC\u00DFe, \u00C4pfel und \u00D6l f\u00FCr \u201Ealle\u201C"},
    Cp1252Case{"Spanish", "\xBF" "D\xF3nde est\xE1 el ni\xF1o? \xA1Ma\xF1" "ana!",
               u"\u00BFD\u00F3nde est\u00E1 el ni\u00F1o? \u00A1Ma\u00F1ana!"},
    Cp1252Case{"PriceAndQuotes", "\x80" "5 \x96 \x93" "cheap\x94\x85 \xA3" "3", u"\u20AC5 \u2013 \u201Ccheap\u201D\u2026 \u00A33"},
    Cp1252Case{"CapitalBeforeAQuoteMark", "\xC9\xBB" "Caf\xE9\xAB", u"\u00C9\u00BBCaf\u00E9\u00AB"},
    // Two pairs that are valid UTF-8 by chance against one letter that is not.
    Cp1252Case{"PairsByChance", "\xC9\xBB \xC3\xA9t\xE9", u"\u00C9\u00BB \u00C3\u00A9t\u00E9"}),
    CaseName());
// clang-format on

// A UTF-8 quiz with a line pasted from an "ANSI" file stays UTF-8 once its valid
// multi-byte sequences far outnumber the stray bytes; below that it is read as
// Windows-1252, as a Windows-1252 file with a few pairs valid by chance is.
struct MajorityCase {
    const char* name;
    int valid;  // two-byte sequences (é)
    int stray;  // bytes that are not UTF-8 (é in Windows-1252)
    TextEncoding encoding;
};

class Utf8Majority : public QuizTest, public testing::WithParamInterface<MajorityCase> {};

TEST_P(Utf8Majority, DecidesTheEncoding)
{
    std::string valid;
    for (int i = 0; i < GetParam().valid; ++i)
        valid += "\xC3\xA9";
    std::string stray;
    for (int i = 0; i < GetParam().stray; ++i)
        stray += "\xE9";
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=;", "DATA=OBJECT", "Quiz;Text", "one;" + valid, "two;" + stray, "",
                      "QUESTIONS", "1 [OBJ]", "SCORES"}));
    EXPECT_EQ(quiz().encoding(), GetParam().encoding);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, Utf8Majority, testing::Values(
    MajorityCase{"FourTimesAsManyValid", 4, 1, TextEncoding::Utf8},
    MajorityCase{"ManyValidAFewStray", 200, 3, TextEncoding::Utf8},
    MajorityCase{"ThreeTimesAsManyValid", 3, 1, TextEncoding::Windows1252},
    MajorityCase{"AsManyValidAsStray", 5, 5, TextEncoding::Windows1252}),
    CaseName());
// clang-format on

// The pasted line's letters show as U+FFFD, the rest of the quiz as written, and the
// reader says where the stray bytes stand.
TEST_F(QuizTest, LinePastedIntoUtf8StaysUtf8WithItsStrayBytesNamed)
{
    // Twelve Greek letters and two accents, fourteen valid sequences: more than four
    // times the three stray bytes.
    const std::string kGreek =
        "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4";
    const Text path = files.write("quiz.txt", {"KESTRELON=VER10", "DELIMITER=;", "DATA=OBJECT", "Quiz;Text",
                                               "one;" + kGreek, "two;Caf\xE9 cr\xE8me", "three;\xC3\xA9t\xC3\xA9", "",
                                               "QUESTIONS", "1 [OBJ]", "SCORES\xE9"});
    const QuizReading reading = ReadQuiz(path);
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(reading.fileEncoding, FileEncoding::Utf8);
    EXPECT_EQ(Show(reading.quiz->value(0, 2)),
              Show(u"\u03B1\u03B2\u03B3\u03B4\u03B1\u03B2\u03B3\u03B4\u03B1\u03B2\u03B3\u03B4"));
    EXPECT_EQ(Show(reading.quiz->value(1, 2)), Show(u"Caf\uFFFD cr\uFFFDme"));
    EXPECT_EQ(Show(reading.quiz->value(2, 2)), Show(u"\u00E9t\u00E9"));
    EXPECT_EQ(reading.strays.count, 3u);
    EXPECT_EQ(reading.strays.lines, 2u);
    ASSERT_EQ(reading.strays.first.size(), 2u);
    EXPECT_EQ(reading.strays.first[0].line, 6u);
    EXPECT_EQ(reading.strays.first[0].column, 8u);
    EXPECT_EQ(reading.strays.first[0].count, 2u);
    EXPECT_EQ(reading.strays.first[1].line, 11u);
    EXPECT_EQ(reading.strays.first[1].column, 7u);
}

// Text as UTF-16 bytes with the byte-order mark, in either byte order.
std::string Utf16Bytes(TextView text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// What a session with a fixed seed shows of a quiz file over two passes: every
// question, its options, the explanations and the score lines.
std::vector<Text> Played(const Text& path)
{
    RandomSource seeded(11);
    QuizSession session(seeded);
    const LoadReport report = session.load(path);
    EXPECT_TRUE(report.loaded) << Show(LoadErrorText(report.error));
    std::vector<Text> shown;
    if (report.header)
        shown.push_back(report.header->title);
    for (int i = 0; i < 14; ++i) {
        const Step step = session.answer(1 + i % 4);
        if (step.explanation)
            shown.push_back(*step.explanation);
        shown.push_back(Caption(step));
        for (const auto& option : step.question.options)
            shown.push_back(option);
    }
    return shown;
}

class Utf16File : public QuizTest, public testing::WithParamInterface<bool> {};

// Notepad's "Unicode": the same quiz as its UTF-8 copy, question for question.
TEST_P(Utf16File, PlaysTheSameQuestionsAsItsUtf8Copy)
{
    const Text quiz =
        u"' \u00C9l\u00E9ments\r\nKESTRELON=VER10\r\nDELIMITER=;\r\nNONEOFABOVE=Y\r\nDATA=OBJECT\r\n"
        u"\u00C9l\u00E9ments \U0001F985;Symbole;Groupe\r\nHydrog\u00E8ne;H;Non-m\u00E9tal\r\n"
        u"H\u00E9lium;He;Gaz noble\r\nLithium;Li;M\u00E9tal alcalin\r\n\u0392\u03AE\u03C1\u03C5\u03BB\u03BB\u03B9\u03BF;Be;"
        u"Alcalino-terreux\r\nBore;B;M\u00E9tallo\u00EFde\nFluor;F;Halog\u00E8ne \U0001F985\r\r\n"
        u"ANSWER\r\nLe [CAT] de [OBJ] est \u00AB\u00A0[ANS]\u00A0\u00BB.\r\nQUESTIONS\r\n1-5 Quel est le [CAT] de [OBJ]\u00A0?\r\n"
        u"SCORES\r\n";
    const std::vector<Text> utf8 = Played(files.writeBytes("utf8.txt", ToUtf8(quiz)));
    const std::vector<Text> utf16 = Played(files.writeBytes("utf16.txt", Utf16Bytes(quiz, GetParam())));
    EXPECT_EQ(utf16, utf8);
    EXPECT_EQ(utf8.front(), u"\u00C9l\u00E9ments \U0001F985");
    const QuizReading reading = ReadQuiz(files.path("utf16.txt"));
    EXPECT_EQ(reading.fileEncoding, GetParam() ? FileEncoding::Utf16BigEndian : FileEncoding::Utf16LittleEndian);
    EXPECT_EQ(reading.strays.count, 0u);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16File, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "BigEndian" : "LittleEndian"); });

// A half of a surrogate pair alone, or a byte left over at the end, is U+FFFD on
// its line.
TEST_F(QuizTest, Utf16UnitsThatAreNoTextAreNamed)
{
    Text quiz = u"KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nQuiz;Text\r\none;a";
    quiz += static_cast<char16_t>(0xD83E);
    quiz += u"b\r\n\r\nQUESTIONS\r\n1 [OBJ]\r\n";
    const QuizReading reading = ReadQuiz(files.writeBytes("quiz.txt", Utf16Bytes(quiz, false) + "S"));
    ASSERT_TRUE(reading.quiz);
    EXPECT_EQ(Show(reading.quiz->value(0, 2)), Show(u"a\uFFFDb"));
    ASSERT_EQ(reading.strays.first.size(), 2u);
    EXPECT_EQ(reading.strays.first[0].line, 5u);
    EXPECT_EQ(reading.strays.first[0].column, 6u);
    EXPECT_EQ(reading.strays.first[1].line, 9u);
}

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
    ASSERT_TRUE(load({"\xEF\xBB\xBF' note", "KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,A", "x,1", "",
                      "QUESTIONS", "1 Q"}));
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
    // clang-format off
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=\xF0\x9F\xA6\x85", "NONEOFABOVE=\xF0\x9F\xA6\x85",
                      "DATA=OBJECT", "Birds\xF0\x9F\xA6\x85" "Name", "eagle\xF0\x9F\xA6\x85" "Ea",
                      "owl\xF0\x9F\xA6\x85" "Ow", "", "QUESTIONS", "1 Q [OBJ] [ANS]", "SCORES"}));
    // clang-format on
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

// clang-format off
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
// clang-format on

// A whole line cut at once gives each field as field() cuts it, its leading blanks
// gone, wherever the delimiters stand: the cut looks at the line a block of bytes
// at a time, so each delimiter is tried at every place in a block and across the
// blocks' ends, in lines shorter and longer than a block.
TEST(SplitLine, CutsEachFieldAsFieldDoes)
{
    struct DelimiterCase {
        Text delimiter;
        TextEncoding encoding;
    };
    const DelimiterCase delimiters[] = {{u";", TextEncoding::Windows1252},
                                        {u"\t", TextEncoding::Windows1252},
                                        {u"\u00E9", TextEncoding::Utf8},
                                        {u";;", TextEncoding::Windows1252},
                                        {u"\u20AC", TextEncoding::Windows1252}};
    std::vector<std::string> lines = {"", ";", "  ", " ;  ;", "a;b;c", ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;"};
    for (std::size_t size = 1; size <= 40; ++size)
        for (std::size_t at = 0; at < size; ++at) {
            std::string line(size, 'x');
            line[at] = ';';
            lines.push_back(line);
            line[(at * 7 + 3) % size] = ';';  // a second one, before or after
            if (at + 1 < size)
                line[at + 1] = ' ';  // a blank that starts the next field
            lines.push_back(line);
        }
    for (const DelimiterCase& row : delimiters) {
        const ByteDelimiter delimiter(row.delimiter, row.encoding);
        for (std::string line : lines) {
            // The same places for a delimiter of other bytes.
            std::string bytes;
            for (const char c : line)
                bytes += c == ';' ? delimiter.bytes : std::string(1, c);
            for (const std::size_t count : {0, 1, 2, 3, 12}) {
                std::vector<std::string_view> fields(5, "stale");
                const std::size_t held = delimiter.split(bytes, count, fields);
                EXPECT_EQ(held, delimiter.fieldCount(bytes)) << Show(Decode(bytes, row.encoding));
                ASSERT_EQ(fields.size(), count);
                for (std::size_t k = 0; k < count; ++k)
                    EXPECT_EQ(fields[k], LTrimBytes(delimiter.field(bytes, static_cast<std::int16_t>(k + 1))))
                        << Show(Decode(bytes, row.encoding)) << " field " << k + 1;
            }
        }
    }
}

// A file marked as UTF-8 may hold broken bytes: each is U+FFFD, so two different
// broken bytes are the same value, as they look. The quiz asks as if the file held
// U+FFFD itself.
TEST_F(QuizTest, BrokenBytesAreTheReplacementCharacterEverywhere)
{
    const auto quizWith = [](const std::string& a, const std::string& b) {
        return "\xEF\xBB\xBFKESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT\r\nT,A\r\nv," + a + "\r\nw," + b + "\r\nx,"
             + a + "\r\ny,1\r\nz,2\r\n\r\nQUESTIONS\r\n1-8 Q [OBJ]?\r\nSCORES\r\n";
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
    // clang-format off
    ASSERT_TRUE(load({"KESTRELON=VER10", "DELIMITER=\xC4\x80", "DATA=OBJECT", "T\xC4\x80" "A", "x\xC4\x80" "1", "",
                      "QUESTIONS", "1 Q"}));
    // clang-format on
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
