#include "textstream.h"

#include "regularfile.h"
#include "utf8.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>  // the compiler's own, part of every x86-64 target
#endif

namespace kestrelon {

namespace {

// Zero bytes after the file's last one, so that the search for breaks may read a
// whole chunk past it: a zero is no break.
constexpr std::size_t kSlack = 64;

constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

// Every byte's character, for the loop that converts whole lines.
constexpr std::array<char16_t, 256> kCp1252 = [] {
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
    return table;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t Word(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Follows lines and columns through a file's characters, noting the stray bytes.
class StrayRecorder {
public:
    StrayRecorder(StrayBytes* strays, std::size_t line, std::size_t column)
        : m_strays(strays), m_line(line), m_column(column)
    {
    }

    void character(char32_t c)
    {
        if (c == U'\r' || (c == U'\n' && !m_afterCr)) {
            ++m_line;
            m_column = 1;
        } else if (c != U'\n') {
            ++m_column;
        }
        m_afterCr = c == U'\r';
    }

    void stray()
    {
        if (m_strays) {
            ++m_strays->count;
            if (m_strays->lines > 0 && m_lastLine == m_line) {
                if (!m_strays->first.empty() && m_strays->first.back().line == m_line)
                    ++m_strays->first.back().count;
            } else {
                ++m_strays->lines;
                m_lastLine = m_line;
                if (m_strays->first.size() < StrayBytes::kKeptLines)
                    m_strays->first.push_back({m_line, m_column, 1});
            }
        }
        ++m_column;
        m_afterCr = false;
    }

private:
    StrayBytes* m_strays;
    std::size_t m_line;
    std::size_t m_column;
    std::size_t m_lastLine = 0;
    bool m_afterCr = false;
};

// Writes c (below U+110000) as UTF-8 at at; returns the byte after it.
char* PutUtf8(char* at, char32_t c)
{
    if (c < 0x80) {
        *at++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *at++ = static_cast<char>(0xC0 | (c >> 6));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *at++ = static_cast<char>(0xE0 | (c >> 12));
        *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *at++ = static_cast<char>(0xF0 | (c >> 18));
        *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return at;
}

// A buffer of size bytes that is not zero-filled, with its slack.
std::unique_ptr<char[]> NewBuffer(std::size_t size)
{
    auto buffer = std::unique_ptr<char[]>(new char[size + kSlack]);
    std::memset(buffer.get() + size, 0, kSlack);
    return buffer;
}

}  // namespace

char16_t Cp1252ToUnicode(unsigned char byte)
{
    return kCp1252[byte];
}

Text Decode(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return FromUtf8(bytes);
    Text text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return kCp1252[static_cast<unsigned char>(c)]; });
    return text;
}

std::string Encode(TextView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        std::string bytes = ToUtf8(text);
        bytes.resize(CompactUtf8(bytes.data(), bytes.size()));
        return bytes;
    }
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        const auto found = std::find(kCp1252.begin(), kCp1252.end(), c);
        bytes += found == kCp1252.end() ? '?' : static_cast<char>(found - kCp1252.begin());
    }
    return bytes;
}

std::size_t CompactUtf8(char* bytes, std::size_t size, StrayBytes* strays, std::size_t firstLine,
                        std::size_t firstColumn)
{
    StrayRecorder recorder(strays, firstLine, firstColumn);
    // As FromUtf8 reads them: a broken sequence is one U+FFFD for its first byte,
    // and reading goes on at the next.
    std::size_t out = 0;
    for (std::size_t i = 0; i < size;) {
        const Utf8Step step = ReadUtf8(reinterpret_cast<const unsigned char*>(bytes) + i, size - i);
        if (!step.valid) {
            recorder.stray();
            bytes[out++] = '\xFF';
            i += step.length;
            continue;
        }
        recorder.character(step.character);
        if (step.character == 0xFFFD) {
            bytes[out++] = '\xFF';
            i += step.length;
            continue;
        }
        for (std::size_t k = 0; k < step.length; ++k)
            bytes[out++] = bytes[i++];
    }
    return out;
}

