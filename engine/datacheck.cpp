/*
 * Finds what is wrong with a quiz's data lines and gathers it as warnings in the shared
 * CheckState. delimiterCause decides first whether the delimiter itself explains unsplit lines;
 * dataLines reads that verdict, so it has to run second. dataLines then walks the lines once,
 * feeding each subject and value into hash tables that reveal repeats and look-alikes, and keeps
 * the widest text of each column. The tables hold pointers into the quiz's bytes or into m_keys,
 * so the quiz must outlive them. The counts of different values are complete only after the walk.
 */
#include "datacheck.h"

#include "grammar.h"
#include "translate.h"
#include "utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kestrelon::check {

namespace {

// "3 categories", the title line's count, within a finding about a data line's.
Text categoryCount(std::size_t count)
{
    // TrN picks a plural form from one number, and the findings that use this hold two. The
    // category count therefore gets its own phrase here, and the sentence around it is free to
    // follow the number of values.
    return Format(TrN(u"{count} category", u"{count} categories", static_cast<long long>(count)),
                  {{u"count", Number(count)}});
}

}  // namespace

// Sizes both arrays ahead: reserve(1000) asks for at least 2000 slots and gets 2048, so the first
// 1000 entries cause no rehash.
template <class Value>
void ByteTable<Value>::reserve(std::size_t count)
{
    m_entries.reserve(count);
    if (count * 2 > m_slots.size())
        resize(count);
}

// Called only after try_emplace has failed to find the key, so it compares nothing and takes the
// first free slot. Only the key's address and size are stored, hence the bytes must outlive the
// table. The returned pointer holds until the next entry is made, since m_entries may then move.
template <class Value>
typename ByteTable<Value>::Entry* ByteTable<Value>::make(std::uint64_t hash, std::string_view key, const Value& value)
{
    // Growing comes before the slot is computed, because resize changes both mask and shift. It
    // also covers the empty table, whose shift of 64 would be undefined on a 64-bit hash. With 16
    // slots the ninth entry triggers it: 9 * 2 = 18 is more than 16.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        resize(m_entries.size() + 1);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = hash >> m_shift;
    // Ends because at least half of the slots are empty; the mask wraps the search from the last
    // slot to the first.
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_entries.push_back({key.data(), static_cast<std::uint32_t>(key.size()), value});
    // The size after the push is the new entry's index plus one, which leaves 0 free to mean an
    // empty slot.
    m_slots[slot] = static_cast<std::uint32_t>(m_entries.size());
    return &m_entries.back();
}

// Rebuilds the slots only: the entries keep their order and indices. Hashes are not stored, so
// each is computed again from its key, and a hash handed to try_emplace must therefore be the
// KeyHash of that same key, or the entry would be lost after a resize.
template <class Value>
void ByteTable<Value>::resize(std::size_t count)
{
    // Doubled at least, so that a table grown one entry at a time grows rarely.
    const std::size_t size = std::max<std::size_t>({16, m_slots.size() * 2, std::bit_ceil(count * 2)});
    std::vector<std::uint32_t> slots(size, 0);
    const std::size_t mask = size - 1;
    // The size is a power of two, so this leaves exactly the bits that number a slot: for 16 slots
    // the shift is 60 and the top four bits give 0 to 15.
    const int shift = 64 - std::countr_zero(size);
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        std::size_t slot = KeyHash(m_entries[e].key()) >> shift;
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = static_cast<std::uint32_t>(e + 1);
    }
    m_slots = std::move(slots);
    m_shift = shift;
}

