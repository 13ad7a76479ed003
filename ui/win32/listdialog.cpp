/*
 * Shows a modal window of summary lines, an optional bar chart, lists of wrapped rows and a line
 * of buttons, and gives back the index of the button that closed it. ShowListDialog stacks the
 * controls from top to bottom into a template in memory and runs the dialog on it. The dialog
 * procedure reaches the caller's ListWindow through a DialogState on that function's stack, whose
 * address it keeps in DWLP_USER. Controls are numbered from a base id, so the measuring and
 * drawing code gets a list's section back by subtracting kListBox. The lists hold plain strings,
 * while the rows seen are painted from the ListWindow, which must therefore stay unchanged until
 * the dialog closes.
 */
#include "listdialog.h"

#include "accessibleelement.h"
#include "captionpolicy.h"
#include "dialogtemplate.h"
#include "handles.h"
#include "placement.h"
#include "wintext.h"

#include <commctrl.h>
#include <oleacc.h>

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
constexpr short kChartHeight = 48;

// The ordinals by which a dialog template names the system's control classes; DialogTemplate::item
// writes 0xFFFF before them to say that an ordinal follows and not a class name.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;

// The tallest row a list box takes (its item heights go up to 255 pixels): a row
// longer than that, some 15 lines at 100% scale, is cut at the bottom; the item's
// accessible name still holds it whole.
constexpr UINT kTallestRow = 255;

// What the dialog procedure needs while the dialog runs. It points to the caller's window and owns
// nothing.
struct DialogState {
    const ListWindow* window;
    // Set with the first answer, so that a command arriving while the dialog closes cannot replace
    // the result.
    bool ended = false;
};

