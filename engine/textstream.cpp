#include "textstream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace kestrelon {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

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

}  // namespace

char16_t Cp1252ToUnicode(unsigned char byte)
{
    return kCp1252[byte];
}

TextStream::TextStream(const std::filesystem::path& path)
    : m_file(path, std::ios::binary), m_buffer(kBufferSize)
{
    if (!m_file.is_open())
        m_openError = errno != 0 ? std::generic_category().message(errno) : "it cannot be opened";
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    m_byteCount = error ? 0 : size;
    if (m_byteCount > kMaxFileBytes)
        m_limit = StreamLimit::FileTooLarge;
    else if (m_file.is_open())
        detectEncoding();
}

void TextStream::detectEncoding()
{
    char mark[3] = {};
    m_file.read(mark, 3);
    if (m_file.gcount() == 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0) {
        m_encoding = TextEncoding::Utf8;
        return;  // the mark is not part of the first line
    }
    Utf8Detector detector;
    m_file.clear();
    m_file.seekg(0);
    // A file that grows while it is read is looked at only as far as the limit.
    for (std::uintmax_t seen = 0; detector.stillPossible() && seen <= kMaxFileBytes;) {
        m_file.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        if (m_file.gcount() == 0)
            break;
        detector.feed(m_buffer.data(), static_cast<std::size_t>(m_file.gcount()));
        seen += static_cast<std::uintmax_t>(m_file.gcount());
    }
    if (detector.isUtf8())
        m_encoding = TextEncoding::Utf8;
    m_file.clear();
    m_file.seekg(0);
}

void Utf8Detector::feed(const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count && m_valid; ++i) {
        // Plain ASCII, most of any quiz, is passed over eight bytes at a time.
        while (m_remaining == 0 && i + 8 <= count) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080u) != 0)
                break;
            i += 8;
        }
        if (i == count)
            break;
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (m_remaining > 0) {
            m_valid = byte >= m_low && byte <= m_high;
            m_low = 0x80;
            m_high = 0xBF;
            --m_remaining;
            continue;
        }
        if (byte < 0x80)
            continue;
        m_multiByte = true;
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
            m_valid = false;
        }
    }
}

bool TextStream::fill()
{
    if (m_limit != StreamLimit::None)
        return false;
    if (m_pos < m_size)
        return true;
    if (!m_file.is_open() || !m_file.good())
        return false;
    m_file.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_size = static_cast<std::size_t>(m_file.gcount());
    m_pos = 0;
    m_nextLf = m_nextCr = kUnknown;
    m_bytesRead += m_size;
    if (m_bytesRead > kMaxFileBytes) {  // it grew since it was opened
        m_limit = StreamLimit::FileTooLarge;
        return false;
    }
    return m_size > 0;
}

void TextStream::ReadRestAndClose()
{
    if (!m_file.is_open())
        return;
    std::vector<char> rest(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_pos),
                           m_buffer.begin() + static_cast<std::ptrdiff_t>(m_size));
    while (m_file.good() && m_limit == StreamLimit::None) {
        const std::size_t old = rest.size();
        rest.resize(old + kBufferSize);
        m_file.read(rest.data() + old, static_cast<std::streamsize>(kBufferSize));
        const auto count = static_cast<std::size_t>(m_file.gcount());
        rest.resize(old + count);
        m_bytesRead += count;
        if (m_bytesRead > kMaxFileBytes)
            m_limit = StreamLimit::FileTooLarge;
    }
    m_file.close();
    if (m_limit != StreamLimit::None)
        return;
    rest.shrink_to_fit();
    m_buffer = std::move(rest);
    m_pos = 0;
    m_size = m_buffer.size();
    m_nextLf = m_nextCr = kUnknown;
    findLongLine();
}

void TextStream::findLongLine()
{
    // The rest is in memory now: a line too long in the question section makes the
    // file invalid when it loads, not halfway through a pass.
    const std::size_t savedPos = m_pos;
    const std::size_t savedLine = m_lineNumber;
    Text line;
    while (m_limit == StreamLimit::None && fill()) {
        const std::size_t stop = std::min(findFromPos('\n', m_nextLf), findFromPos('\r', m_nextCr));
        if (stop - m_pos > kMaxLineChars) {
            ReadLine(line);  // sets the limit, with the line's number, when it is too long
            continue;
        }
        ++m_lineNumber;
        m_pos = stop;
        if (m_pos < m_size) {
            const bool carriageReturn = m_buffer[m_pos] == '\r';
            ++m_pos;
            if (carriageReturn && m_pos < m_size && m_buffer[m_pos] == '\n')
                ++m_pos;
        }
    }
    if (m_limit != StreamLimit::None)
        return;
    m_pos = savedPos;
    m_lineNumber = savedLine;
    m_nextLf = m_nextCr = kUnknown;
}

bool TextStream::AtEndOfStream()
{
    return !fill();
}

std::size_t TextStream::findFromPos(char byte, std::size_t& cached) const
{
    if (cached == kUnknown || cached < m_pos) {
        const void* found = std::memchr(m_buffer.data() + m_pos, byte, m_size - m_pos);
        cached = found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_buffer.data()) : m_size;
    }
    return cached;
}

Text TextStream::ReadLine()
{
    Text line;
    ReadLine(line);
    return line;
}

void TextStream::ReadLine(Text& line)
{
    ++m_lineNumber;
    line.clear();
    m_lineBytes.clear();
    readLineBytes(line);
    if (m_encoding == TextEncoding::Utf8 && m_limit == StreamLimit::None)
        line = FromUtf8(m_lineBytes);
    if (m_limit == StreamLimit::None && line.size() > kMaxLineChars)
        m_limit = StreamLimit::LineTooLong;
    if (m_limit == StreamLimit::LineTooLong && m_limitLine == 0)
        m_limitLine = m_lineNumber;
    if (m_limit != StreamLimit::None)
        line.clear();
}

void TextStream::readLineBytes(Text& line)
{
    // Bytes enough for kMaxLineChars characters in either encoding, and one more.
    const std::size_t maxBytes = (m_encoding == TextEncoding::Utf8 ? 3 : 1) * kMaxLineChars + 1;
    std::size_t bytes = 0;
    while (fill()) {
        // memchr finds the break far faster than a loop over the bytes.
        std::size_t stop = std::min(findFromPos('\n', m_nextLf), findFromPos('\r', m_nextCr));
        if (bytes + (stop - m_pos) > maxBytes) {
            m_limit = StreamLimit::LineTooLong;
            return;
        }
        bytes += stop - m_pos;
        if (m_encoding == TextEncoding::Utf8) {
            // A character may be cut by the buffer's end: decode the line whole.
            m_lineBytes.append(m_buffer.data() + m_pos, stop - m_pos);
        } else {
            const std::size_t old = line.size();
            line.resize(old + (stop - m_pos));
            std::transform(m_buffer.data() + m_pos, m_buffer.data() + stop,
                           line.begin() + static_cast<std::ptrdiff_t>(old),
                           [](char c) { return kCp1252[static_cast<unsigned char>(c)]; });
        }
        m_pos = stop;
        if (stop == m_size)
            continue;
        const bool carriageReturn = m_buffer[m_pos] == '\r';
        ++m_pos;
        if (carriageReturn && fill() && m_buffer[m_pos] == '\n')
            ++m_pos;
        break;
    }
}

}  // namespace kestrelon
