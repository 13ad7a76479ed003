/*
 * Converts text both ways between UTF-16 units and UTF-8 bytes, putting U+FFFD where the input has
 * no valid character instead of failing. Encoding joins surrogate pairs into one code point and
 * hands each to AppendUtf8. Decoding asks ReadUtf8 for one step at a time, moves on by the length
 * it returns, and splits code points from U+10000 up into pairs. Nothing is kept between calls.
 */
#include "utf8.h"

namespace kestrelon {

std::string ToUtf8(TextView text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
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
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1, true};
    const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The last byte read is bytes[extra], so extra must stay below size; -1 marks a byte that
    // cannot start a character.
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
    // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused.
    if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0xFFFD, 1, false};
    return {c, static_cast<std::size_t>(extra) + 1, true};
}

Text FromUtf8(std::string_view utf8)
{
    Text out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = ReadUtf8(bytes + i, utf8.size() - i);
        // The length is at least 1, so the loop ends. A cut-off E2 82 gives two U+FFFD, one for
        // each byte.
        i += step.length;
        char32_t c = step.character;
        if (c >= 0x10000) {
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