// Sets delimiterIsCause in two cases: the delimiter is empty, or there are data lines and none of
// them holds it. One line that holds it is enough to return without a finding, and lines that lack
// it are then left to dataLines.
void DataCheck::delimiterCause(const Quiz& quiz)
{
    m_encoding = quiz.encoding();
    const HeaderCheck::DelimiterLine& delimiterLine = m_header.delimiterLine();
    if (quiz.delimiter().empty()) {
        // Without a DELIMITER= line the finding on the DATA=OBJECT line says it.
        if (delimiterLine.seen)
            warn(Check::DelimiterEmpty, delimiterLine.line,
                 Format(Tr(u"{line} names no delimiter: every field is then empty, no category has a name, and every "
                           "answer is scored right; write the character that separates the fields after DELIMITER=, "
                           "as in DELIMITER=;"),
                        {{u"line", Quoted(delimiterLine.text)}}));
        m_state.delimiterIsCause = true;
        return;
    }
    const LineTable& lines = quiz.dataLines();
    // Without data lines the reader's own reason says what is missing.
    if (lines.size() == 0)
        return;
    const std::string_view delimiter = quiz.delimiterBytes();
    // An empty string is found at the start of every line, so without this test a delimiter with
    // no bytes would pass for one that splits the lines.
    if (!delimiter.empty())
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(delimiter) != std::string_view::npos)
                return;
    // No data line is split: which character do most of them hold instead?
    constexpr std::u16string_view kCandidates = u";,|\t:/\\#~^*+=&%$@-_";
    std::array<std::size_t, 128> holding{};
    // The last line, counted from 1, on which each character was met, so that holding counts lines
    // and not occurrences. In "a,b,c" as the first line, the first comma sets its mark to 1 and is
    // counted; the second finds the mark already at 1 and is not.
    std::array<std::size_t, 128> seenOn{};
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const char c : lines[i]) {
            const auto byte = static_cast<unsigned char>(c);
            // The limit of 128 keeps the index inside both arrays. Nothing is lost by it, since
            // every candidate is ASCII.
            if (byte < 128 && seenOn[byte] != i + 1) {
                seenOn[byte] = i + 1;
                ++holding[byte];
            }
        }
    // Zero stands for no candidate found. The comparison is strict, so on a tie the character
    // earlier in kCandidates wins: with six lines each for the semicolon and the comma, the
    // semicolon is kept.
    char16_t best = 0;
    for (const char16_t c : kCandidates)
        if (holding[c] > (best ? holding[best] : 0))
            best = c;
    const Text& value = quiz.delimiter();
    // A delimiter that is a single blank is meant as it stands; only one with something besides,
    // such as a semicolon and a blank, counts as having a blank too many.
    const bool blank = value.size() > 1 && (value.front() == u' ' || value.back() == u' ');
    const std::size_t valueAt = grammar::kDelimiterKey.size();
    Text odd;
    // Only the part after the key is searched, and the key's length is added back to the index, so
    // that the column told is that of the whole line. The min keeps substr from throwing when the
    // line's text is shorter than the key.
    if (const OddAt at = FirstOdd(TextView(delimiterLine.text).substr(std::min(valueAt, delimiterLine.text.size())));
        at.odd)
        odd = OddWords(delimiterLine.text, {at.odd, valueAt + at.index});
    Text finding;
    if (blank)
        finding = odd.empty() ? Tr(u"{line} has a blank in its delimiter {delimiter}, and no data line holds it, so "
                                   "the lines are not cut into values, and every answer shows empty")
                              : Tr(u"{line} has a blank in its delimiter {delimiter}, and no data line holds it, so "
                                   "the lines are not cut into values, and every answer shows empty ({odd})");
    else
        finding = odd.empty() ? Tr(u"{line}: no data line holds its delimiter {delimiter}, so the lines are not cut "
                                   "into values, and every answer shows empty")
                              : Tr(u"{line}: no data line holds its delimiter {delimiter}, so the lines are not cut "
                                   "into values, and every answer shows empty ({odd})");
    // More than half of the lines must hold the character before it is suggested: of 10 lines, 6
    // are enough and 5 are not. Testing best first keeps the zero that means none from being
    // looked up as a character.
    const bool most = best != 0 && holding[best] * 2 > lines.size();
    const Text fix =
        Format(!most           ? Tr(u"write the character that separates the fields after DELIMITER=")
               : best == u'\t' ? Tr(u"most data lines hold a tab ({count} of {total}): write DELIMITER= and a tab")
                               : Tr(u"most data lines hold {quoted} ({count} of {total}): write DELIMITER={character}"),
               {{u"quoted", most ? Quoted(Text(1, best)) : Text()},
                {u"character", most ? Text(1, best) : Text()},
                {u"count", most ? Number(holding[best]) : Text()},
                {u"total", Number(lines.size())}});
    warn(Check::DelimiterNotFound, delimiterLine.line,
         Format(
             TrC(u"a finding and what to do", u"{finding}; {fix}"),
             {{u"finding",
               Format(finding, {{u"line", Quoted(delimiterLine.text)}, {u"delimiter", Quoted(value)}, {u"odd", odd}})},
              {u"fix", fix}}));
    m_header.dropDelimiterBlank(delimiterLine.line);
    // From here on dataLines leaves out the counts of values and the categories with few different
    // values, which would only repeat this one cause.
    m_state.delimiterIsCause = true;
}

