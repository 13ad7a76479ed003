#pragma once
// The checker's pass over the header, line by line as the reader reads it: keys
// that look like keys but are not, the delimiter, DEFAULT=, the data blocks and
// the ANSWER blocks; and, once the header is read, what needs the whole of it.

#include "checkfindings.h"
#include "loadobserver.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kestrelon::check {

class HeaderCheck {
public:
    explicit HeaderCheck(CheckState& state) : m_state(state) {}

    void line(std::size_t number, LineRole role, const Text& text);
    // A data line of the data block being read.
    void dataLine(std::size_t number);
    // The header's last line has been read.
    void endDataRun();
    // What needs the whole header: CATEGORY lines of ANSWER blocks whose category
    // turned out unnamed, ANSWER blocks above the data, the DEFAULT= name.
    void headerRead();

    // The last DELIMITER= line.
    struct DelimiterLine {
        bool seen = false;
        std::size_t line = 0;
        Text text;
    };
    const DelimiterLine& delimiterLine() const { return m_delimiterLine; }
    // The blank in the delimiter of that line goes without a finding of its own: a
    // finding on the same line says it.
    void dropDelimiterBlank(std::size_t line);
    // The file's line of the first data line of the table read; 0 without one.
    std::size_t firstDataLine() const { return m_tables.empty() ? 0 : m_tables.back().firstLine; }
    // The title line of the table read; 0 without one.
    std::size_t fieldNamesLine() const { return m_fieldNamesLine; }

private:
    void warn(Check check, std::size_t line, Text text) { m_state.warn(check, line, std::move(text)); }
    bool tell(Check check, std::size_t line) { return m_state.tell(check, line); }

    void delimiter(std::size_t number, const Text& text);
    void noneOfAbove(std::size_t number, const Text& text);
    void language(std::size_t number, const Text& text);
    void defaultLine(std::size_t number, const Text& text);
    void dataKeyLine(std::size_t number, const Text& text);
    void ignoredLine(std::size_t number, const Text& text);
    void answerDefault(std::size_t number, const Text& text);
    void defaultCategory();
    void flushDelimiterBlank();

    CheckState& m_state;

    Text m_delimiter;  // the delimiter in force
    DelimiterLine m_delimiterLine;
    // A blank in the delimiter, held back: the finding on the delimiter found in no
    // data line says it, when it is about the same line.
    std::optional<Finding> m_delimiterBlank;
    bool m_dataSeen = false;
    bool m_answerSeen = false;
    std::size_t m_defaultLine = 0;
    Text m_defaultText;
    struct Table {
        std::size_t keyLine;    // the DATA=OBJECT line
        std::size_t firstLine;  // the first data line
        std::size_t lines = 0;
        std::size_t endLine = 0;  // the empty line after the data lines
    };
    std::vector<Table> m_tables;  // the DATA=OBJECT blocks in the file's order
    bool m_inTable = false;
    std::size_t m_fieldNamesLine = 0;
    // The lines after the empty line that ended a data block, while they look like
    // data lines.
    std::size_t m_dataEnd = 0;
    std::size_t m_dataRunLast = 0;
    // ANSWER blocks above the first data block: their first and last lines.
    std::vector<std::pair<std::size_t, std::size_t>> m_earlyAnswers;
    // CATEGORY lines of ANSWER blocks, checked once the categories are known.
    std::vector<std::pair<std::size_t, std::int16_t>> m_answerCategories;
    // CATEGORY lines that an ANSWER block left behind when its default line only
    // looked like a CATEGORY line: that finding says it.
    bool m_afterLookAlikeDefault = false;
};

}  // namespace kestrelon::check
