/*
 * Turns text into a JSON string and reads one JSON value back from a line. The reader goes through
 * the text once, with all its steps sharing the position m_at: a step moves it past what it
 * accepts, and the first step that returns false ends the reading, so a half-read value never
 * reaches the caller. Arrays and objects call parse again for what they hold, one depth further
 * down.
 */
#include "json.h"

#include "utf8.h"

#include <charconv>
#include <system_error>

namespace kestrelon {

std::string JsonString(TextView text)
{
    std::string out = "\"";
    for (const char c : ToUtf8(text)) {
        // Where char is signed, the bytes of a non-ASCII character are negative and would pass for
        // control characters; as unsigned they stay above 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// With a key given twice, the first one counts. The pointer leads into this object's own members,
// so it holds only as long as they do; a value that is not an object has no members and gives
// null.
const Json* Json::member(std::string_view name) const
{
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

namespace {

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    // The one value the whole text holds, blanks around it allowed.
    std::optional<Json> document()
    {
        Json value;
        if (!parse(value, 0))
            return std::nullopt;
        skipBlanks();
        // Anything left after the value refuses the whole text: "{} x" gives nothing.
        if (m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    // Records nest three deep; anything deeper is no record.
    static constexpr int kMaxDepth = 8;

    void skipBlanks()
    {
        // A line feed is not a blank here, so a value spread over several lines is refused.
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool take(char c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Skips no blanks, unlike take: the second half of a surrogate pair must follow the first
    // directly. Near the end substr gives fewer characters, which then do not match.
    bool word(std::string_view w)
    {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    bool parse(Json& value, int depth)
    {
        // The outermost value has depth 0, so nine levels pass and the tenth is refused. This also
        // bounds the recursion, however many brackets a line opens.
        if (depth > kMaxDepth)
            return false;
        skipBlanks();
        if (m_at >= m_text.size())
            return false;
        switch (m_text[m_at]) {
        case '{':
            ++m_at;
            value.kind = Json::Kind::Object;
            // The empty object is taken first because the loop demands a member each time round;
            // for the same reason a comma before the closing brace is refused.
            if (take('}'))
                return true;
            do {
                JsonMember member;
                skipBlanks();
                if (!string(member.key) || !take(':') || !parse(member.value, depth + 1))
                    return false;
                value.members.push_back(std::move(member));
            } while (take(','));
            return take('}');
        case '[':
            ++m_at;
            value.kind = Json::Kind::Array;
            if (take(']'))
                return true;
            do {
                value.items.emplace_back();
                if (!parse(value.items.back(), depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        case '"':
            value.kind = Json::Kind::String;
            return string(value.text);
        case 't':
            value.kind = Json::Kind::Boolean;
            value.boolean = true;
            return word("true");
        case 'f':
            value.kind = Json::Kind::Boolean;
            return word("false");
        case 'n':
            return word("null");
        default:
            // Whatever starts no other value is tried as a number, which fails unless it begins
            // with a digit or a minus and a digit.
            value.kind = Json::Kind::Number;
            return number(value.text);
        }
    }

    bool number(std::string& out)
    {
        const std::size_t start = m_at;
        // Gives false when there is not one digit, which is what refuses "-", "1." and "1e".
        const auto digits = [&] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                ++m_at;
            return m_at > from;
        };
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        if (!digits())
            return false;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (!digits())
                return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (!digits())
                return false;
        }
        out = m_text.substr(start, m_at - start);
        return true;
    }

    bool hex4(char32_t& code)
    {
        if (m_at + 4 > m_text.size())
            return false;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, value, 16);
        // from_chars stops without an error at the first character that is no hex digit: "12G4"
        // would give 0x12, so the end is checked too.
        if (error != std::errc() || end != m_text.data() + m_at + 4)
            return false;
        m_at += 4;
        code = value;
        return true;
    }

    // Appends to out, so out must come in empty, and m_at must stand on the opening quote.
    bool string(std::string& out)
    {
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return false;
        ++m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            switch (m_text[m_at++]) {
            // clang-format off
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            // clang-format on
            case 'u': {
                char32_t code = 0;
                if (!hex4(code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low = 0;
                    if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    // A low half with no high half before it is no character and has no UTF-8
                    // form.
                    return false;
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text)
{
    return JsonReader(text).document();
}

}  // namespace kestrelon
