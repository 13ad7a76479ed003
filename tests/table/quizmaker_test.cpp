// Quizzes made from tables load, check clean and hold every value; the table of a
// quiz goes to CSV and back without changing a byte.

#include "layout.h"
#include "namedcases.h"
#include "paths.h"
#include "quiz.h"
#include "quizcheck.h"
#include "quizfiles.h"
#include "quizmaker.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

using table::Row;

// The name may hold a subfolder, as in "table/calc-comma.csv" or "check/greek.txt", since it is
// only joined on with a slash.
std::string Data(const std::string& name)
{
    return std::string(KESTRELON_TEST_DATA) + "/" + name;
}

// The path must be one that ToPath can convert, as the result is dereferenced at once. A file that
// cannot be opened gives an empty string rather than an error.
std::string Bytes(const Text& path)
{
    // Binary mode keeps each CR LF as two bytes on Windows too; in text mode the byte comparison
    // of the round trip would compare altered text.
    std::ifstream in(*ToPath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One "line: text" row for each finding and an empty string for none, so that a comparison with ""
// prints the unexpected findings when it fails.
std::string Findings(const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& finding : findings)
        text += std::to_string(finding.line) + ": " + ToUtf8(finding.text) + "\n";
    return text;
}

// One input file from the table folder of the test data, made into a quiz with the suggested plan.
struct MadeCase {
    const char* name;
    const char* file;
    const char* encoding;  // of the quiz written
};

class QuizFromTable : public testing::TestWithParam<MadeCase> {};

// Each value of the table, as the rows to be asked hold it, is what the player reads.
TEST_P(QuizFromTable, LoadsChecksCleanAndKeepsEveryValue)
{
    const MadeCase& c = GetParam();
    const auto reading = table::ReadTableFile(Data(std::string("table/") + c.file));
    // Stops the test here on failure, because the table is dereferenced from the next line on.
    ASSERT_TRUE(reading.table) << reading.error;
    const table::QuizPlan plan = table::SuggestPlan(*reading.table);
    const table::MadeQuiz made = table::MakeQuiz(*reading.table, plan);
    ASSERT_TRUE(made.error.empty()) << made.error;
    EXPECT_EQ(made.encoding, c.encoding);
    // The folder goes when this object does, so it has to live until the quiz has been both
    // checked and read back.
    QuizFiles files;
    const Text path = files.writeBytes("made.txt", made.bytes);
    const CheckResult check = CheckQuiz(path, layout::textRoom());
    EXPECT_TRUE(check.loaded);
    // A value that begins or ends with a quote mark is kept, and the maker says the
    // checker will ask about it; nothing else is found.
    std::vector<Finding> findings;
    for (const Finding& finding : check.findings)
        if (finding.check != Check::QuotedField || finding.line == 0)
            findings.push_back(finding);
    // Counts the notes that speak of a quote mark, each adding 0 or 1. The count must equal the
    // number of findings left out above, so a finding without its note fails, and so does a note
    // without its finding.
    std::size_t quoted = 0;
    for (const auto& note : made.notes)
        quoted += note.text.find("quote mark") != std::string::npos;
    EXPECT_EQ(check.findings.size() - findings.size(), quoted);
    EXPECT_EQ(Findings(findings), "") << made.bytes;

    // From here the quiz is read back and compared with rows built from the source table by the
    // plan, not with the maker's own account of them.
    const table::QuizTable back = table::ReadQuizTable(path);
    ASSERT_TRUE(back.error.empty()) << back.error;
    const auto& rows = reading.table->rows;
    std::vector<Row> expected;
    Row header{plan.title};
    for (std::size_t i = 0; i < plan.categoryColumns.size(); ++i)
        header.push_back(table::CategoryName(*reading.table, plan, i));
    expected.push_back(header);
    // When the first row holds the column names it is already in the header, so the subjects start
    // at row 1; otherwise row 0 is a subject too.
    for (std::size_t r = plan.firstRowNames ? 1 : 0; r < rows.size(); ++r) {
        Row row{rows[r][plan.subjectColumn]};
        // A row may be shorter than the table is wide: with two cells and category column 3, the
        // value expected is an empty one.
        for (const std::size_t column : plan.categoryColumns)
            row.push_back(column < rows[r].size() ? rows[r][column] : "");
        // Row(row.size()) is a row of as many empty cells, so a row with neither subject nor
        // values is not expected in the quiz.
        if (row != Row(row.size()))
            expected.push_back(row);
    }
    EXPECT_EQ(back.rows, expected);
}

// The encoding is that of the quiz written, not of the input: the UTF-8 CSV comes out as
// Windows-1252, while the Unicode text stays UTF-8.
INSTANTIATE_TEST_SUITE_P(Dialects, QuizFromTable,
                         testing::Values(MadeCase{"CalcComma", "calc-comma.csv", "Windows-1252"},
                                         MadeCase{"ExcelSemicolon", "excel-semicolon.csv", "Windows-1252"},
                                         MadeCase{"ExcelUnicodeText", "excel-unicode.txt", "UTF-8"},
                                         MadeCase{"ExcelCsvUtf8", "excel-utf8.csv", "Windows-1252"},
                                         MadeCase{"KWordQuiz", "kwordquiz.kvtml", "Windows-1252"},
                                         MadeCase{"Parley", "parley.kvtml", "Windows-1252"},
                                         MadeCase{"AnkiNotes", "anki-notes.txt", "Windows-1252"}),
                         CaseName());

// Values that look like keys, comments or quoting, and hold every usual delimiter.
TEST(QuizFromTable, ValuesThatLookLikeTheFormatStayValues)
{
    table::Table t;
    // The fifth row uses up the common delimiters, the comma, semicolon, bar and tilde among them,
    // which forces the maker on to a rarer one.
    t.rows = {{"Thing", "Word"},
              {"DATA=OBJECT", "QUESTIONS"},
              {"SCORES", "ANSWER"},
              {"'tis", "it is"},
              {"a,b;c|d~e^f#g", "x@y%z&w*v+u=t/s\\r!q$p"},
              {"KESTRELON=VER10", "CATEGORY 1 x"},
              {"quote \"in\" it", "[bracket]"}};
    table::QuizPlan plan = table::SuggestPlan(t);
    const table::MadeQuiz made = table::MakeQuiz(t, plan);
    ASSERT_TRUE(made.error.empty()) << made.error;
    // These two bytes are one character, the broken bar U+00A6, in UTF-8.
    EXPECT_EQ(made.delimiter, "\xC2\xA6");  // the first one no value holds
    QuizFiles files;
    const Text path = files.writeBytes("keys.txt", made.bytes);
    const table::QuizTable back = table::ReadQuizTable(path);
    ASSERT_TRUE(back.error.empty()) << back.error;
    std::vector<Row> expected = t.rows;
    expected[0] = {"Thing", "Word"};
    EXPECT_EQ(back.rows, expected);
    EXPECT_EQ(Findings(CheckQuiz(path, layout::textRoom()).findings), "");
}

// Windows-1252 text whose bytes are also UTF-8 would be read as UTF-8.
TEST(QuizFromTable, Windows1252ThatReadsAsUtf8IsWrittenAsUtf8)
{
    table::Table t;
    // The second cell is "caf" followed by U+00C3 and U+00A9. In Windows-1252 those two would be
    // the bytes C3 A9, which as UTF-8 are a single e with acute, so the value would come back
    // changed.
    t.rows = {{"Word", "Mojibake"}, {"cafe", "caf\xC3\x83\xC2\xA9"}, {"ne", "n\xC3\x83\xC2\xA9"}};
    const table::MadeQuiz made = table::MakeQuiz(t, table::SuggestPlan(t));
    ASSERT_TRUE(made.error.empty()) << made.error;
    EXPECT_EQ(made.encoding, "UTF-8");
    QuizFiles files;
    const Text path = files.writeBytes("mojibake.txt", made.bytes);
    EXPECT_EQ(table::ReadQuizTable(path).rows, t.rows);
}

TEST(QuizFromTable, SaysWhatItChanged)
{
    table::Table t;
    // clang-format off
    t.rows = {{"Planet", "Moons", "Colour"}, {"  Mars", "2", "red "},        {"Venus", "0", "red"},
              {"", "7", "green"},             {"Earth", "1", "blue\u200B"}, {"Jupiter", "", "orange"},
              {"", "", ""},                   {"Saturn", "146", "blue"}};
    // clang-format on
    const table::QuizPlan plan = table::SuggestPlan(t);
    const table::MadeQuiz made = table::MakeQuiz(t, plan);
    ASSERT_TRUE(made.error.empty()) << made.error;
    std::vector<std::size_t> rows;
    // Rows are counted from 1 with the header as row 1, so t.rows[1], Mars, is row 2. A row with
    // two changes appears twice.
    for (const auto& note : made.notes)
        rows.push_back(note.row);
    // Row 2: blanks before Mars, and "red " written as row 3's "red"; row 4: no
    // subject; row 5: blue with an invisible character; row 6: no moons.
    EXPECT_EQ(rows, (std::vector<std::size_t>{2, 2, 4, 5, 6})) << made.notes.size();
    QuizFiles files;
    const Text path = files.writeBytes("changed.txt", made.bytes);
    const CheckResult check = CheckQuiz(path, layout::textRoom());
    EXPECT_TRUE(check.loaded);
    // "red " and "red" would differ only in a trailing blank; this holds the maker to having
    // written both alike.
    for (const Finding& finding : check.findings)
        EXPECT_NE(finding.check, Check::BlankEndsDiffer) << ToUtf8(finding.text);
    // Mars, Venus, Earth, Jupiter and Saturn. The row without a subject and the wholly empty row
    // are left out, the latter without a note.
    EXPECT_EQ(made.rows, 5u);
}

TEST(QuizFromTable, WritesThePlanAsAsked)
{
    table::Table t;
    // clang-format off
    t.rows = {{"Element", "Symbol", "Number", "Group"}, {"Hydrogen", "H", "1", "Nonmetal"}, {"Helium", "He", "2", "Noble gas"},
              {"Lithium", "Li", "3", "Alkali metal"},  {"Boron", "B", "5", "Metalloid"}};
    // clang-format on
    table::QuizPlan plan = table::SuggestPlan(t);
    plan.title = "Elements";
    // Leaves out Number, column 2. The texts below go by position in this list, so Group, column 3
    // of the table, is CATEGORY 2 in the quiz.
    plan.categoryColumns = {1, 3};
    // An empty text gives its category no line of its own; the general line, written after the
    // CATEGORY lines, serves it.
    plan.questions = {"Which symbol stands for [OBJ]?", ""};
    plan.explanations = {"", "[OBJ] is a [ANS]."};
    plan.noneOfTheAbove = true;
    plan.defaultCategory = "Group";
    // Becomes the range of the general question line, "1-3".
    plan.passLength = 3;
    const table::MadeQuiz made = table::MakeQuiz(t, plan);
    ASSERT_TRUE(made.error.empty()) << made.error;
    EXPECT_EQ(
        made.bytes,
        "KESTRELON=VER10\r\nDELIMITER=\",\"\r\nNONEOFABOVE=Y\r\nDEFAULT=Group\r\nDATA=OBJECT\r\n"
        "Elements,Symbol,Group\r\nHydrogen,H,Nonmetal\r\nHelium,He,Noble gas\r\nLithium,Li,Alkali metal\r\n"
        "Boron,B,Metalloid\r\n\r\nANSWER\r\nCATEGORY 2 [OBJ] is a [ANS].\r\nThe [CAT] of [OBJ] is [ANS].\r\n"
        "QUESTIONS\r\nCATEGORY 1 Which symbol stands for [OBJ]?\r\n1-3 What is the [CAT] of [OBJ]?\r\nSCORES\r\n");
}

TEST(QuizFromTable, RefusesAPlanItCannotWrite)
{
    table::Table t;
    t.rows = {{"a", "b"}, {"c", "d"}};
    table::QuizPlan plan = table::SuggestPlan(t);
    plan.categoryColumns = {};
    EXPECT_FALSE(table::MakeQuiz(t, plan).error.empty());
    plan.categoryColumns = {0};
    EXPECT_FALSE(table::MakeQuiz(t, plan).error.empty());
    // Past the end of a table with two columns.
    plan.categoryColumns = {5};
    EXPECT_FALSE(table::MakeQuiz(t, plan).error.empty());
    t.rows = {{"a"}, {"b"}};
    EXPECT_NE(table::MakeQuiz(t, table::SuggestPlan(t)).error.find("one column only"), std::string::npos);
}

struct RoundTripCase {
    const char* name;
    const char* quiz;
};
class TableRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The rows go from quiz to CSV and back, then into the quiz they came from. As none was edited,
// every byte has to survive, including those of lines outside the table.
TEST_P(TableRoundTrip, QuizToCsvToQuizChangesNoByte)
{
    const Text path = FromUtf8(Data(GetParam().quiz));
    const std::string before = Bytes(path);
    const table::QuizTable quizTable = table::ReadQuizTable(path);
    ASSERT_TRUE(quizTable.error.empty()) << quizTable.error;
    const std::string csv = table::WriteCsv(quizTable.rows);
    // The CSV opens with the UTF-8 byte order mark. ReadDelimited must not take it into the first
    // cell, or the rows compared below would differ.
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
    const auto reading = table::ReadDelimited(csv);
    ASSERT_TRUE(reading.table) << reading.error;
    EXPECT_EQ(reading.table->rows, quizTable.rows);
    const table::ReplacedQuiz replaced = table::ReplaceTable(path, reading.table->rows);
    ASSERT_TRUE(replaced.error.empty()) << replaced.error;
    EXPECT_EQ(replaced.changedLines, 0u);
    EXPECT_EQ(replaced.bytes, before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Quizzes, TableRoundTrip,
                         testing::Values(RoundTripCase{"Elements", "elements.txt"},
                                         RoundTripCase{"Greek", "check/greek.txt"},
                                         RoundTripCase{"Values", "check/values.txt"},
                                         RoundTripCase{"Mistakes", "check/mistakes.txt"},
                                         RoundTripCase{"TrailingBlank", "check/trailing-blank.txt"},
                                         RoundTripCase{"Quoted", "check/quoted.txt"}),
                         CaseName());
// clang-format on

TEST(ReplaceTable, AnEditedRowChangesItsLineAlone)
{
    QuizFiles files;
    // The line for x has extra blanks and a field beyond the header's three, and the ANSWER text
    // has blanks at both ends. Such oddities show whether a line was left as it stood or written
    // anew.
    const std::string quiz = "' kept comment\r\nKESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;A;B\r\n"
                             "x;  1;2;extra\r\ny;3;4\r\nz;5;6\r\n\r\nANSWER\r\n  odd default  \r\nQUESTIONS\r\n"
                             "1-2 Q [OBJ]\r\nSCORES\r\n";
    const Text path = files.writeBytes("q.txt", quiz);
    std::vector<Row> rows = table::ReadQuizTable(path).rows;
    // The header and x, y and z; the indexes used below depend on it.
    ASSERT_EQ(rows.size(), 4u);
    // rows[0] is the header, so this is the first value of y, changed from 3 to 33.
    rows[2][1] = "33";
    rows.push_back({"w", "7", "8"});
    const table::ReplacedQuiz replaced = table::ReplaceTable(path, rows);
    ASSERT_TRUE(replaced.error.empty()) << replaced.error;
    EXPECT_EQ(replaced.bytes,
              "' kept comment\r\nKESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;A;B\r\n"
              "x;  1;2;extra\r\ny;33;4\r\nz;5;6\r\nw;7;8\r\n\r\nANSWER\r\n  odd default  \r\nQUESTIONS\r\n"
              "1-2 Q [OBJ]\r\nSCORES\r\n");
    // One for the edited y and one for the added w, which goes in after z and before the blank
    // line that ends the table.
    EXPECT_EQ(replaced.changedLines, 2u);

    // This quiz has no DELIMITER line, so ReplaceTable must refuse it with an error whatever the
    // rows are.
    const Text undelimited = files.writeBytes("u.txt", "KESTRELON=VER10\r\nDATA=OBJECT\r\nT;A\r\nx;1\r\n\r\n"
                                                       "QUESTIONS\r\n1 Q [OBJ]\r\nSCORES\r\n");
    EXPECT_NE(table::ReplaceTable(undelimited, rows).error.find("no delimiter"), std::string::npos);

    // The value now holds the quiz's own delimiter and would be read back as two fields. The error
    // counts from 1 with the header included, so rows[3] is row 4.
    rows[3][2] = "5;6";
    const table::ReplacedQuiz refused = table::ReplaceTable(path, rows);
    // A refusal gives no bytes at all, not a quiz with the other rows replaced.
    EXPECT_TRUE(refused.bytes.empty());
    EXPECT_NE(refused.error.find("row 4"), std::string::npos) << refused.error;
}

}  // namespace
}  // namespace kestrelon
