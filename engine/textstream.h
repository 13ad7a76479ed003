#pragma once
// Forward-only, line-by-line reading of a quiz file. A file that starts with the
// UTF-8 byte-order mark, or whose bytes are all valid UTF-8 with at least one
// multi-byte sequence, is read as UTF-8 (the mark is dropped); any other file as
// Windows-1252, one byte one character, as quiz files always were.
// Lines end at CR LF, LF or CR; the break is not part of the line, and a break at
// the very end of the file makes no extra empty line.

#include "text.h"

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace kestrelon {

enum class TextEncoding { Windows1252, Utf8 };

// Limits no quiz author meets. Reading stops at them, so a file past one costs time
// and memory in proportion to the limit, not to the file.
inline constexpr std::size_t kMaxLineChars = 32767;
// The largest quiz the format allows, 32,767 data lines, fits with lines of a
// thousand characters; the sample quiz is 60 KB.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

enum class StreamLimit {
    None,
    LineTooLong,   // a line of more than kMaxLineChars characters
    FileTooLarge,  // more than kMaxFileBytes bytes
};

class TextStream {
public:
    // Opens path for reading; isOpen() tells whether that worked.
    explicit TextStream(const std::filesystem::path& path);

    bool isOpen() const { return m_file.is_open(); }
    // Why the file could not be opened, in the system's words; empty when it was.
    const std::string& openError() const { return m_openError; }

    TextEncoding encoding() const { return m_encoding; }

    // The file's size in bytes when it was opened: no line read from it has more
    // characters in all.
    std::uintmax_t byteCount() const { return m_byteCount; }

    // True when no character is left to read.
    bool AtEndOfStream();

    // The next line without its break. Precondition: !AtEndOfStream().
    Text ReadLine();
    // The same into line, reusing its storage.
    void ReadLine(Text& line);

    // Reads what is left of the file into memory and closes it; reading goes on
    // from memory. An open file cannot be saved over, renamed or deleted on Windows.
    void ReadRestAndClose();

    // How many lines have been read: the number of the last one, from 1.
    std::size_t lineNumber() const { return m_lineNumber; }

    // The limit reading stopped at, if any; from then on the stream is at its end.
    // A file larger than the limit stops there before its first line.
    StreamLimit limit() const { return m_limit; }
    // The number of the line that is too long; 0 for the other limits.
    std::size_t limitLine() const { return m_limitLine; }

private:
    // Decides the encoding from the whole file and leaves the stream at the first
    // character after any byte-order mark.
    void detectEncoding();
    bool fill();
    // Sets the limit when a line of the rest, in memory, is too long.
    void findLongLine();
    // Reads up to the next break: into line for Windows-1252, into m_lineBytes for
    // UTF-8.
    void readLineBytes(Text& line);
    // The index of the next byte equal to byte at or after m_pos, or m_size when the
    // buffer holds none. Kept between lines, so that a file that breaks its lines
    // with one kind of break is not searched to the buffer's end for the other at
    // every line.
    std::size_t findFromPos(char byte, std::size_t& cached) const;

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    std::ifstream m_file;
    std::vector<char> m_buffer;
    std::uintmax_t m_byteCount = 0;
    std::string m_openError;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::size_t m_lineNumber = 0;
    std::size_t m_pos = 0;
    std::size_t m_size = 0;
    std::size_t m_nextLf = kUnknown;
    std::size_t m_nextCr = kUnknown;
    std::string m_lineBytes;  // a UTF-8 line's bytes, decoded once the line is whole
    std::uintmax_t m_bytesRead = 0;
    StreamLimit m_limit = StreamLimit::None;
    std::size_t m_limitLine = 0;
};

// True when bytes are valid UTF-8 (shortest forms, no surrogates) holding at least
// one multi-byte sequence. Fed a piece at a time.
class Utf8Detector {
public:
    void feed(const char* bytes, std::size_t count);
    bool isUtf8() const { return m_valid && m_multiByte && m_remaining == 0; }
    bool stillPossible() const { return m_valid; }

private:
    bool m_valid = true;
    bool m_multiByte = false;
    int m_remaining = 0;  // continuation bytes still due
    unsigned char m_low = 0x80, m_high = 0xBF;  // range of the next continuation byte
};

// The character of one byte of Windows-1252; the five bytes the code page leaves
// undefined stand for the C1 control characters of the same value.
char16_t Cp1252ToUnicode(unsigned char byte);

}  // namespace kestrelon
