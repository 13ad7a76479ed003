/*
 * Checks the text helpers the engine builds on: trimming, field splitting, number conversion,
 * random draws, line reading and UTF-8. Where one rule has many inputs, a case struct holds an
 * input with its expected result, a TEST_P body checks one case, and the list below the body
 * supplies the cases. The file tests first write their bytes through a QuizFiles object of their
 * own and then open a TextStream on the resulting path. ReadAll drains such a stream into a
 * vector, so the stream tests can compare whole files at once.
 */
#include "fields.h"
#include "namedcases.h"
#include "numbers.h"
#include "paths.h"
#include "quizfiles.h"
#include "random.h"
#include "text.h"
#include "textstream.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kestrelon {
namespace {

// Only the blank character counts: a leading tab stays, as do blanks after the text. A text of
// nothing but blanks becomes empty.
TEST(LTrimSpaces, RemovesLeadingBlanksOnly)
{
    EXPECT_EQ(LTrimSpaces(u"   x"), u"x");
    EXPECT_EQ(LTrimSpaces(u"\tx"), u"\tx");
    EXPECT_EQ(LTrimSpaces(u" x  "), u"x  ");
    EXPECT_EQ(LTrimSpaces(u""), u"");
    EXPECT_EQ(LTrimSpaces(u"    "), u"");
}

// The whole run of quotes at each end goes, not just one pair: two before x and one after it leave
// x, and three quotes alone leave nothing. Quotes inside the text stay, and so do blanks that
// stood next to a removed quote.
TEST(StripQuotes, RemovesQuotesAtBothEndsAndWritesBack)
{
    struct Case {
        Text in, out;
    };
    for (const auto& [in, out] : std::vector<Case>{
             {u"\"\"x\"", u"x"}, {u"\"\"\"", u""}, {u"a\"b", u"a\"b"}, {u"|", u"|"}, {u"\" , \"", u" , "}}) {
        // StripQuotes changes its argument as well as returning the result, so each case works on
        // a copy; the untouched input then names the case in a failure message.
        Text variable = in;
        EXPECT_EQ(StripQuotes(variable), out) << Show(in);
        EXPECT_EQ(variable, out) << Show(in);
    }
}

TEST(WithSeparator, EndsWithExactlyOneSeparator)
{
    const Text sep(1, kDirSeparator);
    EXPECT_EQ(WithSeparator(u"dir" + sep), u"dir" + sep);
    EXPECT_EQ(WithSeparator(u"dir"), u"dir" + sep);
    // An empty folder name gets the separator too, rather than staying empty.
    EXPECT_EQ(WithSeparator(u""), sep);
}

struct FieldCase {
    const char* name;
    const char16_t* line;
    // Fields count from 1, and 0 or a negative number means field 1. The test narrows the value to
    // 16 bits, so a case must stay within -32768 to 32767.
    int n;
    const char16_t* delimiter;
    const char16_t* field;
};

class GetFieldTest : public testing::TestWithParam<FieldCase> {};

// The whole delimiter has to match, case included, but only its first character is skipped
// afterwards. With "::" in "a::b::c", field 2 starts at the second colon and runs to the next
// "::", giving ":b". A field past the last and a field that is really empty both give empty text,
// so a caller can't tell them apart by the result.
TEST_P(GetFieldTest, SplitsAsTheFormatSays)
{
    const auto& c = GetParam();
    EXPECT_EQ(GetField(c.line, static_cast<std::int16_t>(c.n), c.delimiter), Text(c.field));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, GetFieldTest, testing::Values(
    FieldCase{"FieldZeroIsFieldOne", u"a,b,c", 0, u",", u"a"},
    FieldCase{"NegativeIsFieldOne", u"a,b,c", -5, u",", u"a"},
    FieldCase{"First", u"a,b,c", 1, u",", u"a"},
    FieldCase{"Middle", u"a,b,c", 2, u",", u"b"},
    FieldCase{"Last", u"a,b,c", 3, u",", u"c"},
    FieldCase{"PastTheLast", u"a,b,c", 4, u",", u""},
    FieldCase{"EmptyBetweenDelimiters", u"a,,c", 2, u",", u""},
    FieldCase{"AfterAnEmptyField", u"a,,c", 3, u",", u"c"},
    FieldCase{"EmptyAfterTrailingDelimiter", u"a,b,", 3, u",", u""},
    FieldCase{"EmptyLine", u"", 2, u",", u""},
    FieldCase{"TwoCharacterDelimiterLeavesItsTail", u"a::b::c", 2, u"::", u":b"},
    FieldCase{"TwoCharacterDelimiterLastField", u"a::b::c", 3, u"::", u":c"},
    FieldCase{"CommaBlankKeepsTheBlank", u"a, b, c", 2, u", ", u" b"},
    FieldCase{"CaseSensitive", u"aXb", 2, u"x", u""},
    FieldCase{"CaseSensitiveWholeLine", u"aXb", 1, u"x", u"aXb"},
    FieldCase{"EmptyDelimiterEmptiesEveryField", u"a,b", 1, u"", u""},
    FieldCase{"LargestFieldNumber", u"a,b", 32767, u",", u""}),
    CaseName());
// clang-format on

struct NumberCase {
    const char* name;
    const char16_t* text;
    std::optional<int> value;
};

class NumberFromTextTest : public testing::TestWithParam<NumberCase> {};

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range check follows the
// rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes 32768 and fails. Blanks around
// the number are accepted, but a tab or a blank between digits is not.
TEST_P(NumberFromTextTest, ConvertsOrFails)
{
    const auto& c = GetParam();
    const auto result = NumberFromText(c.text);
    // Ends the test on a mismatch, so the comparison below dereferences both optionals only when
    // both hold a value.
    ASSERT_EQ(result.has_value(), c.value.has_value());
    if (result) {
        EXPECT_EQ(*result, *c.value);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, NumberFromTextTest, testing::Values(
    NumberCase{"Digits", u"12", 12},
    NumberCase{"LeadingZero", u"01", 1},
    NumberCase{"DigitThenBlank", u"1 ", 1},
    NumberCase{"BlankThenDigit", u" 1", 1},
    NumberCase{"PlusSign", u"+7", 7},
    NumberCase{"MinusSign", u"-3", -3},
    NumberCase{"HalfRoundsToEvenDown", u"2.5", 2},
    NumberCase{"HalfRoundsToEvenUp", u"3.5", 4},
    NumberCase{"NegativeHalf", u"-2.5", -2},
    NumberCase{"AboveHalf", u"2.51", 3},
    NumberCase{"BelowHalf", u"2.49", 2},
    NumberCase{"OnlyFraction", u".5", 0},
    NumberCase{"TrailingPoint", u"4.", 4},
    NumberCase{"Largest", u"32767", 32767},
    NumberCase{"Smallest", u"-32768", -32768},
    NumberCase{"RoundsIntoRange", u"32767.4", 32767},
    NumberCase{"RoundsOutOfRange", u"32767.5", std::nullopt},
    NumberCase{"TooLarge", u"32768", std::nullopt},
    NumberCase{"Huge", u"99999999999999999999", std::nullopt},
    NumberCase{"Empty", u"", std::nullopt},
    NumberCase{"Blanks", u"  ", std::nullopt},
    NumberCase{"SignAlone", u"-", std::nullopt},
    NumberCase{"Letter", u"3T", std::nullopt},
    NumberCase{"BlankInside", u"1 2", std::nullopt},
    NumberCase{"TwoPoints", u"1.2.3", std::nullopt},
    NumberCase{"Tab", u"\t1", std::nullopt}),
    CaseName());
// clang-format on

TEST(RandomInt, StaysInRangeAndCoversItEvenly)
{
    // The fixed seed repeats the same draws on each run. 40000 draws over 4 values average 10000
    // each with a standard deviation of about 87, so a margin of 600 leaves chance plenty of room
    // and still shows a skew.
    RandomSource random(42);
    std::map<int, int> seen;
    for (int i = 0; i < 40000; ++i)
        ++seen[RandomInt(random, 1, 4)];
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [value, count] : seen) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 4);
        EXPECT_NEAR(count, 10000, 600) << value;
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(RandomInt(random, 1, 1), 1);
        // A top below the bottom is not an error: the bottom comes back.
        EXPECT_EQ(RandomInt(random, 2, 1), 2);
    }
}

