#pragma once
// Lines of a file kept as the file's own bytes: the file's buffer, shared with the
// stream that read it, and where each line starts. A table of 32,767 data lines
// costs the file once and four bytes a line.

#include "textstream.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrelon {

class LineTable {
public:
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // The bytes of line index, without its break.
    std::string_view operator[](std::size_t index) const
    {
        const char* const data = m_bytes->data.get();
        const std::size_t begin = m_starts[index];
        std::size_t end = m_starts[index + 1] - 1;  // the break's last byte
        if (end > begin && data[end] == '\n' && data[end - 1] == '\r')
            --end;
        return {data + begin, end - begin};
    }
    Text text(std::size_t index) const { return Decode((*this)[index], m_bytes->encoding); }

    // Starts a table of at most capacity lines of bytes, the first starting at begin.
    void start(std::shared_ptr<const FileBytes> bytes, std::size_t begin, std::size_t capacity)
    {
        m_bytes = std::move(bytes);
        // Not zero-filled: only what is pushed is read.
        m_starts.reset(new std::uint32_t[capacity + 1]);
        m_starts[0] = static_cast<std::uint32_t>(begin);
        m_size = 0;
    }

    // The next line, whose break ends at next, where the line after it starts: the
    // lines follow one another in the file, each with its break. Precondition:
    // size() is below the capacity.
    void push_back(std::size_t next) { m_starts[++m_size] = static_cast<std::uint32_t>(next); }

    void clear()
    {
        m_starts.reset();
        m_size = 0;
        m_bytes.reset();
    }

    std::vector<Text> lines() const
    {
        std::vector<Text> all;
        all.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            all.push_back(text(i));
        return all;
    }

private:
    std::shared_ptr<const FileBytes> m_bytes;
    // Where each line starts, and after the last where the line after it starts.
    std::unique_ptr<std::uint32_t[]> m_starts;
    std::size_t m_size = 0;
};

}  // namespace kestrelon
