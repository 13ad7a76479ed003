#pragma once
// Line-by-line reading of a quiz file. A file that starts with a UTF-16 byte-order
// mark (FF FE or FE FF, as Notepad's "Unicode" writes) is read as UTF-16. One that
// starts with the UTF-8 byte-order mark is read as UTF-8 (the marks are dropped),
// and so is one whose valid multi-byte UTF-8 sequences far outnumber its bytes that
// are not UTF-8 (kUtf8Majority times): a UTF-8 quiz with a line pasted from an
// "ANSI" file. Any other file is read as Windows-1252, one byte one character, as
// quiz files always were. Bytes that are not text in the encoding read show as
// U+FFFD, and the stream says on which lines they stand.
// Lines end at CR LF, LF or CR; the break is not part of the line, and a break at
// the very end of the file makes no extra empty line.
//
// The file is read whole into one buffer when it is opened, and closed: the buffer
// is what every line is read from, and what the quiz keeps of its data lines, as
// the file's own bytes, decoded only when shown. A UTF-16 file is turned into UTF-8
// there, once, so that everything after the stream sees UTF-8 bytes.

#include "fields.h"
#include "regularfile.h"
#include "text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

// The encoding of the bytes the stream keeps.
enum class TextEncoding { Windows1252, Utf8 };

// The encoding the file itself is written in, as an author would name it. Plain
// ASCII reads alike in every encoding the stream knows.
enum class FileEncoding { Ascii, Windows1252, Utf8, Utf16LittleEndian, Utf16BigEndian };

// How many valid multi-byte sequences a UTF-8 file without a mark holds, at least,
// for each byte that is not UTF-8. Real Windows-1252 text almost never holds a
// valid sequence: its accented letters stand alone, each an invalid byte.
inline constexpr std::size_t kUtf8Majority = 4;

// Where the bytes stand that are not text in the file's encoding (UTF-8 bytes of
// no valid sequence, halves of UTF-16 surrogate pairs without their other half, an
// odd last byte of UTF-16): each shows as U+FFFD.
struct StrayLine {
    std::size_t line;    // from 1
    std::size_t column;  // of the first, in characters from 1
    std::size_t count;   // on this line
};
struct StrayBytes {
    // The lines kept in first; the count of lines goes on past them.
    static constexpr std::size_t kKeptLines = 64;
    std::size_t count = 0;  // in the whole file
    std::size_t lines = 0;  // lines that hold any
    std::vector<StrayLine> first;
};

// Limits no quiz author meets. Reading stops at them, so a file past one costs time
// and memory in proportion to the limit, not to the file.
inline constexpr std::size_t kMaxLineChars = 32767;
// The largest quiz the format allows, 32,767 data lines, fits with lines of a
// thousand characters.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

enum class StreamLimit {
    None,
    LineTooLong,   // a line of more than kMaxLineChars characters
    FileTooLarge,  // more than kMaxFileBytes bytes
};

// A file's bytes, read whole. In a UTF-8 file they are valid UTF-8 but for U+FFFD,
// which is the one byte 0xFF (see CompactUtf8), so that equal bytes are equal text
// and the reverse.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    TextEncoding encoding = TextEncoding::Windows1252;

    std::string_view view(std::size_t begin, std::size_t end) const { return {data.get() + begin, end - begin}; }
};

// The text of bytes in encoding. UTF-8 bytes that are not valid become U+FFFD.
Text Decode(std::string_view bytes, TextEncoding encoding);
// The bytes of text in encoding, as FileBytes holds them: the file's own bytes of
// text decoded from it. A character that Windows-1252 cannot hold becomes '?'.
std::string Encode(TextView text, TextEncoding encoding);

// Makes UTF-8 bytes as FileBytes holds them, in place: each byte of a broken
// sequence (which decodes to U+FFFD) and each U+FFFD becomes the byte 0xFF, which
// valid UTF-8 never holds and which decodes to U+FFFD. Returns the new size; the
// text decoded is the same, and no break moves to another line. strays, when not
// null, hears of the broken bytes, the bytes standing on line firstLine from
// column firstColumn.
std::size_t CompactUtf8(char* bytes, std::size_t size, StrayBytes* strays = nullptr, std::size_t firstLine = 1,
                        std::size_t firstColumn = 1);

// A delimiter as the bytes of a file in encoding, for FieldBytes.
struct ByteDelimiter {
    ByteDelimiter() = default;
    ByteDelimiter(TextView delimiter, TextEncoding encoding);

