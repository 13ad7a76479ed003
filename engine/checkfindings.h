#pragma once
// What the checker's three passes (headercheck.h, datacheck.h, questioncheck.h)
// share: the findings as they are gathered, capped by kind, what one pass learnt
// that the others need, the wording they all use, and the checks of templates and
// CATEGORY lines, which stand in the header and in the question section alike.

#include "grammar.h"
#include "quiz.h"
#include "quizcheck.h"
#include "text.h"
#include "textroom.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kestrelon::check {

// Which findings are shown: at most kMaxFindingsOfAKind of each check, and for a
// check with more, one line at the first one left out that says how many.
class Findings {
public:
    void add(Check check, std::size_t line, Text text, Finding::Kind kind = Finding::Kind::Warning);
    // A reason the file is not a valid quiz: shown whatever the count, before the
    // warnings on its line.
    void error(const Finding& finding) { m_findings.push_back(finding); }
    // Counts a finding of check on line when its kind is full already, so that the
    // caller need not make its text; false when it is still to be made.
    bool counted(Check check, std::size_t line);
    // Findings of a check that were counted but not made: they are among those not
    // shown.
    void more(Check check, std::size_t count) { m_tallies[check].more += count; }
    // The findings in line order, errors first on a line, with the lines that say
    // how many were not shown.
    std::vector<Finding> take();

private:
    struct Tally {
        std::size_t shown = 0;
        std::size_t more = 0;
        std::size_t firstLine = 0;
        std::size_t firstMoreLine = 0;
    };
    std::vector<Finding> m_findings;
    std::map<Check, Tally> m_tallies;
};

// What every pass sees: the findings, the window's room, the quiz once its header
// is read, and whether the delimiter explains why nothing else can be read.
struct CheckState {
    explicit CheckState(const TextRoom& room) : room(room) {}

    void warn(Check check, std::size_t line, Text text) { findings.add(check, line, std::move(text)); }
    // Whether a finding is still to be told, with its text; one past its kind's cap
    // is only counted.
    bool tell(Check check, std::size_t line) { return !findings.counted(check, line); }
    // The delimiter left no category a name: the one finding on it says why, and
    // nothing that depends on the names is told.
    bool categoriesLost() const { return delimiterIsCause && quiz && quiz->header().categoryCount == 0; }

    const TextRoom& room;
    Findings findings;
    const Quiz* quiz = nullptr;
    bool delimiterIsCause = false;
    // A line the reader was asked to take for DATA=OBJECT: its own reason says
    // what is wrong with it.
    std::size_t tableLine = 0;
};

// The wording the passes share.
Text Number(std::size_t value);
// Text of the file shown in a finding, cut as Quoted cuts it, without its quotes.
Text Cut(TextView text);
TextView TrimBlanks(TextView text);
using grammar::IsAsciiLetter;
// Width in average glyphs; a pair beyond the Basic Multilingual Plane counts once.
int Width(TextView text);
// How many lines of `width` glyphs the text takes when wrapped at blanks.
int WrappedLines(TextView text, int width);

// The first odd character of text (see grammar::kOddCharacters) and where.
struct OddAt {
    const grammar::OddCharacter* odd = nullptr;
    std::size_t index = 0;
};
OddAt FirstOdd(TextView text, bool blankLikeOnly = false);
// "column 9 holds a no-break space (U+00A0), where a blank belongs"
Text OddWords(TextView line, const OddAt& at);

// The placeholders of a template on line number: unknown tags, the wrong case or
// brackets, and [ANS] in a question.
void CheckPlaceholders(CheckState& state, std::size_t number, TextView text, bool question);
// The number of a CATEGORY line when it is one of 0 to kMaxCategoryNumber; a number
// that cannot be read or lies outside is told here.
std::optional<std::int16_t> CheckCategoryNumber(CheckState& state, std::size_t number, const Text& text);
// A CATEGORY line whose number names no category of the header.
void CheckCategoryNamed(CheckState& state, std::size_t number, std::int16_t category);

}  // namespace kestrelon::check
