// The menu bar as built, and its File menu as the quiz and the commands change it:
// items shown, hidden, checked and captioned at run time.

#include "frmtestsupport.h"
#include "namedcases.h"

using namespace kestrelon::test;

namespace kestrelon {
namespace {

// One menu entry copied out of the menu, so a list of them stays as it was when the menu changes
// later.
struct Item {
    int id;
    std::wstring caption;  // empty for a separator
    bool checked = false;
};

// The items a menu shows, in order.
std::vector<Item> shownItems(HMENU menu)
{
    std::vector<Item> items;
    // A Win32 menu item has no hidden state; a hidden item is one taken out of the menu, so
    // walking the positions meets just the shown ones.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = caption;
        // cch goes in as the buffer size and comes back as the text length, which is why info is
        // built anew on each turn.
        info.cch = 256;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        const bool separator = info.fType & MFT_SEPARATOR;
        // A separator gets an empty caption whatever the call left in the buffer.
        items.push_back({static_cast<int>(info.wID), separator ? L"" : caption, (info.fState & MFS_CHECKED) != 0});
        // Checked here so that each test listing a menu also proves that no shown item is greyed.
        EXPECT_FALSE(info.fState & MFS_DISABLED) << "item " << i;
    }
    return items;
}

std::vector<int> ids(const std::vector<Item>& items)
{
    // Bare ids let a test compare a whole menu at once, order and separators included.
    std::vector<int> result;
    for (const Item& item : items)
        result.push_back(item.id);
    return result;
}

// Gives null when no item has the id. The pointer leads into the vector passed in, so it is good
// only while that vector lives unchanged.
const Item* find(const std::vector<Item>& items, int id)
{
    for (const Item& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

using namespace win32;

// No quiz is loaded here, so the menus are seen just as the window builds them.
TEST(FrmMenus, AtCreation)
{
    Session session;
    HMENU bar = GetMenu(session.hwnd());
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    wchar_t caption[32] = {};
    GetMenuStringW(bar, 0, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"File");
    EXPECT_EQ(GetSubMenu(bar, 0), session.window->fileMenu());
    GetMenuStringW(bar, 1, caption, 32, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"Help");
    EXPECT_EQ(GetSubMenu(bar, 1), session.window->helpMenu());

    // All and the separator below the categories are hidden; no item is checked.
    const auto file = shownItems(session.window->fileMenu());
    // The captions checked next rely on these positions: 0, 2 and 4 are commands, 1 and 3
    // separators.
    EXPECT_EQ(ids(file), (std::vector<int>{kOpen, kSeparatorOpen, kResetScore, kSepClearScore, kExit}));
    EXPECT_EQ(file[0].caption, L"Open");
    EXPECT_EQ(file[2].caption, L"Reset Score");
    EXPECT_EQ(file[4].caption, L"Exit");
    for (const Item& item : file)
        EXPECT_FALSE(item.checked);

    const auto help = shownItems(session.window->helpMenu());
    EXPECT_EQ(ids(help), (std::vector<int>{kHelpTopics, kAbout}));
    EXPECT_EQ(help[0].caption, L"Help Topics");
    EXPECT_EQ(help[1].caption, L"About");
    // All is not in the menu at this point, so its caption has to come from the window.
    EXPECT_EQ(session.window->allCaption(), u"All");
}

struct HeaderCase {
    const char* name;
    const char* header;
    std::vector<std::wstring> shownCategories;  // in order
    // In the cases below, All shows with two category names and stays hidden with one.
    bool allShown;
    bool separatorShown;
};

class CategoryItems : public testing::TestWithParam<HeaderCase> {};

TEST_P(CategoryItems, FollowTheQuizHeader)
{
    const HeaderCase& c = GetParam();
    Session session;
    session.writeQuiz("Orvandel.txt", simpleQuiz(c.header));
    ASSERT_TRUE(session.loadAndShow());
    const auto file = shownItems(session.window->fileMenu());
    std::vector<std::wstring> categories;
    // Categories are told from the other items by id alone, in a range of ten starting at
    // kCategory1.
    for (const Item& item : file)
        if (item.id >= kCategory1 && item.id < kCategory1 + 10)
            categories.push_back(item.caption);
    EXPECT_EQ(categories, c.shownCategories);
    EXPECT_EQ(find(file, kAll) != nullptr, c.allShown);
    EXPECT_EQ(find(file, kSepCategory) != nullptr, c.separatorShown);
    EXPECT_EQ(file.back().id, kExit);
}

// The first name in a header is the quiz title, not a category. An empty name gives no item, so
// "Trees;Bark;;Fruit" shows Bark and then Fruit. A single "&" has to be stored doubled for the
// menu to draw it once.
INSTANTIATE_TEST_SUITE_P(
    Headers, CategoryItems,
    testing::Values(HeaderCase{"TwoCategories", "Trees;Bark;Leaf", {L"Bark", L"Leaf"}, true, true},
                    HeaderCase{"OneCategory", "Trees;Bark", {L"Bark"}, false, true},
                    HeaderCase{"EmptyNameBetween", "Trees;Bark;;Fruit", {L"Bark", L"Fruit"}, true, true},
                    // "&" is no access-key mark: it shows as itself.
                    HeaderCase{"Ampersand", "Trees;Bark & Bast;Leaf", {L"Bark && Bast", L"Leaf"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrmMenus, ChecksFollowTheCategoryCommands)
{
    Session session;
    // Bark, Leaf and Fruit get kCategory1, kCategory1 + 1 and kCategory1 + 2; the last argument
    // makes Leaf the default.
    session.writeQuiz("Orvandel.txt", simpleQuiz("Trees;Bark;Leaf;Fruit", 5, "Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    // GetMenuState answers -1, with all bits set, for an id that is not in the menu, so ask only
    // about items that are shown.
    const auto checked = [&](int id) {
        return (GetMenuState(session.window->fileMenu(), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // The file's default category carries the mark after loading.
    EXPECT_TRUE(checked(kCategory1 + 1));
    EXPECT_FALSE(checked(kAll));

    session.menu(kCategory1 + 2);
    EXPECT_TRUE(checked(kCategory1 + 2));
    EXPECT_FALSE(checked(kCategory1 + 1));
    // Choosing a category goes straight to the first question, with no press of OK.
    EXPECT_EQ(session.quiz().questionNumber(), 1);

    session.menu(kAll);
    EXPECT_TRUE(checked(kAll));
    EXPECT_FALSE(checked(kCategory1 + 2));

    // Open clears the mark on All; the new file's category items replace the old.
    session.platform->dialogReplies.push_back(session.writeQuiz("other.txt", simpleQuiz("Birds;Song;Wing")));
    session.menu(kOpen);
    EXPECT_FALSE(checked(kAll));
    const auto file = shownItems(session.window->fileMenu());
    EXPECT_EQ(find(file, kCategory1)->caption, L"Song");
    // The new quiz has two categories, so the third id, Fruit before, must be gone.
    EXPECT_EQ(find(file, kCategory1 + 2), nullptr);
}

}  // namespace
}  // namespace kestrelon
