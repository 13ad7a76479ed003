#pragma once
// The ids of the window's controls and menu items, the one list that WM_COMMAND,
// WM_NOTIFY and the tests share. They start above IDOK and IDCANCEL, which the
// dialog manager sends for Enter and Esc on their own.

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

    // Menu items.
    kOpen = 200,
    kSeparatorOpen,
    kResetScore,
    kSepClearScore,
    kAll,
    kCategory1,  // to kCategory1 + 9
    kSepCategory = kCategory1 + 10,
    kExit,
    kHelpTopics,
    kAbout,
};

}  // namespace kestrelon::win32
