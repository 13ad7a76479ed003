#pragma once
// The quiz file's grammar, once: its sizes, its keywords and the small parsers of
// its lines. The reader and the checker both spell the format from here, so that
// what the checker says of a line is what the reader did with it.

#include "fields.h"
#include "numbers.h"
#include "text.h"
#include "translate.h"

#include <algorithm>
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
// The language of the quiz's own texts, as a code such as fr or pt_BR. A player
// that does not know the key ignores the line, as it does any other.
inline constexpr TextView kLanguageKey = u"LANGUAGE=";
inline constexpr TextView kDataKey = u"DATA=";
// The one data block that is asked: DATA=OBJECT.
inline constexpr TextView kObjectTable = u"OBJECT";
inline constexpr TextView kAnswerLine = u"ANSWER";
inline constexpr TextView kQuestionsLine = u"QUESTIONS";
inline constexpr TextView kScoresLine = u"SCORES";
inline constexpr TextView kCategoryLine = u"CATEGORY ";
inline constexpr TextView kMagicKey = u"KESTRELON";
inline constexpr TextView kMagicVersion = u"VER10";
// NONEOFABOVE= turns the fourth option into this text now and then, but only with Y.
inline constexpr TextView kNoneOfAboveOn = u"Y";
// Shown in the quiz's language (translate.h).
inline constexpr TextView kNoneOfTheAbove = N_(u"None of the above");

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

// The letters of the format's keywords and tags: ASCII only, whatever the file's
// encoding.
inline bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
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

// DELIMITER='s value as the reader takes it: the text after the =, without the
// double quotes at its start and at its end.
inline Text DelimiterValue(TextView line)
{
    Text value(From(line, kDelimiterKey.size() + 1));
    StripQuotes(value);
    return value;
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
    bool range = false;  // a dash after the first character, before the blank
    TextView numbers;    // the text before the first blank
    std::optional<std::int16_t> start;
    std::optional<std::int16_t> finish;  // the same as start without a range
    TextView text;                       // after the first blank; the whole line without one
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

// The keywords of the format, each as an author writes it, for telling a line that
// only looks like one (in small letters, with a blank or a colon, a letter off).
enum class Keyword { Magic, Delimiter, NoneOfAbove, Answer, Default, Section, Data, Questions, Scores, Category };

struct KeywordSpelling {
    Keyword keyword;
    TextView word;     // its letters
    TextView written;  // as a line starts with it
    enum class Then {
        Equals,   // "=" and a value
        Blank,    // a blank and a text
        Nothing,  // the whole line
        Any,      // anything may follow
        Number,   // a blank and a number
    } then;
};
inline constexpr std::array<KeywordSpelling, 10> kKeywords{{
    {Keyword::Magic, u"KESTRELON", u"KESTRELON=VER10", KeywordSpelling::Then::Equals},
    {Keyword::Delimiter, u"DELIMITER", u"DELIMITER=", KeywordSpelling::Then::Equals},
    {Keyword::NoneOfAbove, u"NONEOFABOVE", u"NONEOFABOVE=", KeywordSpelling::Then::Equals},
    {Keyword::Answer, u"ANSWER", u"ANSWER", KeywordSpelling::Then::Nothing},
    {Keyword::Default, u"DEFAULT", u"DEFAULT=", KeywordSpelling::Then::Equals},
    {Keyword::Section, u"SECTION", u"SECTION ", KeywordSpelling::Then::Blank},
    {Keyword::Data, u"DATA", u"DATA=", KeywordSpelling::Then::Equals},
    {Keyword::Questions, u"QUESTIONS", u"QUESTIONS", KeywordSpelling::Then::Any},
    {Keyword::Scores, u"SCORES", u"SCORES", KeywordSpelling::Then::Any},
    {Keyword::Category, u"CATEGORY", u"CATEGORY ", KeywordSpelling::Then::Number},
}};

inline const KeywordSpelling& SpellingOf(Keyword keyword)
{
    return kKeywords[static_cast<std::size_t>(keyword)];
}

// Characters that look like others, or like nothing, and so mislead a reader of
// the file: each named as an author can look it up.
struct OddCharacter {
    char16_t character;
    TextView name;   // "a no-break space (U+00A0)"
    TextView meant;  // what was likely meant: "a blank", "\"", or empty for nothing
};
inline constexpr std::array<OddCharacter, 30> kOddCharacters{{
    {u'\t', u"a tab", u"a blank"},
    {u'\u00A0', u"a no-break space (U+00A0)", u"a blank"},
    {u'\u2007', u"a figure space (U+2007)", u"a blank"},
    {u'\u202F', u"a narrow no-break space (U+202F)", u"a blank"},
    {u'\u3000', u"an ideographic space (U+3000)", u"a blank"},
    {u'\u200B', u"a zero-width space (U+200B)", u""},
    {u'\u200C', u"a zero-width non-joiner (U+200C)", u""},
    {u'\u200D', u"a zero-width joiner (U+200D)", u""},
    {u'\u2060', u"a word joiner (U+2060)", u""},
    {u'\uFEFF', u"a byte-order mark (U+FEFF)", u""},
    {u'\u00AD', u"a soft hyphen (U+00AD)", u""},
    // Direction marks: nothing to see, but they reorder the text around them.
    {u'\u200E', u"a left-to-right mark (U+200E)", u""},
    {u'\u200F', u"a right-to-left mark (U+200F)", u""},
    {u'\u061C', u"an Arabic letter mark (U+061C)", u""},
    {u'\u202A', u"a left-to-right embedding (U+202A)", u""},
    {u'\u202B', u"a right-to-left embedding (U+202B)", u""},
    {u'\u202C', u"a pop directional formatting (U+202C)", u""},
    {u'\u202D', u"a left-to-right override (U+202D)", u""},
    {u'\u202E', u"a right-to-left override (U+202E)", u""},
    {u'\u2066', u"a left-to-right isolate (U+2066)", u""},
    {u'\u2067', u"a right-to-left isolate (U+2067)", u""},
    {u'\u2068', u"a first strong isolate (U+2068)", u""},
    {u'\u2069', u"a pop directional isolate (U+2069)", u""},
    {u'\u2018', u"a curly quote \u2018 (U+2018)", u"'"},
    {u'\u2019', u"a curly quote \u2019 (U+2019)", u"'"},
    {u'\u201C', u"a curly quote \u201C (U+201C)", u"\""},
    {u'\u201D', u"a curly quote \u201D (U+201D)", u"\""},
    {u'\u2013', u"an en dash \u2013 (U+2013)", u"-"},
    {u'\u2014', u"an em dash \u2014 (U+2014)", u"-"},
    {u'\u2212', u"a minus sign \u2212 (U+2212)", u"-"},
}};

inline const OddCharacter* OddCharacterOf(char16_t c)
{
    if (c != u'\t' && c < 0xA0)
        return nullptr;
    for (const auto& odd : kOddCharacters)
        if (odd.character == c)
            return &odd;
    return nullptr;
}

// Whether c changes the direction in which the text around it is shown.
inline bool IsDirectionMark(char16_t c)
{
    return c == u'\u200E' || c == u'\u200F' || c == u'\u061C' || (c >= u'\u202A' && c <= u'\u202E')
        || (c >= u'\u2066' && c <= u'\u2069');
}

// A character written by its code, as "<U+202E>", where showing it would mislead.
inline Text CodeText(char16_t c)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    Text text = u"<U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += kDigits[(c >> shift) & 0xF];
    return text + u'>';
}

