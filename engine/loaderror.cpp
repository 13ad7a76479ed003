/*
 * Turns a load error into the sentence the user reads. LoadErrorText puts the line number before
 * what ReasonText gives, and ReasonText picks a sentence by the kind of failure. Where a line
 * nearly matches a keyword, the grammar finds the difference and DescribeLookAlike words it as two
 * phrases, how the line differs and what to do, which are set into the longer sentence. The
 * functions keep no state; sentences are translated first and their placeholders filled
 * afterwards, so a translation may put them in another order.
 */
#include "loaderror.h"

#include "grammar.h"
#include "numbers.h"
#include "textstream.h"
#include "translate.h"

namespace kestrelon {

namespace {

// A number as the help and the checker write limits: 32,767.
Text Grouped(std::uintmax_t value)
{
    // The value passes through a signed type, so it must fit in long long; the limits told here
    // are the only values given.
    Text digits = DecimalText(static_cast<long long>(value));
    // Commas go in from the right, so one already set never shifts the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567. Three digits or fewer get none.
    for (auto at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, u',');
    return digits;
}

Text BlankTail(const Text& line)
{
    const auto equals = line.find(u'=');
    // Only a blank directly after the first = counts as leading, as in "DATA= OBJECT"; every other
    // line is told as having its blank at the end. The size is checked first because the = may be
    // the last character.
    const bool leading = equals != Text::npos && equals + 1 < line.size() && line[equals + 1] == u' ';
    return Format(leading ? Tr(u"{line} has a blank after its =: remove it, or no data lines are read")
                          : Tr(u"{line} has a blank at its end: remove it, or no data lines are read"),
                  {{u"line", Quoted(line)}});
}

// The line without the characters that stand for what was not text in the file.
Text WithoutStrays(TextView line)
{
    Text text;
    for (const char16_t c : line)
        if (c != u'\uFFFD')
            text += c;
    return text;
}

// Says why a line is not the first line of a quiz, trying the most telling causes first. The order
// matters: the empty line must be gone before line[0] is looked at below, and a leading blank gets
// its own sentence before the look-alike is considered.
Text FirstLine(const Text& line)
{
    const auto lookAlike = grammar::LookAlikeKeyword(line);
    if (line.empty())
        return Tr(u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line is empty");
    if (line.starts_with(u' '))
        return Tr(u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line starts with a "
                  "blank");
    // A line that resembles some other keyword is no failed attempt at the first line, so it goes
    // on to the tests below.
    if (lookAlike && lookAlike->keyword == grammar::Keyword::Magic) {
        const LookAlikeWords words = DescribeLookAlike(line, *lookAlike);
        return Format(Tr(u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line {how}: "
                         "{fix}"),
                      {{u"how", words.how}, {u"fix", words.fix}});
    }
    // Told only when the line would start as it should once these characters are dropped;
    // otherwise removing them would not help. The column is that of the first one, even when there
    // are several.
    if (const auto stray = line.find(u'\uFFFD');
        stray != Text::npos && WithoutStrays(line).starts_with(grammar::kMagic))
        return Format(Tr(u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line has a "
                         "character that is not text in the file's encoding (half of a UTF-16 pair, or a byte that "
                         "is not UTF-8), shown as {mark}, at column {column}: remove it"),
                      {{u"mark", Text(u"\uFFFD")},
                       {u"column", DecimalText(static_cast<long long>(grammar::ColumnOf(line, stray)))}});
    // Looks at the first character alone: an odd one further on ends in the general sentence
    // below, unless an earlier test caught it.
    if (const grammar::OddCharacter* odd = grammar::OddCharacterOf(line[0]))
        return Format(Tr(u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines); this line starts "
                         "with {odd}: remove it"),
                      {{u"odd", Text(odd->name)}});
    return Tr(u"a quiz file starts with KESTRELON=VER10 (after any ' comment lines)");
}

Text Number(std::size_t value)
{
    return DecimalText(static_cast<long long>(value));
}

// notIt: the line is not the keyword; lookAlike: it looks like it, and {how} says how it differs.
Text LookAlikeReason(const LoadError& error, grammar::Keyword expected, const Text& notIt, const Text& lookAlikeText)
{
    // The data line has a look-alike test of its own in the grammar; the other keywords share the
    // general one. Both work on error.detail, which must therefore be the line as it stands in the
    // file.
    const auto lookAlike = expected == grammar::Keyword::Data ? grammar::LookAlikeDataObject(error.detail)
                                                              : grammar::LookAlikeKeyword(error.detail);
    // With no likeness found there is no difference to describe, so the plainer sentence is used,
    // which has no {how} or {fix}.
    if (!lookAlike)
        return Format(notIt, {{u"line", Quoted(error.detail)}, {u"keyword", KeywordText(expected)}});
    const LookAlikeWords words = DescribeLookAlike(error.detail, *lookAlike);
    return Format(lookAlikeText, {{u"line", Quoted(error.detail)},
                                  {u"keyword", KeywordText(expected)},
                                  {u"how", words.how},
                                  {u"fix", words.fix}});
}

}  // namespace

// The meaning of error.detail depends on the failure: the system's reason for a file that cannot
// be read, the line itself where a line is quoted or examined. The switch has no default, so a
// compiler that checks switches over enums can warn when a new failure has no sentence.
Text ReasonText(const LoadError& error)
{
    switch (error.failure) {
    case LoadFailure::None:
        return {};
    case LoadFailure::Missing:
        return Tr(u"the file does not exist");
    case LoadFailure::Unreadable:
        return Format(Tr(u"the file cannot be read: {reason}"), {{u"reason", error.detail}});
    case LoadFailure::Empty:
        return Tr(u"the file is empty");
    case LoadFailure::CommentsOnly:
        return Tr(u"the file holds only ' comment lines: a quiz file starts with KESTRELON=VER10 after them");
    case LoadFailure::NoMagic:
        return FirstLine(error.detail);
    case LoadFailure::AnswerBlockRunsOut:
        return Tr(u"the file ends inside the ANSWER block: after its CATEGORY lines, put the line that explains the "
                  "other categories, then QUESTIONS and the questions");
    case LoadFailure::NoFieldNames:
        return Tr(u"the file ends after DATA=: the next line must hold the quiz title and the category names");
    case LoadFailure::DataRunsOut:
        return Tr(u"the file ends inside the data lines: put an empty line after the last one, then QUESTIONS and the "
                  "questions");
    case LoadFailure::TooManyDataLines:
        // One argument fills both places where {count} stands.
        return Format(Tr(u"more than {count} data lines: a quiz holds at most {count}"),
                      {{u"count", Grouped(grammar::kMaxDataLines)}});
    case LoadFailure::NoDataLines:
        return Tr(u"the quiz has no data lines: put DATA=OBJECT, the title line and the data lines, ended by an "
                  "empty line, above QUESTIONS");
    case LoadFailure::DataKeyWithBlank:
        return BlankTail(error.detail);
    case LoadFailure::DataKeyLookAlike:
        // Both sentences are translated before the call, though LookAlikeReason uses just one of
        // them.
        return LookAlikeReason(error, grammar::Keyword::Data, Tr(u"{line} is not {keyword}, so no data lines are read"),
                               Tr(u"{line} looks like {keyword} but {how}, so no data lines are read: {fix}"));
    case LoadFailure::QuestionsLookAlike:
        return LookAlikeReason(
            error, grammar::Keyword::Questions,
            Tr(u"{line} is not {keyword}, so the player finds no start of the questions"),
            Tr(u"{line} looks like {keyword} but {how}, so the player finds no start of the questions: {fix}"));
    case LoadFailure::NoQuestion:
        return Tr(u"no question line follows QUESTIONS, so the quiz can ask nothing: add question lines after it, "
                  "such as 1-10 What is the [CAT] of [OBJ]?");
    case LoadFailure::QuestionsEndAtOnce:
        return Tr(u"this empty line ends the questions before the first one, so the quiz can ask nothing: remove it, "
                  "so that the question lines follow QUESTIONS");
    case LoadFailure::NoQuestionsLine:
        return Tr(u"the file has no QUESTIONS line, so the player finds no start of the questions: put QUESTIONS on a "
                  "line of its own above the first question");
    case LoadFailure::LineTooLong:
        return Format(Tr(u"the line is longer than {count} characters: a quiz file's lines are at most {count} "
                         "characters long"),
                      {{u"count", Grouped(kMaxLineChars)}});
    case LoadFailure::FileTooLarge:
        // The shift by 20 divides by 1,048,576 and drops the remainder, so the megabytes are exact
        // only for a limit of whole megabytes; the byte count beside them is exact in any case.
        return Format(Tr(u"the file is larger than {megabytes} MB ({bytes} bytes): a quiz file is at most that large"),
                      {{u"megabytes", DecimalText(static_cast<long long>(kMaxFileBytes >> 20))},
                       {u"bytes", Grouped(kMaxFileBytes)}});
    case LoadFailure::QuestionsSwallowed:
        // A line that does begin with the QUESTIONS keyword needs only to be moved below the
        // explanation, so it gets the shorter sentence. A misspelt one would still fail after
        // that, so its sentence asks for both repairs at once.
        if (const auto lookAlike = grammar::LookAlikeKeyword(error.detail);
            !error.detail.starts_with(grammar::kQuestionsLine) && lookAlike) {
            const LookAlikeWords words = DescribeLookAlike(error.detail, *lookAlike);
            return Format(
                Tr(u"{line} is read as the explanation that ends the ANSWER block, and it {how}, so the player "
                   "finds no start of the questions: put the line that explains the other categories above "
                   "it, and {fix}"),
                {{u"line", Quoted(error.detail)}, {u"how", words.how}, {u"fix", words.fix}});
        }
        return Tr(u"this QUESTIONS line is read as the explanation that ends the ANSWER block, so the player finds no "
                  "start of the questions: put the line that explains the other categories above it");
    }
    // Reached only by a value that is none of the cases above; the reason is then empty, as for
    // None.
    return {};
}

// The keyword as the messages show it. DATA comes with its table word, since the two make up the
// line the user has to write; CATEGORY and SECTION come as the bare word, the rest in the
// grammar's written form.
Text KeywordText(grammar::Keyword keyword)
{
    switch (keyword) {
    case grammar::Keyword::Data:
        return Text(grammar::kDataKey) + Text(grammar::kObjectTable);
    case grammar::Keyword::Category:
    case grammar::Keyword::Section:
        return Text(grammar::SpellingOf(keyword).word);
    default:
        return Text(grammar::SpellingOf(keyword).written);
    }
}

Text Quoted(TextView line)
{
    // Blanks at its ends are what the reader is looking for, so they stay; a
    // direction mark is written by its code, or it would reorder the message.
    constexpr std::size_t kShown = 60;
    std::size_t cut = line.size();
    // The ten characters of slack keep a line from being cut just to save a few: 70 characters are
    // shown whole, 71 are cut to 60.
    if (line.size() > kShown + 10) {
        cut = kShown;
        // Cutting after the first half of a surrogate pair would leave half a character in the
        // message, so that half goes too and 59 units are shown.
        if (IsHighSurrogate(line[cut - 1]))
            --cut;
    }
    Text quoted = u"\u201C";
    for (const char16_t c : line.substr(0, cut)) {
        // The cut was made on the line as it is, so a mark written out by its code can make the
        // quoted text longer than the limit.
        if (grammar::IsDirectionMark(c))
            quoted += grammar::CodeText(c);
        else
            quoted += c;
    }
    // The ellipsis stands inside the closing quote and appears only when something was cut.
    return quoted + (cut < line.size() ? u"\u2026\u201D" : u"\u201D");
}

// Gives the two phrases for one difference. The line must be the one lookAlike was found in, since
// its index is used as a place in that line. Both phrases are fragments without a capital or a
// full stop, because the callers set them into the middle of a sentence; the context given to TrC
// tells a translator which of the two roles a fragment has.
LookAlikeWords DescribeLookAlike(TextView line, const grammar::LookAlike& lookAlike)
{
    using Difference = grammar::LookAlike::Difference;
    using Then = grammar::KeywordSpelling::Then;
    const grammar::KeywordSpelling& spelling = grammar::SpellingOf(lookAlike.keyword);
    const Text keyword = KeywordText(lookAlike.keyword);
    const Text column = Number(grammar::ColumnOf(line, lookAlike.index));
    // how completes "the line ..." in a finding, fix is what to write instead.
    const auto how = [&](const Text& text) { return Format(text, {{u"keyword", keyword}, {u"column", column}}); };
    // Only {keyword} is filled in here, so a text for what to write cannot name {column}.
    const auto fix = [&](const Text& text) { return Format(text, {{u"keyword", keyword}}); };
    switch (lookAlike.difference) {
    case Difference::SmallLetters:
        return {how(TrC(u"how a line differs from a keyword", u"is not all in capitals")),
                fix(TrC(u"what to write instead", u"write {keyword} in capitals"))};
    case Difference::LetterOff: {
        // An index past the end gives a null character, here and for meant below, which matches
        // neither special case and so leads to the general sentence.
        const char16_t wrote = lookAlike.index < line.size() ? line[lookAlike.index] : u'\0';
        // Turns the place in the line into a place in the word: with the word starting at 10 and
        // the difference at 14, at is 4, and meant[4] is the character that belongs there.
        const std::size_t at = lookAlike.index - lookAlike.writtenIndex;
        const char16_t meant = at < lookAlike.meant.size() ? lookAlike.meant[at] : u'\0';
        // The letter O and the digit 0 look the same in many fonts, so showing the written word
        // beside the meant one might show no difference; the sentence names both characters and
        // the column instead.
        if ((wrote == u'O' || wrote == u'o') && meant == u'0')
            return {how(TrC(u"how a line differs from a keyword",
                            u"has the letter O where the digit 0 belongs (column {column})")),
                    fix(TrC(u"what to write instead", u"write {keyword}"))};
        if ((wrote == u'l' || wrote == u'I') && meant == u'1')
            return {Format(TrC(u"how a line differs from a keyword",
                               u"has the letter {letter} where the digit 1 belongs (column {column})"),
                           {{u"letter", Text(1, wrote)}, {u"column", column}}),
                    fix(TrC(u"what to write instead", u"write {keyword}"))};
        return {Format(TrC(u"how a line differs from a keyword", u"has a letter off ({written} for {meant})"),
                       {{u"written", Quoted(lookAlike.written)}, {u"meant", Text(lookAlike.meant)}}),
                fix(TrC(u"what to write instead", u"write {keyword}"))};
    }
    case Difference::BlankBefore:
        return {how(TrC(u"how a line differs from a keyword", u"has a blank before it")),
                fix(TrC(u"what to write instead", u"start the line with {keyword}"))};
    case Difference::BlankInside:
        return {how(TrC(u"how a line differs from a keyword", u"has a blank around its =")),
                fix(TrC(u"what to write instead", u"write {keyword} with no blank around the ="))};
    case Difference::BlankAtEnd:
        return {how(TrC(u"how a line differs from a keyword", u"has a blank at its end")),
                fix(TrC(u"what to write instead", u"remove the blank"))};
    case Difference::NoBlank:
        return {how(TrC(u"how a line differs from a keyword", u"has no blank after {keyword}")),
                fix(TrC(u"what to write instead", u"write {keyword}, a blank and the number"))};
    case Difference::Colon:
        // What belongs in the colon's place depends on what follows the keyword: an =, nothing
        // that has to be there, or, for the keywords left over, a blank.
        if (spelling.then == Then::Equals)
            return {how(TrC(u"how a line differs from a keyword", u"has a colon where the = belongs")),
                    fix(TrC(u"what to write instead", u"write {keyword}"))};
        if (spelling.then == Then::Nothing || spelling.then == Then::Any)
            return {how(TrC(u"how a line differs from a keyword", u"has a colon after it")),
                    fix(TrC(u"what to write instead", u"write {keyword} alone"))};
        return {how(TrC(u"how a line differs from a keyword", u"has a colon where the blank belongs")),
                fix(TrC(u"what to write instead", u"write {keyword} and a blank"))};
    case Difference::Character:
        // odd is null when the grammar has no name for the character; then the column alone must
        // do, and odd must not be followed.
        if (!lookAlike.odd)
            return {how(TrC(u"how a line differs from a keyword", u"has another character at column {column}")),
                    fix(TrC(u"what to write instead", u"write {keyword}"))};
        // Where a blank belongs, just removing the character would run the words on both sides
        // together, so the advice is to replace it.
        return {Format(TrC(u"how a line differs from a keyword", u"has {odd} at column {column}"),
                       {{u"odd", Text(lookAlike.odd->name)}, {u"column", column}}),
                lookAlike.blankBelongs ? fix(TrC(u"what to write instead", u"replace it with a blank"))
                                       : fix(TrC(u"what to write instead", u"remove it"))};
    }
    return {};
}

Text LoadErrorText(const LoadError& error)
{
    const Text reason = ReasonText(error);
    return error.line == 0 ? reason
                           : Format(Tr(u"line {line}: {reason}"),
                                    {{u"line", DecimalText(static_cast<long long>(error.line))}, {u"reason", reason}});
}

}  // namespace kestrelon
