#pragma once
// What the quiz object made of each line it read, for whoever wants to look over
// the author's shoulder: the quiz checker builds its warnings on this, so that it
// reads a file exactly as the loader and the question builder do.

#include "text.h"
#include "textstream.h"

#include <cstddef>
#include <string_view>

namespace kestrelon {

// clang-format off
enum class LineRole {
    Comment,          // an apostrophe line above the magic line
    Magic,
    Delimiter,
    NoneOfAbove,
    Answer,           // the ANSWER line
    AnswerCategory,   // a CATEGORY line of the ANSWER block
    AnswerDefault,    // the line that closes the ANSWER block
    Default,          // the DEFAULT= line, naming the category asked first
    Section,
    Language,         // the LANGUAGE= line, naming the language of the quiz's texts
    Data,             // a DATA= line
    FieldNames,       // the line after DATA=
    DataLine,
    DataEnd,          // the empty line that ends the data
    Questions,
    Ignored,          // a header line that matches no key
    QuestionCategory, // a CATEGORY line of a question block
    QuestionLine,
    Scores,
    SectionEnd,       // the empty line that ends the question section
};
// clang-format on

// The lines of the question section, read as a pass goes on.
inline bool InQuestionSection(LineRole role)
{
    return role == LineRole::QuestionCategory || role == LineRole::QuestionLine || role == LineRole::Scores
        || role == LineRole::SectionEnd;
}

class LoadObserver {
public:
    virtual ~LoadObserver() = default;
    // number counts every physical line of the file from 1.
    virtual void line(std::size_t number, LineRole role, const Text& text) = 0;
    // A data line, which the quiz keeps as the file's bytes: its text is decoded
    // only for an observer that wants it.
    virtual void dataLine(std::size_t number, std::string_view bytes, TextEncoding encoding)
    {
        line(number, LineRole::DataLine, Decode(bytes, encoding));
    }
};

}  // namespace kestrelon
