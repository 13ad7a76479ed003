#pragma once
// The ids of the window's controls and menu items, the one list that WM_COMMAND,
// WM_NOTIFY and the tests share. They start above IDOK and IDCANCEL, which the
// dialog manager sends for Enter and Esc on their own.

#include "layout.h"
#include "menus.h"

namespace kestrelon::win32 {

enum ControlId : int {
    // The elements, in the order of layout::Id: kFirstElement + int(id).
    kFirstElement = 100,
    kQuestion = kFirstElement,
    kLetter1,
    kLetter2,
    kLetter3,
    kLetter4,
    kAnswer1,
    kAnswer2,
    kAnswer3,
    kAnswer4,
    kLogo,
    kLogoText,
    kOk,
    kMark,
    kPassMark,

    // The menu items, in the order of menus::Item: kFirstMenuItem + int(item).
    kFirstMenuItem = 200,
};

constexpr int controlId(layout::Id id)
{
    return kFirstElement + static_cast<int>(id);
}

constexpr int menuItemId(menus::Item item)
{
    return kFirstMenuItem + static_cast<int>(item);
}

}  // namespace kestrelon::win32
