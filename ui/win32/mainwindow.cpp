#include "mainwindow.h"

#include "about.h"
#include "assets.h"
#include "captionpolicy.h"
#include "platform.h"
#include "random.h"
#include "windowcommands.h"
#include "wintext.h"

#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrelon::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"KestrelonMainWindow";
// Fixed single border with the system menu and the close button; no minimize or
// maximize button, no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
// Posted to the window itself: the announcement is raised once the queue is through.
constexpr UINT kSayAnnouncement = WM_APP + 2;
// Posted to the window itself: the tool tips, which no one sees before the mouse
// rests on a caption, are made once the window has been shown and painted.
constexpr UINT kMakeToolTips = WM_APP + 3;

// The element of a control id, or -1.
int elementIndex(int id)
{
    const int index = id - kFirstElement;
    return index >= 0 && index < layout::kElementCount ? index : -1;
}

int answerIndexOf(int id)  // 1 to 4, or 0
{
    return id >= kAnswer1 && id <= kAnswer4 ? id - kAnswer1 + 1 : 0;
}

// The menu item of an id, if it is one.
std::optional<menus::Item> itemOf(int id)
{
    const int index = id - kFirstMenuItem;
    if (index < 0 || index >= menus::kItemCount)
        return std::nullopt;
    return static_cast<menus::Item>(index);
}

COLORREF colourOf(const layout::Colour& colour)
{
    switch (colour.kind) {
    case layout::Colour::Fixed:
        return RGB(colour.red, colour.green, colour.blue);
    case layout::Colour::ButtonText:
        return GetSysColor(COLOR_BTNTEXT);
    case layout::Colour::WindowBackground:
        return GetSysColor(COLOR_WINDOW);
    case layout::Colour::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    case layout::Colour::ButtonFace:
    case layout::Colour::Transparent:
        break;
    }
    return GetSysColor(COLOR_BTNFACE);
}

std::optional<WindowCommands::Arrow> arrowOf(WPARAM key)
{
    switch (key) {
    case VK_UP:
        return WindowCommands::Arrow::Up;
    case VK_DOWN:
        return WindowCommands::Arrow::Down;
    case VK_LEFT:
        return WindowCommands::Arrow::Left;
    case VK_RIGHT:
        return WindowCommands::Arrow::Right;
    default:
        return std::nullopt;
    }
}

WORD virtualKeyOf(menus::Shortcut shortcut)
{
    return shortcut == menus::Shortcut::F1 ? VK_F1 : 0;
}

// Tells the window background from the rest; a Fixed colour gets the button face brush too. System
// brushes belong to the system, so no caller deletes the result.
HBRUSH brushOf(const layout::Colour& colour)
{
    return GetSysColorBrush(colour.kind == layout::Colour::WindowBackground ? COLOR_WINDOW : COLOR_BTNFACE);
}

RECT pixels(const layout::Place& place, int dpi)
{
    using layout::toPixels;
    const int left = toPixels(place.left, dpi);
    const int top = toPixels(place.top, dpi);
    return {left, top, left + toPixels(place.width, dpi), top + toPixels(place.height, dpi)};
}

void setStyle(HWND window, LONG_PTR style, bool on)
{
    const LONG_PTR old = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, on ? old | style : old & ~style);
}

void registerWindowClass(WNDPROC windowProc)
{
    // The static runs the registration once per process, however many windows are made; later
    // calls keep the first windowProc.
    static const ATOM atom = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)atom;
}

}  // namespace

MainWindow::MainWindow(Platform& platform, RandomSource& random)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    registerDisplayFace();
    registerWindowClass(&MainWindow::windowProc);

    // The frame is sized once the window knows its DPI.
    CreateWindowExW(kWindowExStyle, kWindowClass, toWide(ThisApplication().title).c_str(), kWindowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_window)
        throw std::runtime_error("the window could not be created");

    m_logo = logoPicture();
    m_dpi = static_cast<int>(GetDpiForWindow(m_window));
    measureScheme();
    createMenus();
    createElements();
    PostMessageW(m_window, kMakeToolTips, 0, 0);
    applyDpi(m_dpi);
    // The focus frame shows from the start, not only once the keyboard has been used:
    // it is how a keyboard user finds where they are.
    SendMessageW(m_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);

    m_commands = std::make_unique<WindowCommands>(*this, platform, random);
}

MainWindow::~MainWindow()
{
    if (m_window) {
        // Destroying the window reaches WM_NCDESTROY in handle; with the callback gone, no outside
        // code is called while this object is being destroyed.
        onDestroyed = nullptr;
        DestroyWindow(m_window);
    }
}

