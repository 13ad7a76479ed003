#pragma once
// Forward-only, line-by-line reading of an 8-bit text file as Windows-1252.
// Lines end at CR LF, LF or CR; the break is not part of the line, and a break at
// the very end of the file makes no extra empty line.

#include "text.h"

#include <array>
#include <fstream>
#include <vector>

namespace kestrelon {

class TextStream {
public:
    // Opens path for reading; isOpen() tells whether that worked.
    explicit TextStream(const std::filesystem::path& path);

    bool isOpen() const { return m_file.is_open(); }

    // True when no character is left to read.
    bool AtEndOfStream();

    // The next line without its break. Precondition: !AtEndOfStream().
    Text ReadLine();

private:
    bool fill();

    std::ifstream m_file;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_size = 0;
};

// The character of one byte of Windows-1252; the five bytes the code page leaves
// undefined stand for the C1 control characters of the same value.
char16_t Cp1252ToUnicode(unsigned char byte);

}  // namespace kestrelon
