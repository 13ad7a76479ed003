#pragma once
// The quiz checker's findings: what keeps a file from loading (the loader's own
// reason) and what loads but plays wrongly. The file is read by the quiz object
// itself, which tells a LoadObserver what it took each line for; the warnings are
// drawn from that and from the quiz it made, so the checker and the player can
// never read a file differently.
//
// The checker costs what reading the file costs, in proportion: a pass over the
// header lines as they are read, one over the data lines as the quiz keeps them,
// one over the question lines, each check a line at a time. Findings of one kind
// stop after kMaxFindingsOfAKind, and one more line says how many more there are.

#include "text.h"
#include "textroom.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrelon {

// Which check a finding comes from: findings of one kind are capped together.
// clang-format off
enum class Check {
    LoadError,            // the loader's reason: the file is not a valid quiz
    More,                 // how many findings of a kind are not shown
    StrayBytes,           // bytes that are not text in the file's encoding
    KeyLookAlike,         // a header line that looks like a key but is not one
    UnknownKey,           // NAME=value with a NAME the format does not know
    SecondDefault,
    NoneOfAboveMeaningless,
    DelimiterBlank,       // a blank inside the delimiter
    DelimiterEmpty,       // DELIMITER= with nothing after it
    DelimiterNotFound,    // no data line holds the delimiter
    NoDelimiterLine,      // no DELIMITER= line above the data block
    DefaultBlank,
    DefaultNoMatch,
    DataNotObject,        // a DATA= line whose table is not read
    SecondDataTable,
    AnswerBeforeData,
    NoAnswerBlock,
    AnswerEmptyDefault,
    AnswerDefaultLookAlike,  // the ANSWER block's default line looks like a CATEGORY line
    CategoryOutsideBlock,
    CategoryUnreadable,
    CategoryOutOfRange,
    CategoryUnnamed,
    PlaceholderUnknown,
    PlaceholderCase,      // [obj]: not in capitals, or with blanks inside
    PlaceholderBrackets,  // {OBJ}, (OBJ), <OBJ>
    AnswerInQuestion,     // [ANS] in a question gives the answer away
    BlankInsideData,
    CommentInData,
    FewerValues,
    MoreValues,
    QuotedField,
    BlankEndsDiffer,      // values that differ only by blanks or invisible characters
    SameSubject,
    OptionTooLong,
    FewDistinctValues,
    CommentInQuestions,
    AnswerInQuestions,    // the ANSWER line below QUESTIONS
    QuestionLookAlike,    // a question line that looks like a CATEGORY or SCORES line
    QuestionNoBlank,
    QuestionNumberUnreadable,
    RangeWithBlanks,
    RangeReversed,
    RangePastData,        // more questions in a pass than data lines
    QuestionTooLong,
    EmptyLineInQuestions,
    NoScores,
    ScoresFirst,          // SCORES right after QUESTIONS: a score without questions
    LanguageUnknown,      // LANGUAGE= with a code the program has no texts in
};
// clang-format on

// The findings of one kind shown before one line says how many more there are.
inline constexpr std::size_t kMaxFindingsOfAKind = 10;

struct Finding {
    enum class Kind { Error, Warning };
    Kind kind;
    std::size_t line;  // from 1; 0 when the finding concerns no line
    Text text;         // what is wrong and how to mend it (see FixStart)
    Check check = Check::LoadError;
};

// A finding's text says what is wrong, then after its last "; " or ": " outside
// the file's text quoted in it (between U+201C and U+201D), how to mend it,
// starting with what to do: one of these words.
// A text whose last part says anything else (why, or what follows) names no fix.
inline constexpr std::u16string_view kFixVerbs[] = {u"add",  u"ask",  u"choose", u"end",     u"give",    u"join",
                                                    u"move", u"put",  u"remove", u"replace", u"shorten", u"start",
                                                    u"take", u"type", u"use",    u"write"};

// Where the fix in a finding's text starts; npos when the text names none.
std::size_t FixStart(TextView text);

// A category as the quiz asks it: its name, and how many different values its
// column holds.
struct CategorySummary {
    Text name;  // empty for a category the header record leaves unnamed
    std::size_t distinctValues = 0;
};

struct CheckResult {
    bool loaded = false;
    // How the file was read: "ASCII", "UTF-8", "Windows-1252", "UTF-16 (little-endian)"
    // or "UTF-16 (big-endian)".
    Text encoding;
    std::vector<Finding> findings;  // in line order

    // What the player reads, for a preview; the title and categories also of a file
    // that fails after its data block, the rest only of one that loads.
    Text title;
    std::vector<CategorySummary> categories;  // categories 1 to the last named one
    std::size_t dataLineCount = 0;
    std::size_t firstDataLine = 0;  // the file's line of the first data line
    // The first data lines cut into their fields as the player cuts them (subject,
    // then one value a category), at most kPreviewLines.
    static constexpr std::size_t kPreviewLines = 20;
    std::vector<std::vector<Text>> firstDataLines;
};

CheckResult CheckQuiz(const Text& path, const TextRoom& room);

}  // namespace kestrelon
