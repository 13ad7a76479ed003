/*
 * Turns a table into the text of a quiz file, reads a quiz back as a table, writes rows as CSV and
 * puts a new table into an existing quiz. A new quiz starts with SuggestPlan, whose plan the
 * caller may change before MakeQuiz checks it, cleans the values, and only then picks an encoding
 * and a delimiter that fit them all. An existing quiz goes through ReadQuizTable and comes back
 * through ReplaceTable, which copies the lines around the table and the unchanged rows byte for
 * byte. Both ways share DataLine and the look-alike key, whose being empty is the test for a
 * missing name or subject. Failures are returned as an error text in the result, lesser matters as
 * notes with the table's row, from 1.
 */
#include "quizmaker.h"

#include "grammar.h"
#include "loaderror.h"
#include "numbers.h"
#include "paths.h"
#include "quiz.h"
#include "regularfile.h"
#include "utf8.h"

#include <algorithm>
#include <map>
#include <optional>

namespace kestrelon::table {
namespace {

std::string Number(std::size_t n)
{
    return std::to_string(n);
}
std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Only the plain blank counts here: a tab or a no-break space in front stays. Text made of blanks
// alone becomes empty.
Text LeftTrimmed(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? Text() : Text(text.substr(first));
}

// Tests by a round trip: each character from 0x80 up is encoded and decoded again, and one that
// does not come back as itself does not fit. The text is walked in UTF-16 units, so a character
// written as a surrogate pair is tested as two halves and fails.
bool FitsWindows1252(TextView text)
{
    for (const char16_t c : text)
        if (c >= 0x80
            && Decode(Encode(TextView(&c, 1), TextEncoding::Windows1252), TextEncoding::Windows1252) != TextView(&c, 1))
            return false;
    return true;
}

// A quiz line cannot hold a break, so each break character becomes a blank of its own: a cell with
// "a", CR LF and "b" ends up with two blanks between the letters.
Text OneLine(std::string_view utf8)
{
    Text text = FromUtf8(utf8);
    for (char16_t& c : text)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

// An empty cell is not a number, so a gap in the first row does not stop SuggestPlan from taking
// that row as names.
bool LooksLikeNumber(std::string_view cell)
{
    return !cell.empty() && NumberFromText(FromUtf8(cell)).has_value();
}

// Rows may be shorter than the table is wide; a column past the end reads as empty. The result
// refers into row or to the shared empty string, so the row must outlive it.
const std::string& Cell(const Row& row, std::size_t column)
{
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

// A row without cells is blank too, since nothing in it fails the test. Cells are judged by their
// look-alike key, not by their length, so a row of blanks alone counts as blank.
bool BlankRow(const Row& row)
{
    return std::all_of(row.begin(), row.end(),
                       [](const std::string& cell) { return grammar::LookAlikeKey(FromUtf8(cell)).empty(); });
}

// The line CATEGORY n with its text from position 12 on, unchanged.
Text CategoryLine(std::size_t number, TextView text)
{
    Text line(grammar::kCategoryLine);
    line += DecimalText(static_cast<long long>(number));
    // A one-digit number gets a blank after it, so that it takes the same two places as 10 and the
    // text starts at the same position either way.
    if (number < 10)
        line += u' ';
    line += text;
    return line;
}

// The delimiters tried, most familiar first; none is a blank, a quote, a bracket
// or a character a spreadsheet treats specially.
constexpr TextView kDelimiters = u",;|~^#@%&*+=/\\!$\u00A6\u00A7\u00A4\u00AC\t";

// The data line of a row: a subject that starts with an apostrophe gets a blank
// before it, which the player drops, so the line is not taken for a comment.
Text DataLine(const std::vector<Text>& fields, TextView delimiter)
{
    Text line;
    // Only the first field can stand at the start of the line, so the others need no such blank.
    if (!fields.empty() && fields[0].starts_with(grammar::kCommentMark))
        line += u' ';
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += delimiter;
        line += fields[i];
    }
    return line;
}

// The lines of a file with their breaks, as the quiz reader counts them.
std::vector<std::string_view> LinesWithBreaks(std::string_view bytes)
{
    // The pieces are views into bytes, which must outlive them, and put together they give the
    // input again. "a\r\nb\rc" gives "a\r\n", "b\r" and "c".
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        // CR LF is one break: without this step it would count as two lines, and the line numbers
        // from the quiz reader would point at the wrong lines.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(bytes.substr(start, i + 1 - start));
        start = i + 1;
    }
    // A last line without a break still counts; after a final break no empty line is added.
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

std::string_view BreakOf(std::string_view line)
{
    // The pair must be tested before the single LF, which would match it as well. A line without a
    // break, the last of a file, gets CR LF.
    if (line.ends_with("\r\n"))
        return "\r\n";
    if (line.ends_with('\n'))
        return "\n";
    if (line.ends_with('\r'))
        return "\r";
    return "\r\n";
}

// Where the table of the data block stands in the file.
class TablePlace : public LoadObserver {
public:
    // Called for the lines as the quiz is read. A DATA line decides whether the field names that
    // follow belong to an object table; those names then set the place and clear the data lines
    // gathered so far, so a later object table replaces an earlier one.
    void line(std::size_t number, LineRole role, const Text& text) override
    {
        if (role == LineRole::Data) {
            m_object = TextView(text).substr(grammar::kDataKey.size()) == grammar::kObjectTable;
        } else if (role == LineRole::FieldNames && m_object) {
            fieldNames = number;
            dataLines.clear();
        } else if (role == LineRole::DataLine) {
            dataLines.push_back(number);
        }
    }
    void dataLine(std::size_t number, std::string_view, TextEncoding) override { dataLines.push_back(number); }

    // Line numbers count from 1, so 0 means that no table was found. ReplaceTable relies on that
    // before it subtracts 1 to index the lines.
    std::size_t fieldNames = 0;
    std::vector<std::size_t> dataLines;

private:
    bool m_object = false;
};

}  // namespace

// The name comes from the first row only if the plan says it holds names and something visible
// stands there; otherwise the column is numbered from 1, so column index 2 becomes "Column 3". The
// category index must lie within the plan's columns, as at() throws otherwise.
std::string CategoryName(const Table& table, const QuizPlan& plan, std::size_t category)
{
    const std::size_t column = plan.categoryColumns.at(category);
    if (plan.firstRowNames && !table.rows.empty()) {
        const std::string name = ToUtf8(LeftTrimmed(OneLine(Cell(table.rows[0], column))));
        if (!grammar::LookAlikeKey(FromUtf8(name)).empty())
            return name;
    }
    return "Column " + Number(column + 1);
}

// Offers the columns after the first as categories, from the left until the limit is reached.
// MakeQuiz checks the plan again, so a caller may change any part of it.
QuizPlan SuggestPlan(const Table& table)
{
    QuizPlan plan;
    const std::size_t columns = table.columnCount();
    for (std::size_t c = 1; c < columns && plan.categoryColumns.size() < kMaxValueColumns; ++c)
        plan.categoryColumns.push_back(c);
    // A table that states its column names is believed. For the others the first row is taken as
    // names when it is not blank, no cell of it is a number and at least one more row follows:
    // "Country, Born" above "France, 1958" is a row of names, while "France, 1958" on top is data.
    plan.firstRowNames = table.namedColumns;
    // Anki's notes name their fields only in a #columns: line.
    if (!table.namedColumns && table.format != TableFormat::Anki && !table.rows.empty())
        plan.firstRowNames = std::none_of(table.rows[0].begin(), table.rows[0].end(), LooksLikeNumber)
                          && !BlankRow(table.rows[0]) && table.rows.size() > 1;
    plan.title = table.title;
    if (plan.title.empty() && plan.firstRowNames && !table.rows.empty())
        plan.title = ToUtf8(LeftTrimmed(OneLine(Cell(table.rows[0], 0))));
    if (plan.title.empty())
        plan.title = "Quiz";
    // Only rows with a subject count, as MakeQuiz leaves the others out. The pass length is then
    // kept between 1 and the default, so a table with 4 such rows suggests 4 if the default is not
    // lower.
    std::size_t rows = 0;
    for (std::size_t r = plan.firstRowNames ? 1 : 0; r < table.rows.size(); ++r)
        rows += !grammar::LookAlikeKey(FromUtf8(Cell(table.rows[r], plan.subjectColumn))).empty();
    plan.passLength = static_cast<int>(std::clamp<std::size_t>(rows, 1, kDefaultPassLength));
    return plan;
}

// The steps depend on their order: look-alike values are made one before the texts are collected,
// the delimiter is chosen from the final texts, and the bytes are encoded last. When error is set,
// bytes stays empty, though notes may already have been gathered.
MadeQuiz MakeQuiz(const Table& table, const QuizPlan& plan)
{
    MadeQuiz made;
    const std::size_t columns = table.columnCount();
    const std::size_t categories = plan.categoryColumns.size();
    if (columns < 2) {
        made.error = "the table has one column only: a quiz needs a subject and at least one column to ask about "
                     "(is it separated by something other than commas, semicolons or tabs?)";
        return made;
    }
    if (categories == 0) {
        made.error = "pick at least one column to ask about";
        return made;
    }
    if (categories > kMaxValueColumns) {
        made.error = "a quiz asks about at most ten categories; " + Number(categories) + " columns are picked";
        return made;
    }
    if (plan.subjectColumn >= columns) {
        made.error = "the subject column " + Number(plan.subjectColumn + 1) + " is not in the table";
        return made;
    }
    // Each picked column must be in the table, must not be the subject and must occur once; the
    // code below indexes by these columns without checking again.
    for (std::size_t i = 0; i < categories; ++i) {
        const std::size_t column = plan.categoryColumns[i];
        if (column >= columns || column == plan.subjectColumn
            || std::count(plan.categoryColumns.begin(), plan.categoryColumns.end(), column) > 1) {
            made.error = "column " + Number(column + 1)
                       + " cannot be a category: it is not in the table, is the subject, or is picked twice";
            return made;
        }
    }
    // Notes carry the table's row from 1, with the row of names counted. Those about the quiz as a
    // whole use row 0, which the sort at the end puts first.
    const auto note = [&](std::size_t row, std::string text) { made.notes.push_back({row, std::move(text)}); };

    // The rows as the quiz will hold them: subject first, then a value a category.
    std::vector<std::vector<Text>> lines;
    // Grows together with lines, one entry each, so that notes made after rows were left out still
    // name the right row. With row 1 as names and row 3 blank, the second line has rowOf 4.
    std::vector<std::size_t> rowOf;  // the table's row of each line, from 1
    std::vector<Text> names;
    for (std::size_t i = 0; i < categories; ++i)
        names.push_back(FromUtf8(CategoryName(table, plan, i)));
    for (std::size_t r = plan.firstRowNames ? 1 : 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        const std::size_t number = r + 1;
        // Blank rows go without a note; a row that has values but no subject is left out with one.
        if (BlankRow(row))
            continue;
        std::vector<Text> fields;
        fields.push_back(OneLine(Cell(row, plan.subjectColumn)));
        for (const std::size_t column : plan.categoryColumns)
            fields.push_back(OneLine(Cell(row, column)));
        if (grammar::LookAlikeKey(fields[0]).empty()) {
            note(number, "row " + Number(number) + " has no subject: left out");
            continue;
        }
        // Tested after the blank and subjectless rows are skipped, so such rows at the end of a
        // full table do not cause the note.
        if (lines.size() == grammar::kMaxDataLines) {
            note(number, "a quiz holds at most " + Number(grammar::kMaxDataLines) + " rows: row " + Number(number)
                             + " and those after it are left out");
            break;
        }
        // Position 0 is the subject and position f the category f - 1, hence names[f - 1]. A value
        // of blanks alone is emptied without the note on dropped blanks, but gets the one on the
        // empty option.
        for (std::size_t f = 0; f < fields.size(); ++f) {
            Text trimmed = LeftTrimmed(fields[f]);
            if (trimmed.size() != fields[f].size() && !trimmed.empty())
                note(number, "row " + Number(number) + ": the blanks before " + Quoted(ToUtf8(trimmed))
                                 + " are dropped, as the player drops them");
            fields[f] = std::move(trimmed);
            if (f > 0 && fields[f].empty())
                note(number, "row " + Number(number) + " has no " + ToUtf8(names[f - 1]) + ": its option shows empty");
        }
        lines.push_back(std::move(fields));
        rowOf.push_back(number);
    }
    if (lines.empty()) {
        made.error = "the table has no row with a subject to ask about";
        return made;
    }
    // Values that only look alike would show as two options, one scored wrong:
    // all are written alike, as the one without the extra blanks or invisible
    // characters when there is one.
    for (std::size_t f = 1; f <= categories; ++f) {
        // For this category, the different spellings found under each look-alike key, in the order
        // they first appear. They are gathered from all lines before any value is changed, so the
        // choice below does not depend on the line being looked at.
        std::map<Text, std::vector<Text>> spellings;
        for (const auto& fields : lines) {
            auto& seen = spellings[grammar::LookAlikeKey(fields[f])];
            if (std::find(seen.begin(), seen.end(), fields[f]) == seen.end())
                seen.push_back(fields[f]);
        }
        for (std::size_t l = 0; l < lines.size(); ++l) {
            Text& value = lines[l][f];
            const Text key = grammar::LookAlikeKey(value);
            const auto& seen = spellings[key];
            if (seen.size() < 2)
                continue;
            // The key itself is used if some row is spelled exactly so, even if a later one;
            // otherwise the first spelling found wins. Each row under the key thus gets the same
            // text.
            const Text& written = std::find(seen.begin(), seen.end(), key) != seen.end() ? key : seen.front();
            if (value == written)
                continue;
            note(rowOf[l], "row " + Number(rowOf[l]) + ": " + Quoted(ToUtf8(value)) + " in " + ToUtf8(names[f - 1])
                               + " only looks like " + Quoted(ToUtf8(written))
                               + " (a blank or an invisible character differs); written as that");
            value = written;
        }
    }
    // Quote marks are only reported, at most once a row, and the value is left alone. This runs
    // after spellings are made one, so the note shows the value as it will be written.
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (const Text& value : lines[l])
            if (value.starts_with(u'"') || (value.size() > 1 && value.ends_with(u'"'))) {
                note(rowOf[l], "row " + Number(rowOf[l]) + ": " + Quoted(ToUtf8(value))
                                   + " begins or ends with a quote mark, kept as it is; the checker asks whether a "
                                     "spreadsheet left it there");
                break;
            }
    std::map<Text, std::size_t> subjects;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Repeated subjects stay in the quiz and are only noted. try_emplace keeps the first
        // entry, so with one subject in rows 2, 5 and 9 both later notes point to row 2.
        const auto [it, fresh] = subjects.try_emplace(grammar::LookAlikeKey(lines[l][0]), rowOf[l]);
        if (!fresh)
            note(rowOf[l], "row " + Number(rowOf[l]) + ": the subject " + Quoted(ToUtf8(lines[l][0]))
                               + " is also in row " + Number(it->second) + "; give each subject one row");
    }

