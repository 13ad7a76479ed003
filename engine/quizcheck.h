#pragma once
// The quiz checker's findings: what keeps a file from loading (the loader's own
// reason) and what loads but plays wrongly. The file is read by the quiz object
// itself, which tells a LoadObserver what it took each line for; the warnings are
// drawn from that, so the checker and the player can never read a file differently.

#include "text.h"

#include <cstddef>
#include <vector>

namespace kestrelon {

struct Finding {
    enum class Kind { Error, Warning };
    Kind kind;
    std::size_t line;  // from 1; 0 when the finding concerns no line
    Text text;         // what is wrong and how to mend it
};

struct CheckResult {
    bool loaded = false;
    Text encoding;  // how the file was read: "UTF-8" or "Windows-1252"
    std::vector<Finding> findings;  // in line order
};

// How much text the window shows, estimated without its fonts (measured with the
// window's fallback face, Liberation Sans): an average glyph of the question label's
// bold 12 point face is about 7.5 pixels wide, and the label is 305 pixels by two
// lines; an option shows about 269 pixels of the bold 9.75 point face, some 6.2
// pixels a glyph. East Asian wide characters count twice.
inline constexpr int kQuestionLineWidth = 40;
inline constexpr int kQuestionLines = 2;
inline constexpr int kOptionWidth = 43;

CheckResult CheckQuiz(const Text& path);

}  // namespace kestrelon
