#pragma once
// The one small interface through which tables stored as XML are read: a kept
// parser underneath, never one of our own. On Linux (and any system with it) that
// is expat, Debian's libexpat1-dev. The Windows program is cross-built with
// MinGW-w64, for which Debian packages no expat; there the reader is Windows' own
// XmlLite (xmllite.dll, part of every Windows since Vista and of Wine), loaded when
// first needed as the program loads its other system functions: no library to
// build, ship or keep patched, and the system's own hardening against entity
// expansion and external fetches.
//
// Both are told to resolve no external entity and fetch nothing: a document type
// declaration naming a DTD on the web is read past, not followed.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrelon::table {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// What the parser hands on, in document order; every name and text as UTF-8. Text
// may come in several pieces.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void text(std::string_view text) = 0;
};

struct XmlResult {
    bool ok = false;
    std::size_t line = 0;  // where the document is not well-formed, from 1
    std::string error;     // the parser's reason, in its own words
};

// Parses a whole document (its encoding as it declares it, UTF-8 by default).
XmlResult ParseXml(std::string_view document, XmlHandler& handler);

}  // namespace kestrelon::table