COLORREF colourRef(accessibility::Rgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

accessibility::Rgb rgbOf(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool highContrast()
{
    HIGHCONTRASTW contrast{};
    // The call reads cbSize to know the structure, so it must be set first. If the call fails, the
    // answer is false.
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)
        && (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

COLORREF markColour(ListMark mark)
{
    // Worked out at each drawing from the system colours of that moment, so a changed colour
    // scheme shows at the next repaint.
    return colourRef(MarkColour(mark, rgbOf(GetSysColor(COLOR_WINDOW)), rgbOf(GetSysColor(COLOR_WINDOWTEXT)),
                                highContrast()));
}

// The row's parts as the list lays them out, in pixels of its font.
struct RowMetrics {
    int margin;
    int padding;
    int icon;
    int indent;
};

// Derives each distance from the font selected into dc, so rows scale with it; the list's font
// must be selected first. With a line of 16 pixels and an average character of 6, the margin is 6,
// the padding 5, the icon 14 and the indent 20.
RowMetrics metricsOf(HDC dc)
{
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    const int line = text.tmHeight + text.tmExternalLeading;
    const int icon = line * 9 / 10;
    return {text.tmAveCharWidth, line / 3, icon, icon + text.tmAveCharWidth};
}

// Wraps text into rect (its width), at word boundaries and inside a word too long for
// a line; draws it when draw is set. Returns the height it takes.
int wrapText(HDC dc, const Text& text, RECT rect, bool draw)
{
    const std::wstring wide = toWide(text);
    const UINT format = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
    // Measured in a copy, because DT_CALCRECT changes the rectangle. Only the left, top and width
    // of rect matter, so callers may pass one a single pixel high.
    RECT measured = rect;
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &measured, format | DT_CALCRECT);
    // Drawn into the height it measured: DrawText clips to the rectangle it is given.
    rect.bottom = rect.top + (measured.bottom - measured.top);
    if (draw)
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, format);
    return measured.bottom - measured.top;
}

// Draws a filled disc with a tick for Right and a cross for any other mark. Each pen and brush is
// declared before the Selected that uses it, so it is out of the device context again before it is
// deleted.
void drawMark(HDC dc, ListMark mark, RECT box, COLORREF colour, COLORREF glyph)
{
    const Owned<HBRUSH, releaseGdiObject<HBRUSH>> brush(CreateSolidBrush(colour));
    const Owned<HPEN, releaseGdiObject<HPEN>> outline(CreatePen(PS_SOLID, 1, colour));
    {
        const Selected b(dc, brush.get());
        const Selected p(dc, outline.get());
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
    }
    const int w = box.right - box.left;
    const Owned<HPEN, releaseGdiObject<HPEN>> pen(CreatePen(PS_SOLID, std::max(1, w / 7), glyph));
    const Selected p(dc, pen.get());
    // Points are given in hundredths of the box's width in both directions, since the box is
    // square: in a box of 14 pixels, at(27, 52) lies 3 pixels right and 7 down.
    const auto at = [&](int x, int y) { return POINT{box.left + w * x / 100, box.top + w * y / 100}; };
    if (mark == ListMark::Right) {
        const POINT tick[] = {at(27, 52), at(44, 69), at(74, 33)};
        Polyline(dc, tick, 3);
    } else {
        const POINT one[] = {at(32, 32), at(68, 68)};
        const POINT two[] = {at(68, 32), at(32, 68)};
        Polyline(dc, one, 2);
        Polyline(dc, two, 2);
    }
}

// Lays row out in rect, drawing it into dc when draw is set; returns its height. The
// same steps measure and draw, so that a row is as tall as what it shows.
int layOutRow(HDC dc, const ListRow& row, RECT rect, bool draw, bool selected)
{
    // Expects the list's font in dc for measuring and drawing alike; another font would wrap the
    // lines differently and give a height that does not fit.
    const RowMetrics m = metricsOf(dc);
    const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    int y = rect.top + m.padding;
    const int left = rect.left + m.margin;
    const int right = rect.right - m.margin;
    TEXTMETRICW font{};
    GetTextMetricsW(dc, &font);
    for (const ListLine& line : row.lines) {
        const bool marked = line.mark != ListMark::None;
        if (draw) {
            if (marked) {
                // Centres the mark on the first text line only, however many lines the text wraps
                // to.
                const int top = y + (font.tmHeight - m.icon) / 2;
                drawMark(dc, line.mark, RECT{left, top, left + m.icon, top + m.icon}, markColour(line.mark),
                         GetSysColor(COLOR_WINDOW));
            }
            // On a selected row the text takes the highlight's text colour, as the mark's colour
            // is chosen against the window background. The disc keeps its own colour.
            SetTextColor(dc, marked && !selected ? markColour(line.mark) : text);
        }
        const int x = marked ? left + m.indent : left;
        y += wrapText(dc, line.text, RECT{x, y, right, y + 1}, draw);
    }
    if (!row.note.empty()) {
        y += m.padding;
        // Measured before anything is drawn, because the rule beside the note must be as tall as
        // the wrapped text.
        const int height = wrapText(dc, row.note, RECT{left + m.indent, y, right, y + 1}, false);
        if (draw) {
            // Two pixels wide, under the middle of the marks: with left at 6 and an icon of 14 it
            // covers 12 to 14.
            const RECT rule{left + m.icon / 2 - 1, y, left + m.icon / 2 + 1, y + height};
            FillRect(dc, &rule, GetSysColorBrush(COLOR_BTNSHADOW));
            SetTextColor(dc, text);
            wrapText(dc, row.note, RECT{left + m.indent, y, right, y + height}, true);
        }
        y += height;
    }
    y += m.padding;
    if (draw) {
        // The hairline takes the last pixel row of the bottom padding and so adds no height. A row
        // cut at kTallestRow loses it.
        const RECT hairline{rect.left, y - 1, rect.right, y};
        FillRect(dc, &hairline, GetSysColorBrush(COLOR_BTNFACE));
    }
    return y - rect.top;
}

// The rows' width: the list's inside, its scroll bar always there so that the width a
// row was measured at is the width it is drawn at.
int rowWidth(HWND list)
{
    RECT client{};
    GetClientRect(list, &client);
    return client.right;
}

// Answers the list box's question for a row's height, asked once for each row as it is added.
// Leaves the item untouched when there is no state yet or the control or row is unknown.
void measureRow(HWND dialog, MEASUREITEMSTRUCT& item)
{
    const auto* state = reinterpret_cast<const DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    const int section = static_cast<int>(item.CtlID) - kListBox;
    if (!state || section < 0 || static_cast<std::size_t>(section) >= state->window->sections.size())
        return;
    const auto& rows = state->window->sections[static_cast<std::size_t>(section)].rows;
    if (item.itemID >= rows.size())
        return;
    HWND list = GetDlgItem(dialog, static_cast<int>(item.CtlID));
    const WindowDc dc(list);
    // A fresh device context holds the system's default font, so the list's own is selected for
    // measuring. Declared after dc, it is put back before dc is released.
    const Selected font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    const int height = layOutRow(dc.get(), rows[item.itemID], RECT{0, 0, rowWidth(list), 0}, false, false);
    item.itemHeight = std::min<UINT>(static_cast<UINT>(height), kTallestRow);
}

void drawRow(HWND dialog, const DRAWITEMSTRUCT& item)
{
    const auto* state = reinterpret_cast<const DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    const int section = static_cast<int>(item.CtlID) - kListBox;
    if (!state || section < 0 || static_cast<std::size_t>(section) >= state->window->sections.size())
        return;
    const auto& rows = state->window->sections[static_cast<std::size_t>(section)].rows;
    const bool selected = item.itemState & ODS_SELECTED;
    // Painted before the index is checked: an empty list box asks with itemID -1 when it has the
    // focus, and still needs its background and focus rectangle.
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID < rows.size()) {
        const int saved = SaveDC(item.hDC);
        SetBkMode(item.hDC, TRANSPARENT);
        // A row taller than kTallestRow is laid out in full and would otherwise run over the rows
        // below. RestoreDC takes the clipping and the colours back.
        IntersectClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
        layOutRow(item.hDC, rows[item.itemID], item.rcItem, true, selected);
        RestoreDC(item.hDC, saved);
    }
    // DrawFocusRect inverts pixels, so drawing it twice would erase it; the fill above gives it a
    // new background each time.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

// The last passes' percentages as bars on a 0-100 scale, each with its figure above it.
void drawChart(const ListChart& chart, const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    TEXTMETRICW font{};
    GetTextMetricsW(dc, &font);
    const int line = font.tmHeight;
    // Leaves a text line at the top for the figure over a full bar, and half a line below the
    // axis.
    const RECT area{item.rcItem.left, item.rcItem.top + line, item.rcItem.right - 1, item.rcItem.bottom - line / 2};
    const int height = area.bottom - area.top;
    // The slots are sized for kChartPasses whatever the number of percentages, so a few passes
    // give bars of the usual width at the left. A slot of 50 pixels holds a bar of 30 with 10 free
    // on each side.
    const int place = std::max<int>(1, (area.right - area.left) / static_cast<int>(kChartPasses));
    const int bar = std::max(2, place * 3 / 5);
    const RECT axis{area.left, area.bottom, area.right, area.bottom + 1};
    FillRect(dc, &axis, GetSysColorBrush(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (std::size_t i = 0; i < chart.percents.size(); ++i) {
        // Only the bar is held to the scale; the figure shows the value as given, so 120 draws a
        // full bar labelled 120%.
        const long long percent = std::clamp<long long>(chart.percents[i], 0, 100);
        const int tall = static_cast<int>(percent * height / 100);
        const int x = area.left + static_cast<int>(i) * place + (place - bar) / 2;
        const RECT shape{x, area.bottom - tall, x + bar, area.bottom};
        FillRect(dc, &shape, GetSysColorBrush(COLOR_HIGHLIGHT));
        const std::wstring figure = std::to_wstring(chart.percents[i]) + L"%";
        // Half a slot wider than the bar on each side, so that a figure broader than its bar still
        // fits, centred over it.
        RECT label{x - place / 2, area.bottom - tall - line, x + bar + place / 2, area.bottom - tall};
        DrawTextW(dc, figure.c_str(), static_cast<int>(figure.size()), &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The chart tells assistive technology what it is, and its figures by its name.
constexpr UINT_PTR kChartSubclass = 1;

LRESULT CALLBACK chartProc(HWND chart, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETOBJECT:
        // Zero means the request was not answered here, and it goes on to the default handling.
        if (const LRESULT answer = AnswerGetObject(chart, wParam, lParam))
            return answer;
        break;
    // The asker passes a Description in wParam to be filled in place; TRUE tells it that this was
    // done.
    case kDescribeElement: {
        const auto* state = reinterpret_cast<const DialogState*>(GetWindowLongPtrW(GetParent(chart), DWLP_USER));
        if (!state || !state->window->chart)
            break;
        auto& description = *reinterpret_cast<Description*>(wParam);
        description.role = ROLE_SYSTEM_CHART;
        description.name = state->window->chart->description;
        description.state = STATE_SYSTEM_READONLY;
        return TRUE;
    }
    case WM_NCDESTROY:
        // The subclass must be removed before the window is gone; the message still goes on to the
        // static control below.
        RemoveWindowSubclass(chart, &chartProc, kChartSubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(chart, message, wParam, lParam);
}

// Each LB_ADDSTRING makes the list ask the dialog for the row's height at once, so the state must
// already be in DWLP_USER. The lists are not sorted, so an item's index is its row's index in the
// section. The list keeps its own copy of the string.
void fillList(HWND list, const ListSection& section)
{
    for (const ListRow& row : section.rows) {
        const std::wstring whole = toWide(RowText(row));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(whole.c_str()));
    }
    // The focus on the first row, which nothing highlights until the user moves.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(list, LB_SETCARETINDEX, 0, FALSE);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it; messages sent before that must cope without it.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        // Stored before the lists are filled, as measureRow reads it while rows are added. Without
        // it the rows would keep their default height.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<DialogState*>(lParam);
        if (HWND chart = GetDlgItem(dialog, kListChart))
            SetWindowSubclass(chart, &chartProc, kChartSubclass, 0);
        const auto& sections = state->window->sections;
        for (std::size_t i = 0; i < sections.size(); ++i)
            fillList(GetDlgItem(dialog, kListBox + static_cast<int>(i)), sections[i]);
        CentreOver(dialog, GetWindow(dialog, GW_OWNER));
        if (!sections.empty()) {
            SetFocus(GetDlgItem(dialog, kListBox));
            return FALSE;  // the focus is set
        }
        // Without a list, the dialog manager puts the focus on the first control that takes Tab.
        return TRUE;
    }
    case WM_MEASUREITEM:
        measureRow(dialog, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!state)
            return FALSE;
        if (item.CtlID == kListChart && state->window->chart)
            drawChart(*state->window->chart, item);
        else
            drawRow(dialog, item);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!state || state->ended)
            return TRUE;
        const int id = LOWORD(wParam);
        const int button = id - kListButton;
        // The answer for Escape and the title bar's close button, which arrive as IDCANCEL; a
        // button's own id replaces it below.
        std::size_t pressed = state->window->closeButton();
        if (button >= 0 && static_cast<std::size_t>(button) < state->window->buttons.size()) {
            if (HIWORD(wParam) != BN_CLICKED)
                return FALSE;
            pressed = static_cast<std::size_t>(button);
        } else if (id != IDOK && id != IDCANCEL) {
            // Other commands, such as the notices LBS_NOTIFY makes the lists send when the
            // selection moves, close nothing.
            return FALSE;
        }
        // EndDialog only marks the dialog to close once this procedure returns, so the flag goes
        // up first.
        state->ended = true;
        EndDialog(dialog, static_cast<INT_PTR>(pressed));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

// Returns the index into window.buttons and throws std::runtime_error when the dialog cannot be
// created. Positions are in dialog units, with y moving down past each control as it is added.
std::size_t ShowListDialog(HWND owner, const ListWindow& window)
{
    DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, window.title);
    constexpr short inner = kWidth - 2 * kMargin;
    short y = kMargin;
    for (std::size_t i = 0; i < window.summary.size(); ++i) {
        // SS_NOPREFIX shows an ampersand as it is, and a line too long for the window ends in an
        // ellipsis instead of wrapping.
        dialog.item(kStaticClass, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, 0, kMargin, y, inner, kLineHeight,
                    kListSummary + static_cast<int>(i), window.summary[i]);
        y += kLineHeight + 2;
    }
    if (window.chart) {
        y += 4;
        dialog.item(kStaticClass, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kMargin, y, inner, kLineHeight, kListChartHeading,
                    window.chart->heading);
        y += kLineHeight + 2;
        dialog.item(kStaticClass, SS_OWNERDRAW, 0, kMargin, y, inner, kChartHeight, kListChart,
                    window.chart->description);
        y += kChartHeight;
    }
    // One list of a window's height, or two of half that.
    const short listHeight = window.sections.size() > 1 ? 76 : 180;
    for (std::size_t i = 0; i < window.sections.size(); ++i) {
        y += 4;
        // The heading comes just before its list: it names the list.
        dialog.item(kStaticClass, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kMargin, y, inner, kLineHeight,
                    kListHeading + static_cast<int>(i), window.sections[i].heading);
        y += kLineHeight + 2;
        // LBS_OWNERDRAWVARIABLE gives each row its own height, LBS_NOINTEGRALHEIGHT keeps the list
        // at exactly the height laid out here, and LBS_DISABLENOSCROLL keeps the scroll bar shown
        // even when all rows fit.
        dialog.item(kListBoxClass,
                    WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS
                        | LBS_DISABLENOSCROLL,
                    WS_EX_CLIENTEDGE, kMargin, y, inner, listHeight, kListBox + static_cast<int>(i), {});
        y += listHeight;
    }
    y += 7;
    const auto count = static_cast<short>(window.buttons.size());
    // Aligns the buttons to the right margin: two of them start at 330 - 7 - 148 - 4 = 171 and
    // 249, and the second ends at 323.
    short x = static_cast<short>(kWidth - kMargin - count * kButtonWidth - (count - 1) * 4);
    for (std::size_t i = 0; i < window.buttons.size(); ++i) {
        // The last button is the default one, which Enter presses while no other button has the
        // focus.
        const bool last = i + 1 == window.buttons.size();
        dialog.item(kButtonClass, WS_TABSTOP | (last ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, x, y, kButtonWidth,
                    kButtonHeight, kListButton + static_cast<int>(i), captions::Literal(window.buttons[i]));
        x += kButtonWidth + 4;
    }
    // The height is known only now. With one list and neither summary nor chart, y is 208 here and
    // the dialog 229 units high.
    dialog.size(kWidth, static_cast<short>(y + kButtonHeight + kMargin));

    // May live on the stack, as the call below returns only after the dialog has closed.
    DialogState state{&window};
    const INT_PTR pressed = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, &dialogProc,
                                                    reinterpret_cast<LPARAM>(&state));
    // Button indexes start at 0, so a negative result can only mean failure.
    if (pressed < 0)
        throw std::runtime_error("the window could not be shown");
    return static_cast<std::size_t>(pressed);
}

}  // namespace kestrelon::win32
