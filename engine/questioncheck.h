#pragma once
// The checker's pass over the question section, block by block as a pass reads
// it, and on past the empty line that ends it, to see the lines the player never
// reaches: question lines that look like other lines, question numbers and ranges,
// placeholders, questions too long for the window, and how the section ends.

#include "checkfindings.h"
#include "datacheck.h"
#include "loadobserver.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrelon::check {

class QuestionCheck {
public:
    QuestionCheck(CheckState& state, const DataCheck& data) : m_state(state), m_data(data) {}

    void line(std::size_t number, LineRole role, const Text& text);
    // A block has been read, asked as questions start to finish.
    void blockRead(std::int16_t start, std::int16_t finish);
    // Whether the pass still wants lines of the question section.
    bool wantsMore() const { return !m_questionsDone; }
    void questionsRead();
    // The empty line the reader's reason is about: the blocks after it are checked
    // as the author meant them.
    void passEmptyLine(std::size_t line) { m_passedEmptyLine = line; }

private:
    void warn(Check check, std::size_t line, Text text) { m_state.warn(check, line, std::move(text)); }
    bool tell(Check check, std::size_t line) { return m_state.tell(check, line); }

    void questionLine(std::size_t number, const Text& text);
    void questionFits(std::size_t lineNumber, TextView templ, std::int16_t questionNumber, int category);
    void tooLong(std::size_t number);

    CheckState& m_state;
    const DataCheck& m_data;

    std::int16_t m_questionNumber = 0;
    std::size_t m_questionLine = 0;  // the question line of the block just read
    std::size_t m_asked = 0;         // questions asked in a pass so far
    bool m_pastDataTold = false;
    bool m_questionLookAlike = false;  // the block's question line looks like another line
    bool m_scores = false;
    bool m_scoresLookAlike = false;
    std::size_t m_emptyLine = 0;
    std::size_t m_lastLine = 0;
    bool m_questionsDone = false;
    std::size_t m_passedEmptyLine = 0;
    // The widths of the category names and of each column's longest value.
    bool m_widthsKnown = false;
    std::array<int, grammar::kMaxCategories> m_nameWidths{};
    std::array<int, grammar::kMaxCategories> m_longestWidths{};
    // The last template measured, for the category and the number's width.
    struct Fit {
        bool measured = false;
        int category = 0;
        std::size_t numberWidth = 0;
        Text templ;
        bool tooLong = false;
    };
    Fit m_lastFit;
};

}  // namespace kestrelon::check
