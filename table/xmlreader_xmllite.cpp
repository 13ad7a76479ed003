// ParseXml on Windows' XmlLite (see xmlreader.h for why not expat here).

#include "xmlreader.h"

#include <windows.h>
#include <objbase.h>
#include <xmllite.h>

#include <algorithm>
#include <string>

namespace kestrelon::table {
namespace {

using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// The factory is looked up on the first call and kept, a null result too, so a failed load is not
// tried again. The module is not freed, which keeps the function pointer valid. The flag limits
// the search to the system folder.
CreateReader ReaderFactory()
{
    static const CreateReader factory = [] {
        HMODULE module = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return module
                 ? reinterpret_cast<CreateReader>(reinterpret_cast<void*>(GetProcAddress(module, "CreateXmlReader")))
                 : nullptr;
    }();
    return factory;
}

using CreateStream = HRESULT(WINAPI*)(HGLOBAL, BOOL, LPSTREAM*);

// ole32's stream on memory, loaded with the first table read, not at every start
// of the programs that can read one.
CreateStream StreamFactory()
{
    static const CreateStream factory = [] {
        HMODULE module = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return module ? reinterpret_cast<CreateStream>(reinterpret_cast<void*>(GetProcAddress(module,
                                                                                              "CreateStreamOnHGlobal")))
                      : nullptr;
    }();
    return factory;
}

// Owns one COM reference and releases it at the end of the scope, so the early returns in ParseXml
// need no clean-up. It must not be copied: both copies would release the same reference.
template <class Interface>
struct Held {
    Interface* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
};

// Converts in two passes: the first call only measures, the second writes. With the length given,
// no terminator is counted or written, so size is exactly the bytes of text: one WCHAR holding
// U+00E9 gives 2. Length 0 returns early because WideCharToMultiByte treats it as an error.
std::string Utf8(const WCHAR* text, UINT length)
{
    std::string out;
    if (length == 0)
        return out;
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
    return out;
}

std::string Reason(HRESULT hr)
{
    // The longest result is 16 characters of text, 8 hex digits and the terminator, 25 in all.
    char text[32];
    wsprintfA(text, "XmlLite error 0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

}  // namespace

XmlResult ParseXml(std::string_view document, XmlHandler& handler)
{
    XmlResult result;
    const CreateReader create = ReaderFactory();
    if (!create) {
        result.error = "xmllite.dll is not there";
        return result;
    }
    // The document in memory of the stream's own, freed with the stream.
    Held<IStream> stream;
    const CreateStream createStream = StreamFactory();
    // The extra byte keeps the block from being of size zero when the document is empty. Without
    // the ole32 function nothing is allocated, and the check before the reader is made reports the
    // failure.
    if (HGLOBAL memory = createStream ? GlobalAlloc(GMEM_MOVEABLE, document.size() + 1) : nullptr) {
        if (void* bytes = GlobalLock(memory)) {
            std::copy(document.begin(), document.end(), static_cast<char*>(bytes));
            GlobalUnlock(memory);
            // TRUE hands the memory to the stream, but only when the call succeeds.
            if (FAILED(createStream(memory, TRUE, &stream.p)))
                stream.p = nullptr;
        }
        // Without a stream the block is still ours to free; with one, freeing it here would free
        // it twice. The stream takes its length from the block, which has at least one byte more
        // than the document, so SetSize cuts it back and the reader meets no stray bytes after the
        // root element.
        if (!stream.p)
            GlobalFree(memory);
        else
            stream.p->SetSize(ULARGE_INTEGER{{static_cast<DWORD>(document.size()), 0}});
    }
    Held<IXmlReader> reader;
    if (!stream.p || FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader.p), nullptr))) {
        result.error = "the XML reader could not be made";
        return result;
    }
    // A document type declaration is read past; no resolver is set, so nothing
    // external is fetched.
    reader.p->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
    reader.p->SetProperty(XmlReaderProperty_MaxEntityExpansion, 10000);
    if (FAILED(reader.p->SetInput(stream.p))) {
        result.error = "the XML reader could not be started";
        return result;
    }
    XmlNodeType type;
    HRESULT hr;
    // Read gives S_OK for each node, S_FALSE at the end of the document and a failure code on an
    // error. Both of the latter end the loop; FAILED tells them apart afterwards.
    while ((hr = reader.p->Read(&type)) == S_OK) {
        const WCHAR* text = nullptr;
        UINT length = 0;
        switch (type) {
        case XmlNodeType_Element: {
            reader.p->GetLocalName(&text, &length);
            // Copied at once, since the reader's pointer holds only until it moves on, as it does
            // for the attributes below.
            const std::string name = Utf8(text, length);
            // Asked while the reader still stands on the element; once it has moved to an
            // attribute the answer would no longer be about the element.
            const bool empty = reader.p->IsEmptyElement();
            XmlAttributes attributes;
            // Local names come without their prefix, so xml:lang arrives as lang.
            for (HRESULT a = reader.p->MoveToFirstAttribute(); a == S_OK; a = reader.p->MoveToNextAttribute()) {
                const WCHAR* value = nullptr;
                UINT valueLength = 0;
                reader.p->GetLocalName(&text, &length);
                reader.p->GetValue(&value, &valueLength);
                attributes.emplace_back(Utf8(text, length), Utf8(value, valueLength));
            }
            reader.p->MoveToElement();
            handler.startElement(name, attributes);
            // XmlLite gives no end node for an element written as <a/>, so its end is reported
            // here and the handler still sees each start paired with an end.
            if (empty)
                handler.endElement(name);
            break;
        }
        case XmlNodeType_EndElement:
            reader.p->GetLocalName(&text, &length);
            handler.endElement(Utf8(text, length));
            break;
        // Character data, CDATA sections and the white space between elements all reach the
        // handler as text; a handler must expect pieces that are only blanks.
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
        case XmlNodeType_Whitespace:
            reader.p->GetValue(&text, &length);
            handler.text(Utf8(text, length));
            break;
        default:
            break;
        }
    }
    if (FAILED(hr)) {
        UINT line = 0;
        reader.p->GetLineNumber(&line);
        result.line = line;
        result.error = Reason(hr);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace kestrelon::table
