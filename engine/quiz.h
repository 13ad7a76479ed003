#pragma once
// A quiz as read from its file: the header up to its QUESTIONS line (the title and
// categories of the data block, the delimiter, the explanation templates, the
// default category), the data lines as the file's own bytes, and the question
// section, which a pass reads on block by block.
//
// ReadQuiz is the one reader of the format: the player and the checker both read a
// file through it, the checker with a LoadObserver looking over its shoulder.
// Failures are results: a file that is not a valid quiz gives its LoadError.

#include "fields.h"
#include "grammar.h"
#include "linetable.h"
#include "loaderror.h"
#include "loadobserver.h"
#include "questionsection.h"
#include "textstream.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrelon {

// The header record of the data block: the window's title and its File menu.
struct QuizHeader {
    Text title;
    std::array<Text, grammar::kMaxCategories> categories;  // empty where none is named
    int categoryCount = 0;                                 // the last category that has a name

    bool operator==(const QuizHeader&) const = default;
};

// The category a name chooses: 0 for all ("all" in any letter case), 1 to 10 for
// the first category of that exact name, nothing when it names none.
std::optional<int> CategoryNamed(const QuizHeader& header, TextView name);

class Quiz {
public:
    const QuizHeader& header() const { return m_header; }
    const Text& delimiter() const { return m_delimiter; }
    // NONEOFABOVE=Y: the fourth option is now and then "None of the above".
    bool noneOfTheAbove() const { return m_noneOfTheAbove; }
    // The first DEFAULT= line's name; empty when there is none.
    const Text& defaultCategory() const { return m_defaultCategory; }
    // The last LANGUAGE= line's code, without blanks around it; empty without one.
    const Text& language() const { return m_language; }
    // The explanation template of category 1 to kMaxCategories.
    const Text& answerTemplate(int category) const { return m_answerTemplates.at(static_cast<std::size_t>(category)); }
    TextEncoding encoding() const { return m_encoding; }

    const LineTable& dataLines() const { return m_lines; }
    std::size_t lineCount() const { return m_lines.size(); }
    // Field column (1: the subject, k + 1: category k) of a data line, without its
    // leading blanks: as the file's bytes, which compare as the text does, or decoded.
    std::string_view valueBytes(std::size_t line, int column) const
    {
        return LTrimBytes(m_delimiterBytes.field(m_lines[line], static_cast<std::int16_t>(column)));
    }
    Text value(std::size_t line, int column) const { return Decode(valueBytes(line, column), m_encoding); }
    // The first count fields of a data line at once, as valueBytes gives them
    // (fields[column - 1]); returns how many fields the line holds (fieldCount).
    std::size_t values(std::size_t line, std::size_t count, std::vector<std::string_view>& fields) const
    {
        return m_delimiterBytes.split(m_lines[line], count, fields);
    }
    // How many fields a data line has, as valueBytes cuts them: 1 without a
    // delimiter in it (or without a delimiter at all).
    std::size_t fieldCount(std::size_t line) const { return m_delimiterBytes.fieldCount(m_lines[line]); }
    // A data line's bytes from field column on, the delimiters between included.
    std::string_view fieldsFrom(std::size_t line, int column) const
    {
        return m_delimiterBytes.from(m_lines[line], static_cast<std::int16_t>(column));
    }
    // The delimiter as the data lines hold it; empty when they cannot.
    std::string_view delimiterBytes() const
    {
        return m_delimiterBytes.holdable ? std::string_view(m_delimiterBytes.bytes) : std::string_view();
    }
    Text lineText(std::size_t line) const { return m_lines.text(line); }

    QuestionSection& questions() { return *m_questions; }
    // False only for a quiz read on past its mistakes whose header never ended.
    bool hasQuestions() const { return m_questions != nullptr; }
    // The file's stamp as it was opened for this reading, and whether a later write
    // changes it.
    const FileStamp& stamp() const { return m_stamp; }
    bool stampSettled() const { return m_stampSettled; }

private:
    friend class QuizReader;

    QuizHeader m_header;
    Text m_delimiter;
    ByteDelimiter m_delimiterBytes;  // the delimiter as the data lines hold it
    bool m_noneOfTheAbove = false;
    Text m_defaultCategory;
    Text m_language;
    std::array<Text, grammar::kMaxCategoryNumber + 1> m_answerTemplates;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    LineTable m_lines;
    std::unique_ptr<QuestionSection> m_questions;
    FileStamp m_stamp;
    bool m_stampSettled = false;
};

// How far a reading goes. The player stops at a file's first mistake; the checker
// reads on past it, as a compiler does, to tell what else is wrong.
struct ReadOptions {
    // Read on past the reason a file is not a valid quiz: QuizReading::partial keeps
    // what was read, and moreErrors the reasons met after the first.
    bool readOn = false;
    // Lines taken for the keyword they were meant as, though misspelled; 0: none.
    std::size_t questionsLine = 0;  // as QUESTIONS
    std::size_t tableLine = 0;      // as DATA=OBJECT
    // A line before which the data lines end, as if an empty line stood there.
    std::size_t dataEndLine = 0;
};

struct QuizReading {
    std::unique_ptr<Quiz> quiz;  // null when the file is not a valid quiz
    LoadError error;             // why not; empty after a success
    // With ReadOptions::readOn, a file that is not a valid quiz: what could be read
    // of it (its question section only when its header ended), never to be played;
    // null when not even its first line was read.
    std::unique_ptr<Quiz> partial;
    // With readOn, the reasons met after error, in the file's order. A line meant as
    // DATA=OBJECT in a quiz that has no data lines is among them even when the
    // reading ended before QUESTIONS, as the reason the file gives once that is
    // mended.
    std::vector<LoadError> moreErrors;
    // With readOn, data lines that run to the end of the file: the first among them
    // that is an ANSWER or QUESTIONS line, which the empty line was likely meant
    // above; 0 when none is.
    std::size_t keywordInData = 0;
    // The data block's header record as far as the file was read: the window shows
    // its title and categories even when a later line fails.
    std::optional<QuizHeader> header;
    TextEncoding encoding = TextEncoding::Windows1252;
    // How the file is written, and the bytes in it that are not text in that
    // encoding; for the checker.
    FileEncoding fileEncoding = FileEncoding::Windows1252;
    StrayBytes strays;
};

// Reads the quiz file at path up to its QUESTIONS line. observer, when not null,
// hears of every line read, here and in the question section later.
QuizReading ReadQuiz(const Text& path, LoadObserver* observer = nullptr, const ReadOptions& options = {});

}  // namespace kestrelon
