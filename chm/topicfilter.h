#pragma once
// What a help topic may cost the viewer. A topic, its images and its contents and
// index names come from a file anyone may write, and the text browser's layout
// grows far faster than its input (doubling with every level of nested tables), so
// every topic passes through FilterTopic before the browser sees it: it is cut to a
// fixed size, tables and lists nested too deep are shown flat, and its images are
// admitted against fixed budgets (HelpImages). The filter rewrites the topic into a
// plain form in which the browser finds exactly the tags the filter found, and says
// what it left out in one line at the top of the page.
//
// Standard C++ only, so that it can be tested and fuzzed without a window system.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrelon {

struct TopicBudget {
    // Seven times our largest topic; laid out, a page of this size costs a few times
    // one of ours.
    std::size_t topicBytes = std::size_t{128} << 10;
    // Tables and lists, counted together; deeper ones are shown flat.
    int nesting = 8;
    // Different images on one page; further ones are left out.
    std::size_t images = 32;
    // One image; larger ones are left out rather than decoded.
    std::uint64_t imagePixels = std::uint64_t{2048} * 2048;
    // All images of one page, each counted at 4 bytes a pixel decoded, or at its
    // stored size when that is larger.
    std::uint64_t pageImageBytes = std::uint64_t{48} << 20;
};

inline constexpr TopicBudget kTopicBudget{};

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The size a PNG, GIF, JPEG or BMP image says it has, read from its header alone;
// nothing for other or damaged data.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

enum class ImageVerdict {
    Shown,
    Missing,      // no such object, or it cannot be read
    NotAnImage,   // not a PNG, GIF, JPEG or BMP image with a plausible size
    TooLarge,     // more pixels than one image may have
    OverBudget,   // the page already shows as many images, or as many bytes, as it may
};

// The images of the page on show, each admitted once per stored object however its
// references are spelt, with its bytes kept for the one decoding the viewer does.
// What an object is (its size, or that it is no image) is remembered for the life
// of the file; the bytes only for the page on show.
class HelpImages {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& stored)>;

    explicit HelpImages(Reader read, TopicBudget budget = kTopicBudget);

    // A new page: its budget starts afresh and the last page's bytes are let go.
    void beginPage();
    // Admits the object of that stored name to the page on show. Asking again for
    // an object already on the page gives the same verdict and costs nothing.
    ImageVerdict admit(const std::string& stored);
    // The bytes of an image shown on this page; null for any other.
    std::shared_ptr<const std::string> bytes(const std::string& stored) const;
    // The size its header gave, for an image shown on this page.
    std::optional<ImageSize> size(const std::string& stored) const;

    std::size_t objectsRead() const { return m_objectsRead; }
    std::size_t shownOnPage() const { return m_page.size(); }
    std::uint64_t pageBytes() const { return m_pageBytes; }
    const TopicBudget& budget() const { return m_budget; }

private:
    struct Known {
        ImageVerdict kind = ImageVerdict::Missing;  // Shown when it is an image within the budget of one
        ImageSize size;
        std::uint64_t cost = 0;
    };

    Reader m_read;
    TopicBudget m_budget;
    std::unordered_map<std::string, Known> m_known;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> m_page;
    std::unordered_set<std::string> m_refused;  // refused on this page for its budget
    std::uint64_t m_pageBytes = 0;
    std::size_t m_objectsRead = 0;
};

struct FilteredTopic {
    std::string html;
    // The one line at the top of the page that says what was left out; empty when
    // nothing was.
    std::string notice;
    bool cut = false;            // text past the size budget left out
    int flattened = 0;           // tables and lists shown flat
    int imagesLeftOut = 0;       // image references left out (each, not each image)
    std::vector<std::string> images;  // stored names of the images shown, each once
};

// Finds the stored name of the object a reference names (ChmFile::find).
using FindObject = std::function<std::optional<std::string>(std::string_view path)>;

// html: the topic's bytes. topic: its stored name ("/sub/page.html"), against which
// relative references resolve. urlPrefix: what goes before a stored name to make
// the URL the viewer serves it under ("chm://file1"); every reference to an object
// of the file (images, style sheets) is rewritten to that one URL per object, so
// the browser loads and caches each object once. Starts a new page of images.
FilteredTopic FilterTopic(std::string_view html, std::string_view topic, const FindObject& find,
                          HelpImages& images, std::string_view urlPrefix);

// The stored-name form of a reference made from a topic: relative paths resolved
// against the topic's folder, "." and ".." segments taken out, "%XX" escapes,
// character references, "#fragment" and "?query" removed. Nothing for a reference
// to anything but the file itself (another scheme, "//host/...").
std::optional<std::string> ResolveReference(std::string_view reference, std::string_view topic);

}  // namespace kestrelon