ByteDelimiter::ByteDelimiter(TextView delimiter, TextEncoding encoding) : bytes(Encode(delimiter, encoding))
{
    if (encoding == TextEncoding::Windows1252)
        holdable = Decode(bytes, encoding) == delimiter;
    if (encoding == TextEncoding::Utf8 && !bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        step = lead < 0x80 || lead == 0xFF ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
}

std::size_t ByteDelimiter::splitAtByte(std::string_view line, std::size_t count, std::string_view* fields) const
{
    const char delimiter = bytes[0];
    const char* const data = line.data();
    std::size_t start = 0;
    std::size_t held = 1;
    // The blanks before a field trimmed as it is cut: a blank is never the delimiter here.
    const auto field = [&](std::size_t end) {
        while (start < end && data[start] == ' ')
            ++start;
        fields[held - 1] = std::string_view(data + start, end - start);
    };
    const auto cut = [&](std::size_t at) {
        if (held <= count)
            field(at);
        ++held;
        start = at + 1;
    };
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(delimiter);
    for (; at + 16 <= line.size(); at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
        for (; hits != 0; hits &= hits - 1)
            cut(at + static_cast<std::size_t>(std::countr_zero(hits)));
    }
#endif
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(delimiter);
    for (; at + 8 <= line.size(); at += 8) {
        std::uint64_t word = Word(data + at) ^ pattern;  // a zero byte where the delimiter stands
        // Exact for every byte: no borrow from a byte below can mark one above.
        std::uint64_t zeros = ~(((word & ~kHighBits) + ~kHighBits) | word | ~kHighBits);
        for (; zeros != 0; zeros &= zeros - 1)
            cut(at + static_cast<std::size_t>(std::countr_zero(zeros) / 8));
    }
    for (; at < line.size(); ++at)
        if (data[at] == delimiter)
            cut(at);
    if (held <= count)
        field(line.size());
    return held;
}

std::size_t FirstNonAscii(const char* bytes, std::size_t size)
{
    std::size_t i = 0;
    // Most quizzes are plain ASCII: four words at a time, near the speed of memory.
    for (; i + 32 <= size; i += 32) {
        const std::uint64_t any = Word(bytes + i) | Word(bytes + i + 8) | Word(bytes + i + 16) | Word(bytes + i + 24);
        if ((any & kHighBits) != 0)
            break;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return size;
}

TextStream::TextStream(const std::filesystem::path& path) : m_file(std::make_shared<FileBytes>())
{
    m_file->data = NewBuffer(0);
    readFile(path);
    if (m_open && m_limit == StreamLimit::None)
        detectEncoding();
    seek(m_pos);
}

void TextStream::readFile(const std::filesystem::path& path)
{
    RegularFile file(path);
    if (!file) {
        m_openFault = file.fault();
        m_openError = file.reason();
        return;
    }
    m_open = true;
    m_stamp = file.stamp();
    m_stampSettled = file.stampSettled();
    if (file.size() > kMaxFileBytes) {
        m_limit = StreamLimit::FileTooLarge;
        return;
    }
    // One byte more than the size tells a file that grew since; it is read on, up
    // to one byte past the limit.
    std::size_t capacity = static_cast<std::size_t>(file.size()) + 1;
    auto buffer = NewBuffer(capacity);
    std::size_t count = 0;
    for (;;) {
        const std::size_t got = file.read(buffer.get() + count, capacity - count);
        count += got;
        if (got == 0 || count > kMaxFileBytes)
            break;
        if (count < capacity)
            continue;
        const std::size_t larger = static_cast<std::size_t>(std::min<std::uintmax_t>(capacity * 2, kMaxFileBytes + 1));
        auto grown = NewBuffer(larger);
        std::memcpy(grown.get(), buffer.get(), count);
        buffer = std::move(grown);
        capacity = larger;
    }
    if (!file) {
        m_open = false;
        m_openFault = file.fault();
        m_openError = file.reason();
        return;
    }
    if (count > kMaxFileBytes) {
        m_limit = StreamLimit::FileTooLarge;
        return;
    }
    std::memset(buffer.get() + count, 0, kSlack);
    m_file->data = std::move(buffer);
    m_file->size = count;
}

void TextStream::detectEncoding()
{
    FileBytes& file = *m_file;
    const char* data = file.data.get();
    if (file.size >= 2 && (std::memcmp(data, "\xFF\xFE", 2) == 0 || std::memcmp(data, "\xFE\xFF", 2) == 0)) {
        readUtf16(data[0] == '\xFE');
        return;
    }
    const bool marked = file.size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    if (marked) {
        file.encoding = TextEncoding::Utf8;
        m_pos = 3;  // the mark is not part of the first line
    }
    m_fileEncoding = marked ? FileEncoding::Utf8 : FileEncoding::Ascii;
    const std::size_t first = m_pos + FirstNonAscii(data + m_pos, file.size - m_pos);
    if (first == file.size)
        return;  // plain ASCII: as marked, else Windows-1252 as ever
    Utf8Detector detector;
    detector.feed(data + first, file.size - first);
    if (!marked) {
        if (!detector.isUtf8()) {
            m_fileEncoding = FileEncoding::Windows1252;
            return;
        }
        file.encoding = TextEncoding::Utf8;
    }
    m_fileEncoding = FileEncoding::Utf8;
    // Broken sequences and U+FFFD become one byte each, once: then equal bytes are
    // always equal text, which comparing values as bytes needs. The file shrinks
    // in place; a break is never part of a sequence, so the lines stay whole.
    if (!detector.isValid() || file.view(first, file.size).find("\xEF\xBF\xBD") != std::string_view::npos) {
        // The bytes before the first that is not ASCII are characters of their own.
        std::size_t line = 1;
        std::size_t lineStart = m_pos;
        for (std::size_t i = m_pos; i < first; ++i) {
            if (data[i] == '\n' || data[i] == '\r') {
                line += data[i] == '\r' || i == m_pos || data[i - 1] != '\r';
                lineStart = i + 1;
            }
        }
        file.size = first
                  + CompactUtf8(file.data.get() + first, file.size - first, &m_strays, line, first - lineStart + 1);
        std::memset(file.data.get() + file.size, 0, kSlack);
    }
}

void TextStream::readUtf16(bool bigEndian)
{
    const auto* in = reinterpret_cast<const unsigned char*>(m_file->data.get()) + 2;
    const std::size_t units = (m_file->size - 2) / 2;
    const bool oddByte = (m_file->size - 2) % 2 != 0;
    const auto unit = [&](std::size_t i) -> char16_t {
        const unsigned hi = in[2 * i + (bigEndian ? 0 : 1)];
        const unsigned lo = in[2 * i + (bigEndian ? 1 : 0)];
        return static_cast<char16_t>(hi << 8 | lo);
    };
    // A unit takes at most three bytes of UTF-8; a pair takes four for its two.
    auto out = NewBuffer(units * 3 + 1);
    char* const begin = out.get();
    char* at = begin;
    StrayRecorder recorder(&m_strays, 1, 1);
    for (std::size_t i = 0; i < units;) {
        char32_t c = unit(i++);
        if (c >= 0xD800 && c <= 0xDBFF && i < units && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i++) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            recorder.stray();
            *at++ = '\xFF';
            continue;
        }
        recorder.character(c);
        if (c == 0xFFFD) {
            *at++ = '\xFF';  // as FileBytes keeps it
            continue;
        }
        at = PutUtf8(at, c);
    }
    if (oddByte) {
        recorder.stray();
        *at++ = '\xFF';
    }
    const auto size = static_cast<std::size_t>(at - begin);
    std::memset(begin + size, 0, kSlack);
    m_file->data = std::move(out);
    m_file->size = size;
    m_file->encoding = TextEncoding::Utf8;
    m_fileEncoding = bigEndian ? FileEncoding::Utf16BigEndian : FileEncoding::Utf16LittleEndian;
    m_pos = 0;
}

void Utf8Detector::feed(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Plain ASCII, most of any quiz, is passed over eight bytes at a time.
        while (m_remaining == 0 && i + 8 <= count) {
            if ((Word(bytes + i) & kHighBits) != 0)
                break;
            i += 8;
        }
        if (i == count)
            break;
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (m_remaining > 0) {
            if (byte >= m_low && byte <= m_high) {
                m_low = 0x80;
                m_high = 0xBF;
                ++m_consumed;
                if (--m_remaining == 0)
                    ++m_multiByte;
                continue;
            }
            // The sequence breaks off: its lead and the bytes taken after it are
            // strays, as a reader of UTF-8 takes them, and this byte starts anew.
            m_invalid += 1 + m_consumed;
            m_remaining = 0;
            m_low = 0x80;
            m_high = 0xBF;
        }
        if (byte < 0x80)
            continue;
        m_consumed = 0;
        // The first continuation byte's range rules out overlong forms, surrogates
        // and code points past U+10FFFF.
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_remaining = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_remaining = 2;
            m_low = byte == 0xE0 ? 0xA0 : 0x80;
            m_high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_remaining = 3;
            m_low = byte == 0xF0 ? 0x90 : 0x80;
            m_high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            ++m_invalid;
        }
    }
}

