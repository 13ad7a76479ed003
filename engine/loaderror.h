#pragma once
// Why a quiz file did not load, and where: the loader records one for every way it
// can fail, and the front ends show it to the author (the message box's detail, the
// checker's error line).

#include "text.h"

#include <cstddef>

namespace kestrelon {

enum class LoadFailure {
    None,
    Missing,            // no file at the path
    Unreadable,         // detail: the system's reason
    Empty,
    CommentsOnly,       // line: the last line
    NoMagic,            // line: the first line that is not a comment
    AnswerBlockRunsOut, // line: the ANSWER line
    NoFieldNames,       // line: the DATA= line with nothing after it
    DataRunsOut,        // line: the DATA= line of the block
    TooManyDataLines,   // line: the first line past the limit
    NoDataLines,        // line: the QUESTIONS line
    DataKeyWithBlank,   // line: a DATA= line whose value is OBJECT with blanks around it
    NoQuestionsLine,    // line: the last line
    QuestionsSwallowed, // line: a QUESTIONS line taken as an ANSWER block's default line
    LineTooLong,        // line: the first line of more than kMaxLineChars characters
    FileTooLarge,       // more than kMaxFileBytes bytes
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

}  // namespace kestrelon
