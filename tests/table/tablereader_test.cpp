// The table readers on files as spreadsheets, vocabulary trainers and Anki save
// them, and on the quoting and encodings they use.

#include "namedcases.h"
#include "tablereader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrelon {
namespace {

using table::Row;
using table::TableFormat;

// Gives the full path of a saved table: "calc-comma.csv" becomes the folder KESTRELON_TEST_DATA,
// then "/table/calc-comma.csv". The build has to define KESTRELON_TEST_DATA as text.
std::string Data(const std::string& name)
{
    return std::string(KESTRELON_TEST_DATA) + "/table/" + name;
}

// The cases below fill this by position, so a new field belongs at the end with a default, as
// title has; put anywhere else, it shifts the values after it.
struct FileCase {
    const char* name;
    const char* file;
    TableFormat format;
    const char* encoding;
    // Compared only when format is Delimited; what the Kvtml and Anki cases give here is not
    // checked.
    char delimiter;  // of a delimited table
    // The heading row counts too: calc-comma.csv has 7 rows, of which row 0 holds "Language" and
    // row 6 is the last.
    std::size_t rows;
    std::size_t columns;
    // Cells that show the dialect was read right: row, column (from 0), text.
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> cells;
    // Counted from 1, unlike the rows in cells: a note on row 5 is about t.rows[4]. An empty list
    // says that the reader must note nothing.
    std::vector<std::size_t> notedRows;  // rows the reader notes, in order
    // Compared in every case, so a case that leaves it out expects the table to have no title.
    std::string title = "";
};

class TableFile : public testing::TestWithParam<FileCase> {};

TEST_P(TableFile, ReadsAsSaved)
{
    const FileCase& c = GetParam();
    const table::TableReading reading = table::ReadTableFile(Data(c.file));
    // Must stop the test here, since the table is dereferenced next; the reader's own message is
    // printed as the reason.
    ASSERT_TRUE(reading.table) << reading.error;
    const table::Table& t = *reading.table;
    EXPECT_EQ(t.format, c.format);
    EXPECT_EQ(t.encoding, c.encoding);
    if (c.format == TableFormat::Delimited) {
        EXPECT_EQ(t.delimiter, c.delimiter);
    }
    EXPECT_EQ(t.rows.size(), c.rows);
    EXPECT_EQ(t.columnCount(), c.columns);
    // Only telling cells are listed, not the whole table; the two counts above catch rows or
    // columns that were lost or added.
    for (const auto& [row, column, text] : c.cells) {
        ASSERT_LT(row, t.rows.size());
        // Asked of this very row, because columnCount() is one number for the table and does not
        // prove that each row is that long. Without both asserts a short table would be indexed
        // past its end.
        ASSERT_LT(column, t.rows[row].size()) << "row " << row;
        EXPECT_EQ(t.rows[row][column], text) << "row " << row << ", column " << column;
    }
    // The notes are cut down to their row numbers, so the comparison covers their count, order and
    // repeats but not their wording.
    std::vector<std::size_t> noted;
    for (const auto& note : t.notes)
        noted.push_back(note.row);
    EXPECT_EQ(noted, c.notedRows);
    EXPECT_EQ(t.title, c.title);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dialects, TableFile,
    testing::Values(
        FileCase{"CalcCommaUtf8Lf", "calc-comma.csv", TableFormat::Delimited, "UTF-8", ',', 7, 4,
                 {{0, 3, "Language"},
                  {3, 0, "Bosnia, and Herzegovina"},
                  {3, 3, "Bosnian, Croatian, Serbian"},
                  {4, 3, "Japanese (Nihongo)"},
                  {5, 0, "C\xC3\xB4te d\xE2\x80\x99Ivoire"},
                  {6, 0, "The \"Big\" Apple state"},
                  {6, 3, "English"}},
                 {5}},
        FileCase{"ExcelSemicolonWindows1252CrLf", "excel-semicolon.csv", TableFormat::Delimited, "Windows-1252", ';',
                 10, 4, {{1, 2, "1,008"}, {8, 3, "\xC3\x9C" "bergangsmetall"}, {9, 0, ""}}, {}},
        FileCase{"ExcelUnicodeText", "excel-unicode.txt", TableFormat::Delimited, "UTF-16", '\t', 7, 3,
                 {{1, 1, "\xCE\xBD\xCE\xB5\xCF\x81\xCF\x8C"},
                  {5, 0, "a \"so-called\" friend"},
                  {6, 0, "moon \xF0\x9F\x8C\x99"}},
                 {}},
        FileCase{"ExcelCsvUtf8WithMark", "excel-utf8.csv", TableFormat::Delimited, "UTF-8", ',', 6, 3,
                 {{0, 0, "River"}, {5, 2, "2850"}}, {}},
        FileCase{"KWordQuiz", "kwordquiz.kvtml", TableFormat::Kvtml, "UTF-8", ',', 6, 2,
                 {{0, 0, "English"}, {0, 1, "French"}, {4, 1, "l'oiseau"}, {5, 0, "fish & chips"}}, {}, "Animals"},
        FileCase{"Parley", "parley.kvtml", TableFormat::Kvtml, "UTF-8", ',', 6, 3,
                 {{0, 2, "Italian"}, {1, 1, "comer"}, {1, 2, "mangiare"}, {5, 2, "vivere"}}, {}, "Verbs"},
        FileCase{"AnkiNotesWithHtml", "anki-notes.txt", TableFormat::Anki, "UTF-8", '\t', 6, 2,
                 {{0, 0, "Mercury"},
                  {1, 1, "the hottest planet (about 465 \xC2\xB0" "C)"},
                  {2, 1, "the \"red planet\""},
                  {3, 1, "the largest planet"},
                  {4, 1, "the planet with bright rings"},
                  {5, 1, "the windiest planet & the farthest"}},
                 {}}),
    CaseName());
// clang-format on

struct TextCase {
    const char* name;
    // A std::string rather than a const char*, because the UTF-16 case holds zero bytes: built
    // with its length of 10 it keeps them all, where a plain literal would end after the two bytes
    // of the mark.
    std::string bytes;
    char delimiter;
    std::vector<Row> rows;
    // Counted from 1, and a row may come twice: the unclosed quote in the second record gives {2,
    // 2}.
    std::vector<std::size_t> notedRows;
};

class DelimitedText : public testing::TestWithParam<TextCase> {};

TEST_P(DelimitedText, CutsAsSpreadsheetsDo)
{
    const TextCase& c = GetParam();
    // The bytes go in undecoded, so the encoding shows in the cells: the single byte E9 must come
    // out as the UTF-8 pair C3 A9.
    const table::TableReading reading = table::ReadDelimited(c.bytes);
    ASSERT_TRUE(reading.table) << reading.error;
    // The delimiter is found, not given. "H;1,008" has one semicolon and one comma on each line,
    // and the semicolon must win; in the comma CSV, "T,A" has no semicolon, so those in "x;y" and
    // "z;w" are text.
    EXPECT_EQ(reading.table->delimiter, c.delimiter);
    // Whole rows are compared, so this also proves that a final line break adds no empty row, that
    // a "sep=|" line is not kept as data, and that a break inside quotes turns into one space.
    EXPECT_EQ(reading.table->rows, c.rows);
    std::vector<std::size_t> noted;
    for (const auto& note : reading.table->notes)
        noted.push_back(note.row);
    EXPECT_EQ(noted, c.notedRows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Quoting, DelimitedText,
    testing::Values(
        TextCase{"DoubledQuotes", "a,\"say \"\"hi\"\"\"\r\nb,\"\"\"\"\r\n", ',', {{"a", "say \"hi\""}, {"b", "\""}}, {}},
        TextCase{"DelimiterInsideQuotes", "a;\"x;y\";z\nb;c;d\n", ';', {{"a", "x;y", "z"}, {"b", "c", "d"}}, {}},
        TextCase{"CrLfInsideQuotesJoined", "a\t\"one\r\ntwo\"\nb\tc\n", '\t', {{"a", "one two"}, {"b", "c"}}, {1}},
        TextCase{"QuoteInsideUnquotedFieldIsText", "5\" floppy,disk\nx,y\n", ',', {{"5\" floppy", "disk"}, {"x", "y"}},
                 {}},
        TextCase{"LoneCrEndsRecords", "a,b\rc,d\r", ',', {{"a", "b"}, {"c", "d"}}, {}},
        TextCase{"NoBreakAtEnd", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}, {}},
        TextCase{"UnclosedQuoteTakesTheRest", "a,b\nc,\"d\ne,f\n", ',', {{"a", "b"}, {"c", "d e,f "}}, {2, 2}},
        TextCase{"DecimalCommaUnderSemicolons", "H;1,008\nHe;4,0026\nLi;6,94\n", ';',
                 {{"H", "1,008"}, {"He", "4,0026"}, {"Li", "6,94"}}, {}},
        TextCase{"Windows1252Letters", "caf\xE9,\x80\n", ',', {{"caf\xC3\xA9", "\xE2\x82\xAC"}}, {}},
        TextCase{"ExcelSepLine", "sep=|\r\na|b,c\r\nd|e\r\n", '|', {{"a", "b,c"}, {"d", "e"}}, {}},
        // A CSV as the quiz's table is written: semicolons in values, quoted commas.
        TextCase{"SemicolonsInsideCommaCsv", "T,A\r\nx;y,\"1,5\"\r\nz;w,2\r\n", ',',
                 {{"T", "A"}, {"x;y", "1,5"}, {"z;w", "2"}}, {}},
        TextCase{"Utf16BigEndian", std::string("\xFE\xFF\0a\0\t\0b\0\n", 10), '\t', {{"a", "b"}}, {}}),
    CaseName());
// clang-format on

TEST(TableLimits, ColumnsPastTenAreNoted)
{
    // "subject" and the numbers 1 to 12 make 13 columns: one for the subject, ten that pass
    // unnoted, and two too many.
    std::string line = "subject";
    for (int i = 1; i <= 12; ++i)
        line += "," + std::to_string(i);
    // The same line twice, to show that the surplus is noted once for the table and not once per
    // row.
    const auto reading = table::ReadDelimited(line + "\n" + line + "\n");
    ASSERT_TRUE(reading.table);
    ASSERT_EQ(reading.table->notes.size(), 1u);
    // Rows count from 1 in notes, so 0 marks a note on the table as a whole.
    EXPECT_EQ(reading.table->notes[0].row, 0u);
    EXPECT_NE(reading.table->notes[0].text.find("columns 12 to 13"), std::string::npos) << reading.table->notes[0].text;
}

TEST(TableLimits, RowsPastAQuizAreLeftOut)
{
    std::string text;
    // Five rows more than kMaxRows, of which kMaxRows + 1 are kept and four left out.
    for (std::size_t i = 0; i < table::kMaxRows + 5; ++i)
        text += "s" + std::to_string(i) + ",v\n";
    const auto reading = table::ReadDelimited(text);
    ASSERT_TRUE(reading.table);
    EXPECT_EQ(reading.table->rows.size(), table::kMaxRows + 1);
    ASSERT_EQ(reading.table->notes.size(), 1u);
    // The single note points to the first row left out: with kMaxRows + 1 rows kept, that is
    // number kMaxRows + 2, counted from 1.
    EXPECT_EQ(reading.table->notes[0].row, table::kMaxRows + 2);
}

TEST(PastedTable, TabsAndTrailingEmptyRows)
{
    // The last line is a lone tab, two empty cells, and must vanish. The break inside the quotes
    // after 2 becomes a space that stays, hence "2 ".
    const auto reading = table::ReadPasted("Name\tValue\r\nOne\t1\r\nTwo\t\"2\r\n\"\r\n\t\r\n");
    ASSERT_TRUE(reading.table);
    EXPECT_EQ(reading.table->format, TableFormat::Pasted);
    // The outer parentheses are needed: the preprocessor does not see braces as grouping and would
    // split the macro's arguments at the commas.
    EXPECT_EQ(reading.table->rows, (std::vector<Row>{{"Name", "Value"}, {"One", "1"}, {"Two", "2 "}}));
}

struct HtmlCase {
    const char* name;
    const char* html;
    const char* text;
};
class AnkiHtml : public testing::TestWithParam<HtmlCase> {};
TEST_P(AnkiHtml, ShowsAsText)
{
    // An escaped "&lt;a&gt;" must survive as "<a>", so text that comes out of a reference must not
    // be taken for a tag. References that cannot be resolved, and a tag that never closes, stay as
    // written.
    EXPECT_EQ(table::HtmlToText(GetParam().html), GetParam().text);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fields, AnkiHtml,
    testing::Values(HtmlCase{"Tags", "<b>bold</b> <i>and</i> <span style=\"x\">more</span>", "bold and more"},
                    HtmlCase{"Breaks", "one<br>two<br/>three<div>four</div>", "one two three four"},
                    HtmlCase{"References", "&lt;a&gt; &amp; &#65;&#x42; &unknown; &#xZZ;",
                             "<a> & AB &unknown; &#xZZ;"},
                    HtmlCase{"Media", "word[sound:word.mp3] <img src=\"a.png\">", "word"},
                    HtmlCase{"UnclosedTag", "a <b", "a <b"}),
    CaseName());
// clang-format on

struct AnkiCase {
    const char* name;
    std::string text;
    std::vector<Row> rows;
    // True when a "#columns:" line names the columns; those names then also stand as the first of
    // the rows.
    bool named;
};
class AnkiHeaders : public testing::TestWithParam<AnkiCase> {};
TEST_P(AnkiHeaders, ChooseHowFieldsAreRead)
{
    const auto reading = table::ReadAnki(GetParam().text);
    ASSERT_TRUE(reading.table) << reading.error;
    // The "#" lines steer the reading and are not rows themselves. Their column numbers count from
    // 1: with notetype in 1 and deck in 2, "Basic", "Default", "q", "a" leaves {"q", "a"}. A line
    // left with no field still gives a row with one empty cell.
    EXPECT_EQ(reading.table->rows, GetParam().rows);
    EXPECT_EQ(reading.table->namedColumns, GetParam().named);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Headers, AnkiHeaders,
    testing::Values(AnkiCase{"SemicolonWithoutHtml", "#separator:Semicolon\n#html:false\na;<b>b</b>\n",
                             {{"a", "<b>b</b>"}}, false},
                    AnkiCase{"PipeNamedColumns", "#separator:pipe\n#columns:Front|Back\nx|y\n",
                             {{"Front", "Back"}, {"x", "y"}}, true},
                    AnkiCase{"NotetypeAndDeckColumnsDropped",
                             "#separator:tab\n#notetype column:1\n#deck column:2\nBasic\tDefault\tq\ta\n",
                             {{"q", "a"}}, false},
                    AnkiCase{"LineOfTagsAloneIsAnEmptyRow", "#separator:tab\n#tags column:1\nsome tags\n", {{""}},
                             false}),
    CaseName());
// clang-format on

struct BadCase {
    const char* name;
    std::string bytes;
    // Only a name handed over with the bytes; the test puts no such file on disk.
    const char* file;
    const char* error;  // a part of the message
};
class UnreadableTable : public testing::TestWithParam<BadCase> {};
TEST_P(UnreadableTable, SaysWhy)
{
    const auto reading = table::ReadTableBytes(GetParam().bytes, GetParam().file);
    EXPECT_FALSE(reading.table);
    // Looks for a part of the message, so the rest may be reworded. The part must not be empty, as
    // an empty string is found in any message.
    EXPECT_NE(reading.error.find(GetParam().error), std::string::npos) << reading.error;
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableTable,
    testing::Values(BadCase{"Empty", "", "a.csv", "empty"},
                    BadCase{"BrokenXml", "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><entries>", "a.kvtml",
                            "not well-formed XML (line 1"},
                    BadCase{"OtherXml", "<?xml version=\"1.0\"?><html/>", "a.kvtml", "not <kvtml>"},
                    BadCase{"OldKvtml", "<?xml version=\"1.0\"?><kvtml><e><o>a</o></e></kvtml>", "a.kvtml",
                            "version 1"},
                    BadCase{"NoLanguage", "<kvtml version=\"2.0\"><identifiers/></kvtml>", "x.kvtml", "names no language"},
                    BadCase{"NoEntries",
                            "<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>A</name></identifier>"
                            "</identifiers><entries/></kvtml>",
                            "x.kvtml", "no entries"}),
    CaseName());
// clang-format on

TEST(TableFileName, MissingFileNamesTheReason)
{
    // A file that cannot be opened is reported like unreadable content, by an empty table and a
    // message; the wording is left open here.
    const auto reading = table::ReadTableFile(Data("no-such-table.csv"));
    EXPECT_FALSE(reading.table);
    EXPECT_FALSE(reading.error.empty());
}

}  // namespace
}  // namespace kestrelon
