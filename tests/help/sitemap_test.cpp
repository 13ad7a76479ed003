// Reading the contents and index sitemaps (.hhc, .hhk): what authors' tools write,
// and what a damaged or hostile file might hold.

#include "namedcases.h"
#include "sitemap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kestrelon {

// Feeds small sitemap texts to ParseSitemap and compares the flat list of entries it returns, in
// document order, with the expected names, targets and depths. Entry builds the usual markup, the
// SitemapCase rows cover spellings, limits and damaged input, and two plain tests generate input
// large enough to reach the depth and count caps. PrintTo makes failed comparisons readable; it
// stays in the entry type's namespace, outside the unnamed one, so that GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const ChmSitemapEntry& entry, std::ostream* out)
{
    *out << '{' << entry.name << ", " << entry.local << ", " << entry.depth << '}';
}

namespace {

// Both values go in unescaped, so a row can pass character references such as "&amp;" for the
// parser to decode; a double quote in either would end the attribute early. The LI is left
// unclosed, and no list is opened: the caller adds the UL tags that set the depth.
std::string Entry(const char* name, const char* local)
{
    return std::string("<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"") + name
         + "\"><param name=\"Local\" value=\"" + local + "\"></OBJECT>\n";
}

struct SitemapCase {
    const char* name;
    std::string html;
    // Depth counts from 0 for the outermost list, and entries outside any list are 0 too: in the
    // Nested row A, B, C and D get 0, 1, 2 and 0. An empty local means that the entry leads
    // nowhere, as for a folder or a target of 5000 bytes. A name is limited to 256 bytes before
    // the ellipsis is added: 255 letters and a two-byte character make 257, so the whole character
    // goes and 255 letters remain.
    std::vector<ChmSitemapEntry> entries;
};

class Sitemap : public testing::TestWithParam<SitemapCase> {};

TEST_P(Sitemap, ListsTheEntries)
{
    // Compares the whole list, so an entry too many, one missing or one out of order fails the
    // row, as does a wrong depth.
    EXPECT_EQ(ParseSitemap(GetParam().html), GetParam().entries);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, Sitemap,
    testing::Values(
        SitemapCase{"NameAtItsLimit", "<UL>" + Entry(std::string(256, 'n').c_str(), "a.html") + "</UL>",
                    {{std::string(256, 'n'), "a.html", 0}}},
        SitemapCase{"LongNameCut", "<UL>" + Entry(std::string(257, 'n').c_str(), "a.html") + "</UL>",
                    {{std::string(256, 'n') + "\xE2\x80\xA6", "a.html", 0}}},
        // Cut before the whole character that would cross the limit.
        SitemapCase{"LongNameCutBetweenCharacters",
                    "<UL>" + Entry((std::string(255, 'n') + "\xC3\xA9").c_str(), "a.html") + "</UL>",
                    {{std::string(255, 'n') + "\xE2\x80\xA6", "a.html", 0}}},
        SitemapCase{"LongLocalNamesNothing", "<UL>" + Entry("A", std::string(5000, 'l').c_str()) + "</UL>",
                    {{"A", "", 0}}},
        SitemapCase{"Nested",
                    "<UL>" + Entry("A", "a.html") + "<UL>" + Entry("B", "b.html") + "<UL>" + Entry("C", "c.html")
                        + "</UL></UL>" + Entry("D", "d.html") + "</UL>",
                    {{"A", "a.html", 0}, {"B", "b.html", 1}, {"C", "c.html", 2}, {"D", "d.html", 0}}},
        SitemapCase{"LowerCaseAndSingleQuotes",
                    "<ul><li><object type='text/sitemap'><param name='name' value='x'>"
                    "<param name='local' value='y.html'></object></ul>",
                    {{"x", "y.html", 0}}},
        SitemapCase{"UnquotedValues",
                    "<ul><object type=text/sitemap><param name=Name value=x><param name=Local value=y.htm></object>",
                    {{"x", "y.htm", 0}}},
        SitemapCase{"CharacterReferences", "<UL>" + Entry("Q &amp; A &lt;1&gt; &quot;x&quot; &#233; &#x41;", "q.html"),
                    {{"Q & A <1> \"x\" \xC3\xA9 A", "q.html", 0}}},
        SitemapCase{"AmpersandsWithoutReference", "<UL>" + Entry("R&D & more;", "a.html") + Entry(";&", "b.html"),
                    {{"R&D & more;", "a.html", 0}, {";&", "b.html", 0}}},
        SitemapCase{"UnknownReferenceKept", "<UL>" + Entry("a &nbsp; b &#0; &#xZZ;", "a.html"),
                    {{"a &nbsp; b &#0; &#xZZ;", "a.html", 0}}},
        SitemapCase{"FolderWithoutLocal",
                    "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Book\"></OBJECT>",
                    {{"Book", "", 0}}},
        SitemapCase{"FirstNameAndLocalWin",
                    "<OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"one\"><param name=\"Local\" "
                    "value=\"1.html\"><param name=\"Name\" value=\"two\"><param name=\"Local\" value=\"2.html\"></OBJECT>",
                    {{"one", "1.html", 0}}},
        SitemapCase{"SitePropertiesIgnored",
                    "<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"no\"></OBJECT>"
                        + Entry("yes", "y.html"),
                    {{"yes", "y.html", 0}}},
        SitemapCase{"CommentsSkipped", "<!-- " + Entry("hidden", "h.html") + " -->" + Entry("shown", "s.html"),
                    {{"shown", "s.html", 0}}},
        SitemapCase{"MoreClosingThanOpeningLists", "</UL></UL></UL>" + Entry("A", "a.html"), {{"A", "a.html", 0}}},
        SitemapCase{"UnterminatedTag", Entry("A", "a.html") + "<OBJECT type=\"text/sitemap\"><param name=\"Name",
                    {{"A", "a.html", 0}}},
        SitemapCase{"UnterminatedQuote", Entry("A", "a.html") + "<param name=\"Name\" value=\"oops>", {{"A", "a.html", 0}}},
        SitemapCase{"StrayCharactersInTags", "<OBJECT type=\"text/sitemap\" \"\" / ><param name=Name value=n = >"
                                             "</OBJECT>",
                    {{"n", "", 0}}},
        SitemapCase{"NoTags", "just text", {}},
        SitemapCase{"Empty", "", {}}),
    CaseName());
// clang-format on

TEST(Sitemap, CapsTheDepth)
{
    // The lists are never closed, so the entry sits 1000 deep, which would be depth 999 without a
    // cap. The test therefore shows the cap at work only while kMaxSitemapDepth is below 1000.
    std::string html;
    for (int i = 0; i < 1000; ++i)
        html += "<UL>";
    html += Entry("deep", "d.html");
    const auto entries = ParseSitemap(html);
    // Fatal, because entries[0] is read next; it also shows that an entry nested too deep is kept,
    // not dropped.
    ASSERT_EQ(entries.size(), 1u);
    // Depths start at 0, so the deepest one allowed is one less than the number of levels.
    EXPECT_EQ(entries[0].depth, kMaxSitemapDepth - 1);
}

TEST(Sitemap, CapsTheNumberOfEntries)
{
    std::string html;
    const std::string entry = Entry("x", "x.html");
    // Ten entries past the cap, so that a parser without one would return a larger count. They
    // need no list around them.
    for (std::size_t i = 0; i < kMaxSitemapEntries + 10; ++i)
        html += entry;
    // Reaching the cap ends in a shortened list, not an empty one.
    EXPECT_EQ(ParseSitemap(html).size(), kMaxSitemapEntries);
}

}  // namespace
}  // namespace kestrelon