// Returns the very view it was given when normalizing changes nothing; sameValues compares
// addresses to recognise that case. Otherwise the new key is kept in m_keys, a deque because
// adding at its end never moves the strings that earlier keys point into.
std::string_view DataCheck::lookAlikeKey(std::string_view bytes)
{
    std::string normalized = ToUtf8(grammar::LookAlikeKey(Decode(bytes, m_encoding)));
    if (normalized == bytes)
        return bytes;
    return m_keys.emplace_back(std::move(normalized));
}

// Expects delimiterCause to have run on the same quiz. Columns count from 1, the subject being
// column 1 and category c, counted from 0, being column c + 2; arrays by column are indexed with
// column - 1.
void DataCheck::dataLines(const Quiz& quiz, FileEncoding fileEncoding)
{
    m_encoding = quiz.encoding();
    const QuizHeader& header = quiz.header();
    const auto categories = static_cast<std::size_t>(header.categoryCount);
    const std::string_view delimiter = quiz.delimiterBytes();
    // Used as a set of characters, not as a text: surplus fields made up only of delimiter bytes
    // and blanks, as trailing delimiters leave, are no finding.
    const std::string emptyField = std::string(delimiter) + ' ';
    m_looks.assign(categories, {});
    m_variants.clear();
    m_subjects = {};
    // Nearly every line has a subject of its own.
    m_subjects.reserve(quiz.lineCount());
    std::array<int, grammar::kMaxCategories + 1> longestWidth{};
    const int optionWidth = m_state.room.optionWidth;
    // The reader has looked at every byte of a file it read as ASCII already.
    const bool asciiFile = fileEncoding == FileEncoding::Ascii;
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < quiz.lineCount(); ++i) {
        const std::size_t number = lineOf(i);
        const std::string_view line = quiz.dataLines()[i];
        // Such a line is skipped whole, so its text reaches neither the tables nor the longest
        // texts.
        if (line.starts_with('\'')) {
            if (tell(Check::CommentInData, number))
                warn(
                    Check::CommentInData, number,
                    Tr(u"a ' line inside the data is a data line, not a comment: move the note above KESTRELON=VER10"));
            continue;
        }
        const std::size_t held = quiz.values(i, categories + 1, fields);
        if (!m_state.delimiterIsCause) {
            // The first field is the subject; the categories' values follow it.
            const std::size_t given = held - 1;
            if (given < categories) {
                // A line pasted from a spreadsheet holds tabs where the delimiter belongs:
                // its values are there, only not cut apart.
                const auto tabs = delimiter == "\t"
                                    ? 0
                                    : static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
                // tell also counts the finding once its kind is full, so it is asked once here,
                // ahead of the choice between the two wordings. With delimiter ; and three
                // categories, "Oslo;Norway" followed by two tabbed values gives 1 value and 2
                // tabs, which makes 3, and the tabs are blamed; with one tab the sum is 2 and
                // values are missing.
                if (!tell(Check::FewerValues, number))
                    ;
                else if (tabs > 0 && given + tabs >= categories)
                    warn(Check::FewerValues, number,
                         Format(TrN(u"this data line holds a tab where the delimiter {delimiter} belongs, so the "
                                    "player takes it for part of a value and the other categories show empty "
                                    "options; replace the tab with {delimiter}",
                                    u"this data line holds {count} tabs where the delimiter {delimiter} belongs, so "
                                    "the player takes them for part of a value and the other categories show empty "
                                    "options; replace each tab with {delimiter}",
                                    static_cast<long long>(tabs)),
                                {{u"count", Number(tabs)}, {u"delimiter", Quoted(quiz.delimiter())}}));
                else
                    warn(Check::FewerValues, number,
                         Format(TrN(u"this data line has {count} value after its subject, the title line names "
                                    "{categories}: the missing values show as empty options; add them",
                                    u"this data line has {count} values after its subject, the title line names "
                                    "{categories}: the missing values show as empty options; add them",
                                    static_cast<long long>(given)),
                                {{u"count", Number(given)}, {u"categories", categoryCount(categories)}}));
            } else if (given > categories) {
                const std::string_view extra = quiz.fieldsFrom(i, static_cast<int>(categories) + 2);
                // tell stands last, since it may count: a line whose surplus is empty must not add
                // to the number of findings not shown.
                if (extra.find_first_not_of(emptyField) != std::string_view::npos && tell(Check::MoreValues, number))
                    warn(Check::MoreValues, number,
                         // English says "values" even for one: more values than categories.
                         Format(TrN(u"this data line has {count} values after its subject, the title line names "
                                    "{categories}: {extra} is never asked, and if a value holds the delimiter "
                                    "{delimiter} itself, it is cut in two and the values after it stand in the wrong "
                                    "categories; choose a delimiter that no value holds, or remove what is too many",
                                    u"this data line has {count} values after its subject, the title line names "
                                    "{categories}: {extra} is never asked, and if a value holds the delimiter "
                                    "{delimiter} itself, it is cut in two and the values after it stand in the wrong "
                                    "categories; choose a delimiter that no value holds, or remove what is too many",
                                    static_cast<long long>(given)),
                                {{u"count", Number(given)},
                                 {u"categories", categoryCount(categories)},
                                 {u"extra", Quoted(Decode(extra, m_encoding))},
                                 {u"delimiter", Quoted(quiz.delimiter())}}));
            }
        }
        // A line without a quote mark, as nearly every one, has no field in quotes.
        if (line.find('"') != std::string_view::npos)
            for (const std::string_view bytes : fields) {
                if (bytes.starts_with('"') || (bytes.size() > 1 && bytes.ends_with('"'))) {
                    if (tell(Check::QuotedField, number))
                        warn(Check::QuotedField, number,
                             Format(
                                 Tr(u"{value} is shown with its quote marks: quiz files put no quotes around fields (a "
                                    "spreadsheet adds them around a field that holds the delimiter, which then cuts "
                                    "it); remove the quotes, and choose a delimiter that no value holds"),
                                 {{u"value", Quoted(Decode(bytes, m_encoding))}}));
                    // One finding a line is enough, and the break stands outside the test of tell
                    // so that a line past the cap is also counted once.
                    break;
                }
            }
        // Most lines hold nothing that could look like something else.
        const bool plain = (asciiFile || FirstNonAscii(line.data(), line.size()) == line.size())
                        && line.find('\t') == std::string_view::npos;
        // Entries 0 to categories are read below whatever the line holds, so values() has to fill
        // that many even for a short line.
        const std::string_view* const field = fields.data();
        // The values' hashes first, apart from the lookups, which then wait on none.
        std::array<std::uint64_t, grammar::kMaxCategories + 1> hashes;
        // hashes[0] stays unset: the subject's table computes its own hash. These hashes are of
        // the raw bytes, and sameValues uses them only where the key is those bytes.
        for (std::size_t column = 2; column <= categories + 1; ++column)
            hashes[column - 1] = KeyHash(field[column - 1]);
        sameSubject(quiz, i, field[0], plain);
        for (std::size_t column = 1; column <= categories + 1; ++column) {
            const std::string_view bytes = field[column - 1];
            if (column > 1)
                sameValues(quiz, i, static_cast<int>(column), bytes, plain, hashes[column - 1]);
            // A text's width is at most its bytes, and in plain ASCII just that: most
            // need no decoding.
            const bool wider = static_cast<int>(bytes.size()) > longestWidth[column - 1];
            // A first sieve by bytes, which may let through a text that is not too wide; the real
            // width decides below. The subject is exempt because it is not shown as an option.
            const bool tooLong = column > 1 && static_cast<int>(bytes.size()) > optionWidth;
            if (!wider && !tooLong)
                continue;
            // Decoded at most once for each field, and only if the width, a finding or the longest
            // text asks for it.
            std::optional<Text> value;
            const auto decoded = [&]() -> Text& {
                if (!value)
                    value = Decode(bytes, m_encoding);
                return *value;
            };
            const int width = plain ? static_cast<int>(bytes.size()) : Width(decoded());
            if (tooLong && width > m_state.room.optionWidth && tell(Check::OptionTooLong, number))
                warn(Check::OptionTooLong, number,
                     Format(TrN(u"{value} is likely cut off in its option (about {count} characters fit): shorten it",
                                u"{value} is likely cut off in its option (about {count} characters fit): shorten it",
                                m_state.room.optionWidth),
                            {{u"value", Quoted(decoded())},
                             {u"count", Number(static_cast<std::size_t>(m_state.room.optionWidth))}}));
            auto& slot = m_longest[column - 1];
            if (!slot || width > longestWidth[column - 1]) {
                longestWidth[column - 1] = width;
                // Moves the text out of value, so this has to stay the last use of decoded() for
                // the field. On equal widths the earlier text is kept.
                slot = std::move(decoded());
            }
        }
    }
    // Different values: one a key, and the others that only look like one of them.
    m_distinct.clear();
    for (const auto& looks : m_looks)
        m_distinct.push_back(looks.size());
    // If "Rome", "Rome " and "Paris" stand in a column and the first two share a key, there are
    // two keys and one variant, which makes 3. Column 2 is the first category, hence the
    // subtraction.
    for (const auto& [column, value] : m_variants)
        ++m_distinct[static_cast<std::size_t>(column - 2)];
    // Leaves only after m_distinct is filled, so distinctValues() has its counts even when no
    // warning about them is due.
    if (m_state.delimiterIsCause || m_header.fieldNamesLine() == 0 || quiz.lineCount() == 0)
        return;
    for (std::size_t c = 0; c < categories; ++c)
        if (!header.categories[c].empty() && m_distinct[c] < 4)
            warn(Check::FewDistinctValues, m_header.fieldNamesLine(),
                 Format(TrN(u"category {category} has only {count} different value: options repeat; give it four or "
                            "more different values",
                            u"category {category} has only {count} different values: options repeat; give it four "
                            "or more different values",
                            static_cast<long long>(m_distinct[c])),
                        {{u"category", Quoted(header.categories[c])}, {u"count", Number(m_distinct[c])}}));
}

