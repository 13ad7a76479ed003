#pragma once
// The tree the viewer's browser builds from a page, as far as the topic filter
// needs it to know what laying the page out will cost before it passes a tag on.
// The browser's HTML import nests elements by rules of its own: a paragraph closes
// the inline elements and the paragraph it is in, an item the item it is in, a row
// finds its table and a cell its row, a cell with no row around it gets a table and
// a row of its own and a row with no table a table, and an end tag closes the
// innermost open element of its name with all inside it, or nothing. Each table is
// then a grid of rows by columns, every row as wide as the widest, columns taken by
// the spans of cells above counted as the import counts them. The filter feeds this
// tree every tag it passes on, so the tree is that of the filter's own output.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

class BrowserTree {
public:
    // The cell that last took a column of a table.
    struct Span {
        int row = 0;
        int rowSpan = 0;
        int colSpan = 0;
    };

    struct Element {
        std::string name;
        bool block = false;
        // Not shown, nor anything inside it (the head, a style sheet): the import
        // makes a block of none of them.
        bool hidden = false;
        // A table: its grid so far.
        int rows = 0;
        int columns = 0;
        std::vector<Span> spans;  // by column
        // A row: the open element that is its table (an index into open()), its
        // number there, and the columns its cells take so far.
        std::optional<std::size_t> table;
        int row = 0;
        int columnsInRow = 0;
        int cellsInRow = 0;
        // A list: its items so far.
        int items = 0;
        // Its spaces do not break lines (<nobr>).
        bool noWrap = false;
        // The browser made it for a cell or row written without one.
        bool made = false;
    };

    struct Opening {
        int colSpan = 1;  // a cell's spans, at least 1
        int rowSpan = 1;
        bool noWrap = false;
    };

    // Elements that open nothing: the import gives them no children.
    static bool IsVoid(std::string_view name);
    static bool IsBlock(std::string_view name);

    // Where an element of that name opened now would go.
    struct Placement {
        std::size_t keep = 0;              // open elements that stay open around it; those past close
        bool newTable = false;             // the browser opens a table for it first (a row or cell without one)
        bool newRow = false;               // and a row (a cell without one)
        std::optional<std::size_t> table;  // a row: the open table it joins
        std::optional<std::size_t> row;    // a cell: the open row it joins
        int tables = 0;                    // tables around it once it is open, a new one included

        std::size_t depth() const { return keep + (newTable ? 1 : 0) + (newRow ? 1 : 0) + 1; }
    };
    Placement place(std::string_view name) const;
    // Opens the element where place() puts it; a cell takes its place in its row.
    // Nothing for a void element.
    void open(std::string_view name, const Opening& opening);
    void open(std::string_view name);
    // Closes the innermost open element of that name and all inside it; false when
    // none is open. closedBlock: whether a block element was among those closed.
    bool close(std::string_view name, bool* closedBlock = nullptr);

    const std::vector<Element>& open() const { return m_open; }
    // Whether an element of that name is open.
    bool isOpen(std::string_view name) const;
    std::size_t depth() const { return m_open.size(); }
    // Open tables around what comes next.
    int tables() const { return m_tables; }
    // Whether text here keeps its line breaks (inside <pre>, and no <nobr> inside it).
    bool preformatted() const;
    // Whether spaces here break no lines. Asked for every space of a page.
    bool noWrap() const { return m_noWrap; }

    // Where what comes next would go in the table around it: in a cell (or in no
    // table), in a row but no cell, or in a table but no row.
    enum class TableContext { Cell, Row, Table };
    TableContext tableContext() const;
    // The list (an index into open()) whose item an item opened now would be.
    std::optional<std::size_t> listOfItem(std::string_view name) const;
    // Where a cell of that span would end in that row: the first column past it.
    int cellEnd(std::size_t row, int colSpan) const;

private:
    // The first column a cell opened now in that row would take.
    int cellStart(std::size_t row) const;
    int tablesIn(std::size_t depth) const;
    void push(std::string_view name);
    // What the open elements make of what comes next, kept as they change.
    void recount();

    std::vector<Element> m_open;
    int m_tables = 0;
    bool m_noWrap = false;
};

}  // namespace kestrelon
