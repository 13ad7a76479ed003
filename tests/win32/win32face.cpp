// The Win32 window as the shared window cases see it: acts as window messages, the
// keys through the message loop's dialog manager as a real loop passes them, and
// what the controls and menus show read back through the Windows API.

#include "mainwindowsupport.h"

#include "checkerface.h"

namespace kestrelon::test {
namespace {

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
    explicit Win32ListFace(HWND dialog) : m_dialog(dialog) {}

    Text caption() const override { return toText(windowText(m_dialog)); }
    std::vector<Text> summary() const override
    {
        std::vector<Text> lines;
        while (HWND line = item(win32::kListSummary, lines.size()))
            lines.push_back(toText(windowText(line)));
        return lines;
    }
    std::vector<ListSection> sections() const override
    {
        std::vector<ListSection> sections;
        while (HWND list = item(win32::kListBox, sections.size())) {
            ListSection section;
            section.heading = toText(windowText(item(win32::kListHeading, sections.size())));
            const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
                line.resize(line.size() - 1);
                section.lines.push_back(toText(line));
            }
            // A screen reader names the list by the label just before it.
            EXPECT_EQ(GetWindow(list, GW_HWNDPREV), item(win32::kListHeading, sections.size()));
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
        HWND focus = GetFocus();
        for (std::size_t i = 0; item(win32::kListBox, i); ++i)
            if (focus == item(win32::kListBox, i))
                return static_cast<int>(i);
        for (std::size_t i = 0; item(win32::kListButton, i); ++i)
            if (focus == item(win32::kListButton, i))
                return kButtonFocus + static_cast<int>(i);
        return -1;
    }
    int currentLine(std::size_t list) const override
    {
        return static_cast<int>(SendMessageW(item(win32::kListBox, list), LB_GETCURSEL, 0, 0));
    }
    void press(Key key) override { pressInDialog(m_dialog, key); }
    void clickButton(std::size_t index) override
    {
        SendMessageW(item(win32::kListButton, index), BM_CLICK, 0, 0);
    }
    bool open() const override { return IsWindowVisible(m_dialog) != FALSE; }

private:
    HWND item(int first, std::size_t index) const { return GetDlgItem(m_dialog, first + static_cast<int>(index)); }

    HWND m_dialog;
};

class Win32Face : public Face {
public:
    explicit Win32Face(std::shared_ptr<TestPlace> place = std::make_shared<TestPlace>()) : m_session(std::move(place)) {}

    RecordingPlatform& records() override { return m_session.platform->record; }
    Text programDir() const override { return m_session.programDir(); }
    Text writeQuiz(const std::string& name, const std::string& bytes) override
    {
        return m_session.writeQuiz(name, bytes);
    }
    void storeFilename(const Text& path) override { m_session.storeFilename(path); }
    Text storedFilename() const override { return toText(m_session.storedFilename()); }
    Text dataDir() const override { return m_session.dataDir(); }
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
        SetFocus(element == kOkFocus ? m_session.ok() : m_session.answer(element));
        pumpMessages();
    }
    // As the message loop gets keys from the system: a character alone, since the
    // key going down only makes it; other keys going down and up, the dialog manager
    // and TranslateMessage making of them what they do.
    void press(Key key, char16_t character) override
    {
        struct Physical { UINT virtualKey; LPARAM scanCode; bool extended; };
        Physical physical{};
        switch (key) {
        case Key::Character:
            deliver(WM_CHAR, character, 1);
            return;
        case Key::Return:
            physical = {VK_RETURN, 0x1C, false};
            break;
        case Key::KeypadEnter:
            physical = {VK_RETURN, 0x1C, true};
            break;
        case Key::Space:
            physical = {VK_SPACE, 0x39, false};
            break;
        case Key::Escape:
            physical = {VK_ESCAPE, 0x01, false};
            break;
        case Key::Tab:
            physical = {VK_TAB, 0x0F, false};
            break;
        case Key::Down:
            physical = {VK_DOWN, 0x50, true};
            break;
        }
        const LPARAM flags = 1 | physical.scanCode << 16 | (physical.extended ? LPARAM{1} << 24 : 0);
        deliver(WM_KEYDOWN, physical.virtualKey, flags);
        deliver(WM_KEYUP, physical.virtualKey, flags | LPARAM{3} << 30);
    }

    Text title() const override { return toText(windowText(m_session.hwnd())); }
    Text question() const override { return toText(windowText(m_session.question())); }
    Text questionToolTip() const override { return m_session.window->toolTip(m_session.question()); }
    Text optionCaption(int option) const override { return Unescaped(windowText(m_session.answer(option))); }
    Text optionToolTip(int option) const override { return m_session.window->toolTip(m_session.answer(option)); }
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
        return kOtherFocus;
    }
    bool okEnabled() const override { return IsWindowEnabled(m_session.ok()); }
    Text menuCaption(menus::Menu menu) const override
    {
        wchar_t caption[64] = {};
        GetMenuStringW(GetMenu(m_session.hwnd()), static_cast<UINT>(menu), caption, 64, MF_BYPOSITION);
        return toText(caption);
    }
    Text itemCaption(menus::Item item) const override
    {
        wchar_t caption[512] = {};
        GetMenuStringW(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), caption, 512, MF_BYCOMMAND);
        return Unescaped(caption);
    }
    Text itemToolTip(menus::Item item) const override { return m_session.window->toolTip(item); }
    bool itemShown(menus::Item item) const override
    {
        return GetMenuState(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), MF_BYCOMMAND) != UINT(-1);
    }
    bool itemChecked(menus::Item item) const override
    {
        const UINT state = GetMenuState(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), MF_BYCOMMAND);
        return state != UINT(-1) && (state & MF_CHECKED) != 0;
    }

    bool itemEnabled(menus::Item item) const override
    {
        const UINT state = GetMenuState(menuOf(item), static_cast<UINT>(win32::menuItemId(item)), MF_BYCOMMAND);
        return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    void whenListOpens(std::function<void(ListFace&)> act) override
    {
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

    // One message through the program's loop, then what it queued.
    void deliver(UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG msg{GetFocus(), message, wParam, lParam, 0, {}};
        loop(msg);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            loop(msg);
    }
    void loop(MSG& msg)
    {
        if (m_session.window->handle() && m_session.window->preTranslate(msg))
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    Session m_session;
};

}  // namespace

std::unique_ptr<Face> MakeFace()
{
    return std::make_unique<Win32Face>();
}

}  // namespace kestrelon::test
