#include "textstream.h"

#include <algorithm>

namespace kestrelon {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};

}  // namespace

char16_t Cp1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

TextStream::TextStream(const std::filesystem::path& path)
    : m_file(path, std::ios::binary), m_buffer(kBufferSize)
{
}

bool TextStream::fill()
{
    if (m_pos < m_size)
        return true;
    if (!m_file.is_open() || !m_file.good())
        return false;
    m_file.read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_size = static_cast<std::size_t>(m_file.gcount());
    m_pos = 0;
    return m_size > 0;
}

bool TextStream::AtEndOfStream()
{
    return !fill();
}

Text TextStream::ReadLine()
{
    Text line;
    while (fill()) {
        const char* begin = m_buffer.data() + m_pos;
        const char* end = m_buffer.data() + m_size;
        const char* p = begin;
        while (p != end && *p != '\n' && *p != '\r')
            ++p;
        // Sized once and filled in place: appending a character at a time made this
        // loop the largest cost of loading a quiz.
        const std::size_t old = line.size();
        line.resize(old + static_cast<std::size_t>(p - begin));
        std::transform(begin, p, line.begin() + static_cast<std::ptrdiff_t>(old),
                       [](char c) { return Cp1252ToUnicode(static_cast<unsigned char>(c)); });
        m_pos += static_cast<std::size_t>(p - begin);
        if (p == end)
            continue;
        const bool carriageReturn = *p == '\r';
        ++m_pos;
        if (carriageReturn && fill() && m_buffer[m_pos] == '\n')
            ++m_pos;
        break;
    }
    return line;
}

}  // namespace kestrelon
