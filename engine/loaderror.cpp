#include "loaderror.h"

#include "grammar.h"
#include "textstream.h"

namespace kestrelon {

namespace {

// A number as the help and the checker write limits: 32,767.
Text Grouped(std::uintmax_t value)
{
    Text digits = DecimalText(static_cast<long long>(value));
    for (auto at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, u',');
    return digits;
}

// A line quoted as the author wrote it; blanks at its ends are what the reader is
// looking for, so they stay.
Text Quoted(const Text& line)
{
    return u'`' + line + u'`';
}

Text BlankTail(const Text& line)
{
    const auto equals = line.find(u'=');
    const bool leading = equals != Text::npos && equals + 1 < line.size() && line[equals + 1] == u' ';
    return Quoted(line) + (leading ? u" has a blank after its =" : u" has a blank at its end")
         + u": remove it, or no data lines are read";
}

Text FirstLine(const Text& line)
{
    Text text = u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines)";
    if (line.empty())
        text += u"; this line is empty";
    else if (line.starts_with(u' '))
        text += u"; this line starts with a blank";
    return text;
}

}  // namespace

Text ReasonText(const LoadError& error)
{
    switch (error.failure) {
    case LoadFailure::None:
        return {};
    case LoadFailure::Missing:
        return u"the file does not exist";
    case LoadFailure::Unreadable:
        return u"the file cannot be read: " + error.detail;
    case LoadFailure::Empty:
        return u"the file is empty";
    case LoadFailure::CommentsOnly:
        return u"the file holds only ' comment lines: a quiz file starts with KESTRELON=VER10 after them";
    case LoadFailure::NoMagic:
        return FirstLine(error.detail);
    case LoadFailure::AnswerBlockRunsOut:
        return u"the ANSWER block runs to the end of the file: end it with its default explanation line";
    case LoadFailure::NoFieldNames:
        return u"the file ends after DATA=: the next line must hold the quiz title and the category names";
    case LoadFailure::DataRunsOut:
        return u"the data block runs to the end of the file: end it with an empty line";
    case LoadFailure::TooManyDataLines:
        return u"more than " + Grouped(grammar::kMaxDataLines) + u" data lines: a quiz holds at most "
             + Grouped(grammar::kMaxDataLines);
    case LoadFailure::NoDataLines:
        return u"the quiz has no data lines: put DATA=OBJECT, the title line and the data lines, ended by an "
               u"empty line, above QUESTIONS";
    case LoadFailure::DataKeyWithBlank:
        return BlankTail(error.detail);
    case LoadFailure::NoQuestionsLine:
        return u"the file ends without a QUESTIONS line: end the header with one, above the questions";
    case LoadFailure::LineTooLong:
        return u"the line is longer than " + Grouped(kMaxLineChars) + u" characters: a quiz file's lines are at most "
             + Grouped(kMaxLineChars) + u" characters long";
    case LoadFailure::FileTooLarge:
        return u"the file is larger than " + DecimalText(static_cast<long long>(kMaxFileBytes >> 20)) + u" MB ("
             + Grouped(kMaxFileBytes) + u" bytes): a quiz file is at most that large";
    case LoadFailure::QuestionsSwallowed:
        return u"the ANSWER block takes this QUESTIONS line as its default explanation, and no QUESTIONS line "
               u"follows: put the default explanation line above it";
    }
    return {};
}

Text LoadErrorText(const LoadError& error)
{
    const Text reason = ReasonText(error);
    return error.line == 0 ? reason : u"line " + DecimalText(static_cast<long long>(error.line)) + u": " + reason;
}

}  // namespace kestrelon