TEST(RandomInt, WidestRangeNeverPassesItsTop)
{
    RandomSource random(7);
    for (int i = 0; i < 100000; ++i) {
        // The top is the largest signed 16-bit value, so a draw scaled one too far would give
        // 32768.
        const int value = RandomInt(random, 1, 32767);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 32767);
    }
}

TEST(RandomSource, FixedSeedRepeatsAcrossReseeds)
{
    RandomSource first(5);
    RandomSource second(5);
    for (int i = 0; i < 10; ++i) {
        // Must do nothing to a source built with a seed. If it reseeded, the two sequences would
        // part at the first draw.
        first.seedFromClock();
        EXPECT_EQ(first.next(), second.next());
    }
}

// Asks atEnd before each read, so an empty file gives no lines and a final line break adds no
// empty line after it.
std::vector<Text> ReadAll(TextStream& stream)
{
    std::vector<Text> lines;
    while (!stream.atEnd())
        lines.push_back(stream.readLine());
    return lines;
}

struct LineCase {
    const char* name;
    // A std::string rather than a C string, because one case holds a NUL byte that would otherwise
    // end the input early.
    std::string bytes;
    std::vector<Text> lines;
};

class TextStreamLines : public testing::TestWithParam<LineCase> {};

// CR LF is one break, but LF CR is two, with an empty line between them. The cases also fix the
// decoding: without a byte order mark, bytes that are not UTF-8 are read as Windows-1252, so 0x80
// gives the euro sign; after the mark, a broken byte becomes U+FFFD.
TEST_P(TextStreamLines, SplitsAtEveryKindOfLineEnd)
{
    QuizFiles files;
    TextStream stream(*ToPath(files.writeBytes("lines.txt", GetParam().bytes)));
    ASSERT_TRUE(stream.isOpen());
    EXPECT_EQ(ReadAll(stream), GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(LineEnds, TextStreamLines, testing::Values(
    LineCase{"Empty", "", {}},
    LineCase{"CrLf", "a\r\nb\r\n", {u"a", u"b"}},
    LineCase{"LfOnly", "a\nb\n", {u"a", u"b"}},
    LineCase{"CrOnly", "a\rb\r", {u"a", u"b"}},
    LineCase{"LastLineWithoutBreak", "a\r\nb", {u"a", u"b"}},
    LineCase{"EmptyLinesKept", "a\r\n\r\n\nb", {u"a", u"", u"", u"b"}},
    LineCase{"LfCrIsTwoBreaks", "a\n\rb", {u"a", u"", u"b"}},
    LineCase{"OnlyABreak", "\r\n", {u""}},
    LineCase{"ByteOrderMarkIsDropped", "\xEF\xBB\xBFx\r\ny", {u"x", u"y"}},
    LineCase{"BrokenBytesAfterTheMarkAreReplaced", "\xEF\xBB\xBF" "a\xFF" "b", {u"a\uFFFDb"}},
    LineCase{"Utf8LinesAtEveryBreak", "\xC3\xA9\r\n\xC3\xA9\n\xC3\xA9\r\xC3\xA9", {u"\u00E9", u"\u00E9", u"\u00E9", u"\u00E9"}},
    LineCase{"Windows1252", "\x80\x81\x93\x9F\xE9\xFF", {u"\u20AC\u0081\u201C\u0178\u00E9\u00FF"}},
    LineCase{"NulIsACharacter", std::string("a\0b", 3), {Text(u"a\0b", 3)}},
    // Breaks are found 64 bytes at a time: around the edges of those chunks.
    LineCase{"CrLfAcrossAChunk", std::string(63, 'a') + "\r\nb", {Text(63, u'a'), u"b"}},
    LineCase{"LoneCrEndsAChunk", std::string(63, 'a') + "\rb\n", {Text(63, u'a'), u"b"}},
    LineCase{"BreakStartsAChunk", std::string(64, 'a') + "\n\nb", {Text(64, u'a'), u"", u"b"}},
    LineCase{"LineOverManyChunks", std::string(300, 'a') + "\r\nb", {Text(300, u'a'), u"b"}},
    LineCase{"EveryKindInOneChunk", "a\nb\r\nc\rd\n\r\r\ne", {u"a", u"b", u"c", u"d", u"", u"", u"e"}},
    LineCase{"BreakIsTheLastByteOfAChunk", std::string(63, 'a') + "\n" + std::string(64, 'b') + "\r",
             {Text(63, u'a'), Text(64, u'b')}}),
    CaseName());
// clang-format on

TEST(TextStream, LongLinesAndABreakAcrossItsBuffer)
{
    QuizFiles files;
    // Lines as long as they may be, and a CR at the very end of one 64 KiB read with
    // its LF at the start of the next.
    std::string bytes(32767, 'x');
    // The first line and its break take 32769 bytes and the 32766 w's bring that to 65535, so the
    // CR is byte 65536, the last of the first 64 KiB. Changing either length moves the break off
    // that edge.
    bytes += "\r\n" + std::string(32766, 'w') + "\r\ny\r\n";
    bytes += std::string(30000, 'z');
    TextStream stream(*ToPath(files.writeBytes("long.txt", bytes)));
    const auto lines = ReadAll(stream);
    ASSERT_EQ(lines.size(), 4u);
    // Compared inside EXPECT_TRUE, so a failure doesn't print tens of thousands of characters.
    EXPECT_TRUE(lines[0] == Text(32767, u'x'));
    EXPECT_TRUE(lines[1] == Text(32766, u'w'));
    EXPECT_EQ(lines[2], u"y");
    EXPECT_TRUE(lines[3] == Text(30000, u'z'));
    // A line of exactly 32767 characters is still allowed and must not be reported as a limit
    // reached.
    EXPECT_EQ(stream.limit(), StreamLimit::None);
}

TEST(TextStream, ReadsFromMemoryOnceOpened)
{
    QuizFiles files;
    std::string bytes = "first\r\n" + std::string(30000, 'x') + "\r\nlast";
    const auto path = *ToPath(files.writeBytes("closed.txt", bytes));
    TextStream stream(path);
    // Nothing holds the file: it can go, and what it held is still read.
    std::filesystem::remove(path);
    EXPECT_EQ(stream.readLine(), u"first");
    EXPECT_TRUE(ReadAll(stream) == (std::vector<Text>{Text(30000, u'x'), u"last"}));
}

// A folder exists on disk but is not a file, so it counts as missing, and so does an empty path.
TEST(FileExists, OnlyForFiles)
{
    QuizFiles files;
    EXPECT_TRUE(FileExists(files.writeBytes("a.txt", "x")));
    EXPECT_FALSE(FileExists(files.path("missing.txt")));
    EXPECT_FALSE(FileExists(files.dirText()));
    EXPECT_FALSE(FileExists(u""));
}

TEST(Utf8, RoundTripsAndReplacesBrokenInput)
{
    // The last character lies outside the 16-bit range: a surrogate pair in UTF-16 that has to
    // become one four-byte sequence and come back as the same pair.
    const Text text = u"Zo\u00EB \u20AC \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    // Half a surrogate pair has no UTF-8 form, so the bytes of U+FFFD stand in for it.
    EXPECT_EQ(ToUtf8(Text(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kestrelon
