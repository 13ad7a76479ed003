/*
 * Holds the text helpers the engine shares: trimming, splitting a line into fields, reading
 * numbers, and converting between UTF-16 text and UTF-8 bytes. The view functions return parts of
 * the caller's text without copying, so that text must outlive them, while LTrimSpaces() and
 * GetField() wrap them and return copies. Both UTF-8 directions work one character at a time and
 * put U+FFFD in place of what cannot be converted, so bad input gives a visible mark and not a
 * failure.
 */
#include "text.h"

#include "random.h"

#include <cmath>
#include <system_error>

namespace kestrelon {

Text LTrimSpaces(TextView text)
{
    return Text(LTrimView(text));
}

TextView LTrimView(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? TextView() : text.substr(first);
}

Text StripQuotes(Text& text)
{
    // Changes the argument itself and returns a copy of the result. Quotes inside stay: ""a"b"
    // becomes a"b.
    const auto first = text.find_first_not_of(u'"');
    if (first == Text::npos) {
        text.clear();
        return text;
    }
    text.erase(0, first);
    // Some character other than a quote is left here, so the search finds one and the + 1 cannot
    // wrap around.
    text.erase(text.find_last_not_of(u'"') + 1);
    return text;
}

Text WithSeparator(Text path)
{
    if (path.empty() || path.back() != kDirSeparator)
        path += kDirSeparator;
    return path;
}

Text GetField(TextView line, std::int16_t n, TextView delimiter)
{
    return Text(FieldView(line, n, delimiter));
}

TextView FieldView(TextView line, std::int16_t n, TextView delimiter)
{
    if (delimiter.empty())
        return {};
    // The next search starts one character past the first character of the
    // delimiter last found; a character beyond the Basic Multilingual Plane is two
    // units, and the field must not start with the second half of one.
    const std::size_t step = IsHighSurrogate(delimiter[0]) && delimiter.size() > 1 ? 2 : 1;
    // Fields count from 1, and an n below 2 gives the first. With the delimiter "::", field 2 of
    // "a::b::c" is ":b", because the search moves on by one character and not by the whole
    // delimiter.
    std::size_t start = 0;
    for (int k = 2; k <= n; ++k) {
        const auto found = line.find(delimiter, start);
        if (found == TextView::npos)
            return {};
        start = found + step;
    }
    const auto end = line.find(delimiter, start);
    return line.substr(start, end == TextView::npos ? TextView::npos : end - start);
}

// The same walk as FieldView(), but the caller says how many bytes to move on. A step longer than
// the delimiter could put start past the end of the line, where substr throws.
std::string_view FieldBytes(std::string_view line, std::int16_t n, std::string_view delimiter, std::size_t step)
{
    if (delimiter.empty())
        return {};
    std::size_t start = 0;
    for (int k = 2; k <= n; ++k) {
        const auto found = line.find(delimiter, start);
        if (found == std::string_view::npos)
            return {};
        start = found + step;
    }
    const auto end = line.find(delimiter, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view LTrimBytes(std::string_view bytes)
{
    const auto first = bytes.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

bool FileExists(const Text& path)
{
    const auto native = ToPath(path);
    if (!native || native->empty())
        return false;
    // With an error code given, a path that cannot be examined yields false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(*native, error);
}

int RandomInt(RandomSource& random, int low, int high)
{
    // Computed as a double so that a wide range does not overflow int. With 2 to 5 the span is 4,
    // and a draw of 0.99 gives 3.96, floored to 3, hence 5. The draw has to be at least 0 and
    // below 1 for the result to stay in range.
    const double span = static_cast<double>(high) - low + 1;
    return low + static_cast<int>(std::floor(span * random.next()));
}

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
    // Needs a digit on either side of the point and nothing left over: ".5" and "7." pass, while
    // ".", "12a" and "1e3" give no number.
    if (!anyDigit || i != end)
        return std::nullopt;
    // "2.5" gives 2, "3.5" gives 4 and "2.51" gives 3. The sign is applied afterwards, so negative
    // numbers round the same way.
    if (firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1)))
        ++whole;
    const long long value = negative ? -whole : whole;
    // Checked after rounding: "32767.5" rounds up to 32768 and is refused, while "-32768.5" rounds
    // to -32768 and fits.
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

Text DecimalText(long long value)
{
    return FromAscii(std::to_string(value));
}

Text FromAscii(std::string_view ascii)
{
    // Widens each byte on its own, so only codes below 0x80 come out as the character meant.
    return Text(ascii.begin(), ascii.end());
}

std::optional<std::filesystem::path> ToPath(const Text& text)
{
    try {
        return std::filesystem::path(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string ToUtf8(TextView text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of i skips the second half, which would otherwise be read as a lone
            // surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        AppendUtf8(out, c);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t code)
{
    // The first byte tells the length and each later one carries six bits: 0xE9 becomes C3 A9. The
    // code is not checked here, so the caller must pass neither a surrogate nor a value above
    // 0x10FFFF.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

Utf8Step ReadUtf8(const unsigned char* bytes, std::size_t size)
{
    // Needs at least one byte, as the first is read before size is looked at.
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1, true};
    const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // Catches a byte that cannot start a character and a sequence cut off by the end of the input.
    // Failures have length 1, so the caller resumes at the very next byte: C3 41 gives U+FFFD and
    // then "A".
    if (extra < 0 || static_cast<std::size_t>(extra) >= size)
        return {0xFFFD, 1, false};
    char32_t c = extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = bytes[k];
        if ((next & 0xC0) != 0x80)
            return {0xFFFD, 1, false};
        c = (c << 6) | (next & 0x3F);
    }
    // An overlong form would smuggle in a character that the bytes do not show.
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // The table is indexed by the number of extra bytes: C0 80 decodes to 0, below the 0x80 that a
    // two-byte form must reach, and is refused.
    if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0xFFFD, 1, false};
    return {c, static_cast<std::size_t>(extra) + 1, true};
}

Text FromUtf8(std::string_view utf8)
{
    Text out;
    // Enough for the whole result, since no sequence gives more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = ReadUtf8(bytes + i, utf8.size() - i);
        i += step.length;
        char32_t c = step.character;
        if (c >= 0x10000) {
            // The reverse of the pairing in ToUtf8(): 0x1F600 leaves 0xF600, whose upper bits 0x3D
            // give D83D and lower bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace kestrelon