    // FieldBytes of line, as FieldView cuts the decoded line.
    std::string_view field(std::string_view line, std::int16_t n) const
    {
        if (!holdable)  // never found: the whole line is the first field
            return n <= 1 ? line : std::string_view();
        return FieldBytes(line, n, bytes, step);
    }
    // The fields of line, cut once and without their leading blanks: fields[n - 1] is
    // LTrimBytes(field(line, n)) for n from 1 to count. Returns how many fields the
    // line holds (see fieldCount).
    std::size_t split(std::string_view line, std::size_t count, std::vector<std::string_view>& fields) const
    {
        fields.resize(count);
        std::size_t held = 1;
        if (!holdable || bytes.empty()) {
            if (count > 0)
                fields[0] = holdable ? std::string_view() : LTrimBytes(line);
        } else if (bytes.size() == 1) {
            held = splitAtByte(line, count, fields.data());
        } else {
            std::size_t start = 0;
            for (;;) {
                const auto found = line.find(bytes, start);
                const std::size_t end = found == std::string_view::npos ? line.size() : found;
                if (held <= count)
                    fields[held - 1] = LTrimBytes(std::string_view(line.data() + start, end - start));
                if (found == std::string_view::npos)
                    break;
                ++held;
                start = found + step;
            }
        }
        for (std::size_t k = held; k < count; ++k)
            fields[k] = std::string_view();
        return held;
    }
    // split for a delimiter of one byte, as nearly every quiz has: the line is looked
    // at sixteen bytes at a time (eight without SSE2), each delimiter found by its
    // bit, since fields are short and a search a field would cost more. Fills
    // fields[0] to the held or count, whichever is less.
    std::size_t splitAtByte(std::string_view line, std::size_t count, std::string_view* fields) const;
    // The number of fields field() cuts line into.
    std::size_t fieldCount(std::string_view line) const
    {
        std::size_t count = 1;
        if (holdable && !bytes.empty())
            for (auto found = line.find(bytes); found != std::string_view::npos; found = line.find(bytes, found + step))
                ++count;
        return count;
    }
    // line from the start of field n on; empty when it has no field n.
    std::string_view from(std::string_view line, std::int16_t n) const
    {
        if (n <= 1)
            return line;
        if (!holdable || bytes.empty())
            return {};
        std::size_t start = 0;
        for (int k = 2; k <= n; ++k) {
            const auto found = line.find(bytes, start);
            if (found == std::string_view::npos)
                return {};
            start = found + step;
        }
        return line.substr(start);
    }

    std::string bytes;
    std::size_t step = 1;  // the bytes of its first character
    // False when the encoding cannot hold it (a delimiter kept from a quiz in
    // UTF-8 while one in Windows-1252 is read): then no line holds it either.
    bool holdable = true;
};

class TextStream {
public:
    // Opens path as a RegularFile, reads it whole (at most kMaxFileBytes + 1 bytes)
    // and closes it; isOpen() tells whether that worked.
    explicit TextStream(const std::filesystem::path& path);

    bool isOpen() const { return m_open; }
    // Why the file could not be opened or read: its fault, and its reason in plain
    // words (see RegularFile).
    FileFault openFault() const { return m_openFault; }
    const std::string& openError() const { return m_openError; }

    TextEncoding encoding() const { return m_file->encoding; }
    FileEncoding fileEncoding() const { return m_fileEncoding; }
    // The bytes that are not text in the file's encoding, and their lines.
    const StrayBytes& strays() const { return m_strays; }

    // The file's stamp as it was opened, before it was read, and whether a later
    // write changes it (see RegularFile::stampSettled).
    const FileStamp& stamp() const { return m_stamp; }
    bool stampSettled() const { return m_stampSettled; }

    // The whole file as read, shared with whoever keeps lines of it.
    std::shared_ptr<const FileBytes> bytes() const { return m_file; }

    // True when no character is left to read.
    bool atEnd() const { return m_pos >= m_file->size || m_limit != StreamLimit::None; }

