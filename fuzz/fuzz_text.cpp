// libFuzzer target: the text utilities and the placeholder filling, each checked
// against a plain reference or an invariant that is cheap to state.

#include "fields.h"
#include "numbers.h"
#include "paths.h"
#include "placeholders.h"
#include "text.h"
#include "textstream.h"
#include "utf8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using kestrelon::Text;
using kestrelon::TextView;

// Aborts in every build, where an assert would vanish under NDEBUG; libFuzzer takes the abort as a
// crash and keeps the input that caused it.
void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_text: invariant broken: %s\n", what);
    std::abort();
}

// Text in one of three shapes: 8-bit file text, arbitrary UTF-16 units (lone
// surrogates included), or a few characters that make delimiters, quotes, blanks
// and placeholders meet often.
Text ConsumeText(FuzzedDataProvider& in, std::size_t maxLength = 200)
{
    // The tags appear whole and also as loose brackets and names, so a placeholder can arise from
    // one piece or from three neighbours, and broken ones turn up as well.
    static constexpr TextView kPieces[] = {u",", u";",     u" ",     u"\"",    u"::",  u"a",  u"b", u"[",
                                           u"]", u"[OBJ]", u"[CAT]", u"[ANS]", u"OBJ", u"\t", u"-", u"5"};
    Text text;
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        for (const char c : in.ConsumeRandomLengthString(maxLength))
            text += kestrelon::Cp1252ToUnicode(static_cast<unsigned char>(c));
        break;
    case 1: {
        const std::string bytes = in.ConsumeRandomLengthString(maxLength * 2);
        // Two bytes make one unit, high byte first; an odd byte at the end is dropped.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8
                                          | static_cast<unsigned char>(bytes[i + 1]));
        break;
    }
    default:
        // Pieces are up to five units long, hence the quarter. The limit is therefore approximate:
        // 200 allows 50 pieces, which can reach 250 units.
        for (const char c : in.ConsumeRandomLengthString(maxLength / 4))
            text += kPieces[static_cast<unsigned char>(c) % std::size(kPieces)];
        break;
    }
    return text;
}

// The length test comes first so that the loop never reads past the line. An empty delimiter would
// match everywhere, which is why ReferenceField returns before asking.
bool MatchesAt(TextView line, std::size_t at, TextView delimiter)
{
    if (at + delimiter.size() > line.size())
        return false;
    for (std::size_t i = 0; i < delimiter.size(); ++i)
        if (line[at + i] != delimiter[i])
            return false;
    return true;
}

// Field n as the quiz format defines it, by walking the line a character at a
// time: each search for the next delimiter starts one character after the start
// of the previous one.
Text ReferenceField(TextView line, int n, TextView delimiter)
{
    if (delimiter.empty())
        return {};
    // A match always starts before line.size(), so the value one past the size cannot be mistaken
    // for a position.
    const auto findFrom = [&](std::size_t from) {
        for (std::size_t at = from; at < line.size(); ++at)
            if (MatchesAt(line, at, delimiter))
                return at;
        return line.size() + 1;  // not found
    };
    std::size_t begin = 0;
    for (int k = 2; k <= n; ++k) {
        const std::size_t found = findFrom(begin);
        if (found > line.size())
            return {};
        // The step is one character, not the delimiter's length. With "a::b" and "::", the
        // delimiter is found at 1 and field 2 begins at 2, giving ":b". When the delimiter ends
        // the line, begin can equal the line's size and the field is empty.
        begin = found + 1;
    }
    Text field;
    for (std::size_t at = begin; at < line.size() && !MatchesAt(line, at, delimiter); ++at)
        field += line[at];
    return field;
}

void CheckGetField(FuzzedDataProvider& in)
{
    const Text delimiter = ConsumeText(in, 4);
    // The whole 16-bit range is drawn, so zero, negative numbers and fields far past the end of
    // the line are tried too. The reference gives field 1 for anything below 2, as its loop then
    // does not run.
    const auto n = in.ConsumeIntegral<std::int16_t>();
    const Text line = ConsumeText(in);
    const Text field = kestrelon::GetField(line, n, delimiter);
    Require(field == ReferenceField(line, n, delimiter), "GetField agrees with the reference");
    // Searching for an empty delimiter finds it at 0 in any field, so that case has to be let
    // through here.
    Require(delimiter.empty() || field.find(delimiter) == Text::npos, "a field holds no delimiter");
    if (n <= 1)
        Require(field == kestrelon::GetField(line, 1, delimiter), "field numbers up to 1 give field 1");
}

