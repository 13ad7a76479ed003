/*
 * Reads a quiz file's number in one pass over the trimmed text, and writes numbers as decimal
 * text. The fraction is rounded on the magnitude, before the sign goes back on, and the range is
 * checked last, so 32767.5 rounds to 32768 and gives nothing.
 */
#include "numbers.h"

namespace kestrelon {

std::optional<std::int16_t> NumberFromText(TextView text)
{
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    long long whole = 0;
    bool anyDigit = false;
    for (; i < end && isDigit(text[i]); ++i) {
        anyDigit = true;
        if (whole <= 100000)  // far past the range: stays out of range, never overflows
            whole = whole * 10 + (text[i] - u'0');
    }
    // Fraction digits decide the rounding: above a half goes up, an exact half to
    // the even neighbour.
    int firstFraction = -1;
    bool restNonZero = false;
    if (i < end && text[i] == u'.') {
        for (++i; i < end && isDigit(text[i]); ++i) {
            anyDigit = true;
            if (firstFraction < 0)
                firstFraction = text[i] - u'0';
            else if (text[i] != u'0')
                restNonZero = true;
        }
    }
    // No digit at all, as in "-" or ".", or something left over, as in "3x", means the text is no
    // number.
    if (!anyDigit || i != end)
        return std::nullopt;
    // 2.5 stays 2 and 3.5 becomes 4, while 2.51 sets restNonZero and becomes 3.
    if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1)))
        ++whole;
    const long long value = negative ? -whole : whole;
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

Text DecimalText(long long value)
{
    return FromAscii(std::to_string(value));
}

}  // namespace kestrelon
