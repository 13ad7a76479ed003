/*
 * Turns the bytes of a spreadsheet export, an Anki text file, a KVTML vocabulary file or a pasted
 * range into one Table of UTF-8 cells. ReadTableFile loads the bytes and ReadTableBytes picks the
 * reader by extension and first characters. The delimited, Anki and pasted readers share one
 * record parser; KVTML goes through an XML handler. Every successful reading passes through Done,
 * and so through Finish, which flattens line breaks, applies the quiz limits and sorts the notes.
 * A failed reading carries an error and no table, so callers test for the table before using it.
 */
#include "tablereader.h"

#include "numbers.h"
#include "regularfile.h"
#include "text.h"
#include "textstream.h"
#include "utf8.h"
#include "xmlreader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>

namespace kestrelon::table {
namespace {

std::string Number(std::size_t n)
{
    return std::to_string(n);
}

// Used to compare keywords without regard to case. The cast matters: std::tolower is undefined for
// negative values, which bytes from 0x80 up are where char is signed.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Appends UTF-16 bytes, already without their byte order mark, to out as UTF-8. Whatever cannot be
// decoded becomes U+FFFD, so one bad unit does not cost the rest of the text.
void AppendUnit16(std::string& out, std::string_view bytes, bool bigEndian)
{
    std::size_t i = 0;
    const auto unit = [&](std::size_t at) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // A high surrogate needs two more bytes after its own, hence i + 3. For D83D DE00 the sum
        // is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                // Together with the step of the loop this passes all four bytes of the pair. When
                // the second unit is no low surrogate, nothing extra is skipped and that unit is
                // read again on its own.
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : char32_t{u});
    }
    // The loop stops at size - 1 when the length is odd; the single byte left over is half a unit
    // and is marked as broken.
    if (i < bytes.size())
        AppendUtf8(out, 0xFFFD);
}

// UTF-8 bytes as valid UTF-8: a broken sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        if (data[i] < 0x80) {
            out += static_cast<char>(data[i++]);
            continue;
        }
        // ASCII was dealt with above, so this sees lead bytes and stray continuation bytes. The
        // loop advances by step.length for broken sequences too, and so relies on it being at
        // least 1.
        const Utf8Step step = ReadUtf8(data + i, bytes.size() - i);
        if (step.valid)
            out.append(bytes.substr(i, step.length));
        else
            AppendUtf8(out, 0xFFFD);
        i += step.length;
    }
    return out;
}

// The records of delimited text, RFC 4180 as spreadsheets write it, and as they
// read what they did not write: a quote inside an unquoted field is a character,
// and text after a closing quote joins the field.
struct Parsed {
    std::vector<Row> rows;
    std::vector<TableNote> notes;
    std::size_t quotedFields = 0;  // fields that began with a quote
};