// Text that a file in encoding can hold, with its bytes there. Multi-byte
// characters (in UTF-8) and delimiter-like pieces meet often.
std::pair<Text, std::string> ConsumeFileText(FuzzedDataProvider& in, kestrelon::TextEncoding encoding,
                                             std::size_t maxLength)
{
    // Some pieces, such as U+1F600, do not exist in Windows-1252, so the conversion below also
    // meets characters that the encoding must change.
    static constexpr TextView kPieces[] = {u",",      u";",          u" ",       u"::",     u"a",      u"\u20AC",
                                           u"\u00E9", u"\U0001F600", u"\u20AC;", u"\uFFFD", u"\u0081", u"\u00E9\u00E9"};
    Text text;
    if (in.ConsumeBool()) {
        text = ConsumeText(in, maxLength);
    } else {
        for (const char c : in.ConsumeRandomLengthString(maxLength / 4))
            text += kPieces[static_cast<unsigned char>(c) % std::size(kPieces)];
    }
    // What the encoding cannot hold is changed as a file would have it.
    const std::string bytes = kestrelon::Encode(text, encoding);
    // The text is read back from the bytes so that the two halves of the pair match. Returning the
    // generated text would make the field comparisons fail over a character the encoding had
    // already changed.
    return {kestrelon::Decode(bytes, encoding), bytes};
}

// Fields cut from a line's bytes are the fields cut from its text, in either
// encoding, and equal bytes are equal text.
void CheckFieldBytes(FuzzedDataProvider& in)
{
    const auto encoding = in.ConsumeBool() ? kestrelon::TextEncoding::Utf8 : kestrelon::TextEncoding::Windows1252;
    const auto [delimiter, delimiterBytes] = ConsumeFileText(in, encoding, 8);
    const auto [line, lineBytes] = ConsumeFileText(in, encoding, 200);
    const kestrelon::ByteDelimiter byteDelimiter(delimiter, encoding);
    Require(byteDelimiter.bytes == delimiterBytes, "a delimiter's bytes are the file's bytes of it");
    // Both fields come from the same line under separately drawn numbers. The narrow range makes
    // equal numbers and empty fields common, so the comparison after the loop sees equal pairs as
    // well as different ones.
    std::array<std::string_view, 2> bytes;
    std::array<TextView, 2> texts;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto n = static_cast<std::int16_t>(in.ConsumeIntegralInRange(-1, 12));
        bytes[i] = kestrelon::FieldBytes(lineBytes, n, byteDelimiter.bytes, byteDelimiter.step);
        texts[i] = kestrelon::FieldView(line, n, delimiter);
        Require(kestrelon::Decode(bytes[i], encoding) == texts[i], "FieldBytes agrees with FieldView");
        Require(kestrelon::Decode(kestrelon::LTrimBytes(bytes[i]), encoding) == kestrelon::LTrimView(texts[i]),
                "LTrimBytes agrees with LTrimView");
    }
    Require((bytes[0] == bytes[1]) == (texts[0] == texts[1]), "fields equal as bytes exactly when equal as text");
    // The cut of a whole line at once, as the checker and the options take it.
    const auto count = static_cast<std::size_t>(in.ConsumeIntegralInRange(0, 12));
    // The vector starts with 0 to 3 elements, whatever count is, so split has to both grow and
    // shrink what it is given.
    std::vector<std::string_view> fields(in.ConsumeIntegralInRange(0, 3));
    const std::size_t held = byteDelimiter.split(lineBytes, count, fields);
    Require(held == byteDelimiter.fieldCount(lineBytes), "split counts the fields as fieldCount does");
    Require(fields.size() == count, "split gives the fields asked for");
    // Slots count from 0 and fields from 1. Since count may exceed the fields the line holds, the
    // slots past its last field are compared as well.
    for (std::size_t k = 0; k < count; ++k)
        Require(fields[k] == kestrelon::LTrimBytes(byteDelimiter.field(lineBytes, static_cast<std::int16_t>(k + 1))),
                "split cuts each field as field does, without its leading blanks");
}

