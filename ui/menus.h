#pragma once
// The main window's menus, once for every face: each face builds its menu bar from
// this table, in this order, and hands a chosen item to WindowCommands::choose.

#include "grammar.h"

#include <array>
#include <string_view>

namespace kestrelon::menus {

enum class Menu { File, Help };

enum class Item {
    Open,
    SeparatorOpen,
    ResetScore,
    ReviewMistakes,
    PractiseMistakes,
    ScoreHistory,
    CheckQuiz,
    SepClearScore,
    All,
    Category1,  // to Category1 + 9
    SepCategory = Category1 + grammar::kMaxCategories,
    Exit,
    HelpTopics,
    About,
};
inline constexpr int kItemCount = static_cast<int>(Item::About) + 1;

enum class Kind {
    Command,
    Category,   // captioned by the quiz's header record, hidden until it names one
    Separator,
};

struct MenuEntry {
    Menu menu;
    std::string_view name;  // the object name the tests and the accessibility tree see
    std::u16string_view caption;
};

struct ItemEntry {
    Item item;
    Menu menu;
    Kind kind;
    std::string_view name;
    std::u16string_view caption;  // empty for separators and categories
    bool visibleAtStart;
};

inline constexpr std::array<MenuEntry, 2> kMenus{{
    {Menu::File, "mFile", u"File"},
    {Menu::Help, "mHelp", u"Help"},
}};

inline constexpr std::array<ItemEntry, kItemCount> kItems{{
    {Item::Open, Menu::File, Kind::Command, "mOpen", u"Open", true},
    {Item::SeparatorOpen, Menu::File, Kind::Separator, "SeparatorOpen", u"", true},
    {Item::ResetScore, Menu::File, Kind::Command, "mResetScore", u"Reset Score", true},
    // Greyed out while the last pass missed nothing (WindowCommands).
    {Item::ReviewMistakes, Menu::File, Kind::Command, "mReviewMistakes", u"Review Mistakes\u2026", true},
    {Item::PractiseMistakes, Menu::File, Kind::Command, "mPractiseMistakes", u"Practise Mistakes", true},
    {Item::ScoreHistory, Menu::File, Kind::Command, "mScoreHistory", u"Score History\u2026", true},
    // The checker window on the quiz file now open (Platform::showChecker).
    {Item::CheckQuiz, Menu::File, Kind::Command, "mCheckQuiz", u"Check Quiz File\u2026", true},
    {Item::SepClearScore, Menu::File, Kind::Separator, "mSepClearScore", u"", true},
    // Hidden until a quiz file names its categories.
    {Item::All, Menu::File, Kind::Command, "mAll", u"All", false},
    {Item(int(Item::Category1) + 0), Menu::File, Kind::Category, "mcategory(1)", u"", false},
    {Item(int(Item::Category1) + 1), Menu::File, Kind::Category, "mcategory(2)", u"", false},
    {Item(int(Item::Category1) + 2), Menu::File, Kind::Category, "mcategory(3)", u"", false},
    {Item(int(Item::Category1) + 3), Menu::File, Kind::Category, "mcategory(4)", u"", false},
    {Item(int(Item::Category1) + 4), Menu::File, Kind::Category, "mcategory(5)", u"", false},
    {Item(int(Item::Category1) + 5), Menu::File, Kind::Category, "mcategory(6)", u"", false},
    {Item(int(Item::Category1) + 6), Menu::File, Kind::Category, "mcategory(7)", u"", false},
    {Item(int(Item::Category1) + 7), Menu::File, Kind::Category, "mcategory(8)", u"", false},
    {Item(int(Item::Category1) + 8), Menu::File, Kind::Category, "mcategory(9)", u"", false},
    {Item(int(Item::Category1) + 9), Menu::File, Kind::Category, "mcategory(10)", u"", false},
    {Item::SepCategory, Menu::File, Kind::Separator, "mSepCategory", u"", false},
    {Item::Exit, Menu::File, Kind::Command, "mExit", u"Exit", true},
    {Item::HelpTopics, Menu::Help, Kind::Command, "mHelpTopics", u"Help Topics", true},
    {Item::About, Menu::Help, Kind::Command, "mAbout", u"About", true},
}};

constexpr const ItemEntry& entry(Item item)
{
    return kItems[static_cast<std::size_t>(item)];
}

// Category item 1 to 10.
constexpr Item category(int index)
{
    return static_cast<Item>(static_cast<int>(Item::Category1) + index - 1);
}

// The category of an item, 1 to 10, or 0 for any other item.
constexpr int categoryOf(Item item)
{
    const int index = static_cast<int>(item) - static_cast<int>(Item::Category1) + 1;
    return index >= 1 && index <= grammar::kMaxCategories ? index : 0;
}

constexpr bool tableIsInOrder()
{
    for (int i = 0; i < kItemCount; ++i)
        if (static_cast<int>(kItems[static_cast<std::size_t>(i)].item) != i)
            return false;
    return true;
}
static_assert(tableIsInOrder(), "rows in Item order");

}  // namespace kestrelon::menus
