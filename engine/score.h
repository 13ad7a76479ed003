#pragma once
// The counts of a quiz taker's answers and the score line that ends a pass.

#include "text.h"
#include "translate.h"

#include <cstdint>

namespace kestrelon {

class Score {
public:
    // Counts run on over passes; they stop at their maximum instead of wrapping.
    void countRight();
    void countWrong();
    void reset();

    std::int32_t right() const { return m_right; }
    std::int32_t wrong() const { return m_wrong; }
    // The share of right answers, rounded half to even; 100 while nothing is wrong.
    long long percent() const;
    // "Perfect Score", "A+", "Grade A" to "Grade C", or "Practice more.".
    // Each text is in language, the quiz's own where it names one.
    Text grade(const Language& language = English()) const;
    // " Test completed.  Score: 7 right, and 1 wrong.  (88%). Grade B+"
    Text line(const Language& language = English()) const;
    // The same for a practice pass of the questions missed:
    // " Practice pass.  Score: 2 right, and 1 wrong.  (67%). Practice more."
    Text practiceLine(const Language& language = English()) const;
    // "7 right, and 1 wrong.  (88%). Grade B+": the counts, share and grade alone.
    Text counts(const Language& language = English()) const;

private:
    std::int32_t m_right = 0;
    std::int32_t m_wrong = 0;
};

}  // namespace kestrelon