std::uint64_t TextStream::BreakMask(const char* chunk)
{
    static_assert(kChunk == 64 && kSlack >= kChunk);
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * i));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
        mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hits))} << (16 * i);
    }
#else
    for (std::size_t i = 0; i < kChunk; ++i)
        mask |= std::uint64_t{chunk[i] == '\n' || chunk[i] == '\r'} << i;
#endif
    return mask;
}

void TextStream::seek(std::size_t pos)
{
    m_pos = pos;
    m_base = pos - pos % kChunk;
    m_breaks = BreakMask(m_file->data.get() + m_base) & (~std::uint64_t{0} << (pos - m_base));
}

bool TextStream::tooLong(std::string_view line)
{
    std::size_t characters = line.size();
    if (m_file->encoding == TextEncoding::Utf8) {
        // Counted as the text holds them: a character beyond the Basic Multilingual
        // Plane is two. The bytes are valid UTF-8 but for 0xFF (see FileBytes).
        characters = 0;
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            characters += (byte & 0xC0) != 0x80;
            characters += byte >= 0xF0 && byte != 0xFF;
        }
    }
    if (characters <= kMaxLineChars)
        return false;
    m_limit = StreamLimit::LineTooLong;
    if (m_limitLine == 0)
        m_limitLine = m_lineNumber;
    return true;
}

Text TextStream::readLine()
{
    return Decode(readLineBytes(), m_file->encoding);
}

void TextStream::checkRest()
{
    const std::size_t savedPos = m_pos;
    const std::size_t savedLine = m_lineNumber;
    while (!atEnd())
        readLineBytes();  // sets the limit, with the line's number, when one is too long
    if (m_limit != StreamLimit::None)
        return;
    seek(savedPos);
    m_lineNumber = savedLine;
}

}  // namespace kestrelon
