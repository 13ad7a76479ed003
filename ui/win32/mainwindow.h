#pragma once
// MainWindow, the quiz player's one window, in plain Win32 (wide API only).
//
// The pieces: MainWindow creates the window and its child controls from the shared
// layout table (twips turned into pixels at the window's own DPI) and its menus from
// the shared menu table, and is the QuizWindow the commands draw through;
// WindowCommands holds the window's behaviour and the quiz session; a Platform
// (Win32Platform in the program, a test double in the tests) supplies the Open
// dialog, message boxes, the registry settings, the program directory and the help
// viewer.
//
// The flow is one way per event: WM_COMMAND from a control or a menu item, or
// WM_CHAR or an arrow key on an option or on OK, calls one command of WindowCommands, which decides
// what it does and hands the window's state back through draw(), already cut to the
// room measured here; draw() touches only the controls whose state changed. When a
// command has ended the program, the window is destroyed once the command has
// returned.
//
// Controls and menu items carry the ids of controlids.h. Win32 menus cannot hide an
// item, so a menu is laid out anew from the state drawn whenever one of its items
// changes.
//
// Assistive technology: every control answers WM_GETOBJECT with the role, name and
// state describe() gives it (accessibleelement.h), with the names accessibility.h
// makes, and the window raises the name and state changes it makes itself. In high
// contrast, and on a dark scheme, the fixed text colours give way to the system's.

#include "accessibility.h"
#include "accessibleelement.h"
#include "controlids.h"
#include "handles.h"
#include "layout.h"
#include "startarguments.h"
#include "quizwindow.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kestrelon {

class Platform;
class RandomSource;
class WindowCommands;

namespace win32 {

class MainWindow : public QuizWindow, public WindowMeasure {
public:
    // platform and random must outlive the window. The window is created hidden.
    MainWindow(Platform& platform, RandomSource& random);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The load event: start-up, run before the window is first shown, with what the
    // command line asked for (startarguments.h); it may ask for a quiz file.
    // False when the program ended on the way: the window must then never be shown.
    bool load(const StartArguments& arguments = {});

    // Null once the window has been destroyed.
    HWND handle() const { return m_window; }
    HWND element(layout::Id id) const { return m_elements[static_cast<int>(id)]; }
    HWND answer(int index) const { return element(layout::answer(index)); }
    HWND ok() const { return element(layout::Id::Ok); }
    HMENU menu(menus::Menu menu) const { return m_menus[static_cast<std::size_t>(menu)]; }
    HMENU fileMenu() const { return menu(menus::Menu::File); }
    HMENU helpMenu() const { return menu(menus::Menu::Help); }
    // The tool tip shown over a control or a category item: the whole caption when
    // it was cut, empty otherwise.
    Text toolTip(HWND control) const;
    Text toolTip(menus::Item item) const { return m_drawn.item(item).toolTip; }
    int dpi() const { return m_dpi; }
    HFONT font(layout::Id id) const;
    WindowCommands& commands() { return *m_commands; }

    // Run once the window has been destroyed, by Exit, the close button or a command
    // that ended the program; the program ends its message loop here.
    std::function<void()> onDestroyed;

    // The message loop's part: the menu table's shortcut keys, then Tab and Enter as a
    // dialog handles them.
    bool preTranslate(MSG& message);

    const WindowMeasure& measure() const override { return *this; }
    captions::Room room(layout::Id element) const override;
    int textWidth(layout::Id element, TextView text) const override;
    int pixelsPerInch() const override { return m_dpi; }
    Extent workArea() const override;
    void draw(const WindowState& state) override;
    // The tool tip shown beside the focused option, empty when none shows.
    Text focusToolTip() const { return IsWindowVisible(m_menuToolTip) ? m_focusToolTip : Text(); }

    // The window's own accessible object that says a change in place to a screen
    // reader (accessibility::Announcement): an alert, named by what it says, raised
    // with EVENT_SYSTEM_ALERT once the window is active and the focus has moved.
    static constexpr LONG kAnnouncementObject = 1;

private:
    // A quiz text's reading order on control, and on the question its alignment too.
    void setReadingOrder(HWND control, bool rightToLeft, bool aligned);

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK elementProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR window);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleElement(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    // An option or OK: the controls that take the focus and the keys.
    bool takesKeys(HWND control) const;
    Description describe(HWND control) const;
    // The user's colour scheme as the system has it now.
    void measureScheme();
    COLORREF textColour(const layout::Element& element) const;

    void createElements();
    void createMenus();
    // Once: the tool tips, with the texts drawn so far.
    void createToolTips();
    void layOutMenu(menus::Menu menu);
    void setToolTip(HWND control, const Text& text);
    void showMenuToolTip(HMENU menu, UINT id);
    void focusAnswer(int option);
    // Raises the announcement once the messages in the queue (the focus's, the
    // activation's) have gone; the text is taken then, with the focus as it is.
    void queueAnnouncement();
    void raiseAnnouncement();
    void applyDpi(int dpi);
    void createFonts();
    void fitWindowToClientArea(const RECT* suggested);
    // Every element at its place in the window as grown for the texts drawn.
    void placeElements();
    void keepOnWorkArea();
    void paintQuestion(HWND control);
    void showFocusToolTip(HWND control);
    void command(int id, int notification);
    LRESULT controlColour(HDC dc, HWND control);
    LRESULT customDraw(NMCUSTOMDRAW& draw);
    void paintAnswer(const NMCUSTOMDRAW& draw);
    // The colour an option's circle is drawn in when the theme's, or the classic
    // look's, does not stand out at 3:1 from the window; none while it does.
    std::optional<COLORREF> circleOutline(HWND control, HDC dc, const RECT& circle);
    void drawLogo(const DRAWITEMSTRUCT& draw);
    void updateAnswerTabStops();
    void keepFocus(HWND previous);
    void focusFirst();
    HWND tabStopAfter(HWND control) const;
    // Runs one command, then destroys the window if the command ended the program.
    template <class Command>
    void run(Command&& command);

    std::unique_ptr<WindowCommands> m_commands;

    HWND m_window = nullptr;
    std::array<HWND, layout::kElementCount> m_elements{};
    HMENU m_menuBar = nullptr;
    Accelerators m_accelerators;
    std::array<HMENU, menus::kMenus.size()> m_menus{};
    // What the controls and menus show now.
    WindowState m_drawn;
    // Owned by the window, and destroyed with it.
    HWND m_toolTips = nullptr;     // over the question and the options
    HWND m_menuToolTip = nullptr;  // tracked beside a category item
    accessibility::Scheme m_scheme;
    // The theme's circle measured against the scheme, at the circle's size.
    struct MeasuredCircle {
        SIZE size;
        std::optional<COLORREF> outline;
    };
    std::optional<MeasuredCircle> m_circle;
    int m_dpi = 96;
    std::array<Font, layout::kElementCount> m_fonts;
    Bitmap m_logo;
    Icon m_icon;
    HWND m_lastFocus = nullptr;
    Text m_focusToolTip;
    // What the announcement object says, as last raised; and that one is still to be.
    Text m_announcement;
    bool m_announcementDue = false;
    // Set while a control takes the focus: a radio button that gets the focus tells
    // its parent it was clicked, which is no choice of the user's.
    bool m_takingFocus = false;
};

}  // namespace win32
}  // namespace kestrelon
