#pragma once
// The checker's pass over the data lines, as the quiz keeps them once its header
// is read: the delimiter no line holds, values too few or too many, quoted
// fields, subjects given twice, values that only look alike, options too long, and
// categories with too few different values. It also keeps, by column, the longest
// text, with which the question pass measures the widest question.

#include "checkfindings.h"
#include "headercheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon::check {

// A word of eight bytes as the machine reads it.
inline std::uint64_t KeyWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

// The hash of a key of ByteTable: a word of eight bytes a step, a multiplication
// each, whose top bits every byte reaches.
inline std::uint64_t KeyHash(std::string_view bytes)
{
    std::uint64_t hash = (0x9E3779B97F4A7C15u ^ bytes.size()) * 0xFF51AFD7ED558CCDu;
    std::size_t at = 0;
    for (; at + 8 < bytes.size(); at += 8)
        hash = (hash ^ KeyWord(bytes.data() + at)) * 0xC4CEB9FE1A85EC53u;
    // The last bytes as one word: overlapping the word before, or gathered from a
    // key shorter than one.
    std::uint64_t tail = 0;
    if (bytes.size() >= 8) {
        tail = KeyWord(bytes.data() + bytes.size() - 8);
    } else {
        for (std::size_t k = 0; k < bytes.size(); ++k)
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[k])) << (8 * k);
    }
    return (hash ^ tail) * 0xC4CEB9FE1A85EC53u;
}

// The different values of a column, or the subjects, as the file's bytes: an open
// table of indices into the entries, at most half full, so that it grows with the
// different values rather than the lines. A key's slot is taken from the top bits
// of its KeyHash. A lookup that finds its key, as most do, stays here without a
// call; making an entry is the rare path.
template <class Value>
class ByteTable {
public:
    // Small, since nearly every subject makes one: its key's bytes stay in the file,
    // or in DataCheck's keys.
    struct Entry {
        const char* bytes;
        std::uint32_t size;
        Value value;

        std::string_view key() const { return {bytes, size}; }
    };

    // Room for count entries without growing, for a table whose keys are nearly all
    // different, such as the subjects: it is made once at its size.
    void reserve(std::size_t count);
    // The entry of key, made with value when there is none; true when it was made.
    std::pair<Entry*, bool> try_emplace(std::string_view key, const Value& value)
    {
        return try_emplace(key, KeyHash(key), value);
    }
    // The same, with the key's KeyHash made beforehand.
    std::pair<Entry*, bool> try_emplace(std::string_view key, std::uint64_t hash, const Value& value)
    {
        if (!m_slots.empty()) {
            const std::size_t mask = m_slots.size() - 1;
            for (std::size_t slot = hash >> m_shift;; slot = (slot + 1) & mask) {
                const std::uint32_t index = m_slots[slot];
                if (index == 0)
                    break;
                Entry& entry = m_entries[index - 1];
                if (SameBytes(entry.key(), key))
                    return {&entry, false};
            }
        }
        return {make(hash, key, value), true};
    }
    std::size_t size() const { return m_entries.size(); }

private:
    // Most keys are short: compared a word or two at a time, without a call.
    static bool SameBytes(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        if (a.size() < 8 || a.size() > 16)
            return a == b;
        return KeyWord(a.data()) == KeyWord(b.data())
            && KeyWord(a.data() + a.size() - 8) == KeyWord(b.data() + b.size() - 8);
    }
    Entry* make(std::uint64_t hash, std::string_view key, const Value& value);
    // Slots for count entries at most half full, each entry put in its place again.
    void resize(std::size_t count);

    std::vector<std::uint32_t> m_slots;  // 0: empty; else an entry's index + 1
    int m_shift = 64;                    // a hash's slot is its top bits
    std::vector<Entry> m_entries;
};

class DataCheck {
public:
    DataCheck(CheckState& state, HeaderCheck& header) : m_state(state), m_header(header) {}

    // Whether the delimiter explains why no line is split; sets
    // CheckState::delimiterIsCause.
    void delimiterCause(const Quiz& quiz);
    // fileEncoding: how the reader found the file written.
    void dataLines(const Quiz& quiz, FileEncoding fileEncoding);

    // The different values of each category, for the preview.
    const std::vector<std::size_t>& distinctValues() const { return m_distinct; }
    // The widest text of a column (1: the subjects), as shown.
    const Text& longest(int column) const;

private:
    void warn(Check check, std::size_t line, Text text) { m_state.warn(check, line, std::move(text)); }
    bool tell(Check check, std::size_t line) { return m_state.tell(check, line); }

    // plain: the line holds nothing but ASCII and no tab.
    void sameValues(const Quiz& quiz, std::size_t i, int column, std::string_view bytes, bool plain, std::uint64_t hash)
    {
        const std::string_view valueKey = key(bytes, plain);
        auto& looks = m_looks[static_cast<std::size_t>(column - 2)];
        const auto [entry, fresh] = valueKey.data() == bytes.data() ? looks.try_emplace(valueKey, hash, {bytes, i})
                                                                    : looks.try_emplace(valueKey, {bytes, i});
        // Found under its own bytes a value whose key is its bytes too: the same bytes.
        if (!fresh && !(valueKey.data() == bytes.data() && entry->bytes == entry->value.first.data()))
            lookAlike(quiz, i, column, bytes, entry->value);
    }
    // A value found under the key of another, which may only look like it.
    void lookAlike(const Quiz& quiz, std::size_t i, int column, std::string_view bytes,
                   const std::pair<std::string_view, std::size_t>& firstSeen);
    void sameSubject(const Quiz& quiz, std::size_t i, std::string_view subject, bool plain);
    // The file's line of data line i of the quiz.
    std::size_t lineOf(std::size_t i) const { return m_header.firstDataLine() + i; }
    // The key under which a value counts as the same as another that looks alike.
    std::string_view key(std::string_view bytes, bool plain)
    {
        return plain && !bytes.ends_with(' ') ? bytes : lookAlikeKey(bytes);
    }
    std::string_view lookAlikeKey(std::string_view bytes);

    CheckState& m_state;
    HeaderCheck& m_header;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::vector<std::size_t> m_distinct;                                     // by category
    std::array<std::optional<Text>, grammar::kMaxCategories + 1> m_longest;  // by column
    std::deque<std::string> m_keys;                                          // keys that are not a value's own bytes
    // By category: each value's key, with the first value and data line under it.
    std::vector<ByteTable<std::pair<std::string_view, std::size_t>>> m_looks;
    // Values that look like the first value of their key, by column: each a different value too.
    std::set<std::pair<int, std::string_view>> m_variants;
    ByteTable<std::uint32_t> m_subjects;  // key: the first data line
};

}  // namespace kestrelon::check