void MainWindow::createElements()
{
    // Created in tab order, which the dialog manager follows for Tab.
    for (layout::Id id : layout::tabOrder()) {
        const layout::Element& e = layout::element(id);
        const wchar_t* windowClass = WC_STATICW;
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (e.kind) {
        case layout::Kind::Label:
            // Wraps at word boundaries, cuts off below its lower edge, never grows;
            // sees the mouse, for its tool tip. A letter and a mark stand on the text
            // line of their row, centred in it as an option's text is.
            style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
            if (id != layout::Id::Question && id != layout::Id::LogoText)
                style |= SS_CENTERIMAGE;
            break;
        case layout::Kind::Option:
            // Selection is the window's own: the options are one group wherever the
            // tab order puts them.
            windowClass = WC_BUTTONW;
            style |= BS_RADIOBUTTON | BS_LEFT | BS_VCENTER | WS_TABSTOP;
            break;
        case layout::Kind::Picture:
            style |= SS_OWNERDRAW;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case layout::Kind::Button:
            // Neither default nor cancel button.
            windowClass = WC_BUTTONW;
            style |= BS_PUSHBUTTON | WS_TABSTOP;
            break;
        }
        // Right to left the labels read so too: "أ." keeps its full stop at its end.
        if (InterfaceLanguage().rightToLeft())
            exStyle |= WS_EX_RTLREADING;
        HWND control = CreateWindowExW(exStyle, windowClass, toWide(layout::shownText(e)).c_str(), style, 0, 0, 0, 0,
                                       m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(id))),
                                       GetModuleHandleW(nullptr), nullptr);
        m_elements[static_cast<int>(id)] = control;
        // Every element answers assistive technology; the options and OK take keys.
        SetWindowSubclass(control, &MainWindow::elementProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
}

void MainWindow::createMenus()
{
    m_menuBar = CreateMenu();
    for (const auto& entry : menus::kMenus) {
        HMENU menu = CreatePopupMenu();
        m_menus[static_cast<std::size_t>(entry.menu)] = menu;
        AppendMenuW(m_menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu),
                    toWide(menus::caption(entry.caption)).c_str());
    }
    std::vector<ACCEL> shortcuts;
    for (const auto& entry : menus::kItems) {
        if (entry.shortcut != menus::Shortcut::None)
            shortcuts.push_back({FVIRTKEY, virtualKeyOf(entry.shortcut), static_cast<WORD>(menuItemId(entry.item))});
    }
    for (const auto& entry : menus::kMenus)
        layOutMenu(entry.menu);
    SetMenu(m_window, m_menuBar);
    if (!shortcuts.empty())
        m_accelerators.reset(CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size())));
}

void MainWindow::layOutMenu(menus::Menu which)
{
    HMENU menu = this->menu(which);
    while (GetMenuItemCount(menu) > 0)
        DeleteMenu(menu, 0, MF_BYPOSITION);
    for (const auto& entry : menus::kItems) {
        const WindowState::MenuItem& state = m_drawn.item(entry.item);
        if (entry.menu != which || !state.visible)
            continue;
        const bool separator = entry.kind == menus::Kind::Separator;
        std::wstring caption = toWide(state.shown);
        if (const auto key = menus::shortcutText(entry.shortcut); !key.empty())
            caption += L'\t' + toWide(key);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | (separator ? 0 : MIIM_STRING);
        info.fType = separator ? MFT_SEPARATOR : MFT_STRING;
        info.fState = (state.checked ? MFS_CHECKED : MFS_UNCHECKED) | (state.enabled ? MFS_ENABLED : MFS_DISABLED);
        info.wID = static_cast<UINT>(menuItemId(entry.item));
        info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    }
}