    // The next line without its break. Precondition: !atEnd().
    Text readLine();
    // The next line as the file's bytes (see bytes()); empty when it is too long.
    // Inline: the data lines of the largest quiz are read in a loop of this.
    std::string_view readLineBytes()
    {
        ++m_lineNumber;
        const char* const data = m_file->data.get();
        const std::size_t size = m_file->size;
        const std::size_t begin = m_pos;
        std::size_t end = size;
        while (m_breaks == 0 && m_base + kChunk < size) {
            m_base += kChunk;
            m_breaks = BreakMask(data + m_base);
        }
        if (m_breaks != 0) {
            end = m_base + static_cast<std::size_t>(std::countr_zero(m_breaks));
            // The byte after the last is a zero of the slack, never LF.
            m_pos = end + (data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
            const std::size_t past = m_pos - m_base;  // 1 to kChunk + 1
            if (past < kChunk) {
                m_breaks &= ~std::uint64_t{0} << past;
            } else {
                m_base += kChunk;
                m_breaks = BreakMask(data + m_base) & (~std::uint64_t{0} << (past - kChunk));
            }
        } else {
            m_pos = size;
        }
        const std::string_view line(data + begin, end - begin);
        if (line.size() > kMaxLineChars && tooLong(line))
            return {};
        return line;
    }
    // Where the next line starts in bytes().
    std::size_t position() const { return m_pos; }

    // Looks at the lines left to read for one that is too long, so that a file
    // fails when it loads rather than halfway through a pass; reading goes on where
    // it stood.
    void checkRest();

    // How many lines have been read: the number of the last one, from 1.
    std::size_t lineNumber() const { return m_lineNumber; }

    // Where reading stands, to come back to after reading on.
    struct Place {
        std::size_t position;
        std::size_t lineNumber;
    };
    Place place() const { return {m_pos, m_lineNumber}; }
    // Back to a place taken before; reading stopped at no limit since.
    void moveTo(Place place)
    {
        seek(place.position);
        m_lineNumber = place.lineNumber;
    }

    // The limit reading stopped at, if any; from then on the stream is at its end.
    // A file larger than the limit stops there before its first line.
    StreamLimit limit() const { return m_limit; }
    // The number of the line that is too long; 0 for the other limits.
    std::size_t limitLine() const { return m_limitLine; }

private:
    // Breaks are found kChunk bytes at a time, as a mask.
    static constexpr std::size_t kChunk = 64;
    // Bit i set when byte i of the kChunk bytes at chunk is CR or LF.
    static std::uint64_t BreakMask(const char* chunk);
    // Moves reading to the byte at pos.
    void seek(std::size_t pos);

    void readFile(const std::filesystem::path& path);
    // Decides the encoding from the whole file and leaves the stream at the first
    // character after any byte-order mark.
    void detectEncoding();
    // Turns the UTF-16 after the byte-order mark into UTF-8, in a buffer of its own.
    void readUtf16(bool bigEndian);
    // Sets the limit when line, just read, is too long.
    bool tooLong(std::string_view line);

    std::shared_ptr<FileBytes> m_file;
    FileEncoding m_fileEncoding = FileEncoding::Windows1252;
    StrayBytes m_strays;
    FileStamp m_stamp;
    bool m_stampSettled = false;
    bool m_open = false;
    FileFault m_openFault = FileFault::None;
    std::string m_openError;
    std::size_t m_lineNumber = 0;
    std::size_t m_pos = 0;
    // The chunk that holds the next break, and the breaks in it at or after m_pos.
    std::size_t m_base = 0;
    std::uint64_t m_breaks = 0;
    StreamLimit m_limit = StreamLimit::None;
    std::size_t m_limitLine = 0;
};

// Counts the valid multi-byte UTF-8 sequences (shortest forms, no surrogates) of
// bytes and the bytes that are not UTF-8. Fed a piece at a time.
class Utf8Detector {
public:
    void feed(const char* bytes, std::size_t count);
    // Valid UTF-8 with a multi-byte sequence, or UTF-8 but for a few stray bytes.
    bool isUtf8() const { return m_multiByte > 0 && m_multiByte >= kUtf8Majority * invalid(); }
    bool isValid() const { return invalid() == 0; }
    // The bytes that are not UTF-8, as a reader of UTF-8 counts them.
    std::size_t invalid() const { return m_invalid + (m_remaining > 0 ? 1 + m_consumed : 0); }

private:
    std::size_t m_multiByte = 0;
    std::size_t m_invalid = 0;
    int m_remaining = 0;                        // continuation bytes still due
    std::size_t m_consumed = 0;                 // continuation bytes taken since the lead
    unsigned char m_low = 0x80, m_high = 0xBF;  // range of the next continuation byte
};

// The index of the first byte of bytes that is not ASCII, or its size.
std::size_t FirstNonAscii(const char* bytes, std::size_t size);

// The character of one byte of Windows-1252; the five bytes the code page leaves
// undefined stand for the C1 control characters of the same value.
char16_t Cp1252ToUnicode(unsigned char byte);

}  // namespace kestrelon
