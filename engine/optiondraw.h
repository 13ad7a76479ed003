#pragma once
// Drawing a question's options: the right answer's line, placed at random among
// three lines drawn from the others, whose values differ from the answer and from
// each other wherever the column has enough different values.

#include "grammar.h"
#include "quiz.h"
#include "random.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrelon {

class OptionDraw {
public:
    // A column with at most this many different values has its wrong options drawn
    // directly from its lines, value by value.
    static constexpr std::size_t kFewValues = 4;

    // quiz and random must outlive the draw.
    OptionDraw(const Quiz& quiz, RandomSource& random) : m_quiz(quiz), m_random(random) {}

    struct Options {
        std::array<std::int16_t, grammar::kOptionCount> lines;  // data lines, option by option
        int correct;                                            // the option of the right answer, 1 to 4
    };
    // The options of a question on answerLine in column (k + 1 for category k).
    Options draw(std::int16_t answerLine, int column);

private:
    // A pick that has tried this many lines in vain numbers the column's values, so
    // that its further tries compare numbers rather than fields cut anew.
    static constexpr int kTriesBeforeNumbering = 64;

    // The different values of a column and the lines that hold each, when there are
    // few; counted once per quiz, on the column's first question, up to the fifth
    // value. With many, a try compares the line's field with the answer and the
    // earlier picks; only a column whose tries keep failing (nearly every line one
    // value) has every line's value numbered, once, the same number for the same
    // value.
    struct ColumnValues {
        bool many = false;
        std::vector<std::string_view> values;          // as the file's bytes
        std::vector<std::vector<std::int16_t>> lines;  // by value
        std::vector<std::int32_t> ids;                 // by line, once numbered
        std::unordered_map<std::string_view, std::int32_t> idOf;
    };
    ColumnValues& columnValues(int column);
    static void number(const Quiz& quiz, int column, ColumnValues& values);
    // One wrong option's line: a value other than the answer and the earlier picks
    // where the column has one, else other than the answer, else the answer.
    std::int16_t drawPick(int column, std::string_view answer, std::span<const std::string_view> earlier);

    const Quiz& m_quiz;
    RandomSource& m_random;
    std::array<std::optional<ColumnValues>, grammar::kMaxCategories + 2> m_columns;
};

}  // namespace kestrelon
