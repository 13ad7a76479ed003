#pragma once
// The tables teachers already keep, read into rows of cells: what a spreadsheet
// saves as CSV or tab-separated text (comma, semicolon or tab, found from the file;
// quoted fields with doubled quotes, delimiters and line breaks inside), a table
// pasted from a spreadsheet, a vocabulary file of KWordQuiz or Parley (.kvtml 2.0),
// and Anki's "Notes in Plain Text". Every cell is UTF-8, whatever the file was
// written in (UTF-8 with or without its mark, UTF-16 with its mark, Windows-1252).
//
// A reader never fails on content it can make something of: what it could not
// take as it stood it says in a note naming the row, and goes on.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon::table {

using Row = std::vector<std::string>;

// The most rows a quiz can hold (its data lines), and the most value columns.
inline constexpr std::size_t kMaxRows = 32767;
inline constexpr std::size_t kMaxValueColumns = 10;
// Files larger than this are no table a teacher keeps.
inline constexpr std::uintmax_t kMaxTableBytes = std::uintmax_t{32} << 20;

enum class TableFormat { Delimited, Pasted, Kvtml, Anki };

struct TableNote {
    std::size_t row;  // from 1, as the table's rows count (the first row is 1); 0 for the whole table
    std::string text;
};

struct Table {
    TableFormat format = TableFormat::Delimited;
    std::string encoding;  // "UTF-8", "UTF-16", "Windows-1252" or "ASCII"
    char delimiter = ',';  // of a delimited table
    std::string title;     // a vocabulary file's own title; empty when the table has none
    // The first row names the columns (a vocabulary file's identifiers, Anki's
    // #columns: line); otherwise it may hold names or data, as the teacher says.
    bool namedColumns = false;
    std::vector<Row> rows;
    std::vector<TableNote> notes;
    std::size_t columnCount() const;
};

struct TableReading {
    std::optional<Table> table;
    std::string error;  // why there is no table, naming the row or line where it can
};

// Bytes as they came from a file. preferTab: the file's name ends in .tsv or .tab.
TableReading ReadDelimited(std::string_view bytes, bool preferTab = false);
// The same with the delimiter given rather than found.
TableReading ReadDelimitedAs(std::string_view bytes, char delimiter);
TableReading ReadAnki(std::string_view bytes);
TableReading ReadKvtml(std::string_view bytes);
// Text on the clipboard, as a spreadsheet puts a copied range there: UTF-8 text,
// tab-separated, one row a line.
TableReading ReadPasted(std::string_view utf8);
// Which reader a file needs, from its name and its first bytes; then that reader.
TableReading ReadTableBytes(std::string_view bytes, const std::filesystem::path& name);
TableReading ReadTableFile(const std::filesystem::path& path);

// Bytes in UTF-8, from UTF-8 (its mark dropped), UTF-16 with its mark, or
// Windows-1252; encoding says which it was.
std::string DecodeTableText(std::string_view bytes, std::string& encoding);

// Anki's HTML in a field as the text it shows: tags dropped, line breaks and block
// ends a blank, character references decoded, media references ([sound:...])
// dropped.
std::string HtmlToText(std::string_view html);

}  // namespace kestrelon::table
