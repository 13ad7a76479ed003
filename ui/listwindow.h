#pragma once
// The windows that list texts to read, described once for every face: the review of
// a pass's mistakes and the score history. A face shows one as a modal dialog centred
// over the player: the title as its caption, the summary lines at the top, the chart
// when there is one, each section's heading over a list of its rows, and the buttons
// in a row at the bottom. A row is one entry (a question missed, a pass): its lines,
// each wrapped whole and a marked one drawn with its mark's icon and colour, and its
// note set apart below them; a screen reader reads the row's whole text (RowText) as
// its name. The first list has the focus on its first row, nothing highlighted; the
// last button closes the window and is its default, so Enter and Escape close it.

#include "accessibility.h"
#include "history.h"
#include "passrecord.h"
#include "text.h"
#include "translate.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kestrelon {

// What a line says of an answer, by an icon and a colour as well as by its words.
enum class ListMark { None, Right, Wrong };

struct ListLine {
    Text text;
    ListMark mark = ListMark::None;

    bool operator==(const ListLine&) const = default;
};

struct ListRow {
    std::vector<ListLine> lines;
    Text note;  // set apart below the lines (the explanation); empty for none

    bool operator==(const ListRow&) const = default;
};

// A row's whole text, its lines and then its note, one a line: what a screen reader
// reads as the row's name.
Text RowText(const ListRow& row);

struct ListSection {
    Text heading;
    std::vector<ListRow> rows;

    bool operator==(const ListSection&) const = default;
};

// A small bar chart of percentages, oldest on the left, and what it shows in words for
// a screen reader (its accessible name), the figures listed.
struct ListChart {
    Text heading;
    std::vector<long long> percents;
    Text description;

    bool operator==(const ListChart&) const = default;
};

struct ListWindow {
    Text title;
    std::vector<Text> summary;
    std::optional<ListChart> chart;  // below the summary
    std::vector<ListSection> sections;
    std::vector<Text> buttons;  // the last one closes the window

    bool operator==(const ListWindow&) const = default;
    std::size_t closeButton() const { return buttons.empty() ? 0 : buttons.size() - 1; }
};

// The review of a pass's mistakes: a row for each question missed, in order: the
// question as asked, the answer chosen (marked wrong), the right answer (marked
// right), and the explanation as the row's note. Its first button starts a practice
// pass of them.
ListWindow ReviewWindow(const PassRecord& pass);
inline constexpr std::size_t kPractiseButton = 0;

// The score history of the quiz file at file, titled title: its passes, latest first,
// a chart of the last full passes' percentages, and the questions its full passes
// missed most often; and what of the history was not read: a file in the way (named
// by its own name), records past the part read. No path is shown: historyKept says
// whether a history is kept at all, and the help tells where.
ListWindow HistoryWindow(const Text& title, const Text& file, const HistoryStore::Reading& reading, bool historyKept);

// Said when the history holds more than it reads (HistoryStore::kReadLimit).
inline constexpr TextView kOlderRecordsNotRead = N_(u"Older records were not read: only the latest 4 MB are listed.");
static_assert(HistoryStore::kReadLimit == 4 * 1024 * 1024, "the notice names the size read");

// Where a teacher finds the history file: the help page that names its place.
inline constexpr TextView kHistoryFileInHelp =
    N_(u"Where the history file is kept: Help Topics, page \u201cThe score history\u201d.");

// How many of the questions missed most often the history lists, and how many full
// passes its chart shows.
inline constexpr std::size_t kMostMissedShown = 20;
inline constexpr std::size_t kChartPasses = 10;

// The colour a mark's icon and line are drawn in, on a list of colours background and
// text: a green or a red that stands at least 4.5:1 against the background (a lighter
// one on a dark background), or the list's own text colour in high contrast, where
// the icon's shape and the words still tell.
accessibility::Rgb MarkColour(ListMark mark, accessibility::Rgb background, accessibility::Rgb text, bool highContrast);

}  // namespace kestrelon