void MainWindow::createToolTips()
{
    if (m_toolTips)
        return;
    const auto create = [this](DWORD style) {
        HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        // Long captions wrap into lines instead of one strip across the screen.
        SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, m_dpi, 96));
        return tips;
    };
    m_toolTips = create(TTS_ALWAYSTIP);
    for (layout::Id id :
         {layout::Id::Question, layout::Id::Answer1, layout::Id::Answer2, layout::Id::Answer3, layout::Id::Answer4}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_window;
        tool.uId = reinterpret_cast<UINT_PTR>(element(id));
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    m_menuToolTip = create(0);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = m_window;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(m_menuToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // What the window has drawn so far.
    setToolTip(element(layout::Id::Question), m_drawn.questionToolTip);
    for (int i = 1; i <= 4; ++i)
        setToolTip(answer(i), m_drawn.answers[static_cast<std::size_t>(i - 1)].toolTip);
}

void MainWindow::setToolTip(HWND control, const Text& text)
{
    if (!m_toolTips)
        return;
    const std::wstring wide = toWide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(m_toolTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

Text MainWindow::toolTip(HWND control) const
{
    const int id = GetDlgCtrlID(control);
    if (id == kQuestion)
        return m_drawn.questionToolTip;
    if (const int option = answerIndexOf(id))
        return m_drawn.answers[static_cast<std::size_t>(option - 1)].toolTip;
    return {};
}

// Menus have no tool tips of their own: a category item whose name was cut shows
// the whole of it beside the item while it is highlighted.
void MainWindow::showMenuToolTip(HMENU menu, UINT id)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_window;
    const auto item = itemOf(static_cast<int>(id));
    const Text text = item && menu ? m_drawn.item(*item).toolTip : Text();
    if (text.empty()) {
        SendMessageW(m_menuToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    createToolTips();
    const std::wstring wide = toWide(text);
    tool.lpszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(m_menuToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT bounds{};
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
        if (GetMenuItemID(menu, position) == id)
            GetMenuItemRect(m_window, menu, static_cast<UINT>(position), &bounds);
    SendMessageW(m_menuToolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(bounds.right + 2, bounds.top));
    SendMessageW(m_menuToolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

captions::Room MainWindow::room(layout::Id id) const
{
    RECT bounds{};
    GetClientRect(element(id), &bounds);
    TEXTMETRICW metrics{};
    {
        const WindowDc dc(m_window);
        const Selected font(dc.get(), this->font(id));
        GetTextMetricsW(dc.get(), &metrics);
    }
    // At the window's own size, whatever it has grown to.
    const RECT own = pixels(layout::element(id).place, m_dpi);
    bounds = {0, 0, own.right - own.left, own.bottom - own.top};
    int width = bounds.right;
    // An option's text starts right of the circle and the gap that paintAnswer leaves.
    if (layout::element(id).kind == layout::Kind::Option)
        width -= MulDiv(13 + 4, m_dpi, 96);
    return {width, bounds.bottom, static_cast<int>(metrics.tmHeight)};
}

WindowMeasure::Extent MainWindow::workArea() const
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
        return WindowMeasure::workArea();
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, TRUE, kWindowExStyle, static_cast<UINT>(m_dpi));
    const RECT& area = monitor.rcWork;
    return {(area.right - area.left) - (frame.right - frame.left),
            (area.bottom - area.top) - (frame.bottom - frame.top)};
}

int MainWindow::textWidth(layout::Id id, TextView text) const
{
    const WindowDc dc(m_window);
    const Selected font(dc.get(), this->font(id));
    SIZE size{};
    const std::wstring wide = toWide(Text(text));
    GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

HFONT MainWindow::font(layout::Id id) const
{
    return m_fonts[static_cast<int>(id)].get();
}

void MainWindow::createFonts()
{
    for (const layout::Element& e : layout::kElements) {
        const auto family = toWide(e.font.face == layout::Face::Window ? layout::kWindowFamily
                                                                       : layout::kDisplayFamily);
        // Points become pixels at 72 points to the inch: 12 points give 16 at 96 DPI and 24 at
        // 144, and 10 points at 96 DPI round from 13.33 to 13.
        LOGFONTW spec{};
        // Negative: the character height, not the cell's.
        spec.lfHeight = -static_cast<LONG>(std::lround(e.font.points * m_dpi / 72.0));
        spec.lfWeight = e.font.bold ? FW_BOLD : FW_NORMAL;
        spec.lfCharSet = DEFAULT_CHARSET;
        spec.lfQuality = DEFAULT_QUALITY;
        // copy adds no terminator. Stopping one short of the array leaves its last zero in place,
        // so even a name that fills it stays terminated.
        family.copy(spec.lfFaceName, LF_FACESIZE - 1);
        m_fonts[static_cast<int>(e.id)].reset(CreateFontIndirectW(&spec));
        SendMessageW(element(e.id), WM_SETFONT, reinterpret_cast<WPARAM>(font(e.id)), FALSE);
    }
}

void MainWindow::applyDpi(int dpi)
{
    m_dpi = dpi;
    createFonts();
    placeElements();
    m_icon = windowIcon(GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon.get()));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon.get()));
    fitWindowToClientArea(nullptr);
    InvalidateRect(m_window, nullptr, TRUE);
}

void MainWindow::placeElements()
{
    for (const layout::Element& e : layout::kElements) {
        const RECT r = pixels(layout::placed(e.id, m_drawn.growth), m_dpi);
        SetWindowPos(element(e.id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::keepOnWorkArea()
{
    RECT frame{};
    GetWindowRect(m_window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& area = monitor.rcWork;
    const LONG left = std::max(area.left, std::min(frame.left, area.right - (frame.right - frame.left)));
    const LONG top = std::max(area.top, std::min(frame.top, area.bottom - (frame.bottom - frame.top)));
    if (left != frame.left || top != frame.top)
        SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void MainWindow::fitWindowToClientArea(const RECT* suggested)
{
    const RECT client = pixels(layout::clientArea(m_drawn.growth), m_dpi);
    RECT frame = client;
    AdjustWindowRectExForDpi(&frame, kWindowStyle, TRUE, kWindowExStyle, static_cast<UINT>(m_dpi));
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int x = 0;
    int y = 0;
    if (suggested) {
        x = suggested->left;
        y = suggested->top;
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(m_window, nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top, flags);
    // The frame's parts need not scale as the estimate assumes (a menu bar that
    // wraps, or one drawn at the system's DPI): make up the difference once.
    RECT actual{};
    GetClientRect(m_window, &actual);
    const int wrongWidth = client.right - actual.right;
    const int wrongHeight = client.bottom - actual.bottom;
    if (wrongWidth != 0 || wrongHeight != 0)
        SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left + wrongWidth,
                     frame.bottom - frame.top + wrongHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// Runs a command and then settles what it left behind. If the program has ended, the window is
// destroyed, which sets m_window to null through WM_NCDESTROY; otherwise the focus is repaired.
// Callers that go on to use the window or a control must test m_window first.
template <class Command>
void MainWindow::run(Command&& command)
{
    // Taken before the command, which may hide or disable the focused control; keepFocus then
    // searches on from there.
    const HWND previous = GetFocus();
    command();
    if (m_commands->ended()) {
        if (m_window)
            DestroyWindow(m_window);
        return;
    }
    keepFocus(previous);
}

bool MainWindow::load(const StartArguments& arguments)
{
    run([&] { m_commands->startUp(arguments); });
    if (!m_commands->ended())
        focusFirst();
    return !m_commands->ended();
}

HWND MainWindow::tabStopAfter(HWND control) const
{
    HWND next = GetNextDlgTabItem(m_window, control, FALSE);
    return next && IsChild(m_window, next) ? next : nullptr;
}

void MainWindow::focusFirst()
{
    // When the window is hidden the control takes the focus once it becomes active.
    HWND first = element(FirstFocus(m_drawn));
    m_lastFocus = first;
    if (first && GetActiveWindow() == m_window) {
        m_takingFocus = true;
        SetFocus(first);
        m_takingFocus = false;
    }
}

// A control that loses the focus by being hidden or disabled hands it on to the
// next tab stop, as a dialog does.
void MainWindow::keepFocus(HWND previous)
{
    if (!m_window)
        return;
    HWND focus = GetFocus();
    // A focus that is null, on the frame itself or on a hidden or disabled control does not count
    // as usable.
    const bool usable = focus && IsChild(m_window, focus) && IsWindowVisible(focus) && IsWindowEnabled(focus);
    if (usable) {
        m_lastFocus = focus;
        return;
    }
    if (focus && !IsChild(m_window, focus) && focus != m_window)
        return;  // the focus is in another window, such as the help viewer
    // Prefers the stop after the control that had the focus, so the user carries on nearby; if
    // there is none, the first usable stop takes over.
    HWND next = previous && IsChild(m_window, previous) ? tabStopAfter(previous) : nullptr;
    if (next && IsWindowVisible(next) && IsWindowEnabled(next)) {
        m_lastFocus = next;
        if (GetActiveWindow() == m_window) {
            m_takingFocus = true;
            SetFocus(next);
            m_takingFocus = false;
        }
    } else {
        focusFirst();
    }
}

// Accelerators go first, as the dialog manager might otherwise use the key. A true result means
// the message has been dealt with and must not be translated or dispatched again. Once the window
// is gone, nothing is taken, and the loop goes on by itself.
bool MainWindow::preTranslate(MSG& message)
{
    if (!m_window)
        return false;
    if (m_accelerators && TranslateAcceleratorW(m_window, m_accelerators.get(), &message))
        return true;
    return IsDialogMessageW(m_window, &message);
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The object comes with the creation; from here on every message reaches it.
        auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, and after
    // WM_NCDESTROY; those get the default handling.
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == NM_CUSTOMDRAW && answerIndexOf(static_cast<int>(header->idFrom)))
            return customDraw(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return controlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlID == static_cast<UINT>(kLogo)) {
            drawLogo(draw);
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(m_window, focus))
                m_lastFocus = focus;
        } else if (m_announcementDue) {
            // What changed while a box or the window's opening had the screen reader's ear.
            queueAnnouncement();
        }
        break;
    case kSayAnnouncement:
        raiseAnnouncement();
        return 0;
    case kMakeToolTips:
        createToolTips();
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT answer = AnswerGetObject(m_window, wParam, lParam, kAnnouncementObject))
            return answer;
        break;
    case kDescribeElement:
        if (lParam != kAnnouncementObject)
            break;
        *reinterpret_cast<Description*>(wParam) = {ROLE_SYSTEM_ALERT, m_announcement, STATE_SYSTEM_READONLY, {}};
        return TRUE;
    case WM_SETFOCUS:
        // The window itself takes no keys: the focus goes on to its control.
        if (m_lastFocus && IsWindowVisible(m_lastFocus) && IsWindowEnabled(m_lastFocus)) {
            m_takingFocus = true;
            SetFocus(m_lastFocus);
            m_takingFocus = false;
        } else {
            focusFirst();
        }
        return 0;
    case WM_MENUSELECT:
        showMenuToolTip(HIWORD(wParam) & MF_POPUP ? nullptr : reinterpret_cast<HMENU>(lParam), LOWORD(wParam));
        break;
    case WM_EXITMENULOOP:
        showMenuToolTip(nullptr, 0);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        // High contrast switched on or off, or another colour scheme or theme.
        measureScheme();
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WM_DPICHANGED:
        m_dpi = HIWORD(wParam);
        applyDpi(m_dpi);
        fitWindowToClientArea(reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        DestroyWindow(m_window);
        return 0;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProcW(m_window, message, wParam, lParam);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        m_window = nullptr;
        m_elements.fill(nullptr);
        if (onDestroyed)
            onDestroyed();
        return result;
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// Notification codes matter just for the options and OK. A menu item passes with whichever code
// comes, since a menu sends 0 and an accelerator 1.
void MainWindow::command(int id, int notification)
{
    if (const int index = answerIndexOf(id)) {
        if (notification == BN_CLICKED && !m_takingFocus)
            run([&] { m_commands->answerClicked(index); });
        return;
    }
    if (id == kOk) {
        if (notification == BN_CLICKED)
            run([&] { m_commands->ok(); });
        return;
    }
    // IDCANCEL from Esc among the rest: OK is not the cancel button.
    if (const auto item = itemOf(id))
        run([&] { m_commands->choose(*item); });
}

LRESULT CALLBACK MainWindow::elementProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR window)
{
    return reinterpret_cast<MainWindow*>(window)->handleElement(control, message, wParam, lParam);
}

bool MainWindow::takesKeys(HWND control) const
{
    const int id = GetDlgCtrlID(control);
    return answerIndexOf(id) != 0 || id == kOk;
}

// Every element answers assistive technology. On the options and OK every
// character goes to the key handling, Enter included, which the dialog manager would
// otherwise turn into a press of the focused button, and so do the arrows, which it
// would turn into a move to another control.
LRESULT MainWindow::handleElement(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT answer = AnswerGetObject(control, wParam, lParam))
            return answer;
        break;
    case kDescribeElement:
        *reinterpret_cast<Description*>(wParam) = describe(control);
        return TRUE;
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(control, message, wParam, lParam);
        if (!takesKeys(control))
            return code;
        code |= DLGC_WANTCHARS | DLGC_WANTARROWS;
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_CHAR: {
        if (!takesKeys(control))
            break;
        bool taken = false;
        run([&] { taken = m_commands->keyPress(static_cast<int>(wParam & 0xFFFF)); });
        if (taken || !m_window)
            return 0;
        break;  // the space bar still presses a focused OK
    }
    case WM_KEYDOWN: {
        const auto arrow = arrowOf(wParam);
        if (!arrow || !takesKeys(control))
            break;
        const int on = answerIndexOf(GetDlgCtrlID(control));
        bool taken = false;
        run([&] { taken = m_commands->keyPress(*arrow, on); });
        if (taken || !m_window)
            return 0;
        break;
    }
    case WM_PAINT:
        if (GetDlgCtrlID(control) == kQuestion) {
            paintQuestion(control);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        const bool taking = m_takingFocus;
        m_takingFocus = true;
        const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        m_takingFocus = taking;
        if (answerIndexOf(GetDlgCtrlID(control)))
            showFocusToolTip(control);
        return result;
    }
    case WM_KILLFOCUS:
        if (answerIndexOf(GetDlgCtrlID(control)))
            showFocusToolTip(nullptr);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, &MainWindow::elementProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

LRESULT MainWindow::controlColour(HDC dc, HWND control)
{
    const int index = elementIndex(GetDlgCtrlID(control));
    if (index < 0)
        return DefWindowProcW(m_window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    const layout::Element& e = layout::kElements[static_cast<std::size_t>(index)];
    SetTextColor(dc, textColour(e));
    // Transparent affects the text alone: the control's area is still filled with the brush
    // returned below, here the button face.
    if (e.background.kind == layout::Colour::Transparent) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, colourOf(e.background));
    }
    return reinterpret_cast<LRESULT>(brushOf(e.background));
}

namespace {

struct CircleState {
    bool checked = false;
    bool disabled = false;
    bool pressed = false;
    bool hot = false;
};

// The circle's place in bounds: at the left, centred in height, glyph pixels wide.
RECT circleIn(const RECT& bounds, int glyph)
{
    const int top = (bounds.top + bounds.bottom - glyph) / 2;
    return {bounds.left, top, bounds.left + glyph, top + glyph};
}

// The radio button's circle as the theme, or the classic look without one, draws it
// at the left of bounds; returns where it went.
RECT drawStockCircle(HWND control, HDC dc, const RECT& bounds, int dpi, const CircleState& look)
{
    if (HTHEME theme = OpenThemeData(control, L"Button")) {
        const int state = (look.checked ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL)
                        + (look.disabled  ? 3
                           : look.pressed ? 2
                           : look.hot     ? 1
                                          : 0);
        SIZE size{};
        int glyph = MulDiv(13, dpi, 96);
        if (SUCCEEDED(GetThemePartSize(theme, dc, BP_RADIOBUTTON, state, nullptr, TS_DRAW, &size)) && size.cx > 0)
            glyph = size.cx;
        RECT circle = circleIn(bounds, glyph);
        DrawThemeBackground(theme, dc, BP_RADIOBUTTON, state, &circle, nullptr);
        CloseThemeData(theme);
        return circle;
    }
    RECT circle = circleIn(bounds, MulDiv(13, dpi, 96));
    DrawFrameControl(dc, &circle, DFC_BUTTON,
                     DFCS_BUTTONRADIO | (look.checked ? DFCS_CHECKED : 0) | (look.pressed ? DFCS_PUSHED : 0)
                         | (look.disabled ? DFCS_INACTIVE : 0));
    return circle;
}

// A ring in outline on the window's colour, with a dot while checked: filled
// ellipses one inside the other, since a thin pen leaves gaps in so small a circle.
void drawOwnCircle(HDC dc, const RECT& circle, COLORREF outline, bool checked, int dpi)
{
    const int ring = std::max(2, MulDiv(3, dpi, 192));
    const int side = circle.right - circle.left;
    HBRUSH mark = CreateSolidBrush(outline);
    {
        const Selected noPen(dc, GetStockObject(NULL_PEN));
        const Selected outer(dc, mark);
        // Without a pen an ellipse ends a pixel short of its right and bottom edges.
        Ellipse(dc, circle.left, circle.top, circle.right + 1, circle.bottom + 1);
        {
            const Selected inner(dc, GetSysColorBrush(COLOR_WINDOW));
            Ellipse(dc, circle.left + ring, circle.top + ring, circle.right - ring + 1, circle.bottom - ring + 1);
        }
        if (checked) {
            const int inset = side * 3 / 10;
            Ellipse(dc, circle.left + inset, circle.top + inset, circle.right - inset + 1, circle.bottom - inset + 1);
        }
    }
    DeleteObject(mark);
}

accessibility::Rgb rgbOf(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF colourOf(accessibility::Rgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

// Themed radio buttons draw their text in the theme's colour, whatever the window
// asks for; so the options draw themselves, circle, navy text and focus frame.
LRESULT MainWindow::customDraw(NMCUSTOMDRAW& draw)
{
    // The whole option is painted at this first stage, and CDRF_SKIPDEFAULT keeps the control from
    // drawing over it.
    if (draw.dwDrawStage != CDDS_PREPAINT)
        return CDRF_DODEFAULT;
    paintAnswer(draw);
    return CDRF_SKIPDEFAULT;
}

std::optional<COLORREF> MainWindow::circleOutline(HWND control, HDC dc, const RECT& circle)
{
    const SIZE size{circle.right - circle.left, circle.bottom - circle.top};
    if (m_circle && m_circle->size.cx == size.cx && m_circle->size.cy == size.cy)
        return m_circle->outline;
    // The stock circle, unchecked, on the button face it stands on, read back.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int width = size.cx + 2;
    const int height = size.cy + 2;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(dc);
    std::vector<accessibility::Rgb> pixels;
    if (image && memory) {
        const Selected selected(memory, image);
        RECT all{0, 0, width, height};
        HBRUSH background = CreateSolidBrush(face);
        FillRect(memory, &all, background);
        DeleteObject(background);
        drawStockCircle(control, memory, all, m_dpi, {});
        GdiFlush();
        const auto* data = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i)
            pixels.push_back({static_cast<std::uint8_t>(data[i] >> 16), static_cast<std::uint8_t>(data[i] >> 8),
                              static_cast<std::uint8_t>(data[i])});
    }
    if (memory)
        DeleteDC(memory);
    if (image)
        DeleteObject(image);
    const accessibility::Rgb background = rgbOf(face);
    const accessibility::Rgb drawn = accessibility::StrongestPixel(pixels, background);
    const accessibility::Rgb outline = accessibility::OutlineColour(drawn, rgbOf(GetSysColor(COLOR_BTNTEXT)),
                                                                    background);
    m_circle = MeasuredCircle{size, outline == drawn ? std::nullopt : std::optional(colourOf(outline))};
    return m_circle->outline;
}

void MainWindow::paintAnswer(const NMCUSTOMDRAW& draw)
{
    HWND control = draw.hdr.hwndFrom;
    const int index = answerIndexOf(static_cast<int>(draw.hdr.idFrom));
    const layout::Element& e = layout::element(layout::answer(index));
    HDC dc = draw.hdc;
    RECT bounds{};
    GetClientRect(control, &bounds);
    FillRect(dc, &bounds, brushOf(e.background));

    const CircleState look{m_drawn.answers.at(static_cast<std::size_t>(index - 1)).selected,
                           (draw.uItemState & CDIS_DISABLED) != 0, (draw.uItemState & CDIS_SELECTED) != 0,
                           (draw.uItemState & CDIS_HOT) != 0};
    RECT circle = drawStockCircle(control, dc, bounds, m_dpi, look);
    if (const auto outline = circleOutline(control, dc, circle)) {
        FillRect(dc, &circle, brushOf(e.background));
        drawOwnCircle(dc, circle, *outline, look.checked, m_dpi);
    }

    const int length = GetWindowTextLengthW(control);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, caption.data(), length + 1);
    caption.resize(static_cast<std::size_t>(length));
    const Selected font(dc, this->font(e.id));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.disabled ? GetSysColor(COLOR_GRAYTEXT) : textColour(e));
    RECT text = bounds;
    text.left = circle.right + MulDiv(4, m_dpi, 96);
    // "&&" stands for "&": the captions carry no access keys.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_HIDEPREFIX;
    DrawTextW(dc, caption.c_str(), length, &text, format);
    const LRESULT cues = SendMessageW(control, WM_QUERYUISTATE, 0, 0);
    if ((draw.uItemState & CDIS_FOCUS) && !(cues & UISF_HIDEFOCUS) && length > 0) {
        RECT frame = text;
        DrawTextW(dc, caption.c_str(), length, &frame, format | DT_CALCRECT);
        const int height = frame.bottom - frame.top;
        frame.top = (bounds.top + bounds.bottom - height) / 2;
        frame.bottom = frame.top + height;
        InflateRect(&frame, 1, 0);
        frame.right = std::min(frame.right, bounds.right);
        // A solid frame in the text's colour: the dotted one the system draws XORs
        // the background and all but vanishes on a middle grey.
        const COLORREF textColour = this->textColour(e);
        HBRUSH frameBrush = CreateSolidBrush(colourOf(accessibility::OutlineColour(rgbOf(textColour), rgbOf(textColour),
                                                                                   rgbOf(GetSysColor(COLOR_BTNFACE)))));
        FrameRect(dc, &frame, frameBrush);
        DeleteObject(frameBrush);
    }
}

// The question's leading blanks indent every line, so that wrapped lines start under
// the first line's text, and its lines stand in the middle of the label's height.
void MainWindow::paintQuestion(HWND control)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(control, &paint);
    RECT bounds{};
    GetClientRect(control, &bounds);
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring caption = toWide(m_drawn.shownQuestion);
    std::size_t blanks = 0;
    while (blanks < caption.size() && blanks < 4 && caption[blanks] == L' ')
        ++blanks;
    const Selected font(dc, this->font(layout::Id::Question));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour(layout::element(layout::Id::Question)));
    SIZE indent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(blanks), &indent);
    // A question that reads right to left stands at the right, indented from there.
    const LONG_PTR reading = GetWindowLongPtrW(control, GWL_EXSTYLE);
    const bool right = (reading & WS_EX_RIGHT) != 0;
    RECT text = bounds;
    (right ? text.right : text.left) += right ? -indent.cx : indent.cx;
    const UINT format = (right ? DT_RIGHT : DT_LEFT) | ((reading & WS_EX_RTLREADING) ? DT_RTLREADING : 0) | DT_WORDBREAK
                      | DT_NOPREFIX | DT_EDITCONTROL;
    RECT measured = text;
    const int height = DrawTextW(dc, caption.c_str() + blanks, static_cast<int>(caption.size() - blanks), &measured,
                                 format | DT_CALCRECT);
    text.top += std::max<LONG>(0, (bounds.bottom - bounds.top - height) / 2);
    DrawTextW(dc, caption.c_str() + blanks, static_cast<int>(caption.size() - blanks), &text, format);
    EndPaint(control, &paint);
}

// An option cut to the screen shows its whole caption beside it while it has the
// focus, as the mouse shows it on hover.
void MainWindow::showFocusToolTip(HWND control)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_window;
    const int option = control ? answerIndexOf(GetDlgCtrlID(control)) : 0;
    m_focusToolTip = option ? m_drawn.answers[static_cast<std::size_t>(option - 1)].toolTip : Text();
    if (m_focusToolTip.empty()) {
        SendMessageW(m_menuToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    createToolTips();
    const std::wstring wide = toWide(m_focusToolTip);
    tool.lpszText = const_cast<wchar_t*>(wide.c_str());
    SendMessageW(m_menuToolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT bounds{};
    GetWindowRect(control, &bounds);
    SendMessageW(m_menuToolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(bounds.left, bounds.bottom + 2));
    SendMessageW(m_menuToolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

// The bitmap at its own size (in the window's pixels) from the inner top-left
// corner, cut off by the border, never shrunk to fit.
void MainWindow::drawLogo(const DRAWITEMSTRUCT& draw)
{
    const layout::Element& e = layout::element(layout::Id::Logo);
    // Fills first, as the picture may not cover the whole control; without a picture the plain
    // background remains.
    FillRect(draw.hDC, &draw.rcItem, brushOf(e.background));
    if (!m_logo)
        return;
    // The inner block ends the life of picture before DeleteDC, so its destructor runs while the
    // DC still exists.
    HDC source = CreateCompatibleDC(draw.hDC);
    {
        const Selected picture(source, m_logo.get());
        const int width = MulDiv(layout::kLogoWidth, m_dpi, 96);
        const int height = MulDiv(layout::kLogoHeight, m_dpi, 96);
        SetStretchBltMode(draw.hDC, HALFTONE);
        // HALFTONE stretching needs the brush origin set after the mode is chosen, or its pattern
        // can be misaligned.
        SetBrushOrgEx(draw.hDC, 0, 0, nullptr);
        StretchBlt(draw.hDC, 0, 0, width, height, source, 0, 0, layout::kLogoWidth, layout::kLogoHeight, SRCCOPY);
    }
    DeleteDC(source);
}

Description MainWindow::describe(HWND control) const
{
    Description description;
    const int index = elementIndex(GetDlgCtrlID(control));
    if (index < 0)
        return description;
    const layout::Element& e = layout::kElements[static_cast<std::size_t>(index)];
    switch (e.id) {
    case layout::Id::Question:
        description.name = m_drawn.questionName;
        break;
    case layout::Id::Logo:
        description.name = accessibility::LogoName();
        break;
    case layout::Id::Mark:
        description.name = m_drawn.mark;
        break;
    case layout::Id::PassMark:
        description.name = m_drawn.passMark;
        break;
    default:
        description.name = e.kind == layout::Kind::Option
                             ? m_drawn.answers[static_cast<std::size_t>(answerIndexOf(controlId(e.id)) - 1)].name
                             : layout::shownText(e);
        // The options' parent is the window, which a reader's where-am-I names by the
        // title: the question an option answers is its description instead.
        if (e.kind == layout::Kind::Option)
            description.description = m_drawn.questionName;
        break;
    }
    if (!IsWindowVisible(control))
        description.state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(control))
        description.state |= STATE_SYSTEM_UNAVAILABLE;
    if (e.tabStop) {
        description.state |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == control)
            description.state |= STATE_SYSTEM_FOCUSED;
    }
    switch (e.kind) {
    case layout::Kind::Label:
        description.role = ROLE_SYSTEM_STATICTEXT;
        description.state |= STATE_SYSTEM_READONLY;
        break;
    case layout::Kind::Option:
        description.role = ROLE_SYSTEM_RADIOBUTTON;
        if (m_drawn.answers[static_cast<std::size_t>(answerIndexOf(controlId(e.id)) - 1)].selected)
            description.state |= STATE_SYSTEM_CHECKED;
        break;
    case layout::Kind::Picture:
        description.role = ROLE_SYSTEM_GRAPHIC;
        description.state |= STATE_SYSTEM_READONLY;
        break;
    case layout::Kind::Button:
        description.role = ROLE_SYSTEM_PUSHBUTTON;
        break;
    }
    return description;
}

void MainWindow::measureScheme()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    const bool high = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)
                   && (contrast.dwFlags & HCF_HIGHCONTRASTON);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    m_scheme = {{GetRValue(face), GetGValue(face), GetBValue(face)}, high};
    m_circle.reset();
}

COLORREF MainWindow::textColour(const layout::Element& element) const
{
    return colourOf(accessibility::TextColour(element, m_scheme));
}

void MainWindow::updateAnswerTabStops()
{
    // The options are one stop for Tab: the selected one, or each while none is.
    const int selected = m_drawn.selectedAnswer();
    for (int i = 1; i <= 4; ++i)
        setStyle(answer(i), WS_TABSTOP, selected == 0 || selected == i);
}

// In an inactive window the option is only remembered, and WM_SETFOCUS gives it the focus later.
void MainWindow::focusAnswer(int option)
{
    HWND control = answer(option);
    m_lastFocus = control;
    if (GetActiveWindow() == m_window) {
        m_takingFocus = true;
        SetFocus(control);
        m_takingFocus = false;
    }
}

void MainWindow::setReadingOrder(HWND control, bool rightToLeft, bool aligned)
{
    // A Hebrew or Arabic text reads right to left, and the question stands at the right
    // as it begins there; a mirrored window has put it at the right already.
    const bool mirrored = (GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const LONG_PTR flags = WS_EX_RTLREADING | (aligned && !mirrored ? WS_EX_RIGHT : 0);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_EXSTYLE);
    const LONG_PTR wanted = rightToLeft ? style | flags : style & ~(WS_EX_RTLREADING | WS_EX_RIGHT);
    if (wanted != style) {
        SetWindowLongPtrW(control, GWL_EXSTYLE, wanted);
        InvalidateRect(control, nullptr, TRUE);
    }
}

void MainWindow::draw(const WindowState& state)
{
    const WindowState was = std::exchange(m_drawn, state);
    m_drawn.focus = 0;
    if (state.growth != was.growth) {
        // From where the window stands, and on the screen.
        placeElements();
        fitWindowToClientArea(nullptr);
        keepOnWorkArea();
        InvalidateRect(m_window, nullptr, TRUE);
    }
    if (state.shownTitle != was.shownTitle)
        SetWindowTextW(m_window, toWide(state.shownTitle).c_str());
    HWND question = element(layout::Id::Question);
    if (state.shownQuestion != was.shownQuestion) {
        setReadingOrder(question, state.questionRightToLeft, true);
        SetWindowTextW(question, toWide(state.shownQuestion).c_str());
        InvalidateRect(question, nullptr, TRUE);
    }
    if (state.questionToolTip != was.questionToolTip)
        setToolTip(question, state.questionToolTip);
    // A screen reader reads the new question (or the score), even one that reads as
    // the last did.
    if (state.questionShows != was.questionShows || state.questionName != was.questionName)
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, question, OBJID_CLIENT, CHILDID_SELF);
    for (int i = 1; i <= 4; ++i) {
        const auto& option = state.answers[static_cast<std::size_t>(i - 1)];
        const auto& before = was.answers[static_cast<std::size_t>(i - 1)];
        HWND control = answer(i);
        if (option.shown != before.shown) {
            setReadingOrder(control, option.rightToLeft, false);
            SetWindowTextW(control, toWide(option.shown).c_str());
        }
        if (option.toolTip != before.toolTip)
            setToolTip(control, option.toolTip);
        if (option.name != before.name)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
        if (option.visible != before.visible)
            ShowWindow(control, option.visible ? SW_SHOWNA : SW_HIDE);
        if (state.letters[static_cast<std::size_t>(i - 1)] != was.letters[static_cast<std::size_t>(i - 1)])
            ShowWindow(element(layout::letter(i)),
                       state.letters[static_cast<std::size_t>(i - 1)] ? SW_SHOWNA : SW_HIDE);
        if (option.selected != before.selected) {
            SendMessageW(control, BM_SETCHECK, option.selected ? BST_CHECKED : BST_UNCHECKED, 0);
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
        }
    }
    updateAnswerTabStops();
    if (state.logo != was.logo)
        ShowWindow(element(layout::Id::Logo), state.logo ? SW_SHOWNA : SW_HIDE);
    if (state.logoText != was.logoText)
        ShowWindow(element(layout::Id::LogoText), state.logoText ? SW_SHOWNA : SW_HIDE);
    if (state.ok != was.ok)
        EnableWindow(ok(), state.ok ? TRUE : FALSE);
    if (state.mark != was.mark)
        SetWindowTextW(element(layout::Id::Mark), toWide(state.mark).c_str());
    if (state.passMark != was.passMark)
        SetWindowTextW(element(layout::Id::PassMark), toWide(state.passMark).c_str());
    // The focused option's whole caption follows a new caption.
    if (HWND focus = GetFocus(); focus && answerIndexOf(GetDlgCtrlID(focus)) && IsChild(m_window, focus))
        showFocusToolTip(focus);
    for (const auto& entry : menus::kMenus) {
        bool changed = false;
        for (const auto& item : menus::kItems)
            changed = changed || (item.menu == entry.menu && state.item(item.item) != was.item(item.item));
        if (changed)
            layOutMenu(entry.menu);
    }
    if (state.focus != 0)
        focusAnswer(state.focus);
    if (state.announcements != was.announcements) {
        m_announcementDue = true;
        if (GetActiveWindow() == m_window)
            queueAnnouncement();
    }
}

void MainWindow::queueAnnouncement()
{
    PostMessageW(m_window, kSayAnnouncement, 0, 0);
}

void MainWindow::raiseAnnouncement()
{
    if (!m_announcementDue || GetActiveWindow() != m_window)
        return;
    m_announcementDue = false;
    int focused = 0;
    for (int i = 1; i <= 4; ++i)
        if (GetFocus() == answer(i))
            focused = i;
    m_announcement = accessibility::Announcement(m_drawn, focused);
    // user32's, like every event the window raises: oleacc loads only once a screen
    // reader asks for the object.
    NotifyWinEvent(EVENT_SYSTEM_ALERT, m_window, kAnnouncementObject, CHILDID_SELF);
}

}  // namespace kestrelon::win32
