#pragma once
// The filter every help topic passes before the viewer's text browser lays it out:
// it holds the topic to the budgets of a page (TopicBudget): its size, the
// nesting of its elements, what laying it out costs (blocks, table cells, text in
// nested tables, row width, list length, word length) and its images (HelpImages).
// It rewrites the topic into a plain form in which the browser finds exactly the
// tags the filter found (HtmlTokenizer), and keeps the tree the browser will build
// of them (BrowserTree), so that it knows what each tag costs before it passes it
// on; every reference to an object of the file is resolved as ResolveReference
// does. It says what it cut in one line at the top of the page.
//
// Standard C++ only, so that it can be tested and fuzzed without a window system.

#include "helpimages.h"
#include "reference.h"
#include "topicbudget.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

struct FilteredTopic {
    std::string html;
    // The one line at the top of the page that says what was left out; empty when
    // nothing was.
    std::string notice;
    bool cut = false;                 // text past the size budget left out
    int flattened = 0;                // tables and lists nested too deep, shown flat
    int deepElements = 0;             // other elements nested too deep, shown flat
    bool tablesCut = false;           // past the page's cells or text in nested tables: the rest without tables
    bool runOn = false;               // past the page's blocks: the rest runs on
    int rowCellsMoved = 0;            // cells past their row's columns, shown in the cell before
    int spansCut = 0;                 // colspan or rowspan values cut to the budget
    int itemsMoved = 0;               // list items past their list's budget, shown as lines
    int wordsBroken = 0;              // words given break opportunities
    int imagesLeftOut = 0;            // image references left out (each, not each image)
    std::vector<std::string> images;  // stored names of the images shown, each once
};

// Finds the stored name of the object a reference names (ChmFile::find).
using FindObject = std::function<std::optional<std::string>(std::string_view path)>;

// html: the topic's bytes. topic: its stored name ("/sub/page.html"), against which
// relative references resolve. urlPrefix: what goes before a stored name to make
// the URL the viewer serves it under ("chm://file1"); every reference to an object
// of the file (images, style sheets) is rewritten to that one URL per object, so
// the browser loads and caches each object once. Starts a new page of images.
FilteredTopic FilterTopic(std::string_view html, std::string_view topic, const FindObject& find, HelpImages& images,
                          std::string_view urlPrefix);

// A style sheet, or a style attribute, as the viewer applies it: "nowrap" reads
// "normal". White space that does not wrap joins the words of a paragraph into one
// that the layout looks for a break in over and over (a second for every 100 KB);
// <nobr>, which the filter sees, it holds to the word budget instead.
std::string StyleSheetForViewer(std::string_view css);

}  // namespace kestrelon
