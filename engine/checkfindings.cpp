/*
 * Collects what a quiz check finds, limits how much of each kind is listed, and holds the text
 * helpers and the placeholder and category checks. Findings keeps one tally per Check: add()
 * stores findings up to the limit and only counts those after it. take() comes last, as it turns
 * the counts into summary warnings, sorts everything by line and moves the list out. The checks at
 * the end report through the CheckState they are given.
 */
#include "checkfindings.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrelon::check {

// firstLine is the line of the first finding added, not the lowest one; the summary in take()
// refers to it.
void Findings::add(Check check, std::size_t line, Text text, Finding::Kind kind)
{
    Tally& tally = m_tallies[check];
    if (tally.shown < kMaxFindingsOfAKind) {
        if (tally.shown++ == 0)
            tally.firstLine = line;
        m_findings.push_back({kind, line, std::move(text), check});
    } else if (tally.more++ == 0) {
        tally.firstMoreLine = line;
    }
}

// Lets a caller skip composing a text that would not be shown. True means the finding is now
// counted, and passing it to add() as well would count it twice. False changes no count, so the
// finding must still go to add().
bool Findings::counted(Check check, std::size_t line)
{
    Tally& tally = m_tallies[check];
    if (tally.shown < kMaxFindingsOfAKind)
        return false;
    if (tally.more++ == 0)
        tally.firstMoreLine = line;
    return true;
}

std::vector<Finding> Findings::take()
{
    // Each summary takes the line of the first finding held back, so the sort puts it where the
    // list breaks off. It goes straight into m_findings because add() would touch the tallies this
    // loop walks through.
    for (const auto& [check, tally] : m_tallies)
        if (tally.more > 0)
            m_findings.push_back(
                {Finding::Kind::Warning, tally.firstMoreLine,
                 Format(TrN(u"{count} more warning like the one on line {line}, from this line on, is not shown: "
                            "the checker shows the first {most} of a kind",
                            u"{count} more warnings like the one on line {line}, from this line on, are not shown: "
                            "the checker shows the first {most} of a kind",
                            static_cast<long long>(tally.more)),
                        {{u"count", Number(tally.more)},
                         {u"line", Number(tally.firstLine)},
                         {u"most", Number(kMaxFindingsOfAKind)}}),
                 Check::More});
    // Errors come before other kinds on the same line; the stable sort leaves the rest in the
    // order they were added.
    std::stable_sort(m_findings.begin(), m_findings.end(), [](const Finding& a, const Finding& b) {
        if (a.line != b.line)
            return a.line < b.line;
        return a.kind == Finding::Kind::Error && b.kind != Finding::Kind::Error;
    });
    return std::move(m_findings);
}

Text Number(std::size_t value)
{
    return DecimalText(static_cast<long long>(value));
}

Text Cut(TextView text)
{
    // Relies on Quoted() putting one mark at each end: the first and last characters are dropped,
    // and a result shorter than two would make the length wrap.
    const Text quoted = Quoted(text);
    return quoted.substr(1, quoted.size() - 2);
}

// Only u' ' counts as a blank, so tabs stay. A text of blanks alone gives an empty view; otherwise
// the result points into text and lives no longer than it does.
TextView TrimBlanks(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? TextView() : text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

namespace {

// The last range is the high surrogates: a pair is taken as one wide character, counted at its
// first half, while Width() skips the second.
bool IsWide(char16_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xD800 && c <= 0xDBFF);
}

}  // namespace

int Width(TextView text)
{
    int width = 0;
    for (const char16_t c : text)
        if (c < 0xDC00 || c > 0xDFFF)
            width += IsWide(c) ? 2 : 1;
    return width;
}

// Counts the lines of a greedy word wrap; an empty text takes one. With width 10, "hello big
// world" fills 9 columns with two words, and the third would need 15, so the result is 2. width
// must be above 0, or the inner loop never ends.
int WrappedLines(TextView text, int width)
{
    int lines = 1;
    int used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find(u' ', pos);
        if (end == TextView::npos)
            end = text.size();
        const int word = Width(text.substr(pos, end - pos));
        if (used > 0 && used + 1 + word > width) {
            ++lines;
            used = 0;
        }
        used += (used > 0 ? 1 : 0) + word;
        // A word of 25 columns at width 10 adds two lines and leaves 5 columns used on the last,
        // where the next word may follow.
        while (used > width) {  // a word longer than the line breaks anywhere
            ++lines;
            used -= width;
        }
        pos = end + 1;
    }
    return lines;
}

OddAt FirstOdd(TextView text, bool blankLikeOnly)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const grammar::OddCharacter* odd = grammar::OddCharacterOf(text[i]))
            if (!blankLikeOnly || grammar::IsBlankLike(text[i]))
                return {odd, i};
    return {};
}

// at must come from a search that found something, as at.odd is read without a test.
Text OddWords(TextView line, const OddAt& at)
{
    return Format(at.odd->meant.empty() ? Tr(u"column {column} holds {odd}")
                                        : Tr(u"column {column} holds {odd}, where {meant} belongs"),
                  {{u"column", Number(grammar::ColumnOf(line, at.index))},
                   {u"odd", Text(at.odd->name)},
                   {u"meant", Text(at.odd->meant)}});
}

