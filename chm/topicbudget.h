#pragma once
// What a help topic may cost the viewer. A topic, its images and its contents and
// index names come from a file anyone may write, and the text browser's layout
// grows far faster than its input (doubling with every level of nested tables), so
// every topic is held to these budgets before the browser sees it (FilterTopic,
// HelpImages).

#include <cstddef>
#include <cstdint>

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

}  // namespace kestrelon
