/*
 * Shows the problems found in a quiz file: a list of findings, the detail of the selected one and
 * a preview, in a resizable dialog with its own message loop. The constructor makes the dialog,
 * WM_INITDIALOG fills it with controls, and only then is the file opened; run then pumps messages
 * until close sets m_closed. Commands, timer ticks and dropped files pass through dialogProc and
 * handle, mostly on to m_controller, which holds this window as its view. The rows are drawn here:
 * display fills m_cells, fitRows measures them into m_rowHeight, WM_MEASUREITEM reports that
 * height and drawRow paints.
 */
#include "checkerwindow.h"

#include "dialogtemplate.h"
#include "layout.h"
#include "platform.h"
#include "resource.h"
#include "systemfunction.h"
#include "tablemakerdialog.h"
#include "wintext.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrelon::win32 {

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kPreviewSubclass = 1;

// Sizes in dialog units.
constexpr int kWidth = 440;
constexpr int kHeight = 300;
constexpr int kMargin = 7;
constexpr int kLine = 8;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 14;

// The multi-line edit takes Tab, Enter and Escape in a dialog; the preview is read
// only, so they go to the dialog manager instead.
LRESULT CALLBACK previewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // Only the two flags that claim Enter, Escape and Tab are cleared; the rest of the edit's
    // answer stays, so the arrow keys still scroll and select.
    if (message == WM_GETDLGCODE) {
        const LRESULT code = DefSubclassProc(control, message, wParam, lParam);
        return code & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// From shell32, loaded when a file is first dropped (systemfunction.h).
using DragQueryFile = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
using DragFinish = void(WINAPI*)(HDROP);

}  // namespace

// The order matters: WM_INITDIALOG is handled inside CreateDialogIndirectParamW, so the controls
// exist when openFile, the last step, has something to show. An exception thrown here means that
// the destructor does not run.
CheckerWindow::CheckerWindow(Platform& platform, const Text& path, HWND owner)
    : m_controller(*this, platform), m_owner(owner)
{
    // The list view's window class has to be registered before createControls makes one.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // The frame, caption and font alone: the controls are made in WM_INITDIALOG.
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX
                              | WS_CLIPCHILDREN,
                          {}, WS_EX_ACCEPTFILES | WS_EX_APPWINDOW);
    dialog.size(static_cast<short>(kWidth), static_cast<short>(kHeight));
    m_window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, &CheckerWindow::dialogProc,
                                          reinterpret_cast<LPARAM>(this));
    if (!m_window)
        throw std::runtime_error("the checker window could not be made");
    // LoadIconW gives a shared icon, which must not be destroyed, so no handle is kept.
    if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_KESTRELON))) {
        SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    SetTimer(m_window, kPollTimer, CheckerView::kPollMilliseconds, nullptr);
    m_controller.openFile(path);
}

CheckerWindow::~CheckerWindow()
{
    // Null when the window is already gone, for instance destroyed along with its owner;
    // WM_NCDESTROY then cleared the handle.
    if (m_window)
        DestroyWindow(m_window);
}

INT_PTR CALLBACK CheckerWindow::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before the controls are made, because the owner-drawn list sends WM_MEASUREITEM
        // while it is being created and that message needs self.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        auto* self = reinterpret_cast<CheckerWindow*>(lParam);
        // Set here as well as from the return value of CreateDialogIndirectParamW, since
        // createControls uses m_window before that call returns.
        self->m_window = window;
        self->createControls();
        return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<CheckerWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    // Some messages arrive before WM_INITDIALOG, when there is no object to pass them to; the
    // dialog manager handles those.
    if (!self)
        return FALSE;
    // The last message a window gets. The handle is dropped so that neither the destructor nor run
    // uses it afterwards.
    if (message == WM_NCDESTROY) {
        self->m_window = nullptr;
        return FALSE;
    }
    // An exception must not travel through the system's code that called this procedure, so it
    // stops here.
    try {
        return self->handle(message, wParam, lParam);
    } catch (...) {
        // A check that failed leaves the last one showing; the window goes on.
        return TRUE;
    }
}