// A state machine over the bytes, in or out of quotes. It can work on bytes because no byte of a
// multi-byte UTF-8 character equals an ASCII delimiter, quote or line break. A maxRows of 0 means
// no limit; otherwise parsing stops after that many whole records. An empty line gives a row of
// one empty cell, which keeps row numbers in step with the records of the file.
Parsed ParseDelimitedText(std::string_view text, char delimiter, std::size_t maxRows = 0)
{
    Parsed parsed;
    Row row;
    std::string cell;
    bool quoted = false;
    bool cellStarted = false;  // anything of the record read
    std::size_t quoteRow = 0;
    // Closes the last cell and the record together, so a record has at least one cell. The clear
    // calls after the moves matter, since a moved-from string or vector has no guaranteed content.
    const auto endRecord = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        parsed.rows.push_back(std::move(row));
        row.clear();
        cellStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (maxRows != 0 && parsed.rows.size() >= maxRows)
            return parsed;
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one: "a ""b"" c" gives a "b" c. A
                // single quote ends the quoted part, and what follows up to the delimiter is still
                // appended to the same cell.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted field only while the cell is empty, so the inch sign in 5" pipe
        // stays a character.
        if (c == '"' && cell.empty()) {
            quoted = true;
            cellStarted = true;
            quoteRow = parsed.rows.size() + 1;
            ++parsed.quotedFields;
        } else if (c == delimiter) {
            row.push_back(std::move(cell));
            cell.clear();
            // Set for a delimiter as well, since it promises another cell.
            cellStarted = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line break; otherwise each line of a Windows file would be
            // followed by an empty row. A lone CR or LF ends a record too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (quoted)
        parsed.notes.push_back({quoteRow, "row " + Number(quoteRow)
                                              + ": a quote opened in this row is never closed; the rest of the file "
                                                "is taken as one cell"});
    // The last record may lack a line break. "a,b" ends here with two cells and "a," with a
    // second, empty one, while after "a,b\n" nothing is pending and no extra row is made.
    if (cellStarted || !row.empty())
        endRecord();
    return parsed;
}

// How well a delimiter cuts the text: how many records have the most common count
// of fields, when that count is more than one.
struct Fit {
    std::size_t records = 0;
    std::size_t quoted = 0;  // a quote where a field begins is one this delimiter put there
    std::size_t fields = 0;
    // Compares records first, then quoted fields, then the number of fields. It is a strict
    // comparison, so a tie leaves the earlier candidate in place.
    bool operator>(const Fit& other) const
    {
        return std::tie(records, quoted, fields) > std::tie(other.records, other.quoted, other.fields);
    }
};

// Parses the first 500 records with the given delimiter and counts how many have each width. Empty
// lines are passed over, as they say nothing about the delimiter. If no record has more than one
// field the result is all zeros, which beats no other Fit.
Fit FitOf(std::string_view text, char delimiter)
{
    constexpr std::size_t kSample = 500;
    const Parsed parsed = ParseDelimitedText(text, delimiter, kSample);
    std::map<std::size_t, std::size_t> counts;
    for (const Row& row : parsed.rows)
        if (!(row.size() == 1 && row[0].empty()))
            ++counts[row.size()];
    Fit best;
    // Among widths that are equally common the wider one wins: three records of 2 fields and three
    // of 4 give records 3, fields 4.
    for (const auto& [fields, records] : counts)
        if (fields > 1 && (records > best.records || (records == best.records && fields > best.fields)))
            best = {records, parsed.quotedFields, fields};
    return best;
}

bool IsBlankCell(std::string_view cell)
{
    return cell.find_first_not_of(" \t") == std::string_view::npos;
}

// What every reader does last: line breaks inside cells, and the limits of a quiz.
void Finish(Table& table)
{
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        bool joined = false;
        for (std::string& cell : table.rows[r]) {
            if (cell.find_first_of("\r\n") == std::string::npos)
                continue;
            std::string flat;
            for (std::size_t i = 0; i < cell.size(); ++i) {
                if (cell[i] == '\r' || cell[i] == '\n') {
                    // CR LF becomes one blank and not two, so "a\r\nb" reads "a b".
                    if (cell[i] == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n')
                        ++i;
                    flat += ' ';
                } else {
                    flat += cell[i];
                }
            }
            cell = std::move(flat);
            joined = true;
        }
        if (joined)
            table.notes.push_back({r + 1, "row " + Number(r + 1)
                                              + ": a line break inside a cell is joined with a blank (a quiz line "
                                                "holds no break)"});
    }
    // Rows that hold nothing at all (a spreadsheet's formatted but empty rows)
    // stay, so that every row keeps its number; the quiz leaves them out.
    const std::size_t most = kMaxRows + 1;  // the first row may name the columns
    if (table.rows.size() > most) {
        table.notes.push_back({most + 1, "the table has " + Number(table.rows.size()) + " rows; a quiz holds at most "
                                             + Number(kMaxRows) + ": rows " + Number(most + 1) + " to "
                                             + Number(table.rows.size()) + " are left out"});
        table.rows.resize(most);
    }
    // Counted after the rows are cut, so a wide row beyond the limit raises no note about columns.
    const std::size_t columns = table.columnCount();
    // One subject and the value columns fit without a note. The columns stay in the table, as the
    // note says they can still be picked.
    if (columns > kMaxValueColumns + 1)
        table.notes.push_back({0, "the table has " + Number(columns)
                                      + " columns; a quiz takes a subject and at most ten more: columns "
                                      + Number(kMaxValueColumns + 2) + " to " + Number(columns)
                                      + " become no category unless picked instead of others"});
    // Notes on the whole table (row 0) come first. The sort is stable, so notes on the same row
    // keep the order in which they were made.
    std::stable_sort(table.notes.begin(), table.notes.end(),
                     [](const TableNote& a, const TableNote& b) { return a.row < b.row; });
}

TableReading Done(Table table)
{
    Finish(table);
    TableReading reading;
    reading.table = std::move(table);
    return reading;
}

TableReading Failed(std::string error)
{
    TableReading reading;
    reading.error = std::move(error);
    return reading;
}

// Takes the value of a separator header, either as a word in any case or as the character itself.
// Anything else, an empty value included, gives no separator, and the caller decides what to do.
std::optional<char> AnkiSeparator(std::string_view value)
{
    static constexpr std::array<std::pair<std::string_view, char>, 6> kNames{
        {{"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"space", ' '}, {"pipe", '|'}, {"colon", ':'}}};
    const std::string name = Lower(value);
    for (const auto& [word, c] : kNames)
        if (name == word)
            return c;
    if (value.size() == 1)
        return value[0];
    return std::nullopt;
}

// The part of a line after "#key:", when the line is that header.
std::optional<std::string_view> AnkiHeader(std::string_view line, std::string_view key)
{
    // The two extra characters are the '#' and the ':'. With key "html", "#html:true" has its
    // colon at index 5 and its value from index 6. Just the line is lowered, so key must be given
    // in lower case; the value keeps its case and is a view into line.
    if (line.size() < key.size() + 2 || line[0] != '#' || Lower(line.substr(1, key.size())) != key
        || line[key.size() + 1] != ':')
        return std::nullopt;
    return line.substr(key.size() + 2);
}

// Appends the character for a reference, given without its '&' and ';'. When the name is not
// understood, known is false and out is untouched, so the caller can keep the text as it was
// written.
void AppendReference(std::string& out, std::string_view name, bool& known)
{
    known = true;
    if (name == "amp")
        out += '&';
    else if (name == "lt")
        out += '<';
    else if (name == "gt")
        out += '>';
    else if (name == "quot")
        out += '"';
    else if (name == "apos")
        out += '\'';
    else if (name == "nbsp")
        out += ' ';
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        char32_t code = 0;
        // Seven digits are more than any code point needs and at most 28 bits in hexadecimal, so
        // code cannot overflow below.
        if (digits.empty() || digits.size() > 7) {
            known = false;
            return;
        }
        for (const char c : digits) {
            // Gives the value of a digit or -1. For "#x4B" the digits give 4 and then 11, and 4 *
            // 16 + 11 = 75 is 'K'. Letters count as digits only in the hexadecimal form.
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(c))
                            ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                            : -1;
            if (d < 0) {
                known = false;
                return;
            }
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
        }
        // Zero, surrogates and numbers beyond Unicode have no character of their own in valid
        // UTF-8 text, so they become U+FFFD.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        // A no-break blank becomes a plain one, as with "nbsp" above, so that HtmlToText can fold
        // it into a run of white space.
        if (code == 0xA0)
            code = ' ';
        AppendUtf8(out, code);
    } else {
        known = false;
    }
}

// Collects title, column names and entries while ParseXml calls it. The path of open elements
// decides what a text means, so a <text> or <name> elsewhere in the file is ignored.
class KvtmlHandler : public XmlHandler {
public:
    void startElement(std::string_view name, const XmlAttributes& attributes) override
    {
        m_path.emplace_back(name);
        // Text is gathered from the last tag on, whether it opened or closed an element, so a leaf
        // element sees just its own characters when it ends.
        m_text.clear();
        if (!m_root) {
            m_root = true;
            m_isKvtml = name == "kvtml";
            for (const auto& [key, value] : attributes)
                if (key == "version")
                    m_version = value;
        }
        // Identifiers and translations get their columns from the same map of ids, which is what
        // puts a translation under the name of its language.
        if (at({"kvtml", "identifiers", "identifier"}))
            m_identifier = column(idOf(attributes));
        else if (at({"kvtml", "entries", "entry"}))
            m_entry.clear();
        else if (at({"kvtml", "entries", "entry", "translation"}))
            m_translation = column(idOf(attributes));
    }
    // The path still ends with the closing element while the tests run; popping it earlier would
    // make each of them fail.
    void endElement(std::string_view) override
    {
        if (at({"kvtml", "information", "title"}))
            title = m_text;
        else if (at({"kvtml", "identifiers", "identifier", "name"}))
            cell(names, m_identifier) = m_text;
        else if (at({"kvtml", "entries", "entry", "translation", "text"}))
            cell(m_entry, m_translation) = m_text;
        else if (at({"kvtml", "entries", "entry"}))
            entries.push_back(std::move(m_entry));
        if (!m_path.empty())
            m_path.pop_back();
        m_text.clear();
    }
    void text(std::string_view text) override { m_text.append(text); }

    bool isKvtml() const { return m_isKvtml; }
    const std::string& version() const { return m_version; }
    std::size_t columns() const { return m_ids.size(); }

    std::string title;
    Row names;
    std::vector<Row> entries;

private:
    static std::string idOf(const XmlAttributes& attributes)
    {
        for (const auto& [key, value] : attributes)
            if (key == "id")
                return value;
        return {};
    }
    std::size_t column(const std::string& id)
    {
        // A new id takes the next free column, the size of the map before it is inserted: the
        // first id gets 0, the second 1, and an id seen before keeps its number. A translation
        // whose id no identifier declared thus opens a column of its own.
        const auto [it, fresh] = m_ids.try_emplace(id, m_ids.size());
        return it->second;
    }
    // Widens the row up to the column asked for, so translations may come in any order and a
    // skipped one leaves an empty cell.
    static std::string& cell(Row& row, std::size_t column)
    {
        if (row.size() <= column)
            row.resize(column + 1);
        return row[column];
    }
    bool at(std::initializer_list<std::string_view> path) const
    {
        return std::equal(m_path.begin(), m_path.end(), path.begin(), path.end());
    }

    std::vector<std::string> m_path;
    std::string m_text;
    bool m_root = false;
    bool m_isKvtml = false;
    std::string m_version;
    std::map<std::string, std::size_t> m_ids;
    std::size_t m_identifier = 0;
    std::size_t m_translation = 0;
    Row m_entry;
};

// The extension must be given in lower case and with its dot, as that is the form compared.
bool EndsWith(const std::filesystem::path& name, std::string_view extension)
{
    return Lower(name.extension().string()) == extension;
}

}  // namespace

// Rows may differ in length, so this is the width of the widest one, and 0 for a table without
// rows.
std::size_t Table::columnCount() const
{
    std::size_t columns = 0;
    for (const Row& row : rows)
        columns = std::max(columns, row.size());
    return columns;
}

std::string DecodeTableText(std::string_view bytes, std::string& encoding)
{
    // The order of the tests matters. A byte order mark settles the encoding, then strict UTF-8 is
    // tried, and Windows-1252 comes last because a single-byte encoding has no pattern by which
    // text could fail it.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = "UTF-8";
        return ValidUtf8(bytes.substr(3));
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        encoding = "UTF-16";
        std::string out;
        out.reserve(bytes.size());
        AppendUnit16(out, bytes.substr(2), bytes[0] == '\xFE');
        return out;
    }
    Utf8Detector detector;
    detector.feed(bytes.data(), bytes.size());
    if (detector.isValid()) {
        encoding = FirstNonAscii(bytes.data(), bytes.size()) == bytes.size() ? "ASCII" : "UTF-8";
        return std::string(bytes);
    }
    encoding = "Windows-1252";
    std::string out;
    // Windows-1252 characters beyond ASCII take two or three bytes in UTF-8; the extra eighth is
    // room for some of them and no limit.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Works in two passes: the first drops tags and sound marks and resolves references into flat, the
// second folds white space. Resolved characters are not scanned again, so "&lt;b&gt;" ends as the
// text <b> and is not taken for a tag.
std::string HtmlToText(std::string_view html)
{
    std::string flat;
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            // A '<' without any '>' after it opens no tag; the rest is kept as it stands.
            if (end == std::string_view::npos) {
                flat.append(html.substr(i));
                break;
            }
            std::string_view tag = html.substr(i + 1, end - i - 1);
            // Closing tags are treated like opening ones, so "<div>a</div>b" gives "a b" and not
            // "ab".
            if (tag.starts_with('/'))
                tag.remove_prefix(1);
            const std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
            const std::string name = Lower(tag.substr(0, nameEnd));
            static constexpr std::array<std::string_view, 9> kBreaks{"br", "div", "p",  "li", "tr",
                                                                     "td", "th",  "hr", "h1"};
            // These elements start a new line or cell in a browser, so a blank keeps the words
            // around them apart. Other tags vanish without one: "H<sub>2</sub>O" becomes "H2O".
            if (std::find(kBreaks.begin(), kBreaks.end(), name) != kBreaks.end() || name.starts_with('h'))
                flat += ' ';
            i = end + 1;
        } else if (c == '&') {
            const std::size_t end = html.find(';', i);
            bool known = false;
            // A distance of 10 leaves nine characters for the name, just enough for "#x" and seven
            // digits. A semicolon farther away belongs to the text, and the '&' stays a plain
            // character.
            if (end != std::string_view::npos && end - i <= 10)
                AppendReference(flat, html.substr(i + 1, end - i - 1), known);
            if (known) {
                i = end + 1;
            } else {
                flat += c;
                ++i;
            }
        } else if (c == '[' && html.substr(i).starts_with("[sound:")) {
            const std::size_t end = html.find(']', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
        } else {
            flat += c;
            ++i;
        }
    }
    // White space as a browser shows it: each run one blank, none at the ends.
    std::string out;
    // A blank is remembered and written when another character follows, so trailing white space
    // disappears. With out still empty it is not remembered, which drops leading white space.
    bool blank = false;
    for (const char c : flat) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TableReading ReadDelimited(std::string_view bytes, bool preferTab)
{
    Table table;
    std::string text = DecodeTableText(bytes, table.encoding);
    // Excel's own first line "sep=;" names the delimiter.
    if (text.size() >= 5 && Lower(text.substr(0, 4)) == "sep="
        && (text.size() == 5 || text[5] == '\r' || text[5] == '\n')) {
        const char delimiter = text[4];
        std::size_t start = 5;
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
        TableReading reading = ReadDelimitedAs(text.substr(start), delimiter);
        // The text handed on is already UTF-8, so the inner call would report that; the encoding
        // of the file itself is put back.
        if (reading.table)
            reading.table->encoding = table.encoding;
        return reading;
    }
    // The delimiter that cuts the most records alike; on a tie the one whose
    // fields are quoted, then the one that cuts more fields (a semicolon, which a
    // comma in a decimal number does not beat), then tab, semicolon, comma.
    std::array<char, 3> order{'\t', ';', ','};
    Fit best;
    // The fallback for text that no candidate cuts into more than one field, such as a list of
    // single words. preferTab has no say once a delimiter fits.
    table.delimiter = preferTab || table.encoding == "UTF-16" ? '\t' : ',';
    for (const char candidate : order) {
        // Two lines like "Oslo;4,5" give 2 records of 2 fields for the semicolon and for the comma
        // alike; the semicolon is tried first and stays.
        const Fit fit = FitOf(text, candidate);
        if (fit > best) {
            best = fit;
            table.delimiter = candidate;
        }
    }
    Parsed parsed = ParseDelimitedText(text, table.delimiter);
    table.rows = std::move(parsed.rows);
    table.notes = std::move(parsed.notes);
    if (table.rows.empty())
        return Failed("the file holds no table: it is empty");
    return Done(std::move(table));
}

// Reads with the delimiter given and does no guessing; a "sep=" line is not looked for here and
// would be an ordinary row.
TableReading ReadDelimitedAs(std::string_view bytes, char delimiter)
{
    Table table;
    const std::string text = DecodeTableText(bytes, table.encoding);
    table.delimiter = delimiter;
    Parsed parsed = ParseDelimitedText(text, delimiter);
    table.rows = std::move(parsed.rows);
    table.notes = std::move(parsed.notes);
    if (table.rows.empty())
        return Failed("the file holds no table: it is empty");
    return Done(std::move(table));
}

TableReading ReadPasted(std::string_view utf8)
{
    Table table;
    table.format = TableFormat::Pasted;
    table.encoding = "UTF-8";
    table.delimiter = '\t';
    Parsed parsed = ParseDelimitedText(ValidUtf8(utf8), '\t');
    table.rows = std::move(parsed.rows);
    table.notes = std::move(parsed.notes);
    // A range copied from a spreadsheet ends with a line break, and often with
    // empty rows below what was meant.
    while (!table.rows.empty() && std::all_of(table.rows.back().begin(), table.rows.back().end(), IsBlankCell))
        table.rows.pop_back();
    if (table.rows.empty())
        return Failed("the clipboard holds no table");
    return Done(std::move(table));
}

TableReading ReadAnki(std::string_view bytes)
{
    Table table;
    table.format = TableFormat::Anki;
    std::string text = DecodeTableText(bytes, table.encoding);
    table.delimiter = '\t';
    bool html = false;
    std::vector<std::size_t> dropped;  // columns of the note's workings, from 1
    std::optional<std::string> columnsLine;
    std::size_t pos = 0;
    // Header lines stand before the notes; the first line that does not begin with '#' ends them.
    while (pos < text.size() && text[pos] == '#') {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(pos, end - pos);
        if (const auto value = AnkiHeader(line, "separator")) {
            if (const auto c = AnkiSeparator(*value))
                table.delimiter = *c;
            else
                table.notes.push_back({0, "the separator \"" + std::string(*value)
                                              + "\" is not one Anki writes; "
                                                "the fields are read as tab-separated"});
        } else if (const auto value = AnkiHeader(line, "html")) {
            html = Lower(*value) == "true";
        } else if (const auto value = AnkiHeader(line, "columns")) {
            // Kept as text and cut up after the loop, because the separator header may come after
            // it.
            columnsLine = std::string(*value);
        } else {
            for (const std::string_view key : {"tags column", "notetype column", "deck column", "guid column"})
                if (const auto value = AnkiHeader(line, key)) {
                    const auto number = NumberFromText(FromUtf8(*value));
                    if (number && *number > 0)
                        dropped.push_back(static_cast<std::size_t>(*number));
                }
        }
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    Parsed parsed = ParseDelimitedText(std::string_view(text).substr(pos), table.delimiter);
    table.notes.insert(table.notes.end(), parsed.notes.begin(), parsed.notes.end());
    if (columnsLine) {
        Parsed header = ParseDelimitedText(*columnsLine, table.delimiter);
        if (!header.rows.empty()) {
            // The names become the first row before columns are dropped below, so names and cells
            // lose the same columns and stay in line.
            parsed.rows.insert(parsed.rows.begin(), std::move(header.rows.front()));
            table.namedColumns = true;
        }
    }
    std::sort(dropped.begin(), dropped.end());
    // A column named by two headers must be dropped once; a second erase at the same number would
    // take its right-hand neighbour.
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (Row& row : parsed.rows) {
        // Goes from the highest column down so that the lower numbers stay right. Dropping 1 and 4
        // from five fields removes the fourth, then the first, and leaves 2, 3 and 5. Short rows
        // lose what they have.
        for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
            if (*it <= row.size())
                row.erase(row.begin() + static_cast<std::ptrdiff_t>(*it - 1));
        if (row.empty())  // a line that held only tags
            row.emplace_back();
        if (html)
            for (std::size_t c = 0; c < row.size(); ++c)
                if (!(table.namedColumns && &row == &parsed.rows.front()))
                    row[c] = HtmlToText(row[c]);
    }
    table.rows = std::move(parsed.rows);
    if (table.rows.empty())
        return Failed("the file holds no notes");
    return Done(std::move(table));
}

TableReading ReadKvtml(std::string_view bytes)
{
    KvtmlHandler handler;
    const XmlResult xml = ParseXml(bytes, handler);
    if (!xml.ok)
        return Failed("the file is not well-formed XML (line " + Number(xml.line) + ": " + xml.error + ")");
    if (!handler.isKvtml())
        return Failed("the file is XML but no vocabulary file: its first element is not <kvtml>");
    // A missing version attribute leaves the string empty, which is reported as version 1.
    if (!handler.version().starts_with("2"))
        return Failed("the vocabulary file is of version " + (handler.version().empty() ? "1" : handler.version())
                      + "; only version 2.0 is read: save it again with KWordQuiz or Parley");
    if (handler.columns() == 0)
        return Failed("the vocabulary file names no language (no <identifier>) and holds no translation");
    Table table;
    table.format = TableFormat::Kvtml;
    table.encoding = "UTF-8";
    table.title = handler.title;
    table.namedColumns = true;
    Row names = handler.names;
    // Columns can also come from a translation's id, and trailing cells may be missing, so the
    // names and each entry are widened to the full count. That makes every row equally long.
    names.resize(handler.columns());
    table.rows.push_back(std::move(names));
    for (Row& entry : handler.entries) {
        entry.resize(handler.columns());
        table.rows.push_back(std::move(entry));
    }
    // The row of names is in the table already, so one row means no entries.
    if (table.rows.size() == 1)
        return Failed("the vocabulary file holds no entries");
    return Done(std::move(table));
}

TableReading ReadTableBytes(std::string_view bytes, const std::filesystem::path& name)
{
    if (EndsWith(name, ".kvtml"))
        return ReadKvtml(bytes);
    std::string encoding;
    // The start is decoded so that a byte order mark or UTF-16 does not hide the first characters.
    // Cutting at 64 bytes may split a character at the end, which does not matter, as only ASCII
    // text at the front is compared. The reader chosen decodes the whole again.
    const std::string start = DecodeTableText(bytes.substr(0, 64), encoding);
    if (start.starts_with("<?xml") || start.starts_with("<kvtml"))
        return ReadKvtml(bytes);
    // Only the first line is looked at. A file that begins with '#' but with neither of these
    // headers is read as delimited text.
    if (AnkiHeader(start.substr(0, start.find_first_of("\r\n")), "separator")
        || AnkiHeader(start.substr(0, start.find_first_of("\r\n")), "html"))
        return ReadAnki(bytes);
    return ReadDelimited(bytes, EndsWith(name, ".tsv") || EndsWith(name, ".tab"));
}

TableReading ReadTableFile(const std::filesystem::path& path)
{
    FileContents file = ReadRegularFile(path, kMaxTableBytes);
    // Tested before the general fault, so that a file over the limit gets this message and not the
    // reader's own reason.
    if (file.tooLarge)
        return Failed("the file is larger than 32 MB: no table a quiz can hold");
    if (file.fault != FileFault::None)
        return Failed(file.reason);
    return ReadTableBytes(file.bytes, path);
}

}  // namespace kestrelon::table
