#pragma once
// One compiled message catalog: gettext's .mo format, read from its bytes in plain
// C++ so that no platform needs gettext's library. It holds views into the bytes,
// which must outlive it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

class Catalog {
public:
    // The catalog in bytes, or nothing when they are not a whole .mo image (a table
    // or a string that runs past the end, a bad magic number).
    static std::optional<Catalog> read(std::string_view bytes);

    // The translation of msgid in context (empty: none), UTF-8; nothing when the
    // catalog lacks it or holds an empty translation.
    std::optional<std::string_view> find(std::string_view context, std::string_view msgid) const;
    // The form for n of a text with plural forms; nothing when the catalog lacks it
    // or the form for n is empty.
    std::optional<std::string_view> findPlural(std::string_view context, std::string_view msgid, long long n) const;

    // The form the header's Plural-Forms chooses for n; English's rule (n != 1)
    // when the header has none or one this reader cannot evaluate.
    unsigned long pluralForm(long long n) const;
    // How many plural forms the header declares (2 without one).
    unsigned long pluralCount() const { return m_pluralCount; }

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string_view original;     // "context\x04msgid" or "msgid", then "\0plural" for plural texts
        std::string_view translation;  // the forms, separated by "\0"
    };
    std::optional<std::string_view> lookup(std::string_view context, std::string_view msgid) const;

    std::vector<Entry> m_entries;  // sorted by original's key (up to its first "\0")
    std::string m_pluralRule;      // the expression after "plural=", empty for English's
    unsigned long m_pluralCount = 2;
};

// Evaluates a Plural-Forms expression (C's operators on n) for n; nothing when the
// expression is not one.
std::optional<unsigned long> EvaluatePluralRule(std::string_view rule, long long n);

}  // namespace kestrelon
