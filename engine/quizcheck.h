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

// How much text the window shows, in average glyphs: the question label's width and
// lines, an option's width. The window's layout knows them; the checker is told.
struct TextRoom {
    int questionWidth;
    int questionLines;
    int optionWidth;
};

CheckResult CheckQuiz(const Text& path, const TextRoom& room);

}  // namespace kestrelon
