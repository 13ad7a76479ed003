// The budgets a help topic is held to before the viewer lays it out: size, nesting
// of tables and lists, images (each object admitted once however it is spelt), and
// the names of the contents and index; on hand-made topics and on the hostile help
// file that the test build compiles with chmcmd (hostile/).

#include "namedcases.h"

#include "chmfile.h"
#include "sitemap.h"
#include "topicfilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

// Most significant byte first, the order PNG stores its numbers in: 640, which is 0x280, gives the
// bytes 00 00 02 80. The casts drop the higher bits of each shifted value.
std::string Big32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The header of a PNG image of that size: all the filter reads of it.
std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    // The length 16 is spelt out because the literal holds zero bytes, at the first of which a
    // plain conversion would stop. Eight bytes of signature, four of chunk length and the four
    // letters put the width at offset 16 and the height at 20. The length 0x0D is 13: four for
    // each of the two numbers and the five zeros after them.
    return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + Big32(width) + Big32(height) + std::string(5, '\0');
}

// The search is case-sensitive and resumes one character after a match, so overlapping matches
// count too. The text sought must not be empty: that would match at each position and give the
// length plus one.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Opens the levels, writes a single "x" in the innermost and closes them again. An empty closing
// string leaves them all open. The "x" stands at levels times the length of the opening string,
// which the LayoutText cases use to replace it with longer text.
std::string Nested(const char* open, const char* close, int levels)
{
    std::string html;
    for (int i = 0; i < levels; ++i)
        html += open;
    html += "x";
    for (int i = 0; i < levels; ++i)
        html += close;
    return html;
}

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string out;
    // The text is appended whole each time; with a count of zero the result is empty.
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A file of a few objects in memory; reads are counted per object.
struct Objects {
    // Keyed by the path as the file stores it, leading slash included. Lookups by finder() ignore
    // case; reads by images() need the exact key.
    std::map<std::string, std::string> bytes;
    std::map<std::string, int> reads;

