#pragma once
// The images of the help page on show, admitted against the page's budgets
// (TopicBudget) before the viewer decodes any of them.

#include "imagesize.h"
#include "topicbudget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kestrelon {

enum class ImageVerdict {
    Shown,
    Missing,     // no such object, or it cannot be read
    NotAnImage,  // not a PNG, GIF, JPEG or BMP image with a plausible size
    TooLarge,    // more pixels than one image may have
    OverBudget,  // the page already shows as many images, or as many bytes, as it may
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

}  // namespace kestrelon
