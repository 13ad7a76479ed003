#pragma once
// The windows that list texts to read, described once for every face: the review of
// a pass's mistakes and the score history. A face shows one as a modal dialog: the
// title as its caption, the summary lines at the top, each section's heading over a
// list of its lines (a line an item, for the arrow keys and screen readers), and the
// buttons in a row at the bottom. The first list has the focus, on its first line;
// the last button closes the window and is its default, so Enter and Escape close it.

#include "history.h"
#include "passrecord.h"
#include "text.h"

#include <cstddef>
#include <vector>

namespace kestrelon {

struct ListSection {
    Text heading;
    std::vector<Text> lines;

    bool operator==(const ListSection&) const = default;
};

struct ListWindow {
    Text title;
    std::vector<Text> summary;
    std::vector<ListSection> sections;
    std::vector<Text> buttons;  // the last one closes the window

    bool operator==(const ListWindow&) const = default;
    std::size_t closeButton() const { return buttons.empty() ? 0 : buttons.size() - 1; }
};

// The review of a pass's mistakes: for each question missed, in order, the question
// as asked, its four options with the one chosen and the right one marked, and the
// explanation. Its first button starts a practice pass of them.
ListWindow ReviewWindow(const PassRecord& pass);
inline constexpr std::size_t kPractiseButton = 0;

// The score history of the quiz file at file, titled title: its passes, latest
// first, and the questions its full passes missed most often; and what of the history
// was not read: a file in the way (named by its own name), records past the part
// read. historyFile names the file read (empty when no history is kept).
ListWindow HistoryWindow(const Text& title, const Text& file, const HistoryStore::Reading& reading,
                         const Text& historyFile);

// Said when the history holds more than it reads (HistoryStore::kReadLimit).
inline constexpr TextView kOlderRecordsNotRead = N_(u"Older records were not read: only the latest 4 MB are listed.");
static_assert(HistoryStore::kReadLimit == 4 * 1024 * 1024, "the notice names the size read");

// How many of the questions missed most often the history lists.
inline constexpr std::size_t kMostMissedShown = 20;

}  // namespace kestrelon