    Text title = LeftTrimmed(OneLine(plan.title));
    if (grammar::LookAlikeKey(title).empty())
        title = u"Quiz";
    std::vector<Text> questions;
    std::vector<Text> explanations;
    for (std::size_t i = 0; i < categories; ++i) {
        // A plan may give fewer texts than there are categories, or blank ones; each of these gets
        // the default. A given text has its breaks turned into blanks but keeps the blanks in
        // front.
        const auto pick = [&](const std::vector<std::string>& given, std::string_view fallback) {
            const Text text = i < given.size() ? OneLine(given[i]) : Text();
            return grammar::LookAlikeKey(text).empty() ? FromUtf8(fallback) : text;
        };
        questions.push_back(pick(plan.questions, kDefaultQuestion));
        explanations.push_back(pick(plan.explanations, kDefaultExplanation));
    }
    Text defaultCategory = FromUtf8(plan.defaultCategory);
    // The default must equal a category name exactly, as CategoryName made it. An empty one
    // quietly becomes all categories; one that matches nothing does so with a note.
    if (!grammar::IsAllCategories(defaultCategory)
        && std::find(names.begin(), names.end(), defaultCategory) == names.end()) {
        if (!defaultCategory.empty())
            note(0, "the default category " + Quoted(plan.defaultCategory) + " is none of the quiz's; all are asked");
        defaultCategory = FromUtf8(kAllCategories);
    }
    // At least 1, and at most the number of rows: a plan for 20 questions over 8 rows becomes 8,
    // with a note.
    std::size_t passLength = static_cast<std::size_t>(std::max(plan.passLength, 1));
    if (passLength > lines.size()) {
        note(0, "a pass asks " + Number(lines.size()) + " questions, one a row, not " + Number(passLength));
        passLength = lines.size();
    }
    passLength = std::min<std::size_t>(passLength, 32767);

