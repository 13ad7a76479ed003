// The program's own help file as the build compiled it: it opens in its window
// "Main" at its home topic, and every link, contents and index entry leads somewhere.

#include "chmfile.h"
#include "namedcases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

std::unique_ptr<ChmFile> OpenHelp()
{
    ChmFile::Opened opened = ChmFile::open(KESTRELON_HELP_FILE);
    EXPECT_EQ(opened.error, ChmError::None) << KESTRELON_HELP_FILE;
    return std::move(opened.file);
}

std::vector<std::string> Topics(const ChmFile& file)
{
    std::vector<std::string> topics;
    for (const std::string& name : file.files())
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0)
            topics.push_back(name);
    return topics;
}

// Expects target ("page.html#anchor", relative to the root, where every topic is)
// to name a topic of the file and, with an anchor, a place in it.
void ExpectLeadsSomewhere(ChmFile& file, const std::string& from, const std::string& target)
{
    const auto hash = target.find('#');
    const std::string path = target.substr(0, hash);
    const auto found = path.empty() ? std::optional<std::string>(from) : file.find(path);
    ASSERT_TRUE(found) << from << " -> " << target;
    if (hash == std::string::npos)
        return;
    const std::string anchor = target.substr(hash + 1);
    const std::string html = file.read(*found).value_or("");
    EXPECT_NE(html.find("name=\"" + anchor + "\""), std::string::npos) << from << " -> " << target;
}

TEST(HelpFile, OpensInItsMainWindowAtTheWelcomeTopic)
{
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    const ChmStart start = ResolveStart(*file, "Main", "", 0, 0);
    EXPECT_EQ(start.problem, "");
    EXPECT_EQ(start.window.name, "Main");
    EXPECT_EQ(start.caption, "Kestrelon Help");
    EXPECT_EQ(start.topic, "/welcome.html");
    EXPECT_EQ(start.contents, "/contents.hhc");
    EXPECT_EQ(start.index, "/keywords.hhk");
}

TEST(HelpFile, ContentsAndIndexEntriesLeadToTopics)
{
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    for (const char* sitemap : {"/contents.hhc", "/keywords.hhk"}) {
        const auto entries = file->sitemap(sitemap);
        EXPECT_GE(entries.size(), 9u) << sitemap;
        for (const ChmSitemapEntry& entry : entries)
            if (!entry.local.empty())
                ExpectLeadsSomewhere(*file, sitemap, entry.local);
    }
}

TEST(HelpFile, LinksAndStyleSheetsResolveInsideTheFile)
{
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    const auto topics = Topics(*file);
    EXPECT_GE(topics.size(), 9u);
    const std::regex reference(R"re((href|src)="([^"]*)")re");
    // The viewer applies a style sheet only when its link says what it is.
    const std::regex styleSheet(R"re(<link rel="stylesheet" type="text/css" href="help.css">)re");
    for (const std::string& topic : topics) {
        const std::string html = file->read(topic).value_or("");
        EXPECT_TRUE(std::regex_search(html, styleSheet)) << topic;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[2];
            if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0 || target.rfind("mailto:", 0) == 0)
                continue;
            ExpectLeadsSomewhere(*file, topic, target);
        }
    }
}

std::string Unescaped(std::string text)
{
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

// The example the help shows line by line is the file that the build checks loads.
TEST(HelpFile, WorkedExampleShowsTheExampleFile)
{
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    const std::string html = file->read("/example.html").value_or("");
    const std::regex row(R"re(<tr><td align="right">\d+</td><td><code>(.*)</code></td></tr>)re");
    std::vector<std::string> shown;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it) {
        const std::string line = (*it)[1];
        shown.push_back(line == "<i>(an empty line)</i>" ? "" : Unescaped(line));
    }

    std::ifstream in(KESTRELON_EXAMPLE_QUIZ, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    EXPECT_EQ(shown, lines);
}

// The index lists its keywords in order, as a reader scans it, whatever their case.
TEST(HelpFile, IndexIsInAlphabeticalOrder)
{
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    std::vector<std::string> names;
    for (const ChmSitemapEntry& entry : file->sitemap("/keywords.hhk")) {
        std::string name = entry.name;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// An author finds a window for authors from the welcome page, another page and the
// index, and its page shows the window before the command line.
struct AuthorPageCase {
    const char* name;
    const char* page;
    const char* otherPage;  // another page that leads to the window
    const char* otherText;
    std::vector<const char*> named;  // on the page
    const char* indexed;             // an index entry's target
};

class HelpFileAuthorPage : public testing::TestWithParam<AuthorPageCase> {};

TEST_P(HelpFileAuthorPage, IsFoundWhereAuthorsLook)
{
    const AuthorPageCase& c = GetParam();
    const auto file = OpenHelp();
    ASSERT_TRUE(file);
    EXPECT_NE(file->read("/welcome.html").value_or("").find("href=\"" + std::string(c.page) + "\""), std::string::npos);
    EXPECT_NE(file->read(std::string("/") + c.otherPage).value_or("").find(c.otherText), std::string::npos);
    const std::string page = file->read(std::string("/") + c.page).value_or("");
    const auto window = page.find("name=\"window\"");
    const auto command = page.find("name=\"command\"");
    ASSERT_NE(window, std::string::npos);
    ASSERT_NE(command, std::string::npos);
    EXPECT_LT(window, command);
    for (const char* named : c.named)
        EXPECT_NE(page.find(named), std::string::npos) << named;
    bool indexed = false;
    for (const ChmSitemapEntry& entry : file->sitemap("/keywords.hhk"))
        indexed = indexed || entry.local == c.indexed;
    EXPECT_TRUE(indexed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpFileAuthorPage,
    testing::Values(AuthorPageCase{"CheckerWindow", "checker.html", "menus.html", "Check Quiz File&hellip;",
                                   {"Kestrelon Quiz Checker", "kestrelon-checker", "kestrelon-check "},
                                   "checker.html#window"},
                    AuthorPageCase{"TableMaker", "tables.html", "checker.html", "href=\"tables.html\"",
                                   {"New Quiz from Table&hellip;", "Paste Table", "Save Table as CSV&hellip;",
                                    "Replace Table from&hellip;", "--from-table", "--to-table"},
                                   "tables.html#window"}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
