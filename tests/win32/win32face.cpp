// The Win32 window as the shared window cases see it: acts as window messages, the
// keys through the message loop's dialog manager as a real loop passes them, and
// what the controls and menus show read back through the Windows API.

#include "mainwindowsupport.h"

#include "checkerface.h"
#include "grab.h"
#include "handles.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrelon::test {
namespace {

// Each erase leaves one "&" behind and the search goes on after it, so "A&&&&B" becomes "A&&B". A
// single "&" stays in the text, so the mark of an access key still shows in what the tests
// compare.
Text Unescaped(std::wstring text)
{
    // "&&" shows as one "&".
    for (auto at = text.find(L"&&"); at != std::wstring::npos; at = text.find(L"&&", at + 1))
        text.erase(at, 1);
    return toText(text);
}

// The list dialog's controls by their ids, read back through the Windows API.
class Win32ListFace : public ListFace {
public:
    // The handle is borrowed: the dialog belongs to the code that shows it, and the face is of use
    // only while that window exists.
    explicit Win32ListFace(HWND dialog) : m_dialog(dialog) {}

    Text caption() const override { return toText(windowText(m_dialog)); }
    std::vector<Text> summary() const override
    {
        std::vector<Text> lines;
        // The lines gathered so far give the index of the next one. GetDlgItem returns null for an
        // id the dialog lacks, so the first gap in the ids ends the loop.
        while (HWND line = item(win32::kListSummary, lines.size()))
            lines.push_back(toText(windowText(line)));
        return lines;
    }
    std::vector<Section> sections() const override
    {
        std::vector<Section> sections;
        while (HWND list = item(win32::kListBox, sections.size())) {
            Section section;
            section.heading = toText(windowText(item(win32::kListHeading, sections.size())));
            // Each item's string, which is its accessible name.
            const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence the
                // extra character, cut off again below: a row of 5 characters gets a buffer of 6,
                // then a string of 5.
                std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
                line.resize(line.size() - 1);
                section.rows.push_back(toText(line));
            }
            // A screen reader names the list by the label just before it.
            EXPECT_EQ(GetWindow(list, GW_HWNDPREV), item(win32::kListHeading, sections.size()));
            // This moves sections.size() on to the next list, so the lookups of the heading above
            // must come before it.
            sections.push_back(std::move(section));
        }
        return sections;
    }
    std::vector<Text> buttons() const override
    {
        std::vector<Text> captions;
        while (HWND button = item(win32::kListButton, captions.size()))
            captions.push_back(Unescaped(windowText(button)));
        return captions;
    }
    int focused() const override
    {
        // Lists give their own index and buttons theirs above kButtonFocus, so the second button
        // is kButtonFocus + 1. Focus anywhere else, or nowhere, gives -1.
        HWND focus = GetFocus();
        for (std::size_t i = 0; item(win32::kListBox, i); ++i)
            if (focus == item(win32::kListBox, i))
                return static_cast<int>(i);
        for (std::size_t i = 0; item(win32::kListButton, i); ++i)
            if (focus == item(win32::kListButton, i))
                return kButtonFocus + static_cast<int>(i);
        return -1;
    }
    int currentRow(std::size_t list) const override
    {
        // The caret is the row the keyboard stands on, which a list box keeps apart from the
        // selection that highlightedRows reads.
        return static_cast<int>(SendMessageW(item(win32::kListBox, list), LB_GETCARETINDEX, 0, 0));
    }
    int highlightedRows(std::size_t list) const override
    {
        // A single-selection list box answers LB_ERR when no row is selected, so the count can
        // only be 0 or 1.
        return SendMessageW(item(win32::kListBox, list), LB_GETCURSEL, 0, 0) == LB_ERR ? 0 : 1;
    }
    int rowHeight(std::size_t list, std::size_t row) const override
    {
        RECT place{};
        SendMessageW(item(win32::kListBox, list), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
        return place.bottom - place.top;
    }
    int lineHeight(std::size_t list) const override
    {
        HWND box = item(win32::kListBox, list);
        // GetTextMetricsW measures the font selected into the device context, not the one the
        // control was given, so the list's font has to be selected first. Being declared after dc,
        // the selection is also destroyed before it.
        const win32::WindowDc dc(box);
        const win32::Selected font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        return metrics.tmHeight;
    }
    // This and listText give the system's colours, whatever the list's index; rowShows is what
    // looks at the pixels really drawn.
    accessibility::Rgb listBackground(std::size_t) const override { return rgb(GetSysColor(COLOR_WINDOW)); }
    accessibility::Rgb listText(std::size_t) const override { return rgb(GetSysColor(COLOR_WINDOWTEXT)); }
    bool rowShows(std::size_t list, std::size_t row, accessibility::Rgb colour) const override
    {
        // The row drawn into a bitmap of its own, as the list paints it.
        HWND box = item(win32::kListBox, list);
        // The row's place is in the list's client coordinates. The bitmap below is as large as the
        // client area, so the same numbers serve as pixel positions in it.
        RECT place{};
        SendMessageW(box, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
        RECT client{};
        GetClientRect(box, &client);
        const win32::WindowDc screen(box);
        HDC dc = CreateCompatibleDC(screen.get());
        // Made compatible with the list's own context: a new memory context holds a single
        // monochrome pixel, and a bitmap modelled on that would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), client.right, client.bottom);
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        bool found = false;
        // Only the part of the row inside the client area is searched: a row from -10 to 10 is
        // read from 0 to 9, and one scrolled wholly out of sight gives false. The colour must
        // match exactly, so the blended edge of a smoothed letter does not count.
        for (LONG y = std::max<LONG>(place.top, 0); y < std::min(place.bottom, client.bottom) && !found; ++y)
            for (LONG x = 0; x < client.right && !found; ++x)
                found = rgb(GetPixel(dc, x, y)) == colour;
        // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes
        // back first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return found;
    }
    Text chartName() const override
    {
        HWND chart = GetDlgItem(m_dialog, win32::kListChart);
        return chart ? toText(windowText(chart)) : Text();
    }
    bool chartShown() const override
    {
        HWND chart = GetDlgItem(m_dialog, win32::kListChart);
        RECT place{};
        // A client rectangle starts at 0, so right and bottom are its width and height. The chart
        // must be wider than 100 pixels and taller than three text lines of the first list, which
        // rules out a control that is there but squeezed to nothing.
        return chart && IsWindowVisible(chart) && GetClientRect(chart, &place) && place.right > 100
            && place.bottom > 3 * lineHeight(0);
    }
    Frame frame() const override
    {
        RECT place{};
        GetWindowRect(m_dialog, &place);
        return {place.left, place.top, place.right - place.left, place.bottom - place.top};
    }
    void press(Key key) override { pressInDialog(m_dialog, key); }
    // Sent, not posted, so the button's action has run by the time this returns; it may have
    // closed the dialog.
    void clickButton(std::size_t index) override { SendMessageW(item(win32::kListButton, index), BM_CLICK, 0, 0); }
    // IsWindowVisible is false for a window already destroyed too, so a test may ask this after a
    // key or click that closed the dialog.
    bool open() const override { return IsWindowVisible(m_dialog) != FALSE; }

private:
    // Each kind of control has ids that run on from its first one. The loops above rely on this to
    // count the controls.
    HWND item(int first, std::size_t index) const { return GetDlgItem(m_dialog, first + static_cast<int>(index)); }
    static accessibility::Rgb rgb(COLORREF colour) { return {GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

    HWND m_dialog;
};

// A menu item's text: its caption, then a tab and its shortcut key when it has one.
std::wstring ItemText(HMENU menu, menus::Item item)
{
    // Zeroed beforehand, so an item that the menu does not have reads as empty text.
    wchar_t text[512] = {};
    GetMenuStringW(menu, static_cast<UINT>(win32::menuItemId(item)), text, 512, MF_BYCOMMAND);
    return text;
}

// A message as the system queues it for a key: the key going down, a character it
// makes, the key going up.
struct KeyMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Bit 29 of a key message's lParam says that Alt is held while the key is pressed.
constexpr LPARAM kAltDown = LPARAM{1} << 29;
// Bits 30 and 31 say that the key was down before and is now being let go, as the system sets them
// in a key-up message.
constexpr LPARAM kUp = LPARAM{3} << 30;

// Turns one stroke into its messages in the order they must be queued; queue() posts them one by
// one.
std::vector<KeyMessage> MessagesOf(const Stroke& stroke)
{
    struct Physical {
        UINT virtualKey;
        LPARAM scanCode;
        bool extended;
    };
    const auto flags = [](const Physical& key) {
        // The repeat count of 1 sits in the low bits, the scan code from bit 16 and the extended
        // mark at bit 24. Up, with scan code 0x48 and extended, gives 0x01480001.
        return 1 | key.scanCode << 16 | (key.extended ? LPARAM{1} << 24 : 0);
    };
    const auto downUp = [&](const Physical& key, bool system = false) {
        const LPARAM f = flags(key);
        const UINT down = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const UINT up = system ? WM_SYSKEYUP : WM_KEYUP;
        return std::vector<KeyMessage>{{down, key.virtualKey, f}, {up, key.virtualKey, f | kUp}};
    };
    const Physical alt{VK_MENU, 0x38, false};
    switch (stroke.key) {
    case Key::Character: {
        // The key going down only makes the character; with Alt held, a system one.
        if (!stroke.alt)
            return {{WM_CHAR, stroke.character, 1}};
        // Alt is let go with WM_KEYUP here, since another key came in between. Alt pressed alone
        // ends in WM_SYSKEYUP instead, the message from which the default window procedure opens
        // the menu bar.
        return {{WM_SYSKEYDOWN, VK_MENU, flags(alt) | kAltDown},
                {WM_SYSCHAR, stroke.character, 1 | kAltDown},
                {WM_KEYUP, VK_MENU, flags(alt) | kUp}};
    }
    case Key::Return:
        return downUp({VK_RETURN, 0x1C, false});
    case Key::KeypadEnter:
        // The virtual key and scan code are those of Return; the extended bit alone tells the two
        // apart, 0x011C0001 against 0x001C0001.
        return downUp({VK_RETURN, 0x1C, true});
    case Key::Space:
        return downUp({VK_SPACE, 0x39, false});
    case Key::Escape:
        return downUp({VK_ESCAPE, 0x01, false});
    case Key::Tab:
        return downUp({VK_TAB, 0x0F, false});
    case Key::Up:
        return downUp({VK_UP, 0x48, true});
    case Key::Down:
        return downUp({VK_DOWN, 0x50, true});
    case Key::Left:
        return downUp({VK_LEFT, 0x4B, true});
    case Key::Right:
        return downUp({VK_RIGHT, 0x4D, true});
    case Key::F1:
        return downUp({VK_F1, 0x3B, false});
    case Key::F10:
        // Windows sends F10 as a system key even without Alt, so the flags carry no Alt bit.
        return downUp({VK_F10, 0x44, false}, true);
    case Key::Alt:
        return {{WM_SYSKEYDOWN, VK_MENU, flags(alt) | kAltDown}, {WM_SYSKEYUP, VK_MENU, flags(alt) | kUp}};
    }
    return {};
}

// The system's colours of a scheme, set while a face lives and put back after; high
// contrast said on as well for its black scheme (Wine keeps no such flag).
class SchemeColours {
public:
    explicit SchemeColours(Scheme scheme)
    {
        // The present colours are read before any are changed, since the destructor has nothing
        // else to put back.
        for (std::size_t i = 0; i < kRoles.size(); ++i)
            m_before[i] = GetSysColor(kRoles[i]);
        m_highContrast = scheme == Scheme::HighContrastBlack;
        // Button face, button text, window, window text, grey text, the three-D
        // shading (shadow, dark shadow, light, highlight), selection, and the menus
        // (menu, its text, the bar, a flat menu's selection).
        // clang-format off
        const std::array<COLORREF, kRoles.size()> dark{
            RGB(53, 53, 53), RGB(255, 255, 255), RGB(35, 35, 35), RGB(255, 255, 255), RGB(160, 160, 160),
            RGB(35, 35, 35), RGB(20, 20, 20), RGB(75, 75, 75), RGB(90, 90, 90), RGB(42, 130, 218),
            RGB(53, 53, 53), RGB(255, 255, 255), RGB(53, 53, 53), RGB(42, 130, 218)};
        // Both tables follow the order of kRoles, position by position. A role added there needs a
        // colour at the same place in each, or the last entries are filled with zero, which is
        // black.
        const std::array<COLORREF, kRoles.size()> black{
            RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
            RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(26, 235, 255),
            RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(26, 235, 255)};
        // clang-format on
        if (scheme != Scheme::Normal)
            SetSysColors(static_cast<int>(kRoles.size()), kRoles.data(), m_highContrast ? black.data() : dark.data());
        if (m_highContrast)
            setHighContrast(true);
    }
    ~SchemeColours()
    {
        // SetSysColors changes the whole desktop, not just this process, so leaving this out would
        // recolour the tests and programs that come after.
        SetSysColors(static_cast<int>(kRoles.size()), kRoles.data(), m_before.data());
        if (m_highContrast)
            setHighContrast(false);
    }
    // A copy would put the colours back a second time, perhaps while another scheme is in force.
    SchemeColours(const SchemeColours&) = delete;
    SchemeColours& operator=(const SchemeColours&) = delete;

private:
    // clang-format off
    static constexpr std::array<int, 14> kRoles{COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT,
                                                COLOR_GRAYTEXT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
                                                COLOR_BTNHIGHLIGHT, COLOR_HIGHLIGHT, COLOR_MENU, COLOR_MENUTEXT,
                                                COLOR_MENUBAR, COLOR_MENUHILIGHT};
    // clang-format on
    static void setHighContrast(bool on)
    {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof contrast;
        contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
        // The last argument of 0 neither saves the setting to the user's profile nor announces it
        // to the windows. useScheme therefore sends the window its messages itself.
        SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    }

    std::array<COLORREF, kRoles.size()> m_before{};
    bool m_highContrast = false;
};

// Keys that open a menu, whose own message loop then reads the keys after them.
bool OpensAMenu(const Stroke& stroke)
{
    // A plain character opens nothing; with Alt it may be a menu's access key. When no menu does
    // open, type() hands the kept strokes to the window after all.
    return stroke.key == Key::Alt || stroke.key == Key::F10 || (stroke.key == Key::Character && stroke.alt);
}

// Drives a Session for the shared cases. Clicks and menu choices are sent straight to the
// controls, while keys are queued and run through the program's own preTranslate, so that
// accelerators and dialog keys act as in the real loop. Sizes from look and clientArea are scaled
// to 96 dpi, those from frame and workArea are screen pixels.
class Win32Face : public Face {
public:
    explicit Win32Face(std::shared_ptr<TestPlace> place = std::make_shared<TestPlace>()) : m_session(std::move(place))
    {
    }

    RecordingPlatform& records() override { return m_session.platform->record; }
    Text programDir() const override { return m_session.programDir(); }
    Text writeQuiz(const std::string& name, const std::string& bytes) override
    {
        return m_session.writeQuiz(name, bytes);
    }
    void storeFilename(const Text& path) override { m_session.storeFilename(path); }
    Text storedFilename() const override { return toText(m_session.storedFilename()); }
    Text dataDir() const override { return m_session.dataDir(); }
    Text documentsDir() const override { return m_session.documentsDir(); }
    void storePolicy(const Text& path) override
    {
        // Writing under HKEY_LOCAL_MACHINE needs the rights for it; a refusal fails the test
        // inside writeRegistry. The TestPlace deletes the key at the end.
        writeRegistryText(HKEY_LOCAL_MACHINE, m_session.settingsKey() + L"\\Policies", L"Filename", toWide(path));
    }
    void storePreset(const Text& path) override
    {
        writeRegistryText(HKEY_LOCAL_MACHINE, m_session.settingsKey() + L"\\Settings", L"Filename", toWide(path));
    }
    // spoilSettings compares against the first of these names and takes any other as the second,
    // so a new kind needs a branch there too.
    std::vector<std::string> settingsSpoils() const override { return {"a number", "longer than a path"}; }
    void spoilSettings(const std::string& how) override
    {
        const std::wstring key = m_session.settingsKey() + L"\\Settings";
        if (how == "a number") {
            // The value exists but is a number where a string is wanted; storedFilename, which
            // asks for REG_SZ only, reads it as empty.
            const DWORD number = 7;
            writeRegistry(HKEY_CURRENT_USER, key, L"Filename", REG_DWORD, &number, sizeof number);
        } else {
            // 40000 characters are more than the 32767 that Windows allows even for an extended
            // path, and more than the 1024 that storedFilename has room for, so that too reads it
            // as empty.
            writeRegistryText(HKEY_CURRENT_USER, key, L"Filename", std::wstring(40000, L'x'));
        }
    }
    // The new face shares this one's TestPlace, so it finds the settings and files that this run
    // left. The place is removed when the last face holding it goes.
    std::unique_ptr<Face> nextRun() override { return std::make_unique<Win32Face>(m_session.place()); }

    bool load() override { return m_session.window->load(); }
    void show() override { m_session.show(); }
    bool shown() const override { return m_session.hwnd() && IsWindowVisible(m_session.hwnd()); }
    void close() override
    {
        SendMessageW(m_session.hwnd(), WM_CLOSE, 0, 0);
        pumpMessages();
    }

    void clickOption(int option) override { m_session.click(m_session.answer(option)); }
    void clickOk() override { m_session.click(m_session.ok()); }
    void choose(menus::Item item) override { m_session.menu(item); }
    void focus(int element) override
    {
        // Any value but kOkFocus is taken as an option's number, 1 to 4.
        SetFocus(element == kOkFocus ? m_session.ok() : m_session.answer(element));
        pumpMessages();
    }
    // As the message loop gets keys from the system: a character alone, since the
    // key going down only makes it; other keys going down and up, the dialog manager,
    // the accelerators and TranslateMessage making of them what they do. A menu that
    // a key opens runs a message loop of its own: the keys after that one are typed
    // once the menu waits for them (WM_ENTERIDLE), as a user types them on seeing it.
    void press(Key key, char16_t character) override { type({{key, character}}); }
    void type(const std::vector<Stroke>& strokes) override
    {
        // A menu's loop sends WM_ENTERIDLE to the window that owns the menu, so the window is
        // subclassed to let menuWaits see it.
        SetWindowSubclass(m_session.hwnd(), &Win32Face::menuWaits, 0, reinterpret_cast<DWORD_PTR>(this));
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            queue(strokes[i]);
            if (OpensAMenu(strokes[i])) {
                // Kept back before the queue runs, because runQueued does not return until an
                // opened menu has closed. For Alt+F, Down, Return only Alt+F is queued now;
                // menuWaits queues Down and Return once the menu waits.
                m_forTheMenu.assign(strokes.begin() + static_cast<std::ptrdiff_t>(i) + 1, strokes.end());
                // The remaining strokes are in m_forTheMenu now, so this pass is the last.
                i = strokes.size();
            }
            runQueued();
            // A menu that did not open leaves its keys for the window.
            for (const Stroke& stroke : std::exchange(m_forTheMenu, {}))
                queue(stroke);
            runQueued();
        }
        // The keys may have closed the window; menuWaits then took the subclass off itself at
        // WM_NCDESTROY.
        if (m_session.hwnd())
            RemoveWindowSubclass(m_session.hwnd(), &Win32Face::menuWaits, 0);
    }

    Look look(layout::Id id) const override
    {
        HWND control = m_session.element(id);
        const int dpi = m_session.window->dpi();
        RECT r{};
        GetWindowRect(control, &r);
        // The count of 2 treats the rectangle as its two corner points and moves both from the
        // screen to the parent's client area.
        MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        // Scales pixels back to 96 dpi, so the cases can compare with the same numbers on any
        // display: 150 pixels at 144 dpi are 100.
        const auto at96 = [dpi](LONG pixels) { return MulDiv(pixels, 96, dpi); };
        Look look;
        look.left = at96(r.left);
        look.top = at96(r.top);
        look.width = at96(r.right - r.left);
        look.height = at96(r.bottom - r.top);
        look.text = Unescaped(windowText(control));
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
        // A negative lfHeight is the height of the characters in pixels, and a point is 1/72 inch:
        // -16 at 96 dpi gives 12 points.
        look.points = -font.lfHeight * 72.0 / dpi;
        look.bold = font.lfWeight >= FW_BOLD;
        look.shown = ownVisible(control);
        look.enabled = IsWindowEnabled(control) != FALSE;
        // Dark ink only, as drawn on screen: the focus frame and the circle are
        // lighter than any text.
        UpdateWindow(m_session.hwnd());
        // An option's ink is searched from 17 units in, which MulDiv rounds to 26 pixels at 144
        // dpi, so that its circle is left out; other kinds are searched from the left edge.
        const int textLeft = layout::element(id).kind == layout::Kind::Option ? MulDiv(13 + 4, dpi, 96) : 0;
        if (HDC dc = GetDC(control)) {
            RECT inside{};
            GetClientRect(control, &inside);
            // Searched from the bottom up, so the first dark pixel lies in the lowest row with
            // ink, and text with descenders gives their foot. When nothing dark is found, the
            // baseline keeps its initial value.
            for (int y = inside.bottom - 1; y >= 0 && look.baseline < 0; --y)
                for (int x = textLeft; x < inside.right; ++x) {
                    const COLORREF pixel = GetPixel(dc, x, y);
                    // Dark means that the three parts add up to less than 300: grey 99 gives 297
                    // and counts, grey 100 does not. CLR_INVALID comes from a pixel outside the
                    // clipping region and has to be ruled out first.
                    if (pixel != CLR_INVALID && GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 300) {
                        // The baseline is the lower edge of that row, hence one more, and r.top
                        // puts it in the parent's coordinates like look.top.
                        look.baseline = at96(r.top + y + 1);
                        break;
                    }
                }
            ReleaseDC(control, dc);
        }
        return look;
    }
    std::pair<int, int> clientArea() const override
    {
        RECT client{};
        GetClientRect(m_session.hwnd(), &client);
        const int dpi = m_session.window->dpi();
        return {MulDiv(client.right, 96, dpi), MulDiv(client.bottom, 96, dpi)};
    }
    Frame frame() const override
    {
        RECT place{};
        GetWindowRect(m_session.hwnd(), &place);
        return {place.left, place.top, place.right - place.left, place.bottom - place.top};
    }
    Frame workArea() const override
    {
        MONITORINFO monitor{};
        // GetMonitorInfoW fails unless the size of the structure is filled in beforehand.
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(m_session.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcWork;
        return {area.left, area.top, area.right - area.left, area.bottom - area.top};
    }
    void moveTo(int left, int top) override
    {
        // SWP_NOSIZE makes the two zeros for width and height count for nothing.
        SetWindowPos(m_session.hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    Text title() const override { return toText(windowText(m_session.hwnd())); }
    Text question() const override { return toText(windowText(m_session.question())); }
    Text questionToolTip() const override { return m_session.window->toolTip(m_session.question()); }
    Text optionCaption(int option) const override { return Unescaped(windowText(m_session.answer(option))); }
    Text optionToolTip(int option) const override { return m_session.window->toolTip(m_session.answer(option)); }
    Text shownToolTip() const override { return m_session.window->focusToolTip(); }
    bool optionShown(int option) const override { return ownVisible(m_session.answer(option)); }
    bool letterShown(int option) const override { return ownVisible(m_session.element(layout::letter(option))); }
    bool logoShown() const override { return ownVisible(m_session.element(layout::Id::Logo)); }
    int selectedOption() const override { return m_session.selectedAnswer(); }
    int focused() const override
    {
        HWND focus = GetFocus();
        if (focus == m_session.ok())
            return kOkFocus;
        for (int i = 1; i <= 4; ++i)
            if (focus == m_session.answer(i))
                return i;
        // Also the answer when no window of this thread has the focus.
        return kOtherFocus;
    }
    bool focusFrameShown() const override
    {
        // Windows can hide focus frames until the keyboard is used; the control with the focus
        // tells whether it hides its own.
        HWND focus = GetFocus();
        return focus && IsChild(m_session.hwnd(), focus)
            && (SendMessageW(focus, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
    }
    bool useScheme(Scheme scheme) override
    {
        // The old scheme must restore the colours before the new one records them. Assigning
        // straight away would build the new one first: it would save the old scheme's colours as
        // the originals, and the old one's destructor would then wipe out the new colours.
        m_scheme.reset();
        m_scheme = std::make_unique<SchemeColours>(scheme);
        // As Windows tells a window of a new scheme.
        SendMessageW(m_session.hwnd(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        SendMessageW(m_session.hwnd(), WM_SYSCOLORCHANGE, 0, 0);
        pumpMessages();
        return true;
    }
    Picture picture(layout::Id id) const override
    {
        HWND control = m_session.element(id);
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pumpMessages();
        RECT client{};
        GetClientRect(control, &client);
        const win32::WindowDc dc(control);
        return Grab(dc.get(), client);
    }
    // The titles read while the menu's own loop waits for keys, after those typed.
    std::vector<Picture> menuTitlesAfter(const std::vector<Stroke>& strokes, const std::string& shot) override
    {
        m_titles.clear();
        m_shot = shot;
        // Set before typing, so that menuWaits asks for the titles at the menu's first idle.
        // readTitles clears it, and finding it still set afterwards means that no menu came up.
        m_probing = true;
        type(strokes);
        if (m_probing) {
            // No menu opened: the bar as it is.
            readTitles(m_session.hwnd());
        }
        return std::exchange(m_titles, {});
    }
    void screenshot(const std::string& name) override
    {
        const char* folder = std::getenv("KESTRELON_SCREENSHOT_DIR");
        if (!folder || !*folder)
            return;
        HWND window = m_session.hwnd();
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        pumpMessages();
        shoot(window, name);
    }
    bool okEnabled() const override { return IsWindowEnabled(m_session.ok()); }
    Text menuCaption(menus::Menu menu) const override
    {
        wchar_t caption[64] = {};
        // Looked up by position, so the values of menus::Menu must follow the order of the bar.
        // The "&" of the access key stays in the caption.
        GetMenuStringW(GetMenu(m_session.hwnd()), static_cast<UINT>(menu), caption, 64, MF_BYPOSITION);
        return toText(caption);
    }
    Text itemCaption(menus::Item item) const override
    {
        const std::wstring text = ItemText(menuOf(item), item);
        // Without a tab, find gives npos and substr keeps the whole text.
        return Unescaped(text.substr(0, text.find(L'\t')));
    }
    Text itemShortcut(menus::Item item) const override
    {
        const std::wstring text = ItemText(menuOf(item), item);
        const auto tab = text.find(L'\t');
        return tab == std::wstring::npos ? Text() : toText(text.substr(tab + 1));
    }
    Text itemToolTip(menus::Item item) const override { return m_session.window->toolTip(item); }
    bool itemShown(menus::Item item) const override
    {
        // GetMenuState answers -1 for an item that is not in the menu, so shown here means present
        // in it.
        return GetMenuState(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), MF_BYCOMMAND) != UINT(-1);
    }
    bool itemChecked(menus::Item item) const override
    {
        const UINT state = GetMenuState(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), MF_BYCOMMAND);
        // The -1 for an absent item has every bit set and would pass for checked without the first
        // test.
        return state != UINT(-1) && (state & MF_CHECKED) != 0;
    }

    bool itemEnabled(menus::Item item) const override
    {
        const UINT state = GetMenuState(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), MF_BYCOMMAND);
        return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    void whenListOpens(std::function<void(ListFace&)> act) override
    {
        // showList takes this function out when it starts, so it serves one list window only. The
        // face lives just for the call, so act must not keep a reference to it.
        m_session.platform->whenListOpens = [act = std::move(act)](HWND dialog) {
            Win32ListFace face(dialog);
            act(face);
        };
    }

    void whenCheckerOpens(std::function<void(CheckerFace&)> act) override
    {
        m_session.platform->whenCheckerOpens = [act = std::move(act)](HWND window) {
            Win32CheckerFace face(window);
            act(face);
        };
    }

    QuizWindow& window() override { return *m_session.window; }
    WindowCommands& commands() override { return m_session.window->commands(); }

private:
    HMENU menuOf(menus::Item item) const { return m_session.window->menu(menus::entry(item).menu); }

    static LRESULT CALLBACK menuWaits(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
    {
        auto* face = reinterpret_cast<Win32Face*>(self);
        // Dialogs send WM_ENTERIDLE as well; only a waiting menu may take the kept strokes.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
            // Emptied by the exchange, so later idle messages of the same menu do not type the
            // strokes again.
            for (const Stroke& stroke : std::exchange(face->m_forTheMenu, {}))
                face->queue(stroke);
            // Read once the menu has taken those keys; the menu's loop passes it on.
            if (face->m_probing)
                PostMessageW(window, kReadTitles, 0, 0);
        }
        if (message == kReadTitles) {
            // The menu may fall idle more than once before the first kReadTitles is handled; those
            // posted in the meantime find m_probing cleared and do nothing.
            if (face->m_probing) {
                face->readTitles(window);
                // Out of an open menu, then off the bar.
                face->queue({Key::Escape});
                face->queue({Key::Escape});
            }
            return 0;
        }
        // A subclass must be taken off before its window is gone, and this is the last message the
        // window gets.
        if (message == WM_NCDESTROY)
            RemoveWindowSubclass(window, &Win32Face::menuWaits, 0);
        return DefSubclassProc(window, message, wParam, lParam);
    }

    // A key's messages queued for the element with the focus, as the system queues them.
    void queue(const Stroke& stroke)
    {
        // Looked up for each stroke, since an earlier one may have moved the focus. Posted
        // messages wait in the thread's queue, where either runQueued or an open menu's own loop
        // picks them up.
        HWND target = GetFocus();
        if (!target)
            target = m_session.hwnd();
        for (const KeyMessage& m : MessagesOf(stroke))
            PostMessageW(target, m.message, m.wParam, m.lParam);
    }
    // The program's loop over what is queued, until nothing is.
    void runQueued()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            loop(msg);
    }
    void loop(MSG& msg)
    {
        // The window gets first call on each message, for its accelerators and dialog keys. The
        // handle is checked each time because an earlier message in the queue may have closed the
        // window.
        if (m_session.window->handle() && m_session.window->preTranslate(msg))
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    static constexpr UINT kReadTitles = WM_APP + 71;

    void readTitles(HWND window)
    {
        m_titles = grabTitles(window);
        if (!m_shot.empty() && std::getenv("KESTRELON_SCREENSHOT_DIR"))
            shoot(window, m_shot);
        // Cleared last: it tells both menuWaits and menuTitlesAfter that the titles have been
        // read.
        m_probing = false;
    }

    // The window with its frame, as on screen, as name.bmp in the screenshots' folder.
    static void shoot(HWND window, const std::string& name)
    {
        RECT frame{};
        GetWindowRect(window, &frame);
        HDC dc = GetWindowDC(window);
        // GetWindowDC has its origin at the window's outer corner, so the area starts at 0, 0 and
        // not at the window's place on the screen.
        const Picture picture = Grab(dc, {0, 0, frame.right - frame.left, frame.bottom - frame.top});
        ReleaseDC(window, dc);
        // The variable must be set, as a std::string cannot be made from null; screenshot and
        // readTitles both check it before calling.
        SaveBitmap(picture, std::string(std::getenv("KESTRELON_SCREENSHOT_DIR")) + "/" + name + ".bmp");
    }

    // Each title of the window's menu bar as drawn in its frame.
    static std::vector<Picture> grabTitles(HWND window)
    {
        std::vector<Picture> titles;
        HMENU bar = GetMenu(window);
        RECT frame{};
        GetWindowRect(window, &frame);
        HDC dc = GetWindowDC(window);
        // Without a menu bar the count is -1, so the loop does not run and the list stays empty.
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            RECT title{};
            GetMenuItemRect(window, bar, static_cast<UINT>(i), &title);
            // GetMenuItemRect answers in screen coordinates, the context counts from the window's
            // corner: with the window at 100, a title at 108 is drawn from 8.
            OffsetRect(&title, -frame.left, -frame.top);
            titles.push_back(Grab(dc, title));
        }
        ReleaseDC(window, dc);
        return titles;
    }

    Session m_session;
    std::vector<Stroke> m_forTheMenu;  // typed once a menu waits for keys
    bool m_probing = false;            // the titles to be read once the menu waits
    std::string m_shot;                // and the window's screenshot then, by this name
    std::vector<Picture> m_titles;
    std::unique_ptr<SchemeColours> m_scheme;  // put back before the window goes
};

}  // namespace

// The shared cases get their window through this function and know only Face. Each call makes a
// new TestPlace, so faces made here share no files or settings; nextRun is the way to share them.
std::unique_ptr<Face> MakeFace()
{
    return std::make_unique<Win32Face>();
}

}  // namespace kestrelon::test
