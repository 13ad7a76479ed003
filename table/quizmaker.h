#pragma once
// A quiz file made from a table, and the table of a quiz file written back for a
// spreadsheet or put back into the file.
//
// The quiz written holds every value of the table as the player will show it: the
// maker picks a delimiter no value holds, writes Windows-1252 where every text fits
// (any player reads it) and UTF-8 with its mark otherwise, and says in notes what
// it changed and why: leading blanks the player would drop, values that only look
// alike (which the player would score apart), rows it left out.
//
// Reading a quiz back goes through the engine's own reader, never a second one.

#include "tablereader.h"
#include "text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon::table {

inline constexpr std::string_view kDefaultQuestion = "What is the [CAT] of [OBJ]?";
inline constexpr std::string_view kDefaultExplanation = "The [CAT] of [OBJ] is [ANS].";
inline constexpr std::string_view kAllCategories = "All";
inline constexpr int kDefaultPassLength = 10;

// What the teacher picks. Columns count from 0.
struct QuizPlan {
    std::string title;
    std::size_t subjectColumn = 0;
    std::vector<std::size_t> categoryColumns;  // at most kMaxValueColumns
    bool firstRowNames = true;                 // the first row names the columns
    // One a category, in the order of categoryColumns; a missing or empty one is
    // the default template.
    std::vector<std::string> questions;
    std::vector<std::string> explanations;
    bool noneOfTheAbove = false;
    std::string defaultCategory{kAllCategories};  // a category's name, or "All"
    int passLength = kDefaultPassLength;
};

// What a table suggests: its own title, or the first row's subject cell; the
// first column the subject and the next ten the categories; names in the first
// row when no cell of it is a number; a pass as long as ten questions or the
// rows, whichever is less.
QuizPlan SuggestPlan(const Table& table);

// A category's name as the quiz will have it: the first row's cell, or "Column N".
std::string CategoryName(const Table& table, const QuizPlan& plan, std::size_t category);

struct MadeQuiz {
    std::string bytes;  // the file; empty when error says why there is none
    std::string error;
    std::string encoding;  // "Windows-1252" or "UTF-8"
    std::string delimiter;
    std::size_t rows = 0;          // data lines written
    std::vector<TableNote> notes;  // what was changed or left out, by the table's row
};

MadeQuiz MakeQuiz(const Table& table, const QuizPlan& plan);

// The data table of the quiz file at path, as the player reads it: the header
// record (title, then the category names) and one row a data line, each value
// without the leading blanks the player drops.
struct QuizTable {
    std::vector<Row> rows;
    std::string error;  // why the quiz could not be read
};
QuizTable ReadQuizTable(const Text& path);

// Rows as a spreadsheet reads CSV: UTF-8 with its mark, comma, fields quoted (and
// their quotes doubled) where they hold a comma, a quote or a line break, CR LF.
std::string WriteCsv(const std::vector<Row>& rows);

struct ReplacedQuiz {
    std::string bytes;  // the whole file; empty when error says why not
    std::string error;
    std::size_t changedLines = 0;
    std::vector<TableNote> notes;
};
// The quiz file at path with its data table replaced by rows (the first row the
// title and the category names, as ReadQuizTable gives them): every other line of
// the file keeps its bytes, and so does every line whose row did not change.
ReplacedQuiz ReplaceTable(const Text& path, const std::vector<Row>& rows);

}  // namespace kestrelon::table
