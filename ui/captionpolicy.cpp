#include "captionpolicy.h"

#include <algorithm>
#include <vector>

namespace kestrelon::captions {

namespace {

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Marks that draw on the letter before them: a cut before one would strip it off.
bool IsCombiningMark(char16_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF)
        || (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF)
        || (unit >= 0xFE20 && unit <= 0xFE2F) || unit == 0x200D || (unit >= 0xFE00 && unit <= 0xFE0F);
}

// Whether a cut may fall before position pos of text.
bool IsBoundary(TextView text, std::size_t pos)
{
    return pos == 0 || pos >= text.size() || (!IsLowSurrogate(text[pos]) && !IsCombiningMark(text[pos]));
}

// The nearest boundary at or before pos.
std::size_t BoundaryBefore(TextView text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    while (!IsBoundary(text, pos))
        --pos;
    return pos;
}

// How many lines a paragraph takes, wrapped greedily into lines of width pixels;
// stops counting past limit.
int ParagraphLines(TextView text, int width, int limit, const Measure& measure)
{
    const int blank = measure(u" ");
    int lines = 1;
    int used = 0;
    std::size_t pos = 0;
    while (pos < text.size() && lines <= limit) {
        std::size_t end = text.find(u' ', pos);
        if (end == TextView::npos)
            end = text.size();
        TextView word = text.substr(pos, end - pos);
        int wordWidth = measure(word);
        if (used > 0 && used + blank + wordWidth > width) {
            ++lines;
            used = 0;
        }
        // A word wider than a line fills lines with as many characters as fit.
        while (wordWidth > width && lines <= limit) {
            std::size_t low = 1;
            std::size_t high = word.size();
            while (low < high) {
                const std::size_t mid = (low + high + 1) / 2;
                if (measure(word.substr(0, mid)) <= width)
                    low = mid;
                else
                    high = mid - 1;
            }
            const std::size_t take = std::max<std::size_t>(BoundaryBefore(word, low), 1);
            word = word.substr(take);
            wordWidth = measure(word);
            ++lines;
            used = 0;
        }
        used += (used > 0 ? blank : 0) + wordWidth;
        pos = end + 1;
    }
    return lines;
}

// The same for text of several paragraphs, each of which starts a line.
int LineCount(TextView text, int width, int limit, const Measure& measure)
{
    int lines = 0;
    std::size_t pos = 0;
    for (;;) {
        const auto end = text.find(u'\n', pos);
        TextView paragraph = text.substr(pos, end == TextView::npos ? TextView::npos : end - pos);
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.remove_suffix(1);
        lines += ParagraphLines(paragraph, width, limit - lines, measure);
        if (end == TextView::npos || lines > limit)
            return lines;
        pos = end + 1;
    }
}

bool Fits(TextView text, int width, int lines, const Measure& measure)
{
    return LineCount(text, width, lines, measure) <= lines;
}

Text WithEllipsis(TextView text)
{
    const auto end = text.find_last_not_of(u" \r\n");
    return Text(text.substr(0, end == TextView::npos ? 0 : end + 1)) + kEllipsis;
}

}  // namespace

Text Literal(TextView text)
{
    Text literal;
    literal.reserve(text.size());
    for (const char16_t c : text) {
        literal += c;
        if (c == u'&')
            literal += u'&';
    }
    return literal;
}

int Lines(const Room& room)
{
    return std::max(1, room.height / std::max(1, room.lineHeight));
}

Text Shortened(TextView text, std::size_t chars)
{
    if (text.size() <= chars)
        return Text(text);
    return Text(text.substr(0, BoundaryBefore(text, chars))) + kEllipsis;
}

Shown Limited(TextView caption, std::size_t chars)
{
    if (caption.size() <= chars)
        return {Text(caption), {}};
    return {Shortened(caption, chars), Shortened(caption, kToolTipChars)};
}

Shown Fitted(TextView caption, std::size_t chars, int width, int lines, const Measure& measure)
{
    const TextView limited = caption.substr(0, BoundaryBefore(caption, chars));
    if (limited.size() == caption.size() && Fits(caption, width, lines, measure))
        return {Text(caption), {}};
    // The longest start of the text that fits with its ellipsis: fitting only
    // grows harder as the start grows.
    std::vector<std::size_t> cuts;
    for (std::size_t pos = 1; pos <= limited.size(); ++pos)
        if (IsBoundary(limited, pos))
            cuts.push_back(pos);
    std::size_t low = 0;
    std::size_t high = cuts.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (Fits(WithEllipsis(limited.substr(0, cuts[mid - 1])), width, lines, measure))
            low = mid;
        else
            high = mid - 1;
    }
    TextView start = limited.substr(0, low == 0 ? 0 : cuts[low - 1]);
    // A word cut off short reads worse than a word left out, as long as the last
    // line keeps a word.
    if (!start.empty() && start.size() < limited.size() && limited[start.size()] != u' ') {
        const auto blank = start.find_last_of(u" \n");
        if (blank != TextView::npos && blank > 0) {
            const TextView words = start.substr(0, blank);
            if (LineCount(WithEllipsis(words), width, lines, measure)
                == LineCount(WithEllipsis(start), width, lines, measure))
                start = words;
        }
    }
    return {WithEllipsis(start), Shortened(caption, kToolTipChars)};
}

int LinesNeeded(TextView caption, int width, int limit, const Measure& measure)
{
    return LineCount(caption, width, limit, measure);
}

BoxText FittedBox(TextView text, TextView detail, int width, int lines, const Measure& measure)
{
    BoxText box;
    int detailLines = 0;
    if (!detail.empty()) {
        // The detail is the reason the text gives: it keeps a line or a third.
        detailLines = std::min(LineCount(detail, width, lines, measure), std::max(1, lines / 3));
        box.detail = Fitted(detail, kBoxChars, width, detailLines, measure).text;
    }
    box.text =
        Fitted(text, kBoxChars, width, std::max(1, lines - detailLines - (detailLines > 0 ? 1 : 0)), measure).text;
    return box;
}

}  // namespace kestrelon::captions