INT_PTR CheckerWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        layOut();
        return TRUE;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Only the findings list is measured here. m_rowHeight is 0 until fitRows has run, and
        // then kLine * 3 / 2 = 12 dialog units stand in for it.
        if (item->CtlType != ODT_LISTVIEW || item->CtlID != kCheckerFindings)
            return FALSE;
        // Before the first rows, one line and a half.
        RECT line{0, 0, 0, kLine * 3 / 2};
        MapDialogRect(m_window, &line);
        item->itemHeight = static_cast<UINT>(m_rowHeight > 0 ? m_rowHeight : line.bottom);
        // A dialog procedure's return value says only that the message was handled; the message's
        // own result goes into DWLP_MSGRESULT.
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_LISTVIEW || item->CtlID != kCheckerFindings)
            return FALSE;
        drawRow(*item);
        // Set after drawRow, so that messages handled during the drawing cannot replace the
        // result.
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        // Half the starting size, 220 x 150 dialog units, turned into pixels for the window's
        // font.
        RECT smallest{0, 0, kWidth / 2, kHeight / 2};
        MapDialogRect(m_window, &smallest);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {smallest.right, smallest.bottom};
        return TRUE;
    }
    case WM_TIMER:
        if (wParam == kPollTimer)
            poll();
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Also arrives while display selects a row, not just when the user moves through the list.
        if (header->idFrom == kCheckerFindings && header->code == LVN_ITEMCHANGED)
            showDetail();
        return FALSE;
    }
    case WM_DROPFILES:
        dropped(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_CLOSE:
        // Handled here so that the window is hidden and not destroyed; it is destroyed with the
        // object.
        close();
        return TRUE;
    case WM_COMMAND:
        // The low word is the control's id. Notifications from controls that are not buttons, such
        // as the preview, end in the default case.
        switch (LOWORD(wParam)) {
        case kCheckerOpen:
            m_controller.chooseFile();
            return TRUE;
        case kCheckerRecheck:
            m_controller.recheck();
            return TRUE;
        case kCheckerClose:
            close();
            return TRUE;
        case kCheckerFromTable:
            m_controller.newFromTable();
            return TRUE;
        case kCheckerPasteTable:
            m_controller.newFromPasted();
            return TRUE;
        case kCheckerSaveCsv:
            m_controller.saveTableAsCsv();
            return TRUE;
        case kCheckerReplaceTable:
            m_controller.replaceTable();
            return TRUE;
        default:
            // IDOK and IDCANCEL, Enter and Escape: nothing is closed by a stray key.
            return TRUE;
        }
    default:
        return FALSE;
    }
}

