#pragma once
// What a help topic may cost the viewer. A topic, its images and its contents and
// index names come from a file anyone may write, and the text browser's layout
// grows far faster than its input (doubling with every level of nested tables), so
// every topic is held to these budgets before the browser sees it (FilterTopic,
// HelpImages).
//
// Past each budget the page stays readable: what is cut is its structure (tables,
// lists and elements shown flat, paragraphs run on), never its text, except past
// the size budget; and the line at the top of the page says what was cut.

#include <cstddef>
#include <cstdint>

namespace kestrelon {

struct TopicBudget {
    // Seven times our largest topic; laid out, a page of this size costs a few times
    // one of ours.
    std::size_t topicBytes = std::size_t{128} << 10;
    // Tables and lists, counted together; deeper ones are shown flat.
    int nesting = 8;
    // Elements of any kind open inside one another: the browser walks them all for
    // every element it adds. Deeper ones are shown flat: a block as a line break,
    // an inline element without its own formatting.
    int elementNesting = 32;

    // What the layout pays for. It lays out what is inside a table twice or more,
    // once to measure its columns, so what sits inside t nested tables (t of 2 or
    // more) counts 2^(t-1) times in the three budgets that follow.
    //
    // Paragraphs, headings, items, rules and line breaks of a page; past it the rest
    // of the page runs on as one paragraph, and its tables are shown flat.
    std::size_t blocks = 4096;
    // Table cells of a page, each table counted as the browser makes it: every row as
    // wide as its widest. Past it the rest of the page shows its tables flat.
    std::size_t cells = 1024;
    // Bytes of text in nested tables (inside two or more), as the filter writes it
    // out, spaces in place of markup included: 24 KB inside two, 384 bytes inside
    // eight, either costing the layout about four times our largest topic. Past it
    // the rest of the page shows its tables flat. An image there counts as
    // layoutImage bytes of it: the layout measures each image at every pass, and
    // one that is missing (whose sign it looks up each time) costs it about as much
    // as 140 bytes of text, one that is shown about a third of that.
    std::size_t layoutText = std::size_t{48} << 10;
    std::size_t layoutImage = 256;

    // Columns of one table row, its cells' spans included; further cells of the row
    // are shown in the cell before them. colspan is cut to this too, and rowspan to
    // the page's cells.
    int rowColumns = 64;
    // Items of one list: the browser numbers each by counting those before it.
    // Further ones are shown as lines of the item before.
    int listItems = 1000;
    // Characters of a word without a break opportunity: the browser looks for a
    // break over the whole word for every line it fills. A longer word gets one
    // (U+200B, which shows nothing) after every so many characters; the longest
    // line of the viewer holds fewer.
    int wordLength = 128;

    // Different images on one page; further ones are left out.
    std::size_t images = 32;
    // Image references of one page (each <img> and background, shown or not): the
    // browser's cost for each grows with those before it on the line.
    std::size_t imageReferences = 256;
    // One image; larger ones are left out rather than decoded.
    std::uint64_t imagePixels = std::uint64_t{2048} * 2048;
    // All images of one page, each counted at 4 bytes a pixel decoded, or at its
    // stored size when that is larger.
    std::uint64_t pageImageBytes = std::uint64_t{48} << 20;
};

inline constexpr TopicBudget kTopicBudget{};

}  // namespace kestrelon
