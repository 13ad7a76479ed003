#include "listdialog.h"

#include "captionpolicy.h"
#include "dialogtemplate.h"
#include "placement.h"
#include "wintext.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrelon::win32 {

namespace {

// Sizes in dialog units.
constexpr short kWidth = 330;
constexpr short kMargin = 7;
constexpr short kLineHeight = 8;
constexpr short kButtonWidth = 74;
constexpr short kButtonHeight = 14;

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

struct DialogState {
    const ListWindow* window;
    bool ended = false;
};

void fillList(HWND list, const ListSection& section)
{
    HDC dc = GetDC(list);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const Text& line : section.lines) {
        const std::wstring wide = toWide(line);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    // Long lines scroll sideways.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<DialogState*>(lParam);
        const auto& sections = state->window->sections;
        for (std::size_t i = 0; i < sections.size(); ++i)
            fillList(GetDlgItem(dialog, kListBox + static_cast<int>(i)), sections[i]);
        CentreOver(dialog, GetWindow(dialog, GW_OWNER));
        if (!sections.empty()) {
            SetFocus(GetDlgItem(dialog, kListBox));
            return FALSE;  // the focus is set
        }
        return TRUE;
    }
    case WM_COMMAND: {
        if (!state || state->ended)
            return TRUE;
        const int id = LOWORD(wParam);
        const int button = id - kListButton;
        std::size_t pressed = state->window->closeButton();
        if (button >= 0 && static_cast<std::size_t>(button) < state->window->buttons.size()) {
            if (HIWORD(wParam) != BN_CLICKED)
                return FALSE;
            pressed = static_cast<std::size_t>(button);
        } else if (id != IDOK && id != IDCANCEL) {
            return FALSE;
        }
        state->ended = true;
        EndDialog(dialog, static_cast<INT_PTR>(pressed));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

std::size_t ShowListDialog(HWND owner, const ListWindow& window)
{
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, window.title);
    constexpr short inner = kWidth - 2 * kMargin;
    short y = kMargin;
    for (std::size_t i = 0; i < window.summary.size(); ++i) {
        dialog.item(kStaticClass, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, 0, kMargin, y, inner,
                    kLineHeight, kListSummary + static_cast<int>(i), window.summary[i]);
        y += kLineHeight + 2;
    }
    // One list of a window's height, or two of half that.
    const short listHeight = window.sections.size() > 1 ? 76 : 160;
    for (std::size_t i = 0; i < window.sections.size(); ++i) {
        y += 4;
        // The heading comes just before its list: it names the list.
        dialog.item(kStaticClass, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kMargin, y, inner, kLineHeight,
                    kListHeading + static_cast<int>(i), window.sections[i].heading);
        y += kLineHeight + 2;
        dialog.item(kListBoxClass, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                    WS_EX_CLIENTEDGE, kMargin, y, inner, listHeight, kListBox + static_cast<int>(i), {});
        y += listHeight;
    }
    y += 7;
    const auto count = static_cast<short>(window.buttons.size());
    short x = static_cast<short>(kWidth - kMargin - count * kButtonWidth - (count - 1) * 4);
    for (std::size_t i = 0; i < window.buttons.size(); ++i) {
        const bool last = i + 1 == window.buttons.size();
        dialog.item(kButtonClass, WS_TABSTOP | (last ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, x, y, kButtonWidth,
                    kButtonHeight, kListButton + static_cast<int>(i), captions::Literal(window.buttons[i]));
        x += kButtonWidth + 4;
    }
    dialog.size(kWidth, static_cast<short>(y + kButtonHeight + kMargin));

    DialogState state{&window};
    const INT_PTR pressed = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, &dialogProc,
                                                    reinterpret_cast<LPARAM>(&state));
    if (pressed < 0)
        throw std::runtime_error("the window could not be shown");
    return static_cast<std::size_t>(pressed);
}

}  // namespace kestrelon::win32