// bytes must be a view into data line i, because its column is worked out from its address.
void DataCheck::lookAlike(const Quiz& quiz, std::size_t i, int column, std::string_view bytes,
                          const std::pair<std::string_view, std::size_t>& firstSeen)
{
    const std::string_view first = firstSeen.first;
    // The order matters. Equal bytes are no variant; a variant is entered in the set even when the
    // cap is reached, since m_distinct counts on it; and tell comes last, so a variant met again
    // in the same column is neither told nor counted twice.
    if (first == bytes || !m_variants.emplace(column, bytes).second || !tell(Check::BlankEndsDiffer, lineOf(i)))
        return;
    const std::size_t j = firstSeen.second;
    const Text value = Decode(bytes, m_encoding);
    const Text other = Decode(first, m_encoding);
    const Text otherLine = Number(lineOf(j));
    Text how;
    if (const OddAt mine = FirstOdd(value); mine.odd) {
        const std::string_view line = quiz.dataLines()[i];
        // Turns the byte offset of the value into a count of decoded characters. In a UTF-8 line
        // "é;Rome" the value starts at byte 3 but at character 2, and the odd character's index in
        // the value is added to the 2.
        const std::size_t before =
            Decode(line.substr(0, static_cast<std::size_t>(bytes.data() - line.data())), m_encoding).size();
        how = OddWords(quiz.lineText(i), {mine.odd, before + mine.index});
    } else if (const OddAt theirs = FirstOdd(other); theirs.odd) {
        how = Format(Tr(u"line {line}'s holds {odd}"), {{u"line", otherLine}, {u"odd", Text(theirs.odd->name)}});
    } else if (value.ends_with(u' ')) {
        how = Tr(u"this one has a blank at its end");
    } else {
        // Reached by elimination: neither text holds an odd character and this one has no blank at
        // its end, so the difference is put down to the other's.
        how = Format(Tr(u"line {line}'s has a blank at its end"), {{u"line", otherLine}});
    }
    warn(Check::BlankEndsDiffer, lineOf(i),
         Format(Tr(u"{value} looks the same as {other} on line {line} in category {category}, but {how}: both show "
                   "as options, and one of them is scored wrong; write them alike"),
                {{u"value", Quoted(value)},
                 {u"other", Quoted(other)},
                 {u"line", otherLine},
                 {u"category", Quoted(quiz.header().categories[static_cast<std::size_t>(column - 2)])},
                 {u"how", how}}));
}