    // Every text of the file, for its encoding and its delimiter.
    std::vector<const Text*> texts{&title};
    // These pointers lead into title, names and lines, so none of the three may be changed or grow
    // from here on.
    for (const Text& name : names)
        texts.push_back(&name);
    for (const auto& fields : lines)
        for (const Text& field : fields)
            texts.push_back(&field);
    const auto fitsAll = [&](auto&& fits) {
        return std::all_of(texts.begin(), texts.end(), [&](const Text* text) { return fits(*text); });
    };
    // Windows-1252 is used only if every text fits it. Questions and explanations are tested apart
    // because they matter for the encoding but not for the delimiter, as they do not stand in data
    // lines. The default category needs no test of its own: it is one of the names or the fixed
    // text for all.
    bool windows1252 = fitsAll(FitsWindows1252);
    for (const auto& list : {questions, explanations})
        for (const Text& text : list)
            windows1252 = windows1252 && FitsWindows1252(text);
    Text delimiter;
    // The first candidate that occurs in no title, name or value is taken, as a field cannot
    // escape it. One value "Paris, Texas" rules out the comma for the whole file and the semicolon
    // is tried next.
    for (const char16_t candidate : kDelimiters) {
        if (windows1252 && !FitsWindows1252(TextView(&candidate, 1)))
            continue;
        if (fitsAll([&](const Text& text) { return text.find(candidate) == Text::npos; })) {
            delimiter.assign(1, candidate);
            break;
        }
    }
    if (delimiter.empty()) {
        made.error = "every character a quiz can separate its fields with stands in some value of the table";
        return made;
    }