void CheckTrims(FuzzedDataProvider& in)
{
    const Text text = ConsumeText(in);

    // Only U+0020 counts as a blank here; a leading tab stays.
    Text trimmed = text;
    while (!trimmed.empty() && trimmed.front() == u' ')
        trimmed.erase(0, 1);
    Require(kestrelon::LTrimSpaces(text) == trimmed, "LTrimSpaces removes leading blanks only");

    Text stripped = text;
    while (!stripped.empty() && stripped.front() == u'"')
        stripped.erase(0, 1);
    // Text made of quotes alone is already empty after the first loop, so this one needs its own
    // test for empty. Inner quotes stay: \"\"a\"b\" becomes a\"b.
    while (!stripped.empty() && stripped.back() == u'"')
        stripped.pop_back();
    // StripQuotes changes its argument, so it gets a copy, and text stays as drawn for the
    // separator check below.
    Text variable = text;
    const Text result = kestrelon::StripQuotes(variable);
    Require(result == stripped, "StripQuotes removes outer double quotes only");
    Require(variable == result, "StripQuotes writes its result back");

    const Text finished = kestrelon::WithSeparator(text);
    // Only the last character matters: empty text becomes a lone separator, and text already
    // ending in two keeps both.
    const bool hadOne = !text.empty() && text.back() == kestrelon::kDirSeparator;
    Require(finished == (hadOne ? text : text + kestrelon::kDirSeparator),
            "WithSeparator adds one separator when missing");
}