    // Answers with the stored spelling and not the one asked for, so that "PIC.PNG" and "pic.png"
    // lead to one key. The function returned holds a pointer to this object, which has to outlive
    // it.
    FindObject finder() const
    {
        return [this](std::string_view path) -> std::optional<std::string> {
            // The lengths are compared first because std::equal takes just the start of the second
            // range and would read past the end of a shorter path.
            for (const auto& [name, data] : bytes)
                if (name.size() == path.size()
                    && std::equal(name.begin(), name.end(), path.begin(),
                                  [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                    return name;
            return std::nullopt;
        };
    }

    // The reader given to HelpImages points back at this object, so the object must stay where it
    // is for as long as the result is used. Tests keep both as locals, the objects declared first.
    HelpImages images(TopicBudget budget = kTopicBudget)
    {
        return HelpImages(
            [this](const std::string& stored) -> std::optional<std::string> {
                // Counted before the lookup, so that a read of a path the file does not hold shows
                // up as well.
                ++reads[stored];
                const auto hit = bytes.find(stored);
                return hit == bytes.end() ? std::nullopt : std::optional<std::string>(hit->second);
            },
            budget);
    }
};

FilteredTopic Filter(const std::string& html, Objects& objects, HelpImages& images)
{
    return FilterTopic(html, "/sub/page.html", objects.finder(), images, "chm://f1");
}

// For topics where no image matters: the file is empty, so no reference finds an object. The
// result is returned by value and outlives the two locals.
FilteredTopic Filter(const std::string& html)
{
    Objects none;
    HelpImages images = none.images();
    return Filter(html, none, images);
}

// ---- structure ---------------------------------------------------------------------

struct StructureCase {
    const char* name;
    std::string html;
    // How many tables and lists together lose their tags because they lie past the eighth level.
    int flattened;
    std::size_t tablesKept;  // "<table" in the output
    std::string mustHold;    // in the output
    // Empty where there is nothing to rule out. The test has to skip it then, since an empty
    // string is found in any text.
    std::string mustNotHold;
};

class TopicStructure : public testing::TestWithParam<StructureCase> {};

// Filters the topic of one row and compares the number of levels flattened, the tables left and
// the text kept. The page goes into the failure messages, since the counts alone do not tell which
// tag was lost.
TEST_P(TopicStructure, KeepsNestingWithinTheBudget)
{
    const StructureCase& row = GetParam();
    const FilteredTopic page = Filter(row.html);
    EXPECT_EQ(page.flattened, row.flattened) << page.html;
    EXPECT_EQ(Count(page.html, "<table"), row.tablesKept) << page.html;
    EXPECT_NE(page.html.find(row.mustHold), std::string::npos) << page.html;
    if (!row.mustNotHold.empty()) {
        EXPECT_EQ(page.html.find(row.mustNotHold), std::string::npos) << page.html;
    }
    // A notice is expected exactly when something was flattened, so a row added here must not run
    // into another of the budgets, which would give it a notice too.
    EXPECT_EQ(page.notice.empty(), row.flattened == 0) << page.notice;
    EXPECT_FALSE(page.cut);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Topics, TopicStructure,
    testing::Values(
        StructureCase{"EightTablesKept", Nested("<table><tr><td>", "</td></tr></table>", 8), 0, 8, ">x<", ""},
        StructureCase{"NinthTableFlat", Nested("<table><tr><td>", "</td></tr></table>", 9), 1, 8, "x", ""},
        StructureCase{"TwentyFourTables", Nested("<table><tr><td>", "</td></tr></table>", 24), 16, 8, "x", ""},
        StructureCase{"ListsCountToo", Nested("<ul><li>", "</li></ul>", 12), 4, 0, "x", ""},
        StructureCase{"TablesAndListsTogether",
                      Nested("<table><tr><td>", "</td></tr></table>", 5) + Nested("<ol><li>", "</ol>", 5), 0, 5, "x", ""},
        StructureCase{"SiblingsAreNotNested",
                      [] {
                          // Forty tables side by side: each one closes before the next opens, so
                          // the depth goes back to none and all forty are kept.
                          std::string html;
                          for (int i = 0; i < 40; ++i)
                              html += "<table><tr><td>cell</td></tr></table>";
                          return html;
                      }(),
                      0, 40, "cell", ""},
        StructureCase{"UnclosedTablesNest", Nested("<table>", "", 12), 4, 8, "<table>", ""},
        StructureCase{"StrayClosesMakeNoRoom", "</table></table>" + Nested("<table>", "</table>", 9), 1, 8, "x", ""},
        StructureCase{"ClosesInCommentsDoNotCount",
                      Nested("<table><!-- </table> -->", "</table>", 10), 2, 8, "x", "<!--"},
        StructureCase{"QuotedGreaterThanHidesNothing",
                      Nested("<table title=\"a>b\">", "</table>", 9), 1, 8, "title=\"a&gt;b\"", ""},
        StructureCase{"LoneLessThanIsText", "<p>1 < 2 <3</p>", 0, 0, "1 &lt; 2 &lt;3", ""},
        StructureCase{"ScriptDropped", "<script>document.write('<table>')</script><p>after</p>", 0, 0, "after",
                      "document"},
        StructureCase{"StyleKeptWithoutTags", "<style>p { color: red } <table></style><p>after</p>", 0, 0,
                      "color: red", "<table"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TopicFilter, SaysWhatItLeftOutInOneLineAfterTheBodyTag)
{
    const FilteredTopic page = Filter("<html><head><title>t</title></head><body bgcolor=\"white\">"
                                      + Nested("<ul><li>", "</ul>", 10) + "</body></html>");
    ASSERT_FALSE(page.notice.empty());
    EXPECT_EQ(page.notice.find('\n'), std::string::npos);
    EXPECT_NE(page.notice.find("2 tables or lists nested more than 8 deep are shown flat"), std::string::npos)
        << page.notice;
    EXPECT_NE(page.html.find("<body bgcolor=\"white\"><p "), std::string::npos) << page.html;
}

TEST(TopicFilter, PutsTheNoticeFirstWhenTheBodyIsInATable)
{
    // Found by fuzz_topic: in a table, outside its cells, the notice's paragraph
    // was given a cell of its own when the page was filtered again; in a cell of
    // nested tables it cost more blocks than counted, and filtered again the page
    // ran on sooner.
    const std::string inATable = "<table><body><tr><td>";
    // The eight cells stay open, so the body tag lies in the innermost and the lists after it are
    // all past the budget. In the other prefix one table and ten lists make eleven levels. Both
    // topics therefore owe a notice.
    const std::string inACellOfEight = Nested("<table><tr><td>", "", 8) + "<body>";
    for (const std::string& prefix : {inATable, inACellOfEight}) {
        const FilteredTopic page = Filter(prefix + Nested("<ul><li>", "</ul>", 10) + "</table>");
        ASSERT_FALSE(page.notice.empty()) << prefix;
        // Position 0: the notice's paragraph opens the page, ahead of the table, instead of
        // following the body tag.
        EXPECT_EQ(page.html.find("<p style"), 0u) << page.html;
    }
}

// Filtered again, the filter's output comes back byte for byte: the viewer may be
// handed a page the filter has seen, and the fuzz targets hold every page to it.
struct FixedPointCase {
    const char* name;
    std::string html;
};

class TopicFixedPoint : public testing::TestWithParam<FixedPointCase> {};

TEST_P(TopicFixedPoint, FilteredAgainItIsTheSame)
{
    const FilteredTopic first = Filter(GetParam().html);
    ASSERT_FALSE(first.notice.empty());
    ASSERT_LE(first.html.size(), kTopicBudget.topicBytes);
    const FilteredTopic second = Filter(first.html);
    EXPECT_EQ(second.notice, "");
    EXPECT_EQ(second.html, first.html);
    EXPECT_EQ(Count(second.html, "This page is shortened"), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Topics, TopicFixedPoint,
    testing::Values(
        // Found by fuzz_topic: the notice went after a body inside <nobr>, where its
        // spaces break no lines: filtered again, its line was a word past the budget.
        FixedPointCase{"NoticeWhereSpacesBreakNoLines",
                       "<nobr><body>" + Nested("<ul><li>", "</ul>", 10) + Repeat("<b>", 40) + "x"},
        // Found by fuzz_topic: filtered again, the notice was a block more than the
        // one kept for it, so a page at its blocks ran on.
        FixedPointCase{"NoticeOfAPageAtItsBlocks", Repeat("<p>x", 4095) + std::string(300, 'w')},
        FixedPointCase{"NoticeAfterHiddenText",
                       "<html><head><title>t</title></head>" + Repeat("<p>x", 4094) + std::string(300, 'w')},
        // A topic that starts as if it had been filtered: one notice, in place of its.
        FixedPointCase{"ANoticeAlreadyThere", "<p style=\"background-color:#fff4c0\">This page is shortened: no.</p>"
                                                  + Repeat("<p>x", 4095) + std::string(300, 'w')},
        // Found by the byte-for-byte check on an input of an earlier finding: a line
        // feed of a <pre> in nested tables that the budget closed there went out as a
        // line feed, which filtered again, outside the <pre>, is a space.
        FixedPointCase{"LineFeedWhereTheBlocksCloseTheTables",
                       Nested("<table><tr><td>", "", 2) + "<pre>" + Repeat("y\n", 3000)},
        FixedPointCase{"LineFeedWhereTheTextClosesTheTables",
                       Nested("<table><tr><td>", "", 2) + "<pre>" + Repeat("y ", 12288) + "\nz</pre>"},
        // Found by fuzz_topic: the text after tables a cut closed in its middle was
        // no block of its own, as it is filtered again, so a page at its blocks ran
        // on sooner.
        // Found by the CI's fuzz_topic: a break the filter puts in a long word is
        // text of its own filtered again, after which the tables could end before
        // the next character; the first filtering ended them after it.
        FixedPointCase{"ABreakInAWordWhereTheTextClosesTheTables",
                       Nested("<table><tr><td>", "", 2) + "abcdefg " + std::string(128 * 183, 'w')},
        // Found by fuzz_topic: a <dd> with no <dl> goes to the top, closing the
        // table it is in; the table's end, later, closed nothing, but went out, and
        // filtered again it went.
        FixedPointCase{"TheEndOfATableTheBrowserClosed",
                       "<table><tr><td>a<dd>b<td colspan=100000>wide</td>r</table>x"},
        FixedPointCase{"TextAfterTablesCutInIt",
                       Nested("<table><tr><td>", "", 2) + Repeat("y ", 12288) + "z" + Repeat("<p>x", 4093)}),
    CaseName());
// clang-format on

TEST(TopicFilter, AnAmpersandThatStartsNoReferenceStartsNoneFilteredAgain)
{
    // Found by fuzz_topic: "&#47" ends a text at a "<" that opens no tag; the "<"
    // went out as "&lt;", whose ";" made "&#47&lt;" one reference filtered again.
    for (const std::string html : {"<p>&#47<;</p>", "<p>a&b<c;</p>", "<p>&amp&lt;</p>"}) {
        const FilteredTopic first = Filter(html);
        EXPECT_EQ(Filter(first.html).html, first.html) << html;
    }
}

TEST(TopicFilter, CutsATopicAtItsSizeBudget)
{
    std::string html = "<html><body>";
    // Four times the budget, so the cut falls well inside the lines whatever the filter adds or
    // drops on the way.
    while (html.size() < 4 * kTopicBudget.topicBytes)
        html += "<p>Line of a long topic, \xC3\xA9t\xC3\xA9.</p>\n";
    const FilteredTopic page = Filter(html);
    EXPECT_TRUE(page.cut);
    // The page holds the notice as well as the topic's text, so it may be longer than the budget.
    // The 512 bytes bound what comes on top.
    EXPECT_LE(page.html.size(), kTopicBudget.topicBytes + 512);
    EXPECT_NE(page.notice.find("after its first 128 KB"), std::string::npos) << page.notice;
}

TEST(TopicFilter, CutNeverSplitsACharacter)
{
    // Two-byte characters from an odd start, so the budget falls inside one.
    std::string text = "<p>x";
    // Makes five bytes before the first two-byte character, so each of them begins at an odd
    // offset. At the budget of 128 KB, an even number, the first byte of a character lies just
    // before the limit and the second just after it.
    text += "y";
    while (text.size() < kTopicBudget.topicBytes + 8)
        text += "\xC3\xA9";
    const FilteredTopic page = Filter(text);
    // Fatal, as the last byte says nothing about the cut if the topic was not cut.
    ASSERT_TRUE(page.cut);
    // The notice comes first here, there being no body tag; the text ends the page.
    EXPECT_EQ(static_cast<unsigned char>(page.html.back()), 0xA9);
}

// A reference is seven bytes long, so the loop puts one to six of them before the limit.
TEST(TopicFilter, CutNeverSplitsACharacterReference)
{
    // A long word broken by the filter's own U+200B, cut at each byte of the last
    // reference: a partial one is left out, never shown as written.
    const std::string reference = "&#8203;";
    for (std::size_t kept = 1; kept < reference.size(); ++kept) {
        std::string text = "<p>";
        // The three bytes of "<p>" are already in the text when its size is taken, so after this
        // line it is exactly "kept" bytes short of the budget. The reference appended next then
        // straddles the limit with that many bytes inside it.
        text += std::string(kTopicBudget.topicBytes - text.size() - kept, 'x');
        text += reference + "yyyy";
        const FilteredTopic page = Filter(text);
        ASSERT_TRUE(page.cut);
        // Ending in "x" shows that the whole partial reference went: neither its "&" nor any of
        // its digits is left as text.
        EXPECT_EQ(page.html.back(), 'x') << kept;
    }
}

TEST(TopicFilter, AnOrdinaryTopicKeepsItsText)
{
    const FilteredTopic page =
        Filter("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"../style.css\"></head>"
               "<body><h1>Title</h1><p><a href=\"other.html#x\">Other</a> &amp; more</p>"
               "<table border=1><tr><td>a</td><td>b</td></tr></table><ul><li>one<li>two</ul></body></html>");
    EXPECT_TRUE(page.notice.empty());
    for (const char* part : {"<h1>Title</h1>", "<a href=\"other.html#x\">Other</a> &amp; more", "<table border=\"1\">",
                             "<td>b</td>", "<li>two</ul>"})
        EXPECT_NE(page.html.find(part), std::string::npos) << part << " in " << page.html;
}

// ---- what the layout pays for --------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::string html;
    // What the filtered page holds, and how often.
    std::string counted;
    // Exact and not a minimum: the test thereby sees both a tag too many and a tag cut too early.
    std::size_t count;
    // What the filter cut.
    int flattened = 0;
    int deepElements = 0;
    // Set when the rest of the page's tables is shown flat, be it for the cells or for the amount
    // of text laid out inside tables.
    bool tablesCut = false;
    // Set when the page has used up its blocks and the text after that goes on in one paragraph,
    // with spaces where the breaks were.
    bool runOn = false;
    // Cells that no longer fit in the 64 columns of their row; their text is kept, in the cell
    // before or after the table.
    int rowCellsMoved = 0;
    int spansCut = 0;
    int itemsMoved = 0;
    // Counts words and not the breaks put into them: a word of 300 letters gets two breaks and
    // counts once.
    int wordsBroken = 0;
    int imagesLeftOut = 0;
    std::string mustHold = {};
};

class TopicLayoutBudget : public testing::TestWithParam<LayoutCase> {};

TEST_P(TopicLayoutBudget, CutsWhatTheLayoutWouldPayPastIt)
{
    const LayoutCase& row = GetParam();
    const FilteredTopic page = Filter(row.html);
    EXPECT_EQ(Count(page.html, row.counted), row.count) << page.html.substr(0, 2000);
    EXPECT_EQ(page.flattened, row.flattened);
    EXPECT_EQ(page.deepElements, row.deepElements);
    EXPECT_EQ(page.tablesCut, row.tablesCut);
    EXPECT_EQ(page.runOn, row.runOn);
    EXPECT_EQ(page.rowCellsMoved, row.rowCellsMoved);
    EXPECT_EQ(page.spansCut, row.spansCut);
    EXPECT_EQ(page.itemsMoved, row.itemsMoved);
    EXPECT_EQ(page.wordsBroken, row.wordsBroken);
    EXPECT_EQ(page.imagesLeftOut, row.imagesLeftOut);
    if (!row.mustHold.empty()) {
        EXPECT_NE(page.html.find(row.mustHold), std::string::npos) << page.html.substr(0, 2000);
    }
    const bool cut = row.flattened || row.deepElements || row.tablesCut || row.runOn || row.rowCellsMoved
                  || row.spansCut || row.itemsMoved || row.wordsBroken || row.imagesLeftOut;
    EXPECT_EQ(page.notice.empty(), !cut) << page.notice;
    EXPECT_FALSE(page.cut);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ElementNesting, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "ThirtyTwoKept", .html = Repeat("<div>", 32) + "x", .counted = "<div>", .count = 32},
        LayoutCase{.name = "ThirtyThirdShownFlat", .html = Repeat("<div>", 33) + "x", .counted = "<div>", .count = 32,
                   .deepElements = 1, .mustHold = "<div><br>x"},
        LayoutCase{.name = "InlineElementsTooAndTheirEndTagsGo",
                   .html = Repeat("<b>", 40) + "x" + Repeat("</b>", 40) + "after", .counted = "</b>", .count = 32,
                   .deepElements = 8, .mustHold = "</b>after"},
        LayoutCase{.name = "QuotesShownFlat", .html = Repeat("<blockquote>", 100) + "deep", .counted = "<blockquote>",
                   .count = 32, .deepElements = 68, .mustHold = "<br>deep"},
        LayoutCase{.name = "UnclosedParagraphsDoNotNest", .html = Repeat("<p><b>x", 100), .counted = "<p>", .count = 100},
        LayoutCase{.name = "UnclosedItemsDoNotNest", .html = "<ul>" + Repeat("<li>x", 100) + "</ul>", .counted = "<li>",
                   .count = 100}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Blocks, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "AtTheBudget", .html = Repeat("<p>x", 4095), .counted = "<p>", .count = 4095},
        LayoutCase{.name = "PastItTheRestRunsOn", .html = Repeat("<p>x", 5000), .counted = "<p>", .count = 4095,
                   .runOn = true, .mustHold = "x x x"},
        LayoutCase{.name = "LineBreaksCount", .html = Repeat("x<br>", 5000), .counted = "<br>", .count = 4095,
                   .runOn = true},
        LayoutCase{.name = "PreformattedLinesCount", .html = "<pre>" + Repeat("x\n", 5000) + "</pre>", .counted = "\n",
                   .count = 4094, .runOn = true},
        LayoutCase{.name = "LineFeedsElsewhereAreSpaces", .html = Repeat("x\n", 5000), .counted = "\n", .count = 0},
        LayoutCase{.name = "SeparatorsAreLines", .html = "a&#8233;b\xE2\x80\xA9" "c&#x2028;d", .counted = "<br>",
                   .count = 3, .mustHold = "a<br>b<br>c<br>d"},
        LayoutCase{.name = "TextAfterAClosedBlockIsOne", .html = Repeat("<div>x</div>y", 3000), .counted = "<div>",
                   .count = 2048, .runOn = true}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cells, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "AtTheBudget", .html = "<table>" + Repeat("<tr><td>a<td>b<td>c<td>d", 256) + "</table>",
                   .counted = "<td>", .count = 1024},
        LayoutCase{.name = "OneRowMoreShowsTheRestFlat",
                   .html = "<table>" + Repeat("<tr><td>a<td>b<td>c<td>d", 257) + "</table>", .counted = "<td>",
                   .count = 1024, .tablesCut = true, .mustHold = "</table><br> a b c d<br>"},
        LayoutCase{.name = "EveryRowAsWideAsTheWidest",
                   .html = "<table>" + Repeat("<tr><td>x", 600) + "<tr><td>a<td>b</table>", .counted = "<td>",
                   .count = 601, .tablesCut = true},
        LayoutCase{.name = "NestedTablesCountTwice",
                   .html = "<table><tr><td><table>" + Repeat("<tr><td>x", 600) + "</table></table>",
                   .counted = "<td>", .count = 512, .tablesCut = true},
        LayoutCase{.name = "CellsWithoutATableMakeOne", .html = Repeat("<td>x", 65), .counted = "<td>", .count = 64,
                   .rowCellsMoved = 1},
        // The browser nests a table in the last for each; past eight, their text
        // goes in rows of the eighth.
        LayoutCase{.name = "CellsAfterAClosedRowNest", .html = Repeat("<td>x</tr>", 12), .counted = "<td>", .count = 12,
                   .flattened = 4, .mustHold = "</tr> <tr><td>x"},
        // Text, tables and the like in a row outside its cells: the browser loses
        // its place there, and each table after lands in the one before.
        LayoutCase{.name = "WhatIsOutsideCellsGoesInOne",
                   .html = "<table><tr><td>a</td>" + Repeat("<table><tr><td>b</td></tr></table>", 20) + "</tr></table>",
                   .counted = "<td>", .count = 22, .mustHold = "<td>a</td><td><table><tr><td>b</td></tr></table><table>"},
        // Found by fuzz_topic: with tables cut, the text found no cell for it and
        // the filter looked for one without end.
        LayoutCase{.name = "PartOfATableAfterTheCutIsNoTable",
                   .html = "<table>" + Repeat("<tr><td>x", 1100) + "</table><thead>y", .counted = "<thead>y",
                   .count = 1, .tablesCut = true},
        // Found by fuzz_topic: the text had no room for a cell of its own in the row
        // and so went after the table, which a second filtering did not close again.
        LayoutCase{.name = "TextAfterAFullRowGoesAfterItsTable", .html = "<td colspan=64>a</td>r",
                   .counted = "</table>", .count = 1, .mustHold = "</td></table>r"},
        LayoutCase{.name = "AnEndClosesATableTheBrowserMade", .html = "<td>a</td></table>b", .counted = "</table>",
                   .count = 1, .mustHold = "</td></table>b"},
        // Found by fuzz_topic: the list was left open to the browser, and deeper
        // than the filter knew.
        LayoutCase{.name = "ListShownInACutTableClosesWithIt",
                   .html = "<table>" + Repeat("<tr><td>x", 1025) + "<ul><li>a</table>b", .counted = "</ul>",
                   .count = 1, .tablesCut = true, .mustHold = "<li>a</ul><br>b"}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LayoutText, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "DeepInTablesCounts",
                   .html = Nested("<table><tr><td>", "</td></tr></table>", 8).replace(8 * 15, 1, Repeat("yyy ", 500)),
                   .counted = "</table>", .count = 8, .tablesCut = true},
        LayoutCase{.name = "InOneTableDoesNot",
                   .html = "<table><tr><td>" + Repeat("yyy ", 30000) + "</td></tr></table>", .counted = "</table>",
                   .count = 1},
        LayoutCase{.name = "CountedAsWrittenOut",
                   .html = Nested("<table><tr><td>", "</td></tr></table>", 2).replace(2 * 15, 1, Repeat("< ", 7000)),
                   .counted = "</table>", .count = 2, .tablesCut = true},
        // Found by fuzz_layout: 60 images in tables nested 8 deep took the layout 40
        // times our largest topic; each counts as text laid out there.
        LayoutCase{.name = "ImagesCountToo",
                   .html = Nested("<table><tr><td>", "</td></tr></table>", 8)
                               .replace(8 * 15, 1, Repeat("<img src=\"x.png\" alt=\"p\"> ", 60)),
                   .counted = "<img", .count = 60, .tablesCut = true},
        LayoutCase{.name = "ImagesInOneTableDoNot",
                   .html = "<table><tr><td>" + Repeat("<img src=\"x.png\"> ", 256) + "</td></tr></table>",
                   .counted = "</table>", .count = 1},
        LayoutCase{.name = "InTwoTablesCountsTwice",
                   .html = Nested("<table><tr><td>", "</td></tr></table>", 2).replace(2 * 15, 1, Repeat("yyy ", 7000)),
                   .counted = "</table>", .count = 2, .tablesCut = true}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    RowColumns, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "SixtyFourKept", .html = "<table><tr>" + Repeat("<td>x", 64) + "</table>", .counted = "<td>",
                   .count = 64},
        LayoutCase{.name = "SixtyFifthShownInTheCellBefore", .html = "<table><tr>" + Repeat("<td>x", 65) + "</table>",
                   .counted = "<td>", .count = 64, .rowCellsMoved = 1, .mustHold = "<td>x x</table>"},
        // Found by fuzz_layout: in the head nothing is a block, so the second
        // paragraph nests in the first, the end of the first closes both htmls, and
        // the browser keeps the row through the last end tag.
        LayoutCase{.name = "ARowTheLastEndDoesNotClose",
                   .html = "<html><head><p><b><p></p><html></p></html>" + Repeat("<td>x", 40) + "</html>"
                       + Repeat("<td>x", 40),
                   .counted = "<td>", .count = 64, .rowCellsMoved = 16},
        LayoutCase{.name = "SpansTakeColumns", .html = "<table><tr><td colspan=60>a<td colspan=5>b</table>",
                   .counted = "<td", .count = 1, .rowCellsMoved = 1},
        LayoutCase{.name = "ColspanCut", .html = "<table><tr><td colspan=100000>a</table>", .counted = "colspan=\"64\"",
                   .count = 1, .spansCut = 1},
        LayoutCase{.name = "RowspanCutToThePagesCells", .html = "<table><tr><td rowspan=\" 100000 \">a</table>",
                   .counted = "rowspan=\"1024\"", .count = 1, .spansCut = 1},
        LayoutCase{.name = "SpanWrittenPlainly", .html = "<table><tr><td colspan=' +7 '>a</table>",
                   .counted = "colspan=\"7\"", .count = 1},
        LayoutCase{.name = "SpanThatIsNoNumberDropped", .html = "<table><tr><td colspan=7px>a</table>",
                   .counted = "colspan", .count = 0},
        LayoutCase{.name = "RowFullOfSpansEndsItsTable",
                   .html = "<table><tr>" + Repeat("<td rowspan=2>x", 64) + "<tr><td>y</table>", .counted = "<td",
                   .count = 64, .rowCellsMoved = 1, .mustHold = "</table> y"}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ListItems, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "AThousandKept", .html = "<ul>" + Repeat("<li>x", 1000) + "</ul>", .counted = "<li>",
                   .count = 1000},
        LayoutCase{.name = "OneMoreShownAsALine", .html = "<ul>" + Repeat("<li>x", 1001) + "</ul>", .counted = "<li>",
                   .count = 1000, .itemsMoved = 1, .mustHold = "x<br>x</ul>"},
        LayoutCase{.name = "EachListCountsItsOwn", .html = Repeat("<ol>" + Repeat("<li>x", 600) + "</ol>", 2),
                   .counted = "<li>", .count = 1200},
        LayoutCase{.name = "ANestedListCountsItsOwn",
                   .html = "<ul><li>a<ul>" + Repeat("<li>x", 1000) + "</ul><li>b</ul>", .counted = "<li>",
                   .count = 1002}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WordLength, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "AtTheBudget", .html = std::string(128, 'w'), .counted = "&#8203;", .count = 0},
        LayoutCase{.name = "LongerWordsGetBreaks", .html = std::string(300, 'w'), .counted = "&#8203;", .count = 2,
                   .wordsBroken = 1, .mustHold = std::string(128, 'w') + "&#8203;w"},
        LayoutCase{.name = "AcrossInlineTags", .html = std::string(100, 'a') + "<b>" + std::string(100, 'b') + "</b>",
                   .counted = "&#8203;", .count = 1, .wordsBroken = 1},
        LayoutCase{.name = "AReferenceIsOneCharacter", .html = Repeat("&amp;", 128), .counted = "&#8203;", .count = 0},
        LayoutCase{.name = "ACharacterIsOne", .html = Repeat("\xC3\xA9", 128), .counted = "&#8203;", .count = 0},
        LayoutCase{.name = "MarksStayWithTheirLetter", .html = std::string(128, 'e') + "\xCC\x81x",
                   .counted = "\xCC\x81&#8203;x", .count = 1, .wordsBroken = 1},
        LayoutCase{.name = "NoBreakSpacesJoin", .html = Repeat("w&nbsp;", 100), .counted = "&#8203;", .count = 1,
                   .wordsBroken = 1},
        LayoutCase{.name = "SpacesBreak", .html = Repeat("abcd ", 100), .counted = "&#8203;", .count = 0},
        LayoutCase{.name = "SpacesOfNobrJoin", .html = "<nobr>" + Repeat("abcd ", 100) + "</nobr>",
                   .counted = "&#8203;", .count = 3, .wordsBroken = 1},
        LayoutCase{.name = "ARunOfThemIsOne", .html = "<nobr>" + Repeat("ab     ", 100) + "</nobr>",
                   .counted = "&#8203;", .count = 2, .wordsBroken = 1},
        // Found by fuzz_layout: past the page's blocks a line break is a space, and
        // in <nobr> that joins the lines into one word.
        // Found by fuzz_layout: a <nobr> in a <pre> makes its line feeds spaces, and
        // its lines one word.
        LayoutCase{.name = "LinesOfAPreInNobrJoin", .html = "<pre><nobr>" + Repeat("ab\n", 100),
                   .counted = "&#8203;", .count = 2, .wordsBroken = 1},
        LayoutCase{.name = "LinesRunOnInNobrJoin", .html = "<nobr>" + Repeat("abcd<br>", 4200) + "</nobr>",
                   .counted = "&#8203;", .count = 4, .runOn = true, .wordsBroken = 1},
        LayoutCase{.name = "StylesThatDoNotWrapWrap",
                   .html = "<style>kbd { white-space: NoWrap }</style><span style=\"white-space:nowrap\">a b</span>",
                   .counted = "white-space", .count = 2, .mustHold = "kbd { white-space: normal }"},
        // Found by fuzz_topic: the "&" took the break that follows it for part of
        // one unknown reference, and a second filtering broke the word again.
        LayoutCase{.name = "AnAmpersandLeavesTheBreakAfterIt",
                   .html = std::string(100, 'w') + "&&#8203;" + std::string(100, 'w'), .counted = "&#8203;",
                   .count = 1},
        LayoutCase{.name = "ABreakThereCounts", .html = std::string(100, 'w') + "&#8203;" + std::string(100, 'w'),
                   .counted = "&#8203;", .count = 1}),
    CaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ImageReferences, TopicLayoutBudget,
    testing::Values(
        LayoutCase{.name = "AtTheBudget", .html = Repeat("<img src=\"pic.png\">", 256), .counted = "<img", .count = 256},
        LayoutCase{.name = "OneMoreLeftOut", .html = Repeat("<img src=\"pic.png\">", 257), .counted = "<img",
                   .count = 256, .imagesLeftOut = 1},
        LayoutCase{.name = "WithoutSourceToo", .html = Repeat("<img>", 300), .counted = "<img", .count = 256,
                   .imagesLeftOut = 44},
        LayoutCase{.name = "BackgroundsToo",
                   .html = Repeat("<img>", 256) + "<table background=\"pic.png\"><tr><td>x</table>",
                   .counted = "background=", .count = 0, .imagesLeftOut = 1}),
    CaseName());