    std::vector<Text> file;
    file.push_back(Text(grammar::kMagic));
    file.push_back(Text(grammar::kDelimiterKey) + u'"' + delimiter + u'"');
    if (plan.noneOfTheAbove)
        file.push_back(Text(grammar::kNoneOfAboveKey) + Text(grammar::kNoneOfAboveOn));
    file.push_back(Text(grammar::kDefaultKey) + defaultCategory);
    file.push_back(Text(grammar::kDataKey) + Text(grammar::kObjectTable));
    std::vector<Text> header{title};
    header.insert(header.end(), names.begin(), names.end());
    // The title and the names take the same form as a data line: the title stands where the
    // subjects do, each name above its values.
    file.push_back(DataLine(header, delimiter));
    for (const auto& fields : lines)
        file.push_back(DataLine(fields, delimiter));
    file.push_back(Text());
    // The template most categories share is the block's default line; each other
    // category gets a line of its own.
    const auto common = [&](const std::vector<Text>& list, std::string_view fallback) {
        std::map<Text, std::size_t> counts;
        for (const Text& text : list)
            ++counts[text];
        // The fallback is the best until another text occurs more often, and among equals the
        // earlier stays. With A, A and B the result is A and only the third category needs its own
        // line; with the fallback and B once each it is the fallback.
        Text best = FromUtf8(fallback);
        for (const Text& text : list)
            if (counts[text] > counts[best])
                best = text;
        return best;
    };
    file.push_back(Text(grammar::kAnswerLine));
    const Text explanation = common(explanations, kDefaultExplanation);
    // An explanation that itself begins like a category line cannot be the default line, as it
    // would be read as one. Each category then gets its own line, and a single full stop takes the
    // place of the default.
    for (std::size_t i = 0; i < categories; ++i)
        if (explanations[i] != explanation || explanation.starts_with(grammar::kCategoryLine))
            file.push_back(CategoryLine(i + 1, explanations[i]));
    file.push_back(explanation.starts_with(grammar::kCategoryLine) ? u"." : explanation);
    file.push_back(Text(grammar::kQuestionsLine));
    const Text question = common(questions, kDefaultQuestion);
    for (std::size_t i = 0; i < categories; ++i)
        if (questions[i] != question)
            file.push_back(CategoryLine(i + 1, questions[i]));
    // The default question is preceded by the range of question numbers, "1-10" for a pass of ten
    // and plain "1" for a pass of one. With the number in front it cannot be taken for a category
    // line, so the questions need no case like that of the explanations.
    Text numbers = u"1";
    if (passLength > 1)
        numbers += u"-" + DecimalText(static_cast<long long>(passLength));
    file.push_back(numbers + u' ' + question);
    file.push_back(Text(grammar::kScoresLine));

