#pragma once
// Lines of text kept end to end in one block, each reached as a view: a table of
// 32,767 data lines costs a few allocations instead of one per line.

#include "text.h"

#include <vector>

namespace kestrelon {

class LineTable {
public:
    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }

    // Valid until the table is next changed.
    TextView operator[](std::size_t index) const
    {
        const std::size_t begin = index == 0 ? 0 : m_ends[index - 1];
        return TextView(m_text).substr(begin, m_ends[index] - begin);
    }

    void push_back(TextView line)
    {
        m_text.append(line);
        m_ends.push_back(m_text.size());
    }

    // Room for this many characters in all, so that growing never copies the block.
    void reserve(std::size_t characters) { m_text.reserve(characters); }

    void clear()
    {
        m_text.clear();
        m_ends.clear();
    }

    std::vector<Text> lines() const
    {
        std::vector<Text> all;
        all.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            all.emplace_back((*this)[i]);
        return all;
    }

private:
    Text m_text;
    std::vector<std::size_t> m_ends;
};

}  // namespace kestrelon
