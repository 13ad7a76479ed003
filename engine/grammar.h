#pragma once
// The quiz file's grammar, once: its sizes, its keywords and the small parsers of
// its lines. The reader and the checker both spell the format from here, so that
// what the checker says of a line is what the reader did with it.

#include "text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kestrelon::grammar {

// Categories a quiz may name in its header record (File menu items).
inline constexpr int kMaxCategories = 10;
// Options a question offers.
inline constexpr int kOptionCount = 4;
// CATEGORY lines may number up to this; only 1 to kMaxCategories can ever be asked.
inline constexpr int kMaxCategoryNumber = 20;
// The most data lines a quiz may hold; a file with more is not a valid quiz.
inline constexpr std::size_t kMaxDataLines = 32767;

inline constexpr char16_t kCommentMark = u'\'';
inline constexpr TextView kMagic = u"KESTRELON=VER10";
inline constexpr TextView kDelimiterKey = u"DELIMITER=";
inline constexpr TextView kNoneOfAboveKey = u"NONEOFABOVE=";
inline constexpr TextView kDefaultKey = u"DEFAULT=";
inline constexpr TextView kSectionKey = u"SECTION ";
inline constexpr TextView kDataKey = u"DATA=";
// The one data block that is asked: DATA=OBJECT.
inline constexpr TextView kObjectTable = u"OBJECT";
inline constexpr TextView kAnswerLine = u"ANSWER";
inline constexpr TextView kQuestionsLine = u"QUESTIONS";
inline constexpr TextView kScoresLine = u"SCORES";
inline constexpr TextView kCategoryLine = u"CATEGORY ";
// NONEOFABOVE= turns the fourth option into this text now and then, but only with Y.
inline constexpr TextView kNoneOfAboveOn = u"Y";
inline constexpr TextView kNoneOfTheAbove = u"None of the above";

// The header keys as an author writes them, for the checker's "looks like a key".
struct HeaderKey {
    TextView name;   // without its "=" or blank
    bool takesValue; // written NAME=value
};
inline constexpr std::array<HeaderKey, 7> kHeaderKeys{{
    {u"DELIMITER", true}, {u"NONEOFABOVE", true}, {u"DEFAULT", true}, {u"SECTION", true},
    {u"DATA", true}, {u"ANSWER", false}, {u"QUESTIONS", false}}};

enum class Placeholder { Object, Category, Answer };
inline constexpr std::array<TextView, 3> kPlaceholderTags = {u"OBJ", u"CAT", u"ANS"};

// The placeholder of a tag written between brackets, exactly as the format spells it.
inline std::optional<Placeholder> PlaceholderOf(TextView tag)
{
    for (std::size_t i = 0; i < kPlaceholderTags.size(); ++i)
        if (tag == kPlaceholderTags[i])
            return static_cast<Placeholder>(i);
    return std::nullopt;
}

// "all" in any mix of capitals: every category, drawn anew for each question.
inline bool IsAllCategories(TextView name)
{
    const auto is = [](char16_t c, char16_t lower) { return c == lower || c == lower - (u'a' - u'A'); };
    return name.size() == 3 && is(name[0], u'a') && is(name[1], u'l') && is(name[2], u'l');
}

// The text of a line from 1-based position pos on; empty when the line is shorter.
inline TextView From(TextView line, std::size_t pos)
{
    return pos - 1 < line.size() ? line.substr(pos - 1) : TextView();
}

// A "CATEGORY n text" line: the number stands in characters 10 and 11, the text
// from character 12 on.
struct CategoryLine {
    std::optional<std::int16_t> number;  // as written, whatever its range
    TextView text;

    // Whether the number names a template slot at all (0 to kMaxCategoryNumber).
    bool usable() const { return number && *number >= 0 && *number <= kMaxCategoryNumber; }
};

inline CategoryLine ParseCategoryLine(TextView line)
{
    return {NumberFromText(line.substr(std::min<std::size_t>(9, line.size()), 2)), From(line, 12)};
}

// A question line: "7 text" or "3-5 text", the numbers before the first blank.
struct QuestionLine {
    bool hasBlank = false;
    bool range = false;           // a dash after the first character, before the blank
    TextView numbers;             // the text before the first blank
    std::optional<std::int16_t> start;
    std::optional<std::int16_t> finish;  // the same as start without a range
    TextView text;                // after the first blank; the whole line without one
};

inline QuestionLine ParseQuestionLine(TextView line)
{
    QuestionLine parsed;
    const auto blank = line.find(u' ');
    parsed.hasBlank = blank != TextView::npos;
    parsed.text = parsed.hasBlank ? line.substr(blank + 1) : line;
    if (!parsed.hasBlank)
        return parsed;
    parsed.numbers = line.substr(0, blank);
    const auto dash = parsed.numbers.find(u'-');
    parsed.range = dash != TextView::npos && dash > 0;
    if (parsed.range) {
        parsed.start = NumberFromText(parsed.numbers.substr(0, dash));
        parsed.finish = NumberFromText(parsed.numbers.substr(dash + 1));
    } else if (blank > 0) {
        parsed.start = NumberFromText(parsed.numbers);
        parsed.finish = parsed.start;
    }
    return parsed;
}

// A question number as the question label starts with it: a blank before it, or the
// minus of a negative number in its place.
inline Text QuestionNumberText(std::int16_t number)
{
    return number < 0 ? DecimalText(number) : u' ' + DecimalText(number);
}

}  // namespace kestrelon::grammar
