#pragma once
// The question section of a quiz file: the lines after QUESTIONS, read one block at
// a time as a pass goes on. A block is any CATEGORY lines with their own question
// templates, then a question line with its number or range; the section ends at
// SCORES, at an empty line or at the end of the file.
//
// It reads from the file's bytes as they were when the quiz was loaded, so an author
// may save the file while a pass runs: the next pass reads it anew.

#include "grammar.h"
#include "loadobserver.h"
#include "textstream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrelon {

class QuestionSection {
public:
    // A run of at least kLongRun CATEGORY lines, found when the quiz loads: the
    // template each sets at its end, so that a block read later steps over the run
    // at once instead of reading its lines again.
    static constexpr std::size_t kLongRun = 1024;
    struct Run {
        std::size_t start;      // where its first line starts
        TextStream::Place end;  // where the line after it starts, counted from the run's start
        std::uint32_t set = 0;  // the categories it sets, a bit each
        std::array<std::string_view, grammar::kMaxCategoryNumber + 1> templates;  // the file's bytes
    };
    using Runs = std::vector<Run>;
    // Reads the lines left in stream, as TextStream::checkRest does (a line too long
    // sets the stream's limit), and gives the long runs among them; reading then goes
    // on where it stood.
    static Runs FindRuns(TextStream& stream);

    // stream stands just after the QUESTIONS line; categoryCount is the quiz's last
    // named category. observer, when not null, must outlive the section, and hears
    // of every line, so that no run is stepped over then.
    QuestionSection(std::unique_ptr<TextStream> stream, int categoryCount, LoadObserver* observer, Runs runs = {});

    enum class BlockEnd { Block, EndOfFile, EmptyLine, Scores };
    // Reads the next block. Anything but Block ends the section; the score line is
    // the caller's to show.
    BlockEnd readBlock();

    // How the next block ends, and the line where it does (the question line of a
    // Block, the empty or SCORES line, the last line at the end of the file), read
    // ahead without a word to the observer: the next readBlock reads it again.
    struct Ahead {
        BlockEnd end;
        std::size_t line;
    };
    Ahead lookAhead();

    // Back to the start of the section, as it was before its first block was read.
    void rewind();

    // The question template of category (1 to kMaxCategories) in the last block read.
    const Text& questionTemplate(int category) const { return m_templates.at(static_cast<std::size_t>(category)); }
    // The numbers of the last block read. A number that cannot be read keeps the
    // one before it (0 before the first block).
    std::int16_t rangeStart() const { return m_rangeStart; }
    std::int16_t rangeFinish() const { return m_rangeFinish; }

private:
    void note(LineRole role, std::string_view line) const;
    // A CATEGORY line of the block being read: the template it sets, kept as the
    // line's bytes until the block ends, so that a long block decodes only the
    // templates that stay.
    void takeCategory(std::string_view line);

    // The template of each category set by the block being read: the bytes after
    // the number, or, from a line whose number is not one byte a character, the
    // text decoded.
    struct Pending {
        bool set = false;
        bool decoded = false;
        std::string_view bytes;
    };

    std::unique_ptr<TextStream> m_stream;
    Runs m_runs;
    TextStream::Place m_start{};
    int m_categoryCount;
    LoadObserver* m_observer;
    std::array<Text, grammar::kMaxCategoryNumber + 1> m_templates;
    std::array<Pending, grammar::kMaxCategoryNumber + 1> m_pending;
    std::int16_t m_rangeStart = 0;
    std::int16_t m_rangeFinish = 0;
};

}  // namespace kestrelon