// Runs once, from WM_INITDIALOG. The controls are made with no size or place, and layOut at the
// end gives them both.
void CheckerWindow::createControls()
{
    // The dialog's own font, made from its template. The controls borrow it, so it is not deleted
    // here.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    // Translates the text, makes a visible child and gives it the dialog's font, which a new
    // control does not take by itself. For a child window the menu argument carries the control's
    // id.
    const auto make = [&](const wchar_t* windowClass, std::u16string_view text, DWORD style, DWORD exStyle, int id) {
        HWND control = CreateWindowExW(exStyle, windowClass, toWide(Tr(text)).c_str(), style | WS_CHILD | WS_VISIBLE, 0,
                                       0, 0, 0, m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    // In tab order; each label just before what it names, which takes its name and
    // its access key from it.
    make(L"STATIC", {}, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_PATHELLIPSIS, 0, kCheckerFile);
    make(L"STATIC", {}, SS_LEFT | SS_NOPREFIX, 0, kCheckerSummary);
    make(L"STATIC", CheckerView::kFindingsLabel, SS_LEFT, 0, kCheckerFindingsLabel);
    // Drawn by the window, so that a finding's texts wrap in their cells.
    HWND list = make(WC_LISTVIEWW, {},
                     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_TABSTOP | WS_GROUP,
                     WS_EX_CLIENTEDGE, kCheckerFindings);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP);
    RECT glyph{0, 0, 4, 8};  // an average character is 4 dialog units wide
    // Turns 4 units into the pixel width of an average character: if that is 6, a column of 10
    // characters becomes 60 pixels wide.
    MapDialogRect(m_window, &glyph);
    for (int column = 0; column < 4; ++column) {
        // A named, writable string, because LVCOLUMNW takes a non-const pointer that must stay
        // valid until the column is inserted.
        std::wstring heading = toWide(Tr(CheckerView::kColumns[column]));
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        entry.fmt = column == 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        entry.cx = CheckerView::kColumnChars[column] * glyph.right;
        entry.pszText = heading.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
    }
    make(L"STATIC", {}, SS_LEFT | SS_NOPREFIX, 0, kCheckerDetail);
    make(L"STATIC", CheckerView::kPreviewLabel, SS_LEFT, 0, kCheckerPreviewLabel);
    HWND preview = make(L"EDIT", {},
                        ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL
                            | WS_TABSTOP | WS_GROUP,
                        WS_EX_CLIENTEDGE, kCheckerPreview);
    // A limit of 0 stands for the largest the edit supports, not for no text.
    SendMessageW(preview, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(preview, &previewProc, kPreviewSubclass, 0);
    // WS_GROUP starts a group that the buttons below join, as none of them has the style: the
    // arrow keys move among them all, and Tab stops at each.
    make(L"BUTTON", CheckerView::kOpenButton, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, kCheckerOpen);
    make(L"BUTTON", CheckerView::kRecheckButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCheckerRecheck);
    make(L"BUTTON", CheckerView::kCloseButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCheckerClose);
    make(L"BUTTON", TableCommands::kNewButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCheckerFromTable);
    make(L"BUTTON", TableCommands::kPasteButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCheckerPasteTable);
    make(L"BUTTON", TableCommands::kCsvButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCheckerSaveCsv);
    make(L"BUTTON", TableCommands::kReplaceButton, BS_PUSHBUTTON | WS_TABSTOP, 0, kCheckerReplaceTable);
    layOut();
    // dialogProc returns FALSE for WM_INITDIALOG so that the dialog manager leaves this focus
    // alone.
    SetFocus(list);
}

// Places everything anew for the current client area, at creation and on each WM_SIZE. Texts and
// lists are stacked downwards from the top, the two button rows upwards from the bottom, and the
// findings and preview take the space between.
void CheckerWindow::layOut()
{
    RECT client{};
    GetClientRect(m_window, &client);
    // Not a rectangle but four measures converted in one call: left and right are scaled by the
    // font's width, top and bottom by its height. So the horizontal measures have to sit in left
    // and right.
    RECT units{kMargin, kLine, kButtonWidth, kButtonHeight};
    MapDialogRect(m_window, &units);
    const int margin = units.left;
    const int line = units.top;
    const int buttonWidth = units.right;
    const int buttonHeight = units.bottom;
    const int width = std::max(0, static_cast<int>(client.right) - 2 * margin);
    // Sizes are kept at 0 or above, since a small window can make the differences negative.
    const auto place = [&](CheckerId id, int x, int y, int cx, int cy) {
        MoveWindow(control(id), x, y, std::max(0, cx), std::max(0, cy), TRUE);
    };
    int y = margin;
    place(kCheckerFile, margin, y, width, line);
    y += line + line / 4;
    place(kCheckerSummary, margin, y, width, 2 * line);
    y += 2 * line + line / 2;
    const int gap = margin / 2;
    const int tableButtonsTop = client.bottom - margin - buttonHeight;
    const int buttonsTop = tableButtonsTop - gap - buttonHeight;
    // The findings and the preview share what is left, the preview a little more.
    const int lists = std::max(0, buttonsTop - margin - y - 2 * (line + line / 4) - 3 * line - line);
    const int findings = lists * 2 / 5;
    place(kCheckerFindingsLabel, margin, y, width, line);
    y += line + line / 4;
    place(kCheckerFindings, margin, y, width, findings);
    // After the list has its new size, because the column widths are worked out from its client
    // area.
    fitColumns();
    y += findings + line / 4;
    place(kCheckerDetail, margin, y, width, 3 * line);
    y += 3 * line + line / 2;
    place(kCheckerPreviewLabel, margin, y, width, line);
    y += line + line / 4;
    place(kCheckerPreview, margin, y, width, lists - findings);
    place(kCheckerOpen, margin, buttonsTop, buttonWidth, buttonHeight);
    place(kCheckerRecheck, margin + buttonWidth + gap, buttonsTop, buttonWidth, buttonHeight);
    place(kCheckerClose, client.right - margin - buttonWidth, buttonsTop, buttonWidth, buttonHeight);
    // The table buttons are wider: their captions are longer.
    const int tableWidth = buttonWidth * 3 / 2;
    place(kCheckerFromTable, margin, tableButtonsTop, tableWidth, buttonHeight);
    place(kCheckerPasteTable, margin + tableWidth + gap, tableButtonsTop, buttonWidth, buttonHeight);
    place(kCheckerReplaceTable, client.right - margin - tableWidth, tableButtonsTop, tableWidth, buttonHeight);
    place(kCheckerSaveCsv, client.right - margin - 2 * tableWidth - gap, tableButtonsTop, tableWidth, buttonHeight);
}

// Replaces everything shown by contents. With keepPlace the focused row and the preview's scroll
// position survive, as suits a new check of the same file; without it both start at the top.
void CheckerWindow::display(const CheckerContents& contents, bool keepPlace)
{
    SetWindowTextW(m_window, toWide(contents.caption).c_str());
    SetWindowTextW(control(kCheckerFile), toWide(contents.file).c_str());
    SetWindowTextW(control(kCheckerSummary), toWide(contents.summary).c_str());

    EnableWindow(control(kCheckerRecheck), contents.canRecheck ? TRUE : FALSE);
    HWND list = control(kCheckerFindings);
    // Read before the rows are deleted. Without a focused row the list answers -1, which becomes
    // row 0.
    const int row = keepPlace ? std::max(0, ListView_GetNextItem(list, -1, LVNI_FOCUSED)) : 0;
    // Painting is off while the rows are replaced, so that the list does not flicker or draw half
    // its contents.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    m_cells.clear();
    int index = 0;
    for (const CheckerRow& shown : contents.rows) {
        // Added before its row is inserted, so an index the list knows also exists in m_cells. The
        // reference holds only until the next emplace_back and is used within this pass alone.
        std::array<std::wstring, 4>& texts = m_cells.emplace_back();
        const auto cells = CheckerController::Cells(shown);
        for (std::size_t column = 0; column < texts.size(); ++column)
            texts[column] = toWide(cells[column]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        // The list copies the text and does not write to it, in spite of the non-const pointer. It
        // gets the texts although drawRow paints from m_cells, so that assistive technology can
        // read them from the list.
        item.pszText = const_cast<wchar_t*>(texts[0].c_str());
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int column = 1; column < 4; ++column) {
            item.iSubItem = column;
            item.pszText = const_cast<wchar_t*>(texts[static_cast<std::size_t>(column)].c_str());
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        }
        ++index;
    }
    if (index > 0) {
        // The old row may be gone: with row 5 focused before and 3 rows now, row 2 is selected.
        const int current = std::min(row, index - 1);
        ListView_SetItemState(list, current, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        ListView_EnsureVisible(list, current, FALSE);
    }
    // While painting is still off, so that the rows first appear at their final height.
    fitRows();
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // Called even when there are no rows, so that the detail of an earlier finding does not stay.
    showDetail();

    HWND preview = control(kCheckerPreview);
    const LRESULT firstLine = keepPlace ? SendMessageW(preview, EM_GETFIRSTVISIBLELINE, 0, 0) : 0;
    SetWindowTextW(preview, toWide(m_controller.preview(u"\r\n")).c_str());
    SendMessageW(preview, EM_LINESCROLL, 0, firstLine);
}

// Empty when the clipboard holds no text or another program has it open.
Text CheckerWindow::clipboardText()
{
    Text text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(m_window))
        return text;
    // The handle belongs to the clipboard and is not freed here. The text is converted while the
    // memory is locked, and the clipboard is closed on every path after it was opened, or other
    // programs could not use it.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = toText(std::wstring_view(wide));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool CheckerWindow::showMaker(TableMaker& maker)
{
    return ShowTableMaker(maker, m_window);
}

void CheckerWindow::showDetail()
{
    // -1 when no row is selected, and detail is called with it all the same.
    const int row = ListView_GetNextItem(control(kCheckerFindings), -1, LVNI_SELECTED);
    SetWindowTextW(control(kCheckerDetail), toWide(m_controller.detail(row, u"\r\n")).c_str());
}

// Takes the first of the dropped files and leaves the others. file stays empty when its name
// cannot be read, and the controller is told even then.
void CheckerWindow::dropped(HDROP drop)
{
    static const auto query = SystemFunction<DragQueryFile>(L"shell32.dll", "DragQueryFileW");
    static const auto finish = SystemFunction<DragFinish>(L"shell32.dll", "DragFinish");
    Text file;
    // The index 0xFFFFFFFF asks for the number of files, not for a name.
    if (query && query(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        // Without a buffer the call gives the name's length, not counting the closing null. A name
        // of 20 characters thus needs a buffer of 21, and the second call must report 20 again.
        const UINT length = query(drop, 0, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        if (query(drop, 0, name.data(), length + 1) == length)
            file = toText(std::wstring_view(name.data(), length));
    }
    // Frees the memory of the drop. This comes before the controller is called, so an exception
    // from there does not skip it.
    if (finish)
        finish(drop);
    m_controller.dropped({file});
}

// Gives the line and kind columns a fixed width and shares the rest between the last two in the
// ratio of their character counts.
void CheckerWindow::fitColumns()
{
    HWND list = control(kCheckerFindings);
    if (!list)
        return;
    RECT glyph{0, 0, 4, 8};  // an average character is 4 dialog units wide
    MapDialogRect(m_window, &glyph);
    RECT client{};
    GetClientRect(list, &client);
    // Room kept for the vertical scroll bar, so that the columns never need the
    // horizontal one.
    const int room = static_cast<int>(client.right) - GetSystemMetrics(SM_CXVSCROLL);
    const auto& chars = CheckerView::kColumnChars;
    const int line = chars[0] * glyph.right;
    const int kind = chars[1] * glyph.right;
    const int shared = std::max(0, room - line - kind);
    // With shared 480 and character counts in the ratio 3 to 1, this column gets 360 pixels and
    // the last one 120.
    const int problem = shared * chars[2] / (chars[2] + chars[3]);
    // The last width is what remains, not a second division, so rounding loses no pixel and the
    // columns fill the room exactly.
    const std::array<int, 4> widths{line, kind, problem, shared - problem};
    bool changed = false;
    for (int column = 0; column < 4; ++column) {
        if (ListView_GetColumnWidth(list, column) != widths[static_cast<std::size_t>(column)]) {
            ListView_SetColumnWidth(list, column, widths[static_cast<std::size_t>(column)]);
            changed = true;
        }
    }
    // Other widths wrap the texts differently. Measuring every row is the costly part, so it is
    // skipped when no width changed.
    if (changed)
        fitRows();
}

// Finds one height for all rows, as LVS_OWNERDRAWFIXED allows no other: that of the tallest
// wrapped cell, up to a limit. Runs after the texts or the column widths change.
void CheckerWindow::fitRows()
{
    HWND list = control(kCheckerFindings);
    if (!list)
        return;
    HDC dc = GetDC(list);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    // Texts must be measured in the list's own font, because a fresh device context has another
    // one selected. The old font goes back before the context is released.
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    int tallest = lineHeight;
    for (const auto& cells : m_cells) {
        // Only the last two columns, whose texts are expected to wrap, count towards the height.
        for (int column = 2; column < 4; ++column) {
            // One average character is left free on each side, as in drawRow, so the text wraps
            // here just where it will when drawn. The width is at least 1, even in a very narrow
            // column.
            RECT cell{0, 0,
                      std::max(1, ListView_GetColumnWidth(list, column) - 2 * static_cast<int>(metrics.tmAveCharWidth)),
                      0};
            DrawTextW(dc, cells[static_cast<std::size_t>(column)].c_str(), -1, &cell,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
            tallest = std::max(tallest, static_cast<int>(cell.bottom));
        }
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // Half a line is added as space around the text: a lineHeight of 16 and a tallest cell of 48,
    // if within the limit, give rows of 56 pixels.
    const int height = std::min(tallest, CheckerView::kMostRowLines * lineHeight) + lineHeight / 2;
    // An unchanged height needs no new layout of the list.
    if (height == m_rowHeight)
        return;
    // Stored before the list is told that it moved, since its question, WM_MEASUREITEM, is
    // answered from this field.
    m_rowHeight = height;
    // The list asks for its rows' height again when it is told it moved.
    RECT place{};
    GetWindowRect(list, &place);
    // WINDOWPOS holds a child's place in its parent's coordinates, while GetWindowRect gives
    // screen coordinates. Both corners are mapped in one call, which keeps left and right in order
    // when the window is mirrored.
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&place), 2);
    WINDOWPOS moved{list,
                    nullptr,
                    place.left,
                    place.top,
                    place.right - place.left,
                    place.bottom - place.top,
                    SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER};
    SendMessageW(list, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&moved));
    InvalidateRect(list, nullptr, TRUE);
}

// Paints a whole row from m_cells: background, the four cells and the focus frame. The list draws
// nothing of an owner-drawn row itself.
void CheckerWindow::drawRow(const DRAWITEMSTRUCT& item) const
{
    // The list may ask for an item without data, such as the focus of an empty list, whose id of
    // -1 is a very large unsigned number.
    if (item.itemID >= m_cells.size())
        return;
    const auto& cells = m_cells[item.itemID];
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The texts would otherwise paint their own background over the row's colour.
    SetBkMode(dc, TRANSPARENT);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int left = item.rcItem.left;
    for (int column = 0; column < 4; ++column) {
        const int width = ListView_GetColumnWidth(item.hwndItem, column);
        // The text starts a quarter of its height below the row's top, which takes up part of the
        // half line that fitRows added: 4 pixels for a height of 16.
        RECT cell{left + metrics.tmAveCharWidth, item.rcItem.top + metrics.tmHeight / 4,
                  left + width - metrics.tmAveCharWidth, item.rcItem.bottom};
        // The wrapping flags match those in fitRows, so the measured height fits. A text cut off
        // by the row limit ends in an ellipsis. Numbers are right-aligned here, as the column's
        // format does not reach text drawn by the window.
        DrawTextW(dc, cells[static_cast<std::size_t>(column)].c_str(), -1, &cell,
                  DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS | (column == 0 ? DT_RIGHT : DT_LEFT));
        left += width;
    }
    SelectObject(dc, old);
    // Last, over the finished row, because the frame is drawn by inverting what lies beneath it.
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(dc, &item.rcItem);
}

void CheckerWindow::close()
{
    // Ends the loop in run, which tests it before waiting for the next message. The window itself
    // is only hidden, so its handle stays valid until the destructor.
    m_closed = true;
    // The owner takes the activation back before this window goes.
    if (m_owner)
        EnableWindow(m_owner, TRUE);
    ShowWindow(m_window, SW_HIDE);
}

// Shows the window and returns when it is closed. With an owner it is modal: the owner takes no
// input until then.
void CheckerWindow::run(int show)
{
    if (m_owner)
        EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, show);
    MSG message{};
    bool quit = false;
    while (!m_closed) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // 0 stands for WM_QUIT and -1 for an error; both end the loop, but only the first is a
        // wish to end the program.
        if (got <= 0) {
            quit = got == 0;
            break;
        }
        // Handles Tab, the arrows, Enter and access keys, and dispatches the message itself, so
        // one it has taken must not be dispatched again. m_window is null once the window has been
        // destroyed.
        if (m_window && IsDialogMessageW(m_window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Repeats what close did, because the loop can also end through WM_QUIT or an error, and the
    // owner must not stay disabled.
    if (m_owner) {
        EnableWindow(m_owner, TRUE);
        SetActiveWindow(m_owner);
    }
    // This loop has taken WM_QUIT from the queue, so it is posted again with the same exit code
    // for the loop that called run.
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}

}  // namespace kestrelon::win32