// clang-format on

// ---- images ------------------------------------------------------------------------

TEST(TopicImages, EverySpellingOfOneImageIsOneObjectReadOnce)
{
    Objects objects;
    objects.bytes["/sub/pic.png"] = PngHeader(1000, 1000);
    HelpImages images = objects.images();
    std::string html;
    // Fourteen spellings that differ in case, in folder steps, in the prefix naming a help file,
    // in a query or fragment, and in "p" or "." written as an escape or character reference. All
    // have to come down to one stored path.
    for (const char* src : {"pic.png", "./pic.png", "PIC.PNG", "/sub/pic.png", "a.chm::/sub/pic.png",
                            "ms-its:b.chm::/sub/pic.png", "mk:@MSITStore:C:\\x.chm::/sub/pic.png", "pic.png?1",
                            "pic.png#a", "../sub/pic.png", "%70ic.png", "pic%2Epng", ".//pic.png", "&#112;ic.png"})
        html += std::string("<img src=\"") + src + "\">";
    const FilteredTopic page = Filter(html, objects, images);
    EXPECT_EQ(page.images, std::vector<std::string>{"/sub/pic.png"});
    EXPECT_EQ(objects.reads["/sub/pic.png"], 1);
    // The address is built from the stored path, so all fourteen tags come out the same, whatever
    // the topic wrote.
    EXPECT_EQ(Count(page.html, "<img src=\"chm://f1/sub/pic.png\">"), 14u) << page.html;
    EXPECT_EQ(images.shownOnPage(), 1u);
    // A thousand by a thousand pixels at four bytes each, charged once for the page and not per
    // reference.
    EXPECT_EQ(images.pageBytes(), 4'000'000u);
    EXPECT_TRUE(page.notice.empty());

    // The next page with the same image reads it again once, and nothing else.
    Filter("<img src=\"pic.png\"><img src=\"/SUB/PIC.png\">", objects, images);
    // One more than before, though the page names the image twice: what was admitted is remembered
    // within a page and starts afresh with the next.
    EXPECT_EQ(objects.reads["/sub/pic.png"], 2);
}

