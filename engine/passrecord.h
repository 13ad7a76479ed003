#pragma once
// What a pass was, kept by the session once the pass has ended: its own counts and
// each question missed as it was asked, for the review of the mistakes, the practice
// pass of only those, and the score history.

#include "grammar.h"
#include "score.h"
#include "text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrelon {

// A question as asked.
struct Question {
    std::int16_t number = 0;
    // The question label's caption: the number, ". " and the filled template.
    Text text;
    std::array<Text, grammar::kOptionCount> options;
    int correct = 0;  // the option of the right answer, 1 to 4
    // The fourth option was replaced by "None of the above".
    bool noneOfTheAbove = false;
    std::int16_t line = 0;  // the data line asked about, from 0
    int category = 0;       // the category asked about, 1 to 10
};

// A question answered wrongly, or confirmed without an answer.
struct Miss {
    Question question;  // as it was on screen
    int chosen = 0;     // the option chosen, 1 to 4; 0 for none
    Text explanation;   // as the box showed it
    Text subject;       // the data line's first field
    Text categoryName;  // the name of the category asked about
    // The question template it was asked with, unfilled: a practice pass asks it again.
    Text questionTemplate;
};

struct PassRecord {
    Text title;
    // The category asked about when the pass ended, by name; "All" for all of them.
    Text category;
    // A practice pass of the questions another pass missed.
    bool practice = false;
    // The answers of this pass alone, whatever the score line counted on from
    // earlier passes.
    Score score;
    std::vector<Miss> misses;  // in the order they were asked

    std::int32_t answered() const { return score.right() + score.wrong(); }
};

// The category name a pass record gives all categories.
inline constexpr TextView kAllCategoriesName = N_(u"All");

}  // namespace kestrelon
