#include "fields.h"

namespace kestrelon {

Text LTrimSpaces(TextView text)
{
    return Text(LTrimView(text));
}

TextView LTrimView(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? TextView() : text.substr(first);
}

Text StripQuotes(Text& text)
{
    const auto first = text.find_first_not_of(u'"');
    if (first == Text::npos) {
        text.clear();
        return text;
    }
    text.erase(0, first);
    text.erase(text.find_last_not_of(u'"') + 1);
    return text;
}

Text GetField(TextView line, std::int16_t n, TextView delimiter)
{
    return Text(FieldView(line, n, delimiter));
}

TextView FieldView(TextView line, std::int16_t n, TextView delimiter)
{
    if (delimiter.empty())
        return {};
    // The next search starts one character past the first character of the
    // delimiter last found; a character beyond the Basic Multilingual Plane is two
    // units, and the field must not start with the second half of one.
    const std::size_t step = IsHighSurrogate(delimiter[0]) && delimiter.size() > 1 ? 2 : 1;
    std::size_t start = 0;
    for (int k = 2; k <= n; ++k) {
        const auto found = line.find(delimiter, start);
        if (found == TextView::npos)
            return {};
        start = found + step;
    }
    const auto end = line.find(delimiter, start);
    return line.substr(start, end == TextView::npos ? TextView::npos : end - start);
}

std::string_view FieldBytes(std::string_view line, std::int16_t n, std::string_view delimiter, std::size_t step)
{
    if (delimiter.empty())
        return {};
    std::size_t start = 0;
    for (int k = 2; k <= n; ++k) {
        const auto found = line.find(delimiter, start);
        if (found == std::string_view::npos)
            return {};
        start = found + step;
    }
    const auto end = line.find(delimiter, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view LTrimBytes(std::string_view bytes)
{
    const auto first = bytes.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

}  // namespace kestrelon