    Text whole;
    for (const Text& line : file)
        whole += line + u"\r\n";
    if (windows1252) {
        // Letters such as "Ã©" are, byte for byte, UTF-8 too, and a file of them is
        // read as UTF-8: such a table is written in UTF-8 with its mark.
        made.bytes = Encode(whole, TextEncoding::Windows1252);
        Utf8Detector utf8;
        utf8.feed(made.bytes.data(), made.bytes.size());
        windows1252 = !utf8.isUtf8();
    }
    made.encoding = windows1252 ? "Windows-1252" : "UTF-8";
    if (!windows1252)
        made.bytes = "\xEF\xBB\xBF" + ToUtf8(whole);
    made.delimiter = ToUtf8(delimiter);
    made.rows = lines.size();
    // The sort is stable so that notes on the same row stay in the order in which they were made.
    std::stable_sort(made.notes.begin(), made.notes.end(),
                     [](const TableNote& a, const TableNote& b) { return a.row < b.row; });
    return made;
}

// Gives the same shape that ReplaceTable takes: row 0 is the title and the category names, each
// later row a subject and its values. ReplaceTable also uses it for the old rows it compares with.
QuizTable ReadQuizTable(const Text& path)
{
    QuizTable table;
    const QuizReading reading = ReadQuiz(path);
    if (!reading.quiz) {
        table.error = ToUtf8(ReasonText(reading.error));
        return table;
    }
    const Quiz& quiz = *reading.quiz;
    const QuizHeader& header = quiz.header();
    const auto count = static_cast<std::size_t>(header.categoryCount);
    Row names{ToUtf8(header.title)};
    for (std::size_t c = 0; c < count; ++c)
        names.push_back(ToUtf8(header.categories[c]));
    table.rows.push_back(std::move(names));
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < quiz.lineCount(); ++i) {
        // Fills the same vector for each line with one field more than there are categories, the
        // subject. The fields are still in the quiz's encoding and are decoded here into strings
        // of their own.
        quiz.values(i, count + 1, fields);
        Row row;
        for (const std::string_view field : fields)
            row.push_back(ToUtf8(Decode(field, quiz.encoding())));
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Starts with the UTF-8 mark and ends each row with CR LF. A cell is quoted only if it holds a
// comma, a quote or a break, and quotes inside are doubled: a "b" is written as "a ""b""".
std::string WriteCsv(const std::vector<Row>& rows)
{
    std::string out = "\xEF\xBB\xBF";
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ',';
            const std::string& cell = row[c];
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char ch : cell) {
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

// The file is read as a quiz, to find the table by line numbers, and again as raw bytes, to copy
// the lines around it. Nothing is written to disk: the new contents are returned in bytes, which
// stays empty when error is set.
ReplacedQuiz ReplaceTable(const Text& path, const std::vector<Row>& rows)
{
    ReplacedQuiz replaced;
    TablePlace place;
    const QuizReading reading = ReadQuiz(path, &place);
    if (!reading.quiz) {
        replaced.error = ToUtf8(ReasonText(reading.error));
        return replaced;
    }
    if (reading.fileEncoding == FileEncoding::Utf16LittleEndian
        || reading.fileEncoding == FileEncoding::Utf16BigEndian) {
        replaced.error = "the quiz is written in UTF-16, whose lines cannot be kept byte for byte around a new "
                         "table: save it as UTF-8 first";
        return replaced;
    }
    if (place.fieldNames == 0) {
        replaced.error = "the quiz has no data table (no DATA=OBJECT line)";
        return replaced;
    }
    if (rows.empty()) {
        replaced.error = "the new table is empty: it needs at least its first row, the title and the category names";
        return replaced;
    }
    const auto path8 = ToPath(path);
    FileContents file;
    if (path8)
        file = ReadRegularFile(*path8, kMaxFileBytes);
    if (!path8 || file.fault != FileFault::None || file.tooLarge) {
        replaced.error = file.reason.empty() ? "the quiz file cannot be read" : file.reason;
        return replaced;
    }
    const std::vector<std::string_view> lines = LinesWithBreaks(file.bytes);
    // The line numbers come from an earlier reading than the bytes. If the file has become too
    // short for them, indexing would run past its end.
    if (place.fieldNames > lines.size()) {
        replaced.error = "the quiz file changed while it was read";
        return replaced;
    }
    const Quiz& quiz = *reading.quiz;
    const TextEncoding encoding = quiz.encoding();
    const Text& delimiter = quiz.delimiter();
    if (delimiter.empty() || quiz.delimiterBytes().empty()) {
        replaced.error = "the quiz has no delimiter its data lines can hold (DELIMITER=): its table cannot be written";
        return replaced;
    }

    Row header = rows.front();
    // Spreadsheets often leave empty columns at the right, so nameless columns at the end are
    // dropped. The title cell always stays, so width is at least 1 and width - 1, the number of
    // categories, cannot wrap round.
    while (header.size() > 1 && grammar::LookAlikeKey(FromUtf8(header.back())).empty())
        header.pop_back();
    const std::size_t width = header.size();
    if (width - 1 > kMaxValueColumns) {
        replaced.error = "row 1 names " + Number(width - 1) + " categories; a quiz asks about at most ten";
        return replaced;
    }
    const QuizTable old = ReadQuizTable(path);
    // Makes rows comparable: short ones are filled with empty cells, and empty cells past the
    // width are removed. With width 3, both a,b and a,b,,, become three cells and count as equal.
    // A filled cell past the width stays and makes the rows differ.
    const auto padded = [](Row row, std::size_t size) {
        row.resize(std::max(row.size(), size));
        while (row.size() > size && row.back().empty())
            row.pop_back();
        return row;
    };
    // Builds the bytes of one line in the quiz's own delimiter and encoding, which are kept as
    // they are. A value that holds the delimiter or does not fit the encoding sets replaced.error
    // and returns false, and the caller gives up the whole replacement.
    const auto lineOf = [&](const Row& row, std::size_t number, std::string& bytes) -> bool {
        std::vector<Text> fields;
        for (std::size_t c = 0; c < width; ++c) {
            Text field = OneLine(Cell(row, c));
            if (!delimiter.empty() && field.find(delimiter) != Text::npos) {
                replaced.error = "row " + Number(number) + ": " + Quoted(ToUtf8(field)) + " holds the quiz's delimiter "
                               + Quoted(ToUtf8(delimiter))
                               + ": choose another delimiter in the quiz (DELIMITER=), or take it out of the value";
                return false;
            }
            if (encoding == TextEncoding::Windows1252 && !FitsWindows1252(field)) {
                replaced.error = "row " + Number(number) + ": " + Quoted(ToUtf8(field))
                               + " has characters the quiz's encoding, Windows-1252, cannot hold: save the quiz as "
                                 "UTF-8 first";
                return false;
            }
            fields.push_back(std::move(field));
        }
        if (row.size() > width
            && !std::all_of(row.begin() + static_cast<std::ptrdiff_t>(width), row.end(),
                            [](const std::string& cell) { return cell.empty(); }))
            replaced.notes.push_back({number,
                                      "row " + Number(number)
                                          + " has more cells than row 1 names categories: the rest is left out"});
        bytes = Encode(DataLine(fields, delimiter), encoding);
        return true;
    };

    // New lines take the break of the field names line, so a file with plain LF keeps it.
    const std::string_view lineBreak = BreakOf(lines[place.fieldNames - 1]);
    std::string out;
    for (std::size_t i = 0; i + 1 < place.fieldNames; ++i)
        out += lines[i];
    // A row that did not change keeps its line as the file had it.
    const auto put = [&](const Row& row, std::size_t number, const Row* before, std::size_t fileLine) -> bool {
        // Without a line to compare with, before is null and the row is written anew. Only written
        // rows raise changedLines.
        if (before && padded(row, width) == padded(*before, width)) {
            out += lines[fileLine - 1];
            return true;
        }
        std::string bytes;
        if (!lineOf(row, number, bytes))
            return false;
        out += bytes;
        out += lineBreak;
        ++replaced.changedLines;
        return true;
    };
    // On failure a fresh result is returned with the error alone, so no notes or count from a
    // half-built table reach the caller.
    if (!put(header, 1, old.rows.empty() ? nullptr : &old.rows[0], place.fieldNames))
        return {{}, replaced.error, 0, {}};
    std::size_t written = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (BlankRow(rows[r]))
            continue;
        if (written == grammar::kMaxDataLines) {
            replaced.error = "the new table has more than " + Number(grammar::kMaxDataLines)
                           + " rows, more than a quiz holds";
            return {{}, replaced.error, 0, {}};
        }
        // Rows are matched by position among those written, not by subject: a row inserted at the
        // top makes each later one be compared with its former neighbour. Row 0 of old.rows is the
        // header, hence the + 1: the third data row, written being 2, is compared with old.rows[3]
        // and may keep the line dataLines[2].
        const bool kept = written < place.dataLines.size() && written + 1 < old.rows.size();
        if (!put(rows[r], r + 1, kept ? &old.rows[written + 1] : nullptr, kept ? place.dataLines[written] : 0))
            return {{}, replaced.error, 0, {}};
        ++written;
    }
    // Old data lines beyond the new rows are not copied, and each counts as a change: 10 old lines
    // and 7 new rows add 3.
    if (written < place.dataLines.size())
        replaced.changedLines += place.dataLines.size() - written;
    // A line number counted from 1 is also the index, from 0, of the line after it: if the last
    // data line is 12, copying goes on at lines[12], the 13th. A table without data lines goes on
    // after its field names.
    const std::size_t after = place.dataLines.empty() ? place.fieldNames : place.dataLines.back();
    for (std::size_t i = after; i < lines.size(); ++i)
        out += lines[i];
    replaced.bytes = std::move(out);
    return replaced;
}

}  // namespace kestrelon::table
