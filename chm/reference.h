#pragma once
// The references a help topic makes to other objects of its file ("pic.png",
// "../style.css", "x.chm::/a.png"), in the stored-name form the file knows them by,
// and back in the form of a URL path.

#include <optional>
#include <string>
#include <string_view>

namespace kestrelon {

// The stored-name form of a reference made from a topic: relative paths resolved
// against the topic's folder, "." and ".." segments taken out, "%XX" escapes,
// character references, "#fragment" and "?query" removed. Nothing for a reference
// to anything but the file itself (another scheme, "//host/...").
std::optional<std::string> ResolveReference(std::string_view reference, std::string_view topic);

// A stored name as the path of a URL: every byte but letters, digits and "/-._~"
// escaped as "%XX".
std::string UrlPathOf(std::string_view stored);

}  // namespace kestrelon
