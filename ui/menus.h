#pragma once
// The main window's menus, once for every face: each face builds its menu bar from
// this table, in this order, and hands a chosen item to WindowCommands::choose.
//
// The fixed captions mark their access keys with "&" as both toolkits read them
// ("E&xit": Alt+F, X). Category captions come from quiz files, where an "&" is only
// itself: the faces show those literally, and they get no access key.

#include "grammar.h"
#include "text.h"
#include "translate.h"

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
    SepCheckQuiz,
    All,
    Category1,  // to Category1 + 9
    SepCategory = Category1 + grammar::kMaxCategories,
    Exit,
    HelpTopics,
    About,
};
inline constexpr int kItemCount = static_cast<int>(Item::About) + 1;

// A key that chooses an item from anywhere in the window, shown beside its caption.
enum class Shortcut { None, F1 };

enum class Kind {
    Command,
    Category,  // captioned by the quiz's header record, hidden until it names one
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
    Shortcut shortcut = Shortcut::None;
};

inline constexpr std::array<MenuEntry, 2> kMenus{{
    {Menu::File, "mFile", N_(u"&File")},
    {Menu::Help, "mHelp", N_(u"&Help")},
}};

inline constexpr std::array<ItemEntry, kItemCount> kItems{{
    {Item::Open, Menu::File, Kind::Command, "mOpen", N_(u"&Open\u2026"), true},
    {Item::SeparatorOpen, Menu::File, Kind::Separator, "SeparatorOpen", u"", true},
    {Item::ResetScore, Menu::File, Kind::Command, "mResetScore", N_(u"&Reset Score"), true},
    // Greyed out while the last pass missed nothing (WindowCommands).
    {Item::ReviewMistakes, Menu::File, Kind::Command, "mReviewMistakes", N_(u"Re&view Mistakes\u2026"), true},
    {Item::PractiseMistakes, Menu::File, Kind::Command, "mPractiseMistakes", N_(u"&Practise Mistakes"), true},
    {Item::ScoreHistory, Menu::File, Kind::Command, "mScoreHistory", N_(u"&Score History\u2026"), true},
    // The checker window on the quiz file now open (Platform::showChecker).
    {Item::CheckQuiz, Menu::File, Kind::Command, "mCheckQuiz", N_(u"&Check Quiz File\u2026"), true},
    {Item::SepCheckQuiz, Menu::File, Kind::Separator, "mSepCheckQuiz", u"", true},
    // Hidden until a quiz file names its categories.
    {Item::All, Menu::File, Kind::Command, "mAll", N_(u"All"), false},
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
    {Item::Exit, Menu::File, Kind::Command, "mExit", N_(u"E&xit"), true},
    {Item::HelpTopics, Menu::Help, Kind::Command, "mHelpTopics", N_(u"&Help Topics"), true, Shortcut::F1},
    {Item::About, Menu::Help, Kind::Command, "mAbout", N_(u"&About"), true},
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

constexpr std::u16string_view shortcutText(Shortcut shortcut)
{
    return shortcut == Shortcut::F1 ? u"F1" : u"";
}

// A fixed caption as the user reads it: without its access-key mark ("&&" is "&").
inline Text readCaption(std::u16string_view caption)
{
    Text read;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        read += caption[i];
    }
    return read;
}

// The access key a fixed caption marks, in capitals; 0 when it marks none.
constexpr char16_t accessKey(std::u16string_view caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        const char16_t key = caption[i + 1];
        if (key != u'&')
            return key >= u'a' && key <= u'z' ? static_cast<char16_t>(key - u'a' + u'A') : key;
        ++i;
    }
    return 0;
}

// A fixed caption in the interface's language, with its access-key mark.
inline Text caption(std::u16string_view fixed)
{
    return fixed.empty() ? Text() : Tr(fixed);
}

// An item's command as messages name it: "Open", not "&Open...".
inline Text commandName(Item item)
{
    Text name = readCaption(caption(entry(item).caption));
    if (!name.empty() && name.back() == u'\u2026')
        name.pop_back();
    return name;
}

constexpr bool tableIsInOrder()
{
    for (int i = 0; i < kItemCount; ++i)
        if (static_cast<int>(kItems[static_cast<std::size_t>(i)].item) != i)
            return false;
    return true;
}
static_assert(tableIsInOrder(), "rows in Item order");

// Within a menu, and among the menus of the bar, no two access keys are the same.
constexpr bool accessKeysAreDistinct()
{
    for (std::size_t i = 0; i < kMenus.size(); ++i)
        for (std::size_t j = i + 1; j < kMenus.size(); ++j)
            if (accessKey(kMenus[i].caption) == accessKey(kMenus[j].caption))
                return false;
    for (const ItemEntry& a : kItems)
        for (const ItemEntry& b : kItems)
            if (a.item < b.item && a.menu == b.menu && accessKey(a.caption) != 0
                && accessKey(a.caption) == accessKey(b.caption))
                return false;
    return true;
}
static_assert(accessKeysAreDistinct(), "one access key, one item");

}  // namespace kestrelon::menus