void DataCheck::sameSubject(const Quiz& quiz, std::size_t i, std::string_view subject, bool plain)
{
    if (subject.empty())
        return;
    const auto [entry, fresh] = m_subjects.try_emplace(key(subject, plain), static_cast<std::uint32_t>(i));
    if (fresh || !tell(Check::SameSubject, lineOf(i)))
        return;
    const std::size_t j = entry->value;
    const int categories = quiz.header().categoryCount;
    int differs = 0;
    // Stops at the first category that differs, numbered from 1 so that 0 can mean none. Raw bytes
    // are compared, so values that only look alike count as different. If differs is 2, the name
    // is in categories[1] and the values are in column 3.
    for (int c = 1; c <= categories && differs == 0; ++c)
        if (quiz.valueBytes(i, c + 1) != quiz.valueBytes(j, c + 1))
            differs = c;
    const Text name = Quoted(Decode(subject, m_encoding));
    if (differs == 0) {
        warn(Check::SameSubject, lineOf(i),
             Format(Tr(u"the subject {subject} is also on line {line}, with the same values: it is asked twice in a "
                       "pass; remove one of the lines"),
                    {{u"subject", name}, {u"line", Number(lineOf(j))}}));
        return;
    }
    warn(Check::SameSubject, lineOf(i),
         Format(Tr(u"the subject {subject} is also on line {line}, with another {category} ({there} there, {here} "
                   "here): a question about one offers the other's value as a wrong answer, though it is right too; "
                   "give each subject one line"),
                {{u"subject", name},
                 {u"line", Number(lineOf(j))},
                 {u"category", Cut(quiz.header().categories[static_cast<std::size_t>(differs - 1)])},
                 {u"there", Quoted(quiz.value(j, differs + 1))},
                 {u"here", Quoted(quiz.value(i, differs + 1))}}));
}

// The static empty text gives the reference something to point to when nothing was stored for the
// column. A column outside 1 to kMaxCategories + 1 makes at() throw; 0 wraps round to a huge index
// and throws too.
const Text& DataCheck::longest(int column) const
{
    static const Text kNone;
    const auto& slot = m_longest.at(static_cast<std::size_t>(column - 1));
    return slot ? *slot : kNone;
}

}  // namespace kestrelon::check
