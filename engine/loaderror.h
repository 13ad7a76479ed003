#pragma once
// Why a quiz file did not load, and where: the loader records one for every way it
// can fail, and the front ends show it to the author (the message box's detail, the
// checker's error line).

#include "grammar.h"
#include "text.h"

#include <cstddef>

namespace kestrelon {

enum class LoadFailure {
    None,
    Missing,     // no file at the path
    Unreadable,  // detail: the system's reason
    Empty,
    CommentsOnly,        // line: the last line
    NoMagic,             // line: the first line that is not a comment
    AnswerBlockRunsOut,  // line: the ANSWER line
    NoFieldNames,        // line: the DATA= line with nothing after it
    DataRunsOut,         // line: the DATA= line of the block
    TooManyDataLines,    // line: the first line past the limit
    NoDataLines,         // line: the QUESTIONS line
    DataKeyWithBlank,    // line: a DATA= line whose value is OBJECT with blanks around it
    DataKeyLookAlike,    // line: a line that looks like DATA=OBJECT (small letters, a colon, a letter off)
    QuestionsLookAlike,  // line: a header line that looks like QUESTIONS, in a file without one
    NoQuestionsLine,     // line: the last line
    QuestionsSwallowed,  // line: a QUESTIONS line taken as an ANSWER block's default line
    LineTooLong,         // line: the first line of more than kMaxLineChars characters
    FileTooLarge,        // more than kMaxFileBytes bytes
    NoQuestion,          // line: the QUESTIONS line, after which the file ends with no question line
    QuestionsEndAtOnce,  // line: the empty line right after QUESTIONS, which ends the questions at once
};

struct LoadError {
    LoadFailure failure = LoadFailure::None;
    // The physical line the reason names, from 1; 0 when it names none.
    std::size_t line = 0;
    // The line's text, or the system's reason for Unreadable.
    Text detail;

    explicit operator bool() const { return failure != LoadFailure::None; }
    bool operator==(const LoadError&) const = default;
};

// The reason in plain words with how to fix it, without the line number.
Text ReasonText(const LoadError& error);

// The reason as a sentence for a message box: "line 6: ..." when it names a line.
Text LoadErrorText(const LoadError& error);

// A line that looks like a keyword, in words: how it differs ("is not all in
// capitals", "has a no-break space (U+00A0) at column 9") and how to mend it
// ("write QUESTIONS in capitals"). The reasons here and the checker's warnings
// say it alike.
struct LookAlikeWords {
    Text how;
    Text fix;
};
LookAlikeWords DescribeLookAlike(TextView line, const grammar::LookAlike& lookAlike);

// A keyword as a line must start with it: "DELIMITER=", "DATA=OBJECT", "CATEGORY".
Text KeywordText(grammar::Keyword keyword);

// A line quoted as the author wrote it, between backquotes, but for a direction
// mark, which is written by its code (grammar::CodeText); a long one is cut after
// about sixty characters, with an ellipsis.
Text Quoted(TextView line);

}  // namespace kestrelon