inline bool ShowsAsBlank(const OddCharacter& odd)
{
    return odd.meant == u"a blank";
}
inline bool ShowsAsNothing(const OddCharacter& odd)
{
    return odd.meant.empty();
}

// Whether c stands where a blank was meant, or is nothing to see.
inline bool IsBlankLike(char16_t c)
{
    const OddCharacter* odd = OddCharacterOf(c);
    return c == u' ' || (odd && (ShowsAsBlank(*odd) || ShowsAsNothing(*odd)));
}

// A value as compared for "looks the same": without blanks and blank-like or
// invisible characters at its ends, and without invisible ones inside.
Text LookAlikeKey(TextView value);

// The column (in characters, from 1) of the unit at index of line: a pair beyond
// the Basic Multilingual Plane is one character.
inline std::size_t ColumnOf(TextView line, std::size_t index)
{
    std::size_t column = 1;
    for (std::size_t i = 0; i < index && i < line.size(); ++i)
        column += !(line[i] >= 0xDC00 && line[i] <= 0xDFFF && i > 0 && IsHighSurrogate(line[i - 1]));
    return column;
}

// How a line differs from the keyword it looks like.
struct LookAlike {
    Keyword keyword;
    enum class Difference {
        SmallLetters,  // letters in another case
        LetterOff,     // one letter more, less, another or two swapped; or O for 0
        BlankBefore,   // something blank-like before it
        BlankInside,   // a blank before or after its "="
        BlankAtEnd,    // a blank after a keyword that stands alone
        NoBlank,       // CATEGORY without its blank
        Colon,         // a colon where "=" or the blank belongs
        Character,     // an odd character (see odd) where a blank or nothing belongs
    } difference;
    std::size_t index;             // where in the line, from 0
    TextView written;              // the word as written, for a letter off
    TextView meant;                // the word it stands for
    std::size_t writtenIndex = 0;  // where written starts in the line
    const OddCharacter* odd = nullptr;
    bool blankBelongs = false;  // an odd character stands where a blank belongs
};

// What a line that the reader did not take as a keyword looks like: the keyword it
// resembles and how it differs. Nothing when it resembles none, or when it is the
// keyword exactly (a line passed over for its place, not for its spelling).
std::optional<LookAlike> LookAlikeKeyword(TextView line);

// How a DATA= line's value (which starts at valueIndex of its line) differs from
// OBJECT, when it looks like it.
std::optional<LookAlike> LookAlikeObjectTable(TextView value, std::size_t valueIndex);

// A line meant as DATA=OBJECT that the reader does not take for one, and how it
// differs: a DATA= line whose value looks like OBJECT, or a line that looks like
// DATA= with OBJECT, or what looks like it, after it.
std::optional<LookAlike> LookAlikeDataObject(TextView line);

}  // namespace kestrelon::grammar
