/*
 * Keeps the stack of open elements as tags open and close, and works out where each new element
 * lands when tags are missing or misplaced. place() only decides; open() carries the decision out
 * by cutting the stack to the chosen depth, pushing any table or row to be made and then the
 * element, and entering a cell in its table's grid. close() cuts the stack at the innermost match.
 * Tables, rows and lists are referred to by index into the stack, which holds only while that
 * element stays open. open() and close() finish with recount(), so that the table count and the
 * no-wrap flag fit the new stack.
 */
#include "browsertree.h"

#include <algorithm>
#include <array>

namespace kestrelon {

namespace {

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    // The comparison is exact and the lists are lower case, so names must arrive folded: "TD"
    // would match nothing.
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where the import lets an element of that name be a child of parent; elsewhere it
// looks further out.
bool AllowedIn(std::string_view name, std::string_view parent)
{
    if (name == "dd" || name == "dt")
        return parent == "dl";
    if (name == "tr")
        return OneOf(parent, {"table", "thead", "tbody", "tfoot"});
    if (name == "td" || name == "th")
        return parent == "tr";
    if (OneOf(name, {"thead", "tbody", "tfoot", "caption"}))
        return parent == "table";
    if (name == "body")
        return parent != "head";
    // Other names stay in the innermost element, whatever it is.
    return true;
}

}  // namespace

bool BrowserTree::IsVoid(std::string_view name)
{
    return OneOf(name, {"img", "br", "hr", "meta"});
}

bool BrowserTree::IsBlock(std::string_view name)
{
    return OneOf(name, {"blockquote", "body", "caption", "center", "dd", "div", "dl",  "dt", "h1", "h2", "h3", "h4",
                        "h5",         "h6",   "hr",      "li",     "ol", "p",   "pre", "qt", "td", "th", "ul"});
}

BrowserTree::Placement BrowserTree::place(std::string_view name) const
{
    Placement placement;
    // Counted from 1, as the open elements around; 0 is the page itself.
    std::size_t parent = m_open.size();
    if ((name == "td" && !isOpen("tr")) || (name == "tr" && !isOpen("table"))) {
        // Tables written without their table or rows: the import makes them.
        placement.keep = parent;
        placement.newTable = true;
        // A td with no row open gets a table of its own even when a table is already open.
        placement.newRow = name == "td";
        placement.tables = m_tables + 1;
        return placement;
    }
    auto at = [this](std::size_t depth) -> const Element& { return m_open[depth - 1]; };
    if (name == "p") {
        // A paragraph closes the inline elements of the paragraph it is in.
        std::size_t block = parent;
        while (block > 0 && !at(block).block)
            --block;
        // With body, p, b open, a new p moves parent from 3 to 2 here, and the next step takes it
        // to 1, leaving only body open.
        if (block > 0 && at(block).name == "p")
            parent = block;
    }
    if (parent > 0 && at(parent).name == name && (name == "p" || name == "li"))
        --parent;
    // Without a fitting parent this ends at 0 and everything open is closed, as for a dd outside
    // any dl.
    while (parent > 0 && !AllowedIn(name, at(parent).name))
        --parent;
    placement.keep = parent;
    placement.tables = tablesIn(parent) + (name == "table" ? 1 : 0);
    if (name == "tr" && parent > 0) {
        // Depths count from 1 but the stack from 0, so the table at depth parent has index parent
        // - 1.
        if (at(parent).name == "table")
            placement.table = parent - 1;
        else if (parent >= 2 && at(parent - 1).name == "table")
            placement.table = parent - 2;  // in its head, body or foot
    }
    if ((name == "td" || name == "th") && parent > 0 && at(parent).table)
        placement.row = parent - 1;
    return placement;
}

void BrowserTree::open(std::string_view name, const Opening& opening)
{
    if (IsVoid(name))
        return;
    // Both this and the list are worked out on the untrimmed stack; the list found lies below the
    // kept depth, so its index survives the cut.
    const Placement placement = place(name);
    std::optional<std::size_t> list;
    if (name == "li")
        list = listOfItem(name);

    m_open.resize(placement.keep);
    std::optional<std::size_t> table = placement.table;
    std::optional<std::size_t> row = placement.row;
    if (placement.newTable) {
        push("table");
        m_open.back().made = true;
        table = m_open.size() - 1;
    }
    if (placement.newRow) {
        push("tr");
        m_open.back().made = true;
        m_open.back().table = table;
        // Rows number from 0: the row takes the old count, then the count goes up.
        m_open.back().row = m_open[*table].rows++;
        row = m_open.size() - 1;
        table.reset();
    }
    push(name);
    // Taken only after the last push, since a push may move the elements and leave a reference
    // dangling.
    Element& element = m_open.back();
    element.noWrap = opening.noWrap;
    if (name == "tr" && table) {
        element.table = table;
        element.row = m_open[*table].rows++;
    }
    if ((name == "td" || name == "th") && row) {
        Element& tr = m_open[*row];
        Element& grid = m_open[*tr.table];
        // In an empty first row, a cell with colSpan 2 starts at 0 and ends at 2: the grid is 2
        // columns wide, and both hold the cell's row, its row span and its full width of 2, by
        // which cellStart() skips it in later rows.
        const int start = cellStart(*row);
        const int end = start + std::max(opening.colSpan, 1);
        grid.columns = std::max(grid.columns, end);
        if (static_cast<int>(grid.spans.size()) < end)
            grid.spans.resize(static_cast<std::size_t>(end));
        for (int column = start; column < end; ++column)
            grid.spans[static_cast<std::size_t>(column)] = {tr.row, std::max(opening.rowSpan, 1), end - start};
        tr.columnsInRow = end;
        ++tr.cellsInRow;
    }
    if (list)
        ++m_open[*list].items;
    recount();
}

void BrowserTree::open(std::string_view name)
{
    open(name, Opening());
}

void BrowserTree::push(std::string_view name)
{
    Element element;
    element.name = std::string(name);
    // Hiding is inherited, and a hidden element never counts as a block.
    element.hidden = OneOf(name, {"head", "link", "meta", "script", "style", "title"})
                  || (!m_open.empty() && m_open.back().hidden);
    element.block = IsBlock(name) && !element.hidden;
    m_open.push_back(std::move(element));
}

bool BrowserTree::isOpen(std::string_view name) const
{
    return std::any_of(m_open.begin(), m_open.end(), [&](const Element& e) { return e.name == name; });
}

int BrowserTree::tablesIn(std::size_t depth) const
{
    return static_cast<int>(std::count_if(m_open.begin(), m_open.begin() + static_cast<std::ptrdiff_t>(depth),
                                          [](const Element& e) { return e.name == "table"; }));
}

// Also closes everything opened inside the match. When nothing matches, the stack and closedBlock
// are left as they were.
bool BrowserTree::close(std::string_view name, bool* closedBlock)
{
    const auto match = std::find_if(m_open.rbegin(), m_open.rend(), [&](const Element& e) { return e.name == name; });
    if (match == m_open.rend())
        return false;
    // A reverse iterator's base is one past its element, so stepping on first gives the match
    // itself: with body, p, b open, closing p erases from index 1.
    const auto first = std::next(match).base();
    if (closedBlock)
        *closedBlock = std::any_of(first, m_open.end(), [](const Element& e) { return e.block; });
    m_open.erase(first, m_open.end());
    recount();
    return true;
}

bool BrowserTree::preformatted() const
{
    // The innermost of a <pre> and a <nobr> decides: in a <nobr>, inside a <pre> too,
    // the browser makes a line feed a space.
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
        if (open->name == "pre")
            return true;
        if (open->noWrap)
            return false;
    }
    return false;
}

