#pragma once
// JSON as far as the score history's records need it: a string written, and one
// value read back from a line. Numbers stay as written, for the reader to check
// their range; a value nested deeper than records go gives nothing.

#include "text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

// text as a JSON string, quoted and escaped (quizdriver writes its lines with it too).
std::string JsonString(TextView text);

struct JsonMember;

struct Json {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's UTF-8, or a number as written
    std::vector<Json> items;
    // A struct of its own rather than a pair: std::pair<std::string, Json> asks
    // whether Json is complete while Json is being defined, which clang rejects.
    std::vector<JsonMember> members;

    const Json* member(std::string_view name) const;
};

struct JsonMember {
    std::string key;
    Json value;
};

// The one value the whole of text holds, blanks around it allowed; nothing when text
// is not one JSON value.
std::optional<Json> ParseJson(std::string_view text);

}  // namespace kestrelon