// Number from text by the format's rule, with exact decimal rounding: blanks
// around, an optional sign, digits with an optional fraction, half to even.
std::optional<std::int16_t> ReferenceNumber(TextView text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    TextView body = text.substr(begin, end - begin);
    bool negative = false;
    if (!body.empty() && (body[0] == u'+' || body[0] == u'-')) {
        negative = body[0] == u'-';
        body.remove_prefix(1);
    }
    // The split is at the first point, so a second one falls into the fraction and fails the digit
    // test. "5." and ".5" are numbers; a lone "." or a lone sign is not.
    const auto dot = body.find(u'.');
    const TextView whole = body.substr(0, dot);
    TextView fraction = dot == TextView::npos ? TextView() : body.substr(dot + 1);
    const auto allDigits = [](TextView part) {
        return std::all_of(part.begin(), part.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    };
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    // The cap keeps a long run of digits from overflowing, and it lies far enough outside the
    // 16-bit range that a capped value is still refused.
    long long value = 0;
    for (const char16_t c : whole)
        value = std::min(value * 10 + (c - u'0'), 10000000LL);
    // Without its trailing zeros, a fraction is exactly one half only if it is "5". So 2.50 stays
    // 2 and 3.5 becomes 4, while 2.51 is above half and becomes 3.
    while (!fraction.empty() && fraction.back() == u'0')
        fraction.remove_suffix(1);
    const bool half = fraction == u"5";
    const bool aboveHalf = !half && !fraction.empty() && fraction[0] >= u'5';
    if (aboveHalf || (half && value % 2 == 1))
        ++value;
    // The sign is applied after rounding and the range is tested last. 32767.5 rounds to 32768 and
    // is refused, but -32768.5 rounds to the even -32768 and fits.
    if (negative)
        value = -value;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

void CheckNumber(FuzzedDataProvider& in)
{
    Text text;
    if (in.ConsumeBool()) {
        // The blank and the 5 are listed twice, which makes padding and halves more frequent. The
        // "- 1" below leaves out the literal's closing null.
        static constexpr char16_t kAlphabet[] = u"  +-.0123456789x5";
        for (const char c : in.ConsumeRandomLengthString(24))
            text += kAlphabet[static_cast<unsigned char>(c) % (std::size(kAlphabet) - 1)];
    } else {
        text = ConsumeText(in, 24);
    }
    Require(kestrelon::NumberFromText(text) == ReferenceNumber(text), "NumberFromText agrees with the reference");
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = lead;
        char32_t minimum = 0;
        if (lead < 0x80) {
            extra = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of
        // the input fails before any byte is read past it.
        if (i + extra >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        // The minimum catches overlong forms: C1 81 decodes to 0x41, which is below 0x80.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The low half of a proper pair must be stepped over, or the next round would report it as lone.
bool HasLoneSurrogate(TextView text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

void CheckUtf8(FuzzedDataProvider& in)
{
    const std::string bytes = in.ConsumeRandomLengthString(64);
    const Text decoded = kestrelon::FromUtf8(bytes);
    Require(!HasLoneSurrogate(decoded), "FromUtf8 gives well-formed UTF-16");
    const std::string encoded = kestrelon::ToUtf8(decoded);
    Require(IsStrictUtf8(encoded), "ToUtf8 gives strict UTF-8");
    // The round trip is exact because decoded has just been shown to hold no lone surrogate, so
    // ToUtf8 has nothing to replace.
    Require(kestrelon::FromUtf8(encoded) == decoded, "decoded text survives a round trip");
    std::string compacted = bytes;
    // CompactUtf8 works inside the buffer and returns the length to keep. It gets a copy because
    // bytes is still needed for the strictness test below.
    compacted.resize(kestrelon::CompactUtf8(compacted.data(), compacted.size()));
    Require(kestrelon::FromUtf8(compacted) == decoded, "CompactUtf8 keeps the text");
    Require(kestrelon::Encode(decoded, kestrelon::TextEncoding::Utf8) == compacted,
            "the bytes kept of a UTF-8 file are those of its text, one to one");
    // The second branch does not hold in reverse: strict input may contain U+FFFD itself, as EF BF
    // BD.
    if (IsStrictUtf8(bytes))
        Require(encoded == bytes, "strict UTF-8 survives a round trip unchanged");
    else
        Require(decoded.find(u'\uFFFD') != Text::npos, "ill-formed UTF-8 leaves a replacement character");

    // The other direction starts from raw units, because FromUtf8 never yields the lone surrogates
    // that ToUtf8 has to replace. One unit replaces one unit, so expected keeps its length.
    const Text units = ConsumeText(in, 32);
    Text expected = units;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char16_t c = expected[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < expected.size() && expected[i + 1] >= 0xDC00
            && expected[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            expected[i] = u'\uFFFD';
    }
    const std::string utf8 = kestrelon::ToUtf8(units);
    Require(IsStrictUtf8(utf8), "ToUtf8 of any units gives strict UTF-8");
    Require(kestrelon::FromUtf8(utf8) == expected, "only lone surrogates change on a round trip");
}

// The three placeholders replaced left to right, with values taken as they are.
Text ReferenceFill(TextView s, const std::array<Text, 3>& values)
{
    static constexpr TextView kTags[] = {u"[OBJ]", u"[CAT]", u"[ANS]"};
    Text out;
    for (std::size_t at = 0; at < s.size();) {
        bool replaced = false;
        for (std::size_t t = 0; t < 3 && !replaced; ++t) {
            if (s.substr(at).starts_with(kTags[t])) {
                out += values[t];
                at += kTags[t].size();
                replaced = true;
            }
        }
        if (!replaced)
            out += s[at++];
    }
    return out.substr(0, 32767);
}

void CheckFillPlaceholders(FuzzedDataProvider& in)
{
    // Braces evaluate their elements from left to right, so the three values are drawn in a fixed
    // order. As arguments of a function call the order would be open, and one input could mean
    // different things under different compilers.
    const std::array<Text, 3> values{ConsumeText(in, 40), ConsumeText(in, 40), ConsumeText(in, 40)};
    const Text s = ConsumeText(in, 400);
    const Text filled = kestrelon::FillPlaceholders(s, values[0], values[1], values[2]);
    Require(filled.size() <= 32767 + s.size(), "a filled template stays bounded");
    const bool anyTag = s.find(u"[OBJ]") != Text::npos || s.find(u"[CAT]") != Text::npos
                     || s.find(u"[ANS]") != Text::npos;
    if (!anyTag && s.size() <= 32767)
        Require(filled == s, "a template without placeholders comes back unchanged");
    // A value with a '[' may carry a placeholder of its own, such as an object named "[CAT]".
    // Agreement with the reference is not asked then, and only the checks above apply.
    const bool plainValues = std::none_of(values.begin(), values.end(),
                                          [](const Text& v) { return v.find(u'[') != Text::npos; });
    if (plainValues)
        Require(filled == ReferenceFill(s, values), "FillPlaceholders agrees with plain replacement");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Choices 4 and 5 both fall to the default, so placeholder filling gets two of the seven.
    // Renumbering the cases, or changing the order in which a check draws its data, changes what
    // an already saved input tests.
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
        CheckGetField(in);
        break;
    case 6:
        CheckFieldBytes(in);
        break;
    case 1:
        CheckTrims(in);
        break;
    case 2:
        CheckNumber(in);
        break;
    case 3:
        CheckUtf8(in);
        break;
    default:
        CheckFillPlaceholders(in);
        break;
    }
    return 0;
}