struct ImageCase {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;  // one image each, referenced once
    // Both the objects admitted and the image tags left in the page; the two agree because no
    // image is referenced twice.
    int shown;
    int leftOut;
};

class TopicImageBudget : public testing::TestWithParam<ImageCase> {};

// Stores one header per size and a topic that names each image once, in order. The order matters
// where the budget is for the page: the images that come first are admitted and the ones after are
// left out.
TEST_P(TopicImageBudget, AdmitsImagesWithinThePagesBudget)
{
    const ImageCase& row = GetParam();
    Objects objects;
    std::string html = "<body>";
    for (std::size_t i = 0; i < row.sizes.size(); ++i) {
        // Stored under "/sub" because the topic lies there, while the page refers to the image by
        // its bare name.
        const std::string name = "/sub/i" + std::to_string(i) + ".png";
        objects.bytes[name] = PngHeader(row.sizes[i].first, row.sizes[i].second);
        html += "<img src=\"i" + std::to_string(i) + ".png\">";
    }
    HelpImages images = objects.images();
    const FilteredTopic page = Filter(html, objects, images);
    EXPECT_EQ(static_cast<int>(page.images.size()), row.shown);
    EXPECT_EQ(page.imagesLeftOut, row.leftOut);
    EXPECT_EQ(Count(page.html, "<img"), static_cast<std::size_t>(row.shown));
    // Must hold in the refusing cases too: an image that is left out may not be charged to the
    // page.
    EXPECT_LE(images.pageBytes(), kTopicBudget.pageImageBytes);
    EXPECT_EQ(page.notice.empty(), row.leftOut == 0) << page.notice;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Budgets, TopicImageBudget,
    testing::Values(ImageCase{"AtThePixelBudget", {{2048, 2048}}, 1, 0},
                    ImageCase{"OnePixelPastIt", {{2048, 2049}}, 0, 1},
                    ImageCase{"FiveThousandSquared", {{5000, 5000}}, 0, 1},
                    ImageCase{"ThirtyTwoSmall", std::vector<std::pair<std::uint32_t, std::uint32_t>>(32, {16, 16}), 32, 0},
                    ImageCase{"ThirtyThreeSmall", std::vector<std::pair<std::uint32_t, std::uint32_t>>(33, {16, 16}), 32, 1},
                    // 16 MiB each decoded: three fit in 48 MiB, the fourth does not.
                    ImageCase{"PageBytes", std::vector<std::pair<std::uint32_t, std::uint32_t>>(4, {2048, 2048}), 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// An image the file does not hold is left to the browser, which shows its sign for
// a missing image, but without its address: the browser would try that on the local
// disk at every pass of the layout (fuzz_layout found a page it cost 26 times the
// layout of our largest topic).
TEST(TopicImages, NotAnImageIsLeftOutAndAMissingOneKeepsNoAddress)
{
    Objects objects;
    objects.bytes["/sub/text.png"] = "not an image at all";
    HelpImages images = objects.images();
    const FilteredTopic page =
        Filter("<img src=\"text.png\"><img src=\"gone.png\" alt=\"a\"><img src=\"/home/me/photo.png\">"
               "<img src=\"https://example.org/a.png\"><table background=\"gone.png\"><tr><td>x</td></tr></table>",
               objects, images);
    EXPECT_EQ(page.imagesLeftOut, 1);
    EXPECT_NE(page.html.find("<img src=\"\" alt=\"a\">"), std::string::npos) << page.html;
    EXPECT_EQ(Count(page.html, "<img src=\"\""), 3u) << page.html;
    EXPECT_NE(page.html.find("<table background=\"\">"), std::string::npos) << page.html;
    EXPECT_EQ(page.html.find("photo.png"), std::string::npos) << page.html;
    EXPECT_EQ(images.admit("/sub/text.png"), ImageVerdict::NotAnImage);
}

TEST(TopicImages, BackgroundsMeetTheSameBudget)
{
    Objects objects;
    objects.bytes["/sub/huge.png"] = PngHeader(5000, 5000);
    objects.bytes["/sub/ok.png"] = PngHeader(10, 10);
    HelpImages images = objects.images();
    const FilteredTopic page = Filter(
        "<body background=\"huge.png\"><table background=\"OK.png\"><tr><td>x</td></tr></table>", objects, images);
    EXPECT_NE(page.html.find("<body>"), std::string::npos) << page.html;
    EXPECT_NE(page.html.find("<table background=\"chm://f1/sub/ok.png\">"), std::string::npos) << page.html;
    EXPECT_EQ(page.imagesLeftOut, 1);
}

TEST(TopicImages, AFlattenedTableAdmitsNoneOfItsImages)
{
    Objects objects;
    objects.bytes["/sub/ok.png"] = PngHeader(10, 10);
    HelpImages images = objects.images();
    std::string deep;
    // Fills the nesting budget exactly, so that the next table is the one level too many.
    for (int i = 0; i < kTopicBudget.nesting; ++i)
        deep += "<table><tr><td>";
    deep += "<table background=\"ok.png\"><tr><td background=\"ok.png\">x</td></tr></table>";
    for (int i = 0; i < kTopicBudget.nesting; ++i)
        deep += "</td></tr></table>";
    const FilteredTopic page = Filter(deep, objects, images);
    EXPECT_EQ(page.flattened, 1);
    EXPECT_TRUE(page.images.empty());
    EXPECT_EQ(page.html.find("ok.png"), std::string::npos) << page.html;
    // Neither the background of the flattened table nor that of its cell may be charged, though
    // the image itself would fit: it is never shown and would take room from images that are.
    EXPECT_EQ(images.pageBytes(), 0u);
}

struct SizeCase {
    const char* name;
    std::string bytes;
    // Empty when no size can be had from the bytes, which covers other formats, headers cut short
    // and images without pixels.
    std::optional<ImageSize> size;
};

class ImageHeader : public testing::TestWithParam<SizeCase> {};

TEST_P(ImageHeader, GivesTheSizeItSays)
{
    EXPECT_EQ(ReadImageSize(GetParam().bytes), GetParam().size);
}

// Least significant byte first, as GIF and BMP store their numbers: Little(300, 2) gives the bytes
// 2C 01. At most four bytes may be asked for, since a shift by 32 is undefined for this type.
std::string Little(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
    return out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageHeader,
    testing::Values(
        SizeCase{"Png", PngHeader(640, 480), ImageSize{640, 480}},
        SizeCase{"PngCutShort", PngHeader(640, 480).substr(0, 20), std::nullopt},
        SizeCase{"PngOfNoPixels", PngHeader(0, 480), std::nullopt},
        SizeCase{"Gif", "GIF89a" + Little(300, 2) + Little(200, 2) + "...", ImageSize{300, 200}},
        SizeCase{"JpegAfterApp0",
                 std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20)
                     + std::string("\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80\x03", 10),
                 ImageSize{640, 480}},
        SizeCase{"JpegWithoutFrame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
        SizeCase{"Bmp", "BM" + std::string(12, '\0') + Little(40, 4) + Little(320, 4) + Little(240, 4) + "xx",
                 ImageSize{320, 240}},
        SizeCase{"BmpTopDown",
                 "BM" + std::string(12, '\0') + Little(40, 4) + Little(320, 4) + Little(static_cast<std::uint32_t>(-240), 4)
                     + "xx",
                 ImageSize{320, 240}},
        SizeCase{"OtherData", "<svg width='9999999'>", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct ReferenceCase {
    const char* name;
    const char* reference;
    // Empty when the reference leads out of the help file, so there is no path in it to look up.
    std::optional<std::string> path;
};

class Reference : public testing::TestWithParam<ReferenceCase> {};

// Resolves against the same topic path that Filter() uses, so the results here are the paths the
// image tests store their objects under.
TEST_P(Reference, ResolvesAgainstTheTopic)
{
    EXPECT_EQ(ResolveReference(GetParam().reference, "/sub/page.html"), GetParam().path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Spellings, Reference,
    testing::Values(ReferenceCase{"Relative", "pic.png", "/sub/pic.png"},
                    ReferenceCase{"Parent", "../pic.png", "/pic.png"},
                    ReferenceCase{"AboveTheRoot", "../../../pic.png", "/pic.png"},
                    ReferenceCase{"Absolute", "/a/b.png", "/a/b.png"},
                    ReferenceCase{"Backslashes", "a\\b.png", "/sub/a/b.png"},
                    ReferenceCase{"StoragePrefix", "x.chm::/a.png", "/a.png"},
                    ReferenceCase{"ItsPrefix", "mk:@MSITStore:C:\\h\\x.chm::/a.png", "/a.png"},
                    ReferenceCase{"ViewerUrl", "chm://file3/a%20b.png", "/a b.png"},
                    ReferenceCase{"QueryAndFragment", "a.png?x#y", "/sub/a.png"},
                    ReferenceCase{"Escapes", "%61.png", "/sub/a.png"},
                    ReferenceCase{"CharacterReference", "&#97;.png", "/sub/a.png"},
                    ReferenceCase{"Web", "https://example.org/a.png", std::nullopt},
                    ReferenceCase{"NetworkPath", "//host/a.png", std::nullopt},
                    ReferenceCase{"LocalDrive", "C:\\a.png", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- the hostile help file ---------------------------------------------------------

class HostileHelp : public testing::Test {
protected:
    // Opens the compiled help file afresh for each test, so reads and page totals start from zero.
    void SetUp() override
    {
        ChmFile::Opened opened = ChmFile::open(KESTRELON_HOSTILE_HELP);
        // Fatal, because the lines below and the tests themselves use the file without looking
        // again. When it fails, the body of the test is not run.
        ASSERT_EQ(opened.error, ChmError::None);
        m_file = std::move(opened.file);
        // The reader goes through the fixture's own file and counts by stored path, including
        // reads that find nothing.
        m_images = std::make_unique<HelpImages>([this](const std::string& stored) {
            ++m_reads[stored];
            return m_file->read(stored);
        });
    }

    FilteredTopic show(const std::string& topic)
    {
        const auto bytes = m_file->read(topic);
        EXPECT_TRUE(bytes) << topic;
        return FilterTopic(
            bytes.value_or(""), topic, [this](std::string_view path) { return m_file->find(path); }, *m_images,
            "chm://file1");
    }

    // Declared before the images, whose reader uses it, so that it is destroyed after them.
    std::unique_ptr<ChmFile> m_file;
    std::unique_ptr<HelpImages> m_images;
    std::map<std::string, int> m_reads;
};

TEST_F(HostileHelp, NestedTablesAndListsAreShownFlatPastTheBudget)
{
    const FilteredTopic page = show("/nested.html");
    // Tables and lists past the budget are added up in one number, written here as its two parts.
    EXPECT_EQ(page.flattened, 16 + 4);
    EXPECT_EQ(Count(page.html, "<table"), 8u);
    // Flattening takes the tags and not the words: the text at the deepest level and the text
    // after the nesting both have to be there.
    EXPECT_NE(page.html.find("innermost"), std::string::npos);
    EXPECT_NE(page.html.find("End of nested"), std::string::npos);
    EXPECT_NE(page.notice.find("shown flat"), std::string::npos);
}

TEST_F(HostileHelp, OneImageUnderTwentyUrlsIsOneObjectAndTheHugeOneIsLeftOut)
{
    const FilteredTopic page = show("/images.html");
    EXPECT_EQ(page.images, std::vector<std::string>{"/photo.png"});
    // Twenty tags and one read, so the bytes are not fetched again for a further spelling of the
    // address.
    EXPECT_EQ(m_reads["/photo.png"], 1);
    EXPECT_EQ(Count(page.html, "src=\"chm://file1/photo.png\""), 20u) << page.html;
    EXPECT_EQ(page.imagesLeftOut, 2);
    // The huge image has to be read for its size to be known, but being refused must not cause it
    // to be read again.
    EXPECT_EQ(m_reads["/huge.png"], 1);
    EXPECT_LE(m_images->pageBytes(), kTopicBudget.pageImageBytes);
    EXPECT_NE(page.notice.find("2 images are left out"), std::string::npos) << page.notice;
}

TEST_F(HostileHelp, ALargeTopicIsCutAtTheBudget)
{
    const FilteredTopic page = show("/large.html");
    EXPECT_TRUE(page.cut);
    EXPECT_LE(page.html.size(), kTopicBudget.topicBytes + 512);
    // The words at the end of the topic lie past the cut, so finding them would mean that the size
    // was kept by dropping something else.
    EXPECT_EQ(page.html.find("End of large"), std::string::npos);
    EXPECT_NE(page.notice.find("left out"), std::string::npos);
}

TEST_F(HostileHelp, ContentsNamesAreCut)
{
    const std::vector<ChmSitemapEntry> entries = m_file->sitemap("/toc.hhc");
    // Fatal, since the entries are used by index below.
    ASSERT_EQ(entries.size(), 3u);
    // The name is cut to the limit in bytes, and the ellipsis, three bytes in UTF-8, comes on top
    // of that. Code that sizes a buffer by the limit has to allow for it.
    EXPECT_EQ(entries[0].name, std::string(kMaxSitemapNameBytes, 'N') + "\xE2\x80\xA6");
    // The cut is for the name alone; the entry still leads to its topic, and the entry after it is
    // read as usual.
    EXPECT_EQ(entries[0].local, "nested.html");
    EXPECT_EQ(entries[1].name, "Images");
}

}  // namespace
}  // namespace kestrelon
