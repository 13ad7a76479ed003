// libFuzzer target: the table readers, and the quiz made from what they read.
// The first byte picks the reader; the rest is the file. Checked: cells are valid
// UTF-8 on one line, a table within a quiz's limits; its CSV reads back to the same
// rows; the quiz made from it loads with its rows and subjects, and its own table
// put back into it changes no byte.

#include "quizmaker.h"
#include "tablereader.h"
#include "textstream.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

using namespace kestrelon;

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_table: invariant broken: %s\n", what);
    std::abort();
}

const std::filesystem::path& QuizPath()
{
    static const std::filesystem::path path = std::filesystem::temp_directory_path()
                                            / ("fuzz_table-" + std::to_string(getpid()) + ".txt");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const char* const kNames[] = {"t.csv", "t.tsv", "t.kvtml", "t.txt"};
    const unsigned pick = data[0] % 5;
    const table::TableReading reading = pick == 4 ? table::ReadPasted(bytes)
                                                  : table::ReadTableBytes(bytes, kNames[pick]);
    if (!reading.table) {
        Require(!reading.error.empty(), "a table that failed says why");
        return 0;
    }
    const table::Table& t = *reading.table;
    Require(t.rows.size() <= table::kMaxRows + 1, "rows within a quiz");
    for (const table::Row& row : t.rows) {
        Require(!row.empty(), "a row has a cell");
        for (const std::string& cell : row) {
            Utf8Detector utf8;
            utf8.feed(cell.data(), cell.size());
            Require(utf8.isValid(), "cells are UTF-8");
            Require(cell.find_first_of("\r\n") == std::string::npos, "cells are one line");
        }
    }
    const std::string csv = table::WriteCsv(t.rows);
    const table::TableReading again = table::ReadDelimitedAs(csv, ',');
    Require(again.table && again.table->rows == t.rows, "the table's CSV reads back to its rows");

    if (t.columnCount() < 2)
        return 0;
    const table::QuizPlan plan = table::SuggestPlan(t);
    const table::MadeQuiz made = table::MakeQuiz(t, plan);
    if (!made.error.empty())
        return 0;
    std::ofstream(QuizPath(), std::ios::binary | std::ios::trunc) << made.bytes;
    const Text path = QuizPath().u16string();
    const table::QuizTable back = table::ReadQuizTable(path);
    Require(back.error.empty(), "the quiz made loads");
    Require(back.rows.size() == made.rows + 1, "the quiz holds a line a row");
    Require(back.rows[0].size() == plan.categoryColumns.size() + 1, "the quiz has a category a column");
    const table::ReplacedQuiz replaced = table::ReplaceTable(path, back.rows);
    Require(replaced.error.empty(), "the quiz's own table goes back into it");
    Require(replaced.bytes == made.bytes, "its own table changes no byte of the quiz");
    return 0;
}