void CheckPlaceholders(CheckState& state, std::size_t number, TextView text, bool question)
{
    // One pass: the last opening bracket of each kind, and the tag up to its closer.
    std::array<std::size_t, 4> open;
    open.fill(TextView::npos);
    // The two strings list the brackets in the same order, so one index serves both and open as
    // well; 0 is the square pair.
    constexpr std::u16string_view kOpen = u"[{(<";
    constexpr std::u16string_view kClose = u"]})>";
    bool answerTold = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto kind = kOpen.find(text[i]); kind != TextView::npos) {
            // A later opening bracket of the same kind replaces an earlier one, so "[a [OBJ]" is
            // read as the tag "OBJ".
            open[kind] = i;
            continue;
        }
        const auto kind = kClose.find(text[i]);
        if (kind == TextView::npos || open[kind] == TextView::npos)
            continue;
        const TextView tag = text.substr(open[kind] + 1, i - open[kind] - 1);
        const TextView written = text.substr(open[kind], i - open[kind] + 1);
        // Cleared so that a second closer, as in "[X]]", does not report the same tag again.
        open[kind] = TextView::npos;
        Text trimmed;
        for (const char16_t c : tag)
            if (c != u' ')
                trimmed += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        // trimmed has lost its blanks and its lowercase, so "[ obj]" is compared as "OBJ". The
        // limit of 7 lets a three-letter name carry up to four blanks; longer tags are not taken
        // for a misspelt placeholder.
        const auto meant = tag.size() <= 7 ? grammar::PlaceholderOf(trimmed) : std::nullopt;
        if (kind == 0) {
            if (const auto placeholder = grammar::PlaceholderOf(tag)) {
                if (question && *placeholder == grammar::Placeholder::Answer && !answerTold) {
                    answerTold = true;
                    state.warn(
                        Check::AnswerInQuestion, number,
                        Tr(u"the question holds [ANS], the right answer, and so gives it away: take [ANS] out of "
                           "the question (it belongs in the explanations of the ANSWER block)"));
                }
            } else if (meant) {
                state.warn(Check::PlaceholderCase, number,
                           Format(Tr(u"{written} is shown as written: a placeholder is written in capitals with no "
                                     "blanks; write {placeholder}"),
                                  {{u"written", Quoted(written)}, {u"placeholder", u"[" + trimmed + u"]"}}));
            } else if (tag.find(u'[') == TextView::npos) {
                state.warn(Check::PlaceholderUnknown, number,
                           Format(Tr(u"unknown placeholder {written}: use [OBJ], [CAT] or [ANS], in capitals"),
                                  {{u"written", tag.size() > 40 ? Quoted(written) : Cut(written)}}));
            }
        } else if (meant) {
            state.warn(Check::PlaceholderBrackets, number,
                       Format(Tr(u"{written} is shown as written: a placeholder stands in square brackets; write "
                                 "{placeholder}"),
                              {{u"written", Quoted(written)}, {u"placeholder", u"[" + trimmed + u"]"}}));
        }
    }
}

std::optional<std::int16_t> CheckCategoryNumber(CheckState& state, std::size_t number, const Text& text)
{
    const auto category = grammar::ParseCategoryLine(text).number;
    if (!category) {
        // What is odd about the line belongs to what is wrong, before the fix.
        Text odd;
        // CATEGORY fills indices 0 to 7, so an odd character explains the unreadable number only
        // from index 8 on. The view starts at the line's beginning, which keeps at.index valid for
        // the whole line in OddWords().
        if (const OddAt at = FirstOdd(TextView(text).substr(0, std::min<std::size_t>(text.size(), 12)));
            at.odd && at.index >= 8)
            odd = OddWords(text, at);
        state.warn(Check::CategoryUnreadable, number,
                   Format(odd.empty() ? Tr(u"the category number in {line} cannot be read: write it right after "
                                           "CATEGORY and a blank, as in CATEGORY 3")
                                      : Tr(u"the category number in {line} cannot be read ({odd}): write it right "
                                           "after CATEGORY and a blank, as in CATEGORY 3"),
                          {{u"line", Quoted(text)}, {u"odd", odd}}));
        return std::nullopt;
    }
    // 0 passes here and is returned; CheckCategoryNamed() is where it draws a warning.
    if (*category < 0 || *category > grammar::kMaxCategoryNumber) {
        state.warn(Check::CategoryOutOfRange, number,
                   Format(Tr(u"category {category} is out of range: categories are numbered 1 to {most}"),
                          {{u"category", DecimalText(*category)}, {u"most", Number(grammar::kMaxCategories)}}));
        return std::nullopt;
    }
    return *category;
}

void CheckCategoryNamed(CheckState& state, std::size_t number, std::int16_t category)
{
    // With three categories in the title line, 0 and 4 are warned of and 1 to 3 are not.
    // categoriesLost() silences the warning altogether.
    if ((category == 0 || category > state.quiz->header().categoryCount) && !state.categoriesLost())
        state.warn(Check::CategoryUnnamed, number,
                   Format(Tr(u"category {category} has no name in the title line: this line is never used"),
                          {{u"category", DecimalText(category)}}));
}

}  // namespace kestrelon::check