void BrowserTree::recount()
{
    m_tables = tablesIn(m_open.size());
    // One no-wrap element anywhere on the stack is enough here, whereas preformatted() goes by the
    // innermost.
    m_noWrap = std::any_of(m_open.begin(), m_open.end(), [](const Element& e) { return e.noWrap; });
}

BrowserTree::TableContext BrowserTree::tableContext() const
{
    if (m_tables == 0)
        return TableContext::Cell;  // a row or part of a table outside any is no table's
    // Inline elements are passed over, so inside a b opened directly in a tr the answer is still
    // Row.
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
        if (OneOf(open->name, {"td", "th", "caption"}))
            return TableContext::Cell;
        if (open->name == "tr")
            return TableContext::Row;
        if (OneOf(open->name, {"table", "thead", "tbody", "tfoot"}))
            return TableContext::Table;
    }
    return TableContext::Cell;
}

std::optional<std::size_t> BrowserTree::listOfItem(std::string_view name) const
{
    // Starts from where the item would land, so an li still open just before it is not in the way.
    for (std::size_t depth = place(name).keep; depth > 0; --depth) {
        const std::string& open = m_open[depth - 1].name;
        if (open == "ul" || open == "ol")
            return depth - 1;
    }
    return std::nullopt;
}

// The row must have its table set, which place() checks before it hands out a row.
int BrowserTree::cellStart(std::size_t row) const
{
    const Element& tr = m_open[row];
    const Element& grid = m_open[*tr.table];
    int column = tr.columnsInRow;
    // Columns that cells of rows above still span are skipped, as the import does.
    while (column < static_cast<int>(grid.spans.size())) {
        const Span& span = grid.spans[static_cast<std::size_t>(column)];
        // A cell in row 0 with rowSpan 2 covers rows 0 and 1: in row 1, 0 + 2 is above 1 and it is
        // skipped; in row 2 the column is free.
        if (span.row + span.rowSpan <= tr.row)
            break;
        column += span.colSpan;
    }
    return column;
}

int BrowserTree::cellEnd(std::size_t row, int colSpan) const
{
    // Answers for a cell not yet opened and enters nothing in the grid; a span below 1 counts as
    // 1, as in open().
    return cellStart(row) + std::max(colSpan, 1);
}

}  // namespace kestrelon
