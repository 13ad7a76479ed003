// The window as it is built, read back through the Windows API: every element's
// place, size, text, font and visibility at the window's DPI, the fixed client
// area, the title-bar buttons, the tab order, the resources and the manifest.

#include "about.h"
#include "captionpolicy.h"
#include "mainwindowsupport.h"
#include "namedcases.h"

#include <commctrl.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kestrelon::test;

namespace kestrelon {
namespace {

// Window tests build a Session, which creates the main window without showing it, and compare what
// Windows reports for its handles with literal values written for 96 dpi. Two tables drive the
// parameterized tests, one for place, text and font, one for colours; the remaining tests cover
// one behaviour apiece. placeInClient and fontOf turn a control handle into measurements that
// several of them share. Tests about focus or tab order write a quiz and call loadAndShow first,
// because start-up decides which controls are shown and where the focus lies. The resource tests
// need no window: they read the icon, version block and manifest out of the running executable.
RECT placeInClient(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    // Treats the RECT as two POINTs, hence the count of 2, and moves both corners from screen
    // coordinates to those of the parent's client area.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Asks the control itself for its font. A control that was never given one answers with a null
// handle; GetObjectW then fills nothing in, and the zeroed LOGFONTW fails the comparisons of
// height and face.
LOGFONTW fontOf(HWND control)
{
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

// Place, size, text and font size are the shared face case's; here what only Win32
// has: the control's class, its id and its font's face.
struct ElementCase {
    const char* name;
    layout::Id id;
    const wchar_t* windowClass;
    const wchar_t* family;
};

class ElementAtItsPlace : public testing::TestWithParam<ElementCase> {
protected:
    // Built anew for every table row, so no row sees a window that another has changed.
    Session session;
};

TEST_P(ElementAtItsPlace, IsAControlOfItsClassIdAndFace)
{
    const ElementCase& c = GetParam();
    HWND control = session.element(c.id);
    ASSERT_TRUE(control);
    EXPECT_EQ(GetParent(control), session.hwnd());
    EXPECT_EQ(GetDlgCtrlID(control), win32::kFirstElement + static_cast<int>(c.id));
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    EXPECT_EQ(_wcsicmp(className, c.windowClass), 0) << className;
    EXPECT_STREQ(fontOf(control).lfFaceName, c.family);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Elements, ElementAtItsPlace,
    testing::Values(ElementCase{"Question", layout::Id::Question, L"Static", L"MS Sans Serif"},
                    ElementCase{"Letter1", layout::Id::Letter1, L"Static", L"MS Sans Serif"},
                    ElementCase{"Letter2", layout::Id::Letter2, L"Static", L"MS Sans Serif"},
                    ElementCase{"Letter3", layout::Id::Letter3, L"Static", L"MS Sans Serif"},
                    ElementCase{"Letter4", layout::Id::Letter4, L"Static", L"MS Sans Serif"},
                    ElementCase{"Answer1", layout::Id::Answer1, L"Button", L"MS Sans Serif"},
                    ElementCase{"Answer2", layout::Id::Answer2, L"Button", L"MS Sans Serif"},
                    ElementCase{"Answer3", layout::Id::Answer3, L"Button", L"MS Sans Serif"},
                    ElementCase{"Answer4", layout::Id::Answer4, L"Button", L"MS Sans Serif"},
                    ElementCase{"Logo", layout::Id::Logo, L"Static", L"MS Sans Serif"},
                    ElementCase{"LogoText", layout::Id::LogoText, L"Static", L"Cabin Sketch"},
                    ElementCase{"Ok", layout::Id::Ok, L"Button", L"MS Sans Serif"},
                    ElementCase{"Mark", layout::Id::Mark, L"Static", L"MS Sans Serif"},
                    ElementCase{"PassMark", layout::Id::PassMark, L"Static", L"MS Sans Serif"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The display face comes with the program: the logo text gets it, not a stand-in.
// What the tool tip control itself holds for control, as the mouse would show it:
// the window's tips are made after its first paint, with what was drawn before.
std::wstring toolTipControlText(HWND window, HWND control)
{
    struct Search {
        HWND owner;
        HWND found;
    } search{window, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM lParam) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lParam);
            wchar_t name[32] = {};
            GetClassNameW(candidate, name, 32);
            if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(candidate, GW_OWNER) == s.owner
                && (GetWindowLongPtrW(candidate, GWL_STYLE) & TTS_ALWAYSTIP))
                s.found = candidate;
            return s.found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return L"(no tool tips)";
    std::wstring text(captions::kToolTipChars + 8, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageW(search.found, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(wcslen(text.c_str()));
    return text;
}

TEST(MainWindow, ToolTipsHoldTheWholeCaptionsDrawnBeforeThem)
{
    Session session;
    const std::string value(3000, 'v');
    std::vector<std::string> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "DEFAULT=all", "DATA=OBJECT", "Trees;Bark"};
    for (const char* subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"})
        lines.push_back(std::string(subject) + ";" + subject + value);
    lines.insert(lines.end(), {"", "QUESTIONS", "1-3 Which bark is " + value + "?", "SCORES"});
    session.writeQuiz("Orvandel.txt", QuizBytes(lines));
    ASSERT_TRUE(session.window->load());
    // The first question drawn while the window's queue has yet to make the tips.
    SendMessageW(session.ok(), BM_CLICK, 0, 0);
    session.show();

    const auto expectWhole = [&](HWND control, const char* what) {
        const Text whole = session.window->toolTip(control);
        ASSERT_FALSE(whole.empty()) << what;
        EXPECT_EQ(toolTipControlText(session.hwnd(), control), toWide(whole)) << what;
    };
    expectWhole(session.question(), "question");
    expectWhole(session.answer(1), "option 1");
    // And what is drawn after them.
    session.click(session.answer(1));
    session.click(session.ok());
    expectWhole(session.question(), "next question");
}

TEST(MainWindow, LogoTextIsSetInTheDisplayFace)
{
    Session session;
    HWND logoText = session.element(layout::Id::LogoText);
    win32::WindowDc dc(logoText);
    const win32::Selected font(dc.get(), session.window->font(layout::Id::LogoText));
    wchar_t face[LF_FACESIZE] = {};
    // Reports the face GDI picked for the selected font. If the font were not available to the
    // process, another name would come back here although the LOGFONTW still held the wanted one.
    GetTextFaceW(dc.get(), LF_FACESIZE, face);
    EXPECT_STREQ(face, L"Cabin Sketch");
}

TEST(MainWindow, ClientAreaIsFixedAndTitleBarHasCloseButtonOnly)
{
    Session session;
    HWND window = session.hwnd();
    const int dpi = session.window->dpi();
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, MulDiv(347, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(185, dpi, 96));

    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(windowText(window), L"Kestrelon");
    EXPECT_TRUE(GetMenu(window));
    // Not shown before start-up has run.
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST(MainWindow, FollowsTheDpiOfItsMonitor)
{
    // What Windows sends when the window moves to a screen at 150 %.
    Session session;
    RECT suggested{100, 100, 700, 500};
    // Both words of wParam carry the new dpi, and lParam points to the rectangle Windows proposes.
    // That proposal is 600 pixels wide, while the client area is expected at the layout's own
    // scaled size.
    SendMessageW(session.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(session.window->dpi(), 144);
    RECT client{};
    GetClientRect(session.hwnd(), &client);
    // The layout measures given to toPixels are fifteen to a pixel at 96 dpi: 5205 is 347 × 15 and
    // 2775 is 185 × 15. At 144 dpi they come to 520.5 and 277.5 pixels.
    EXPECT_EQ(client.right, layout::toPixels(5205, 144));  // 520.5 rounds up
    EXPECT_EQ(client.bottom, layout::toPixels(2775, 144));
    const RECT ok = placeInClient(session.ok());
    // 136 × 1.5 is 204, and the top below is 152 × 1.5, or 228.
    EXPECT_EQ(ok.left, 204);
    EXPECT_EQ(ok.top, 228);
    EXPECT_EQ(ok.right - ok.left, layout::toPixels(975, 144));
    EXPECT_EQ(fontOf(session.question()).lfHeight, -24);  // 12 point at 144 dpi
    // 9.75 × 144 / 72 is 19.5, which rounds away from zero to 20.
    EXPECT_EQ(fontOf(session.answer(1)).lfHeight, -20);   // 9.75 point
}

TEST(MainWindow, OkIsNeitherDefaultNorCancelButton)
{
    Session session;
    const LONG_PTR style = GetWindowLongPtrW(session.ok(), GWL_STYLE);
    // The button type is a number in the low bits, not a flag, and BS_PUSHBUTTON is 0; it has to
    // be masked out and compared.
    EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
    const LRESULT code = SendMessageW(session.ok(), WM_GETDLGCODE, 0, 0);
    EXPECT_FALSE(code & DLGC_DEFPUSHBUTTON);
    // The dialog manager reports Enter and Esc as WM_COMMAND with IDOK and IDCANCEL. A button with
    // either id could not be told from the key, so this one must have neither.
    EXPECT_NE(GetDlgCtrlID(session.ok()), IDOK);
    EXPECT_NE(GetDlgCtrlID(session.ok()), IDCANCEL);
    // Esc reaches the window as IDCANCEL and does nothing.
    session.writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    SendMessageW(session.hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(session.hwnd()));
    EXPECT_EQ(session.quiz().questionNumber(), 0);
}

// Tab walks the table's order over what is shown and enabled: the options are one
// stop, labels and the picture none.
TEST(MainWindow, TabOrderSkipsLabelsAndHiddenOptions)
{
    Session session;
    session.writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    // The options are hidden at first, so the focus starts on OK, the only stop.
    EXPECT_EQ(GetFocus(), session.ok());
    EXPECT_EQ(GetNextDlgTabItem(session.hwnd(), session.ok(), FALSE), session.ok());

    session.click(session.ok());  // the first question: options shown, none selected
    std::vector<HWND> chain;
    HWND stop = session.answer(2);
    for (int i = 0; i < 5; ++i) {
        chain.push_back(stop);
        stop = GetNextDlgTabItem(session.hwnd(), stop, FALSE);
    }
    // OK is disabled until an option is chosen.
    EXPECT_EQ(chain, (std::vector<HWND>{session.answer(2), session.answer(3), session.answer(4), session.answer(1),
                                        session.answer(2)}));
    // With an option selected, it alone is the options' stop: the shared face case.
}

TEST(MainWindow, FocusMovesOnWhenOkIsDisabled)
{
    Session session;
    session.writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
    ASSERT_TRUE(session.loadAndShow());
    // A precondition: only if OK holds the focus does disabling it leave the focus with nowhere to
    // stay.
    ASSERT_EQ(GetFocus(), session.ok());
    session.click(session.ok());
    // OK is disabled after the new question; the next tab stop takes the focus,
    // and no option is chosen by it.
    EXPECT_FALSE(IsWindowEnabled(session.ok()));
    EXPECT_EQ(GetFocus(), session.answer(1));
    EXPECT_EQ(session.selectedAnswer(), 0);
    EXPECT_FALSE(IsWindowEnabled(session.ok()));
}

TEST(MainWindow, LabelsWrapAndNeverGrow)
{
    Session session;
    const std::wstring longQuestion = L"12. Which of the following long-winded descriptions names the one and only "
                                      L"element whose atomic number is exactly twelve, and why?";
    const WindowState before = session.window->commands().state();
    WindowState state = before;
    state.showQuestion(toText(longQuestion));
    Lay(state, before, *session.window);
    session.window->draw(state);
    HWND question = session.question();
    // The cut, its tool tip and the size kept are the shared face case's; here how
    // the label wraps what it shows.
    const std::wstring shown = windowText(question);
    const RECT r = placeInClient(question);
    // A word-wrapping label that never marks access keys.
    const LONG_PTR style = GetWindowLongPtrW(question, GWL_STYLE);
    EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
    EXPECT_TRUE(style & SS_NOPREFIX);
    // What is shown fits the label as it wraps it; two lines of its own font fit.
    win32::WindowDc dc(question);
    const win32::Selected font(dc.get(), session.window->font(layout::Id::Question));
    RECT needed{0, 0, r.right - r.left, 0};
    DrawTextW(dc.get(), shown.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_LE(needed.bottom, r.bottom - r.top);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    EXPECT_LE(2 * metrics.tmHeight, r.bottom - r.top);
}

struct ColourCase {
    const char* name;
    layout::Id id;
    COLORREF text;
    // Kept as an index and not as a colour because the test looks up both the colour and the
    // system brush for it.
    int background;  // a system colour, or -1 for none of its own
};

class ElementColours : public testing::TestWithParam<ColourCase> {};

// The colours a label or option asks its window for as it paints.
TEST_P(ElementColours, AreThoseOfTheTable)
{
    const ColourCase& c = GetParam();
    Session session;
    HWND control = session.element(c.id);
    win32::WindowDc dc(control);
    SetBkMode(dc.get(), OPAQUE);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        session.hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(control)));
    EXPECT_EQ(GetTextColor(dc.get()), c.text);
    if (c.background < 0) {
        EXPECT_EQ(GetBkMode(dc.get()), TRANSPARENT);
    } else {
        EXPECT_EQ(GetBkMode(dc.get()), OPAQUE);
        EXPECT_EQ(GetBkColor(dc.get()), GetSysColor(c.background));
        EXPECT_EQ(brush, GetSysColorBrush(c.background));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ElementColours,
    testing::Values(ColourCase{"QuestionNavyOnNothing", layout::Id::Question, RGB(0, 0, 128), -1},
                    ColourCase{"LetterNavyOnButtonFace", layout::Id::Letter2, RGB(0, 0, 128), COLOR_BTNFACE},
                    ColourCase{"MarkGreenOnButtonFace", layout::Id::Mark, RGB(0, 100, 0), COLOR_BTNFACE},
                    ColourCase{"AnswerNavy", layout::Id::Answer3, RGB(0, 0, 128), COLOR_BTNFACE},
                    ColourCase{"LogoTextGreenOnButtonFace", layout::Id::LogoText, RGB(0, 128, 0), COLOR_BTNFACE},
                    ColourCase{"LogoWindowColours", layout::Id::Logo, GetSysColor(COLOR_WINDOWTEXT), COLOR_WINDOW}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, LogoIsDrawnAtItsOwnSizeAndClipped)
{
    Session session;
    session.show();
    HWND logo = session.element(layout::Id::Logo);
    EXPECT_TRUE(GetWindowLongPtrW(logo, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    RECT inside{};
    GetClientRect(logo, &inside);
    // The bitmap is larger than the inside of the box.
    ASSERT_LT(inside.right, MulDiv(layout::kLogoWidth, session.window->dpi(), 96));
    ASSERT_LT(inside.bottom, MulDiv(layout::kLogoHeight, session.window->dpi(), 96));

    win32::Bitmap bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_BITMAP,
                                                         0, 0, LR_CREATEDIBSECTION)));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, layout::kLogoWidth);
    EXPECT_EQ(info.bmHeight, layout::kLogoHeight);
    EXPECT_EQ(info.bmBitsPixel, 24);

    // Drawn into a memory picture of the box's inside, pixel for pixel at 96 dpi.
    ASSERT_EQ(session.window->dpi(), 96) << "the pixel check below assumes 96 dpi";
    HDC screen = GetDC(nullptr);
    HDC shown = CreateCompatibleDC(screen);
    HDC source = CreateCompatibleDC(screen);
    win32::Bitmap canvas(CreateCompatibleBitmap(screen, inside.right, inside.bottom));
    ReleaseDC(nullptr, screen);
    {
        const win32::Selected target(shown, canvas.get());
        const win32::Selected picture(source, bitmap.get());
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_STATIC;
        draw.CtlID = win32::kLogo;
        draw.hwndItem = logo;
        draw.hDC = shown;
        draw.rcItem = inside;
        SendMessageW(session.hwnd(), WM_DRAWITEM, win32::kLogo, reinterpret_cast<LPARAM>(&draw));
        for (const POINT p : {POINT{0, 0}, POINT{inside.right - 1, 0}, POINT{0, inside.bottom - 1},
                              POINT{inside.right - 1, inside.bottom - 1}, POINT{inside.right / 2, inside.bottom / 2}})
            EXPECT_EQ(GetPixel(shown, p.x, p.y), GetPixel(source, p.x, p.y)) << p.x << "," << p.y;
    }
    DeleteDC(shown);
    DeleteDC(source);
}

TEST(Resources, IconAndVersionAreCompiledIn)
{
    HMODULE self = GetModuleHandleW(nullptr);
    win32::Icon icon(static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0)));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 16);
    EXPECT_EQ(colour.bmHeight, 16);
    // GetIconInfo hands out copies of both bitmaps, which belong to the caller and are not freed
    // with the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointer received leads into block and needs no freeing, but is valid only as long as
    // block lives. The same holds for the strings below.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Version parts are packed two to a DWORD: 1.0.2 has 1 and 0 in the high and low words of the
    // first and 2 in the high word of the second. The fourth part is not compared.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 0);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), 2);

    // Looks a name up in the string table for US English (0409) in Unicode (04B0). A missing entry
    // yields an empty string, so the comparison reports it.
    const auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT chars = 0;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars))
            return std::wstring();
        return std::wstring(value);
    };
    const AppInfo& app = ThisApplication();
    // These texts exist both in the version resource and in ThisApplication; a change to one has
    // to be made in the other.
    EXPECT_EQ(text(L"CompanyName"), toWide(app.companyName));
    EXPECT_EQ(text(L"LegalCopyright"), toWide(app.legalCopyright));
    EXPECT_EQ(text(L"LegalTrademarks"), toWide(app.legalTrademarks));
    EXPECT_EQ(text(L"Comments"), toWide(app.comments));
    EXPECT_EQ(text(L"ProductName"), L"Kestrelon");
    // The version string is an entry separate from the packed numbers above, so a new version
    // number means changing both.
    EXPECT_EQ(text(L"FileVersion"), L"1.0.2");
}

TEST(Resources, ManifestAsksForPerMonitorDpiAndCommonControls6)
{
    HMODULE self = GetModuleHandleW(nullptr);
    // Id 1 is where Windows looks for the manifest of an executable when it starts the process.
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_TRUE(found);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(self, found)));
    // Resource data has no terminating null, so the length must come from SizeofResource.
    const std::string manifest(bytes, SizeofResource(self, found));
    // Searched for as text because the awareness value checked at the end is the same for both
    // per-monitor modes.
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    // The match spans two attributes, so the manifest must have version directly after name,
    // separated by one space.
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0"), std::string::npos);
    // The process runs as the manifest says.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
}  // namespace kestrelon
