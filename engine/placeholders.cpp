#include "placeholders.h"

#include "grammar.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestrelon {

namespace {

class PlaceholderFiller {
public:
    PlaceholderFiller(std::array<TextView, 3> values, std::size_t limit)
        : m_values(values), m_limit(std::min(limit, kMaxFilledLength))
    {
    }

    Text run(TextView templ)
    {
        Text out;
        fill(templ, 0, out);
        return out;
    }

private:
    // Appends part to out up to the limit; false once out is full.
    bool append(Text& out, TextView part) const
    {
        std::size_t room = m_limit - out.size();
        if (part.size() < room) {
            out.append(part);
            return true;
        }
        // The cut must not leave half of a pair at the end.
        if (room > 0 && IsHighSurrogate(part[room - 1]))
            --room;
        out.append(part.substr(0, room));
        return false;
    }

    // Fills s into out, with the placeholders in active left as text.
    bool fill(TextView s, unsigned active, Text& out)
    {
        std::size_t pos = 0;
        // The first ']' after the last '[' looked at: it stays the first after the
        // next '[' as long as it lies beyond it, so no part of s is searched twice.
        std::size_t close = 0;
        for (;;) {
            const auto open = s.find(u'[', pos);
            if (open != TextView::npos && close <= open)
                close = s.find(u']', open + 1);
            if (open == TextView::npos || close == TextView::npos)
                return append(out, s.substr(pos));
            const auto which = grammar::PlaceholderOf(s.substr(open + 1, close - open - 1));
            const unsigned bit = which ? 1u << static_cast<unsigned>(*which) : 0;
            if (!which || (active & bit) != 0) {
                if (!append(out, s.substr(pos, open + 1 - pos)))
                    return false;
                pos = open + 1;
                continue;
            }
            if (!append(out, s.substr(pos, open - pos)) || !append(out, filled(*which, active | bit)))
                return false;
            pos = close + 1;
        }
    }

    // A value filled with the placeholders in active left as text: the same every
    // time, so each is filled once, however often the template names it.
    const Text& filled(grammar::Placeholder which, unsigned active)
    {
        auto& slot = m_filled[static_cast<std::size_t>(which) * 8 + active];
        if (!slot) {
            slot.emplace();
            fill(m_values[static_cast<std::size_t>(which)], active, *slot);
        }
        return *slot;
    }

    std::array<TextView, 3> m_values;
    std::size_t m_limit;
    std::array<std::optional<Text>, 3 * 8> m_filled;
};

}  // namespace

Text FillPlaceholders(TextView templ, TextView subject, TextView category, TextView answer, std::size_t limit)
{
    return PlaceholderFiller({subject, category, answer}, limit).run(templ);
}

}  // namespace kestrelon
