// ParseXml on expat.

#include "xmlreader.h"

#include <expat.h>

#include <climits>
#include <memory>

namespace kestrelon::table {
namespace {

// Lets the unique_ptr in ParseXml free the parser on each way out, the error return included.
struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Expat passes attributes as one flat list of names and values in turn, ended by a null: id, 7,
// null gives the single pair (id, 7). Hence the step of two.
void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    XmlAttributes list;
    for (const XML_Char** a = attributes; a && a[0] && a[1]; a += 2)
        list.emplace_back(a[0], a[1]);
    static_cast<XmlHandler*>(data)->startElement(name, list);
}

void XMLCALL OnEnd(void* data, const XML_Char* name)
{
    static_cast<XmlHandler*>(data)->endElement(name);
}

// The text has no terminator, so its end is known from the length alone.
void XMLCALL OnText(void* data, const XML_Char* text, int length)
{
    static_cast<XmlHandler*>(data)->text(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace

XmlResult ParseXml(std::string_view document, XmlHandler& handler)
{
    XmlResult result;
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        result.error = "out of memory";
        return result;
    }
    XML_SetUserData(parser.get(), &handler);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    // No external entity handler: expat then reads no DTD and fetches nothing.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    std::size_t offset = 0;
    // The body runs once even for an empty document: expat then gets a final piece of no bytes and
    // reports the missing root element, where a plain while loop would end in ok.
    do {
        // XML_Parse takes its length as an int, so a longer document goes in by pieces; expat
        // keeps its state and its line count between them.
        const std::size_t piece = std::min<std::size_t>(document.size() - offset, INT_MAX / 2);
        const bool last = offset + piece == document.size();
        if (XML_Parse(parser.get(), document.data() + offset, static_cast<int>(piece), last) == XML_STATUS_ERROR) {
            result.line = static_cast<std::size_t>(XML_GetCurrentLineNumber(parser.get()));
            result.error = XML_ErrorString(XML_GetErrorCode(parser.get()));
            return result;
        }
        offset += piece;
    } while (offset < document.size());
    result.ok = true;
    return result;
}

}  // namespace kestrelon::table
