#include "optiondraw.h"

#include "random.h"

#include <algorithm>

namespace kestrelon {

OptionDraw::ColumnValues& OptionDraw::columnValues(int column)
{
    auto& slot = m_columns.at(static_cast<std::size_t>(column));
    if (slot)
        return *slot;
    // Made here and moved in: clang decides whether ColumnValues can be made from
    // nothing while OptionDraw is still incomplete, and keeps its no.
    ColumnValues& values = slot.emplace(ColumnValues{});
    const std::size_t lineCount = m_quiz.lineCount();
    // Stops at the fifth different value: then every pick can be drawn by trying.
    for (std::size_t i = 0; i < lineCount && !values.many; ++i) {
        const std::string_view value = m_quiz.valueBytes(i, column);
        const auto found = std::find(values.values.begin(), values.values.end(), value);
        if (found != values.values.end()) {
            values.lines[static_cast<std::size_t>(found - values.values.begin())].push_back(
                static_cast<std::int16_t>(i));
        } else if (values.values.size() == kFewValues) {
            values.many = true;
        } else {
            values.values.push_back(value);
            values.lines.push_back({static_cast<std::int16_t>(i)});
        }
    }
    if (values.many) {
        values.values.clear();
        values.lines.clear();
    }
    return values;
}

void OptionDraw::number(const Quiz& quiz, int column, ColumnValues& values)
{
    const std::size_t lineCount = quiz.lineCount();
    values.ids.reserve(lineCount);
    values.idOf.reserve(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
        const auto id = static_cast<std::int32_t>(values.idOf.size());
        values.ids.push_back(values.idOf.try_emplace(quiz.valueBytes(i, column), id).first->second);
    }
}

std::int16_t OptionDraw::drawPick(int column, std::string_view answer, std::span<const std::string_view> earlier)
{
    ColumnValues& known = columnValues(column);
    if (known.many) {
        // At least four values besides the answer: trying always ends, and every
        // acceptable line is as likely as any other. The same lines are accepted
        // whether fields or numbers compare, so the draw is the same either way.
        const int lineCount = static_cast<int>(m_quiz.lineCount());
        int tries = 0;
        for (; known.ids.empty(); ++tries) {
            if (tries == kTriesBeforeNumbering) {
                number(m_quiz, column, known);
                break;
            }
            const auto m = static_cast<std::int16_t>(RandomInt(m_random, 1, lineCount) - 1);
            const std::string_view value = m_quiz.valueBytes(static_cast<std::size_t>(m), column);
            if (value != answer && std::find(earlier.begin(), earlier.end(), value) == earlier.end())
                return m;
        }
        const auto idOf = [&](std::string_view value) {
            const auto found = known.idOf.find(value);
            return found == known.idOf.end() ? std::int32_t{-1} : found->second;
        };
        const std::int32_t answerId = idOf(answer);
        std::array<std::int32_t, grammar::kOptionCount> earlierIds{};
        const std::size_t earlierCount = std::min(earlier.size(), earlierIds.size());
        for (std::size_t i = 0; i < earlierCount; ++i)
            earlierIds[i] = idOf(earlier[i]);
        const auto earlierEnd = earlierIds.begin() + static_cast<std::ptrdiff_t>(earlierCount);
        for (;;) {
            const auto m = static_cast<std::int16_t>(RandomInt(m_random, 1, lineCount) - 1);
            const std::int32_t id = known.ids[static_cast<std::size_t>(m)];
            if (id != answerId && std::find(earlierIds.begin(), earlierEnd, id) == earlierEnd)
                return m;
        }
    }
    // Few values: draw among the lines of the acceptable values, each line alike.
    const auto draw = [&](auto accept) -> std::optional<std::int16_t> {
        int total = 0;
        for (std::size_t v = 0; v < known.values.size(); ++v)
            if (accept(known.values[v]))
                total += static_cast<int>(known.lines[v].size());
        if (total == 0)
            return std::nullopt;
        int m = RandomInt(m_random, 1, total) - 1;
        for (std::size_t v = 0;; ++v) {
            if (!accept(known.values[v]))
                continue;
            if (m < static_cast<int>(known.lines[v].size()))
                return known.lines[v][static_cast<std::size_t>(m)];
            m -= static_cast<int>(known.lines[v].size());
        }
    };
    const auto taken = [&](std::string_view value) {
        return std::find(earlier.begin(), earlier.end(), value) != earlier.end();
    };
    if (const auto pick = draw([&](std::string_view v) { return v != answer && !taken(v); }))
        return *pick;
    if (const auto pick = draw([&](std::string_view v) { return v != answer; }))
        return *pick;
    return *draw([](std::string_view) { return true; });
}

OptionDraw::Options OptionDraw::draw(std::int16_t answerLine, int column)
{
    // Values compare as the file's bytes: equal bytes are equal text.
    const std::string_view answer = m_quiz.valueBytes(static_cast<std::size_t>(answerLine), column);
    // With many values, four picks as ever, and the one at the right answer's place
    // is dropped; with few, three, which go around the right answer.
    const std::size_t pickCount = columnValues(column).many ? 4 : 3;
    std::array<std::int16_t, grammar::kOptionCount> picks{};
    std::array<std::string_view, grammar::kOptionCount> pickValues;  // views into the quiz's bytes
    for (std::size_t i = 0; i < pickCount; ++i) {
        picks[i] = drawPick(column, answer, std::span(pickValues.data(), i));
        pickValues[i] = m_quiz.valueBytes(static_cast<std::size_t>(picks[i]), column);
    }
    Options options{picks, RandomInt(m_random, 1, grammar::kOptionCount)};
    const auto at = static_cast<std::size_t>(options.correct - 1);
    if (pickCount == 3)
        std::copy_backward(picks.begin() + static_cast<std::ptrdiff_t>(at), picks.begin() + 3, options.lines.end());
    options.lines[at] = answerLine;
    return options;
}

}  // namespace kestrelon
