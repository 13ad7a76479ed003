#pragma once
// Frm, the quiz player's one window, in plain Win32 (wide API only).
//
// The pieces: Frm creates the window and its child controls from the shared layout
// table (twips turned into pixels at the window's own DPI) and is the QuizWindow
// that the engine writes to; WindowCommands holds the window's behaviour and owns
// the quiz object (Build, in CurrentQuiz) and the current file's path; a Platform
// (Win32Platform in the program, a test double in the tests) supplies the Open
// dialog, message boxes, the registry settings, the program directory and the help
// viewer.
//
// The flow is one way per event: WM_COMMAND from a control or a menu item, or
// WM_CHAR on an option or on OK, calls one command of WindowCommands; the command
// calls a public operation of Build; Build writes the question, options, logo, OK
// and menu items back through the QuizWindow functions below, which touch only the
// controls. Frm decides nothing itself. When a command has ended the program, Frm
// destroys its window once the command has returned.
//
// Controls and menu items carry the ids of controlids.h. Win32 menus cannot hide an
// item, so Frm keeps the File menu as a list of items with their captions, marks and
// visibility, and lays the menu out anew from it whenever one of them changes.

#include "controlids.h"
#include "handles.h"
#include "layout.h"
#include "quizwindow.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kestrelon {

class Platform;
class RandomSource;
class WindowCommands;

namespace win32 {

class Frm : public QuizWindow {
public:
    // platform and random must outlive the window. The window is created hidden.
    Frm(Platform& platform, RandomSource& random);
    ~Frm() override;
    Frm(const Frm&) = delete;
    Frm& operator=(const Frm&) = delete;

    // The load event: start-up, run before the window is first shown; it may ask for
    // a quiz file. False when the program ended on the way: the window must then
    // never be shown.
    bool load();

    // Null once the window has been destroyed.
    HWND handle() const { return m_window; }
    HWND element(layout::Id id) const { return m_elements[static_cast<int>(id)]; }
    HWND answer(int index) const { return element(layout::answer(index)); }
    HWND ok() const { return element(layout::Id::Ok); }
    HMENU fileMenu() const { return m_fileMenu; }
    HMENU helpMenu() const { return m_helpMenu; }
    int dpi() const { return m_dpi; }
    HFONT font(layout::Id id) const;
    WindowCommands& commands() { return *m_commands; }

    // Run once the window has been destroyed, by Exit, the close button or a command
    // that ended the program; the program ends its message loop here.
    std::function<void()> onDestroyed;

    // The message loop's part: Tab, the arrows and Enter as a dialog handles them.
    bool preTranslate(MSG& message);

    void setTitle(const Text& title) override;
    void setAllVisible(bool visible) override;
    void setAllChecked(bool checked) override;
    Text allCaption() const override;
    void setCategoryCaption(int index, const Text& caption) override;
    Text categoryCaption(int index) const override;
    void setCategoryVisible(int index, bool visible) override;
    void setCategoryChecked(int index, bool checked) override;
    void setCategorySeparatorVisible(bool visible) override;
    void setQuestion(const Text& caption) override;
    void setAnswerCaption(int index, const Text& caption) override;
    void setAnswerVisible(int index, bool visible) override;
    bool answerVisible(int index) const override;
    void setAnswerSelected(int index, bool selected) override;
    bool answerSelected(int index) const override;
    void setLetterVisible(int index, bool visible) override;
    void setLogoVisible(bool visible) override;
    void setLogoTextVisible(bool visible) override;
    void setOkEnabled(bool enabled) override;
    void showExplanation(const Text& text) override;
    Text filename() const override;

private:
    struct MenuItem {
        int id;
        Text caption;  // empty for a separator
        bool separator = false;
        bool visible = true;
        bool checked = false;
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK elementProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR frm);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleElement(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

    void createElements();
    void createMenus();
    void layOutFileMenu();
    MenuItem& menuItem(int id);
    const MenuItem& menuItem(int id) const;
    void applyDpi(int dpi);
    void createFonts();
    void fitWindowToClientArea(const RECT* suggested);
    void command(int id, int notification);
    LRESULT controlColour(HDC dc, HWND control);
    LRESULT customDraw(NMCUSTOMDRAW& draw);
    void paintAnswer(const NMCUSTOMDRAW& draw);
    void drawLogo(const DRAWITEMSTRUCT& draw);
    void updateAnswerTabStops();
    void keepFocus(HWND previous);
    void focusFirst();
    HWND tabStopAfter(HWND control) const;
    // Runs one command, then destroys the window if the command ended the program.
    template <class Command>
    void run(Command&& command);

    Platform& m_platform;
    std::unique_ptr<WindowCommands> m_commands;

    HWND m_window = nullptr;
    std::array<HWND, layout::kElementCount> m_elements{};
    HMENU m_menuBar = nullptr;
    HMENU m_fileMenu = nullptr;
    HMENU m_helpMenu = nullptr;
    std::vector<MenuItem> m_fileItems;
    int m_dpi = 96;
    std::array<Font, layout::kElementCount> m_fonts;
    Bitmap m_logo;
    Icon m_icon;
    HWND m_lastFocus = nullptr;
    // Set while a control takes the focus: a radio button that gets the focus tells
    // its parent it was clicked, which is no choice of the user's.
    bool m_takingFocus = false;
};

}  // namespace win32
}  // namespace kestrelon
