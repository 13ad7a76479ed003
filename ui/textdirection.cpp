#include "textdirection.h"

namespace kestrelon {

namespace {

// Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their presentation forms.
bool IsRightToLeft(char16_t c)
{
    // Their digits and vowel marks are weak: they take the direction around them.
    if ((c >= 0x0591 && c <= 0x05C7) || (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x066C) || c == 0x0670
        || (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x06F0 && c <= 0x06F9))
        return false;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Combining marks, punctuation, symbols and digits beyond ASCII that take their
// direction from around them.
bool IsWeakBeyondAscii(char16_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x2BFF)
        || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFF00 && c <= 0xFF20)
        || (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 || (c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

TextDirection FirstStrongDirection(TextView text)
{
    for (const char16_t c : text) {
        if (c == 0x200F || c == 0x061C)  // the right-to-left and Arabic letter marks
            return TextDirection::RightToLeft;
        if (c == 0x200E)
            return TextDirection::LeftToRight;
        if (c < 0x80) {
            if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
                return TextDirection::LeftToRight;
            continue;
        }
        if (IsRightToLeft(c))
            return TextDirection::RightToLeft;
        if (c >= 0x0590 && c <= 0x08FF)
            continue;
        if (!IsWeakBeyondAscii(c))
            return TextDirection::LeftToRight;
    }
    return TextDirection::Neutral;
}

}  // namespace kestrelon
