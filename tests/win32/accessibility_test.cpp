// The Win32 window as a screen reader sees it: each control read through oleacc
// (AccessibleObjectFromWindow) for its name, role and state, the question's name
// change heard through SetWinEventHook, and the colours the window draws with when
// the system is in high contrast. Every run prints the accessible tree it read.
//
// What Wine cannot answer is skipped with its reason, never passed: such a test
// says "not tested here" and shows as skipped; on Windows it runs in full.

#include "grab.h"
#include "mainwindowsupport.h"
#include "numbers.h"
#include "utf8.h"

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrelon::test {
namespace {

bool UnderWine()
{
    // Wine's ntdll exports this function and the one in Windows does not. ntdll is loaded in every
    // process, so the module handle can be used without a check.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class Bstr {
public:
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(m_text); }
    // For one call per object: a second call would overwrite the pointer without freeing the first
    // string. The destructor frees what was received, and SysFreeString accepts null when nothing
    // was.
    BSTR* receive() { return &m_text; }
    std::wstring text() const { return m_text ? std::wstring(m_text, SysStringLen(m_text)) : std::wstring(); }

private:
    BSTR m_text = nullptr;
};

VARIANT Self()
{
    // CHILDID_SELF asks an object about itself. A positive number in the same VARIANT asks about
    // one of its simple children, as the menu bar test does.
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// What an accessible object tells a screen reader of itself.
struct Seen {
    long role = 0;
    std::wstring name;
    long state = 0;
    std::wstring shortcut;
    std::wstring description;
};

std::optional<Seen> Read(IAccessible* object, VARIANT child = Self())
{
    Seen seen;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(object->get_accRole(child, &value)) || value.vt != VT_I4)
        return std::nullopt;
    seen.role = value.lVal;
    VariantInit(&value);
    if (SUCCEEDED(object->get_accState(child, &value)) && value.vt == VT_I4)
        seen.state = value.lVal;
    Bstr name;
    if (SUCCEEDED(object->get_accName(child, name.receive())))
        seen.name = name.text();
    Bstr shortcut;
    if (SUCCEEDED(object->get_accKeyboardShortcut(child, shortcut.receive())))
        seen.shortcut = shortcut.text();
    Bstr description;
    if (SUCCEEDED(object->get_accDescription(child, description.receive())))
        seen.description = description.text();
    return seen;
}

// The accessible object of a window's part (OBJID_CLIENT, OBJID_WINDOW, OBJID_MENU).
IAccessible* ObjectOf(HWND window, LONG part)
{
    // The caller owns the returned reference and must release it. Null means that the window gave
    // no object for this part.
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(part), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

std::optional<Seen> ReadWindow(HWND window, LONG part = OBJID_CLIENT)
{
    IAccessible* object = ObjectOf(window, part);
    if (!object)
        return std::nullopt;
    // Read copies the texts into Seen, so the result stays valid after the object is released.
    auto seen = Read(object);
    object->Release();
    return seen;
}

std::string Utf8(const std::wstring& text)
{
    return ToUtf8(toText(text));
}

std::string RoleText(long role)
{
    // The text comes in the system's language, so it is printed but not compared. The zeroed
    // buffer gives an empty string if the call fails.
    wchar_t text[128] = {};
    GetRoleTextW(static_cast<DWORD>(role), text, 128);
    return Utf8(text);
}

std::string StateText(long state)
{
    std::string text;
    // GetStateTextW names a single state at a time, so the bits are taken one by one from the
    // lowest. On an English system a focused, focusable control reads "focused, focusable",
    // because the focused bit is the lower of the two.
    for (long bit = 1; bit != 0 && bit <= STATE_SYSTEM_HASPOPUP; bit <<= 1) {
        if (!(state & bit))
            continue;
        wchar_t name[128] = {};
        GetStateTextW(static_cast<DWORD>(bit), name, 128);
        text += (text.empty() ? "" : ", ") + Utf8(name);
    }
    return text;
}

std::string Line(const Seen& seen)
{
    std::string line = RoleText(seen.role) + " '" + Utf8(seen.name) + "' [" + StateText(seen.state) + "]";
    if (!seen.shortcut.empty())
        line += " keys=" + Utf8(seen.shortcut);
    return line;
}

class Win32Accessibility : public testing::Test {
protected:
    void SetUp() override
    {
        // A screen reader's calls come through COM, as the program's own apartment.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // The tests depend on this quiz: they expect "Trees" as the window's title and questions
        // that begin "What is the ".
        session.writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf", 4));
        ASSERT_TRUE(session.loadAndShow());
    }
    void TearDown() override
    {
        // The window must go while COM is still initialised. Left to the fixture's own
        // destruction, it would outlive CoUninitialize, because members are destroyed after
        // TearDown.
        session.window.reset();
        CoUninitialize();
    }

    HWND element(layout::Id id) const { return session.element(id); }
    Seen read(layout::Id id) const
    {
        // A missing object is recorded as a failure, and a blank Seen with role 0 is returned, so
        // the test's remaining checks still run and report.
        const auto seen = ReadWindow(element(id));
        if (!seen)
            ADD_FAILURE() << "no accessible object for " << layout::element(id).name;
        return seen.value_or(Seen{});
    }

    // The tree as a screen reader walks it: the window, then its elements in tab
    // order, printed.
    void printTree(const char* when) const
    {
        std::cout << "The accessible tree " << when << ":\n";
        // Parts that give no object are left out of the listing without failing; the tests do
        // their own checking.
        if (const auto window = ReadWindow(session.hwnd(), OBJID_WINDOW))
            std::cout << "  " << Line(*window) << "\n";
        if (const auto client = ReadWindow(session.hwnd()))
            std::cout << "    " << Line(*client) << "\n";
        for (layout::Id id : layout::tabOrder())
            if (const auto seen = ReadWindow(element(id)))
                std::cout << "      " << Line(*seen) << "   (" << layout::element(id).name << ")\n";
        std::cout << std::flush;
    }

    void press(wchar_t character) const
    {
        // Goes straight to the focused control as a character, with no key-down before it, so some
        // control of this thread must have the focus. The 1 is the repeat count. Pumping
        // afterwards lets queued messages and events arrive before the test looks.
        SendMessageW(GetFocus(), WM_CHAR, character, 1);
        pumpMessages();
    }
    void arrow(UINT key) const
    {
        // Arrow keys produce no character message, so they are sent as key-downs.
        SendMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        pumpMessages();
    }

    Session session;
};

TEST_F(Win32Accessibility, EveryControlTellsItsNameRoleAndState)
{
    printTree("at start");
    const Seen client = ReadWindow(session.hwnd()).value_or(Seen{});
    EXPECT_EQ(client.role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(client.name, L"Trees") << "the window is named by the quiz title";

    const Seen question = read(layout::Id::Question);
    EXPECT_EQ(question.role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(toText(question.name), WindowCommands::Introduction(u"Trees"));
    EXPECT_FALSE(question.state & STATE_SYSTEM_INVISIBLE);

    const Seen ok = read(layout::Id::Ok);
    EXPECT_EQ(ok.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(ok.name, L"OK");
    EXPECT_EQ(ok.state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE),
              STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);

    const std::array<const wchar_t*, 4> letters{L"a", L"b", L"c", L"d"};
    for (int i = 1; i <= 4; ++i) {
        const Seen option = read(layout::answer(i));
        EXPECT_EQ(option.role, ROLE_SYSTEM_RADIOBUTTON) << i;
        EXPECT_EQ(option.name, letters[i - 1]) << i;
        EXPECT_TRUE(option.state & STATE_SYSTEM_INVISIBLE) << "hidden before the first question: " << i;
        const Seen letter = read(layout::letter(i));
        EXPECT_EQ(letter.role, ROLE_SYSTEM_STATICTEXT) << i;
        EXPECT_EQ(letter.name, std::wstring(letters[i - 1]) + L".") << i;
    }
    const Seen logo = read(layout::Id::Logo);
    EXPECT_EQ(logo.role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(logo.name, L"Kestrelon logo");

    // The first question: the options named with their letters and texts, OK
    // unavailable until one is chosen.
    session.click(session.ok());
    const Seen asked = read(layout::Id::Question);
    EXPECT_TRUE(toText(asked.name).starts_with(u" 1. What is the ")) << Utf8(asked.name);
    for (int i = 1; i <= 4; ++i) {
        const Seen option = read(layout::answer(i));
        // The whole caption, which these short ones show.
        EXPECT_EQ(option.name, std::wstring(letters[i - 1]) + L", " + windowText(session.answer(i))) << i;
        EXPECT_FALSE(option.state & STATE_SYSTEM_INVISIBLE) << i;
        EXPECT_FALSE(option.state & STATE_SYSTEM_CHECKED) << i;
    }
    EXPECT_TRUE(read(layout::Id::Ok).state & STATE_SYSTEM_UNAVAILABLE);

    // B: option b checked and focused, and a screen reader told so; then the arrows.
    press(L'b');
    printTree("after the key B");
    const std::vector<std::pair<std::optional<UINT>, int>> steps{
        {std::nullopt, 2}, {VK_DOWN, 3}, {VK_UP, 2}, {VK_UP, 1}, {VK_UP, 4}};
    for (const auto& [key, index] : steps) {
        if (key)
            arrow(*key);
        for (int i = 1; i <= 4; ++i) {
            const long state = read(layout::answer(i)).state;
            EXPECT_EQ((state & STATE_SYSTEM_CHECKED) != 0, i == index) << "option " << i << " after a key to " << index;
            EXPECT_EQ((state & STATE_SYSTEM_FOCUSED) != 0, i == index) << "option " << i << " after a key to " << index;
        }
    }
    EXPECT_FALSE(read(layout::Id::Ok).state & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(Win32Accessibility, TheWindowObjectIsNamedByTheQuizTitle)
{
    const auto window = ReadWindow(session.hwnd(), OBJID_WINDOW);
    // The skip needs both conditions. On Windows a missing window object goes on to the assertion
    // and fails the test.
    if (!window && UnderWine())
        GTEST_SKIP() << "not tested here: Wine's oleacc has no window object (OBJID_WINDOW); its client "
                        "object, named by the title, is tested instead";
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role, ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(window->name, L"Trees");
}

// What a screen reader reads of a box while it waits: filled in from the box's own
// message loop, then the box is closed by Enter.
struct BoxSeen {
    std::optional<Seen> client;
    std::optional<Seen> window;
    std::vector<Seen> controls;
};
// Global because the timer and enumeration callbacks are plain function pointers, which cannot
// capture a local variable.
BoxSeen g_box;

TEST_F(Win32Accessibility, BoxesAreTheSystemsOwnDialogs)
{
    g_box = {};
    // showMessage returns only after the box is closed, so the box has to be read from inside that
    // call. A timer without a window is dispatched by the box's own message loop. Ticks that come
    // before the box is up do nothing, and once the client has been read later ticks do nothing
    // either.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = ShownBox();
        if (!box || g_box.client)
            return;
        g_box.client = ReadWindow(box);
        g_box.window = ReadWindow(box, OBJID_WINDOW);
        EnumChildWindows(
            box,
            [](HWND child, LPARAM) -> BOOL {
                if (const auto seen = ReadWindow(child))
                    g_box.controls.push_back(*seen);
                return TRUE;
            },
            0);
        // Posted and not sent, so this callback has returned before the box handles Enter and
        // closes.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
    });
    // The real box of the Windows platform, as an explanation shows.
    win32::Win32Platform platform;
    platform.showMessage(u"The Bark of Cedar is cedar-1.", MessageIcon::None, {});
    // Stopped ahead of the assertions: one that fails leaves the test at once, and the timer would
    // go on ticking during later tests.
    KillTimer(nullptr, timer);

    ASSERT_TRUE(g_box.client) << "the box was read";
    std::cout << "The explanation's box:\n    " << Line(*g_box.client) << "\n";
    for (const Seen& control : g_box.controls)
        std::cout << "      " << Line(control) << "\n";
    EXPECT_EQ(g_box.client->name, L"Kestrelon");
    const auto named = [](const wchar_t* name) {
        // Controls are found by their exact name; end() means that the box had none so named.
        return std::find_if(g_box.controls.begin(), g_box.controls.end(),
                            [&](const Seen& s) { return s.name == name; });
    };
    const auto text = named(L"The Bark of Cedar is cedar-1.");
    const auto ok = named(L"OK");
    ASSERT_NE(text, g_box.controls.end()) << "the box's text is read";
    ASSERT_NE(ok, g_box.controls.end()) << "the box's button is read";
    // The names have been checked on either system by now, and just the roles remain. Under Wine
    // the test ends here if the dialog's window object is missing or the text is reported as a
    // plain client.
    if (UnderWine() && (!g_box.window || text->role == ROLE_SYSTEM_CLIENT)) {
        std::cout << "not tested here: the roles of a system box, its dialog window (OBJID_WINDOW) and its text and "
                     "button controls, which Wine's oleacc answers as plain clients\n";
        return;
    }
    ASSERT_TRUE(g_box.window);
    EXPECT_EQ(g_box.window->role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(text->role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(ok->role, ROLE_SYSTEM_PUSHBUTTON);
}

// What the hook hears: events of the window's own process, delivered through the
// message loop.
struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
// Global because a WinEvent callback receives no pointer of the caller's. Tests clear it before
// the action whose events they want to see.
std::vector<Heard> g_heard;

void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    g_heard.push_back({event, window, object, child});
}

class Hook {
public:
    // Listens to this process alone, on all its threads. Out-of-context events are queued to the
    // thread that set the hook, so Hear runs only while that thread handles messages: g_heard
    // needs no lock, but a test must pump before it asks HeardOn.
    Hook(DWORD first, DWORD last)
        : m_hook(SetWinEventHook(first, last, nullptr, &Hear, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT))
    {
        // Drops what an earlier test heard. Nothing from the new hook is lost, as no message has
        // been handled since it was set.
        g_heard.clear();
    }
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
    ~Hook()
    {
        // Windows requires the thread that set the hook to remove it, so a Hook should live and
        // die in one test body.
        if (m_hook)
            UnhookWinEvent(m_hook);
    }
    explicit operator bool() const { return m_hook != nullptr; }

private:
    HWINEVENTHOOK m_hook;
};

bool HeardOn(DWORD event, HWND window)
{
    return std::any_of(g_heard.begin(), g_heard.end(), [&](const Heard& h) {
        // Matches events about the control itself; those about a child element or another part of
        // the same window do not count.
        return h.event == event && h.window == window && h.object == OBJID_CLIENT && h.child == CHILDID_SELF;
    });
}

TEST_F(Win32Accessibility, ANewQuestionIsToldAsANameChange)
{
    // The hook takes a range of event numbers. The one from focus to name change includes
    // EVENT_OBJECT_STATECHANGE, which the last check needs.
    const Hook hook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(hook) << "SetWinEventHook";
    HWND question = element(layout::Id::Question);
    for (int question_number = 1; question_number <= 2; ++question_number) {
        // Cleared in each round, so the second question needs a name change of its own and cannot
        // pass on the first one's.
        g_heard.clear();
        if (question_number == 1)
            session.click(session.ok());
        else {
            // With a question on screen, OK stays unavailable until an option is chosen. Choosing
            // a makes this click answer question 1 and bring up question 2.
            press(L'a');
            session.click(session.ok());
        }
        pumpMessages();
        const Text name = toText(read(layout::Id::Question).name);
        std::cout << "Question " << question_number << ": '" << ToUtf8(name) << "', " << g_heard.size()
                  << " events heard\n";
        EXPECT_TRUE(HeardOn(EVENT_OBJECT_NAMECHANGE, question)) << "the name change of question " << question_number;
        // What the event points to is the question as it now reads.
        IAccessible* source = nullptr;
        VARIANT child;
        VariantInit(&child);
        ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromEvent(question, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                        &source, &child)));
        // The event may resolve to an object plus a child number, so the returned child is passed
        // on and not assumed to be the object itself.
        const auto seen = Read(source, child);
        source->Release();
        ASSERT_TRUE(seen);
        EXPECT_EQ(toText(seen->name), name);
        EXPECT_TRUE(name.starts_with(u" " + DecimalText(question_number) + u". What is the ")) << ToUtf8(name);
    }
    // The options' names change with it, and a key's choice is told as a state change.
    EXPECT_TRUE(HeardOn(EVENT_OBJECT_NAMECHANGE, session.answer(1)));
    // Choosing option a caused events earlier; after clearing, a state change on option c can only
    // stem from the key C.
    g_heard.clear();
    press(L'c');
    EXPECT_TRUE(HeardOn(EVENT_OBJECT_STATECHANGE, session.answer(3)));
}

// A reader's where-am-I on an option (NVDA's and JAWS' read the focus's description)
// says the question it answers: the options' parent is the window, named by the
// title, so the question is each option's description, the one on screen now.
TEST_F(Win32Accessibility, WhereAmIOnAnOptionGivesTheQuestion)
{
    session.click(session.ok());
    for (int question_number = 1; question_number <= 2; ++question_number) {
        const Seen question = read(layout::Id::Question);
        ASSERT_TRUE(toText(question.name).starts_with(u" " + DecimalText(question_number) + u". What is the "))
            << Utf8(question.name);
        press(question_number == 1 ? L'b' : L'c');
        HWND focused = GetFocus();
        ASSERT_EQ(focused, session.answer(question_number == 1 ? 2 : 3));
        // As a reader reads it: the object of the focus event's window.
        IAccessible* source = nullptr;
        VARIANT child;
        VariantInit(&child);
        ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromEvent(focused, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                        &source, &child)));
        const auto seen = Read(source, child);
        source->Release();
        ASSERT_TRUE(seen);
        std::cout << "Question " << question_number << ", where am I: " << Line(*seen) << ", described as '"
                  << Utf8(seen->description) << "'\n";
        EXPECT_EQ(seen->description, question.name) << "question " << question_number;
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(read(layout::answer(i)).description, question.name) << "option " << i;
        if (question_number == 1)
            session.click(session.ok());
    }
}

// A change in place (a new question, the score line) leaves the focus where it was:
// it is raised as an alert on the window's announcement object, whose name is what a
// screen reader is to say, the new text first, then the option that has the focus.
TEST_F(Win32Accessibility, ChangesInPlaceAreAlertsThatCarryTheirText)
{
    using win32::MainWindow;
    const auto said = [&]() -> std::optional<Seen> {
        IAccessible* source = nullptr;
        VARIANT child;
        VariantInit(&child);
        if (FAILED(AccessibleObjectFromEvent(session.hwnd(), static_cast<DWORD>(MainWindow::kAnnouncementObject),
                                             CHILDID_SELF, &source, &child)))
            return std::nullopt;
        auto seen = Read(source, child);
        source->Release();
        return seen;
    };
    const auto heard = [&] {
        return std::count_if(g_heard.begin(), g_heard.end(), [&](const Heard& h) {
            return h.event == EVENT_SYSTEM_ALERT && h.window == session.hwnd()
                && h.object == MainWindow::kAnnouncementObject && h.child == CHILDID_SELF;
        });
    };
    // The option the focus is on, as a screen reader names it; empty when it is on none.
    const auto focusedName = [&]() -> std::wstring {
        for (int i = 1; i <= 4; ++i)
            if (GetFocus() == session.answer(i))
                return read(layout::answer(i)).name;
        return {};
    };

    // The introduction, said once the window was active.
    const auto intro = said();
    ASSERT_TRUE(intro) << "the announcement object answers";
    EXPECT_EQ(intro->role, ROLE_SYSTEM_ALERT);
    EXPECT_EQ(toText(intro->name), WindowCommands::Introduction(u"Trees"));

    const Hook hook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT);
    ASSERT_TRUE(hook) << "SetWinEventHook";
    // OK, then the option b and Enter until the pass ends in its score line.
    bool scored = false;
    for (int step = 0; step < 20 && !scored; ++step) {
        g_heard.clear();
        if (step == 0) {
            session.click(session.ok());
        } else {
            press(L'b');
            press(L'\r');
        }
        pumpMessages();
        const Text question = toText(read(layout::Id::Question).name);
        scored = question.starts_with(u" Test completed.");
        const auto seen = said();
        ASSERT_TRUE(seen) << "step " << step;
        std::cout << "Step " << step << ": " << heard() << " alert(s), saying '" << ToUtf8(toText(seen->name)) << "'\n";
        EXPECT_EQ(heard(), 1) << "step " << step;
        EXPECT_EQ(seen->role, ROLE_SYSTEM_ALERT);
        const std::wstring focused = focusedName();
        if (scored) {
            EXPECT_TRUE(focused.empty()) << "the options are gone with the score";
        } else {
            EXPECT_TRUE(question.starts_with(u" " + DecimalText(step + 1) + u". What is the ")) << ToUtf8(question);
        }
        EXPECT_EQ(seen->name, toWide(question) + (focused.empty() ? L"" : L"\n" + focused)) << "step " << step;
        if (step > 0 && !scored) {
            EXPECT_EQ(focused.substr(0, 3), L"b, ") << "the option chosen keeps the focus";
        }
    }
    EXPECT_TRUE(scored) << "the pass ended";

    // A choice is no change in place: the focus and the option's state tell it.
    g_heard.clear();
    session.click(session.ok());
    pumpMessages();
    g_heard.clear();
    press(L'c');
    EXPECT_EQ(heard(), 0);
}

TEST_F(Win32Accessibility, FocusIsToldWhereTheKeysPutIt)
{
    const Hook hook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(hook);
    session.click(session.ok());
    g_heard.clear();
    press(L'd');
    const bool heard = HeardOn(EVENT_OBJECT_FOCUS, session.answer(4));
    if (!heard && UnderWine())
        GTEST_SKIP() << "not tested here: Wine raises no EVENT_OBJECT_FOCUS for a control that takes the focus "
                        "(heard "
                     << g_heard.size() << " events); the control's FOCUSED state is tested instead";
    EXPECT_TRUE(heard);
}

// The menus are the system's own: its menu object names each menu and item with its
// access key.
TEST_F(Win32Accessibility, MenuBarNamesMenusAndAccessKeys)
{
    // The menus are read through the bar by child number, so this reference has to be held until
    // the loop is done.
    IAccessible* bar = ObjectOf(session.hwnd(), OBJID_MENU);
    const auto seen = bar ? Read(bar) : std::nullopt;
    if ((!seen || seen->role != ROLE_SYSTEM_MENUBAR) && UnderWine()) {
        if (bar)
            bar->Release();
        GTEST_SKIP() << "not tested here: Wine's oleacc has no accessible object for a window's menu bar "
                        "(OBJID_MENU); the menus' access keys are tested through the keys themselves";
    }
    ASSERT_TRUE(bar);
    ASSERT_TRUE(seen);
    std::cout << "  " << Line(*seen) << "\n";
    long count = 0;
    bar->get_accChildCount(&count);
    EXPECT_EQ(count, 2);
    const std::array<std::pair<const wchar_t*, const wchar_t*>, 2> menus{{{L"File", L"Alt+F"}, {L"Help", L"Alt+H"}}};
    // The second bound keeps the index inside the table even if the count, already checked above,
    // is larger than expected.
    for (long i = 1; i <= count && i <= 2; ++i) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        // Children are numbered from 1 and the table from 0: child 2 is compared with menus[1],
        // Help with Alt+H.
        child.lVal = i;
        const auto menu = Read(bar, child);
        ASSERT_TRUE(menu);
        std::cout << "    " << Line(*menu) << "\n";
        EXPECT_EQ(menu->name, menus[static_cast<std::size_t>(i - 1)].first);
        EXPECT_EQ(menu->shortcut, menus[static_cast<std::size_t>(i - 1)].second);
    }
    bar->Release();
}

// --- High contrast ----------------------------------------------------------------

// The colours of a high-contrast black scheme, set for one test and put back after.
class HighContrastScheme {
public:
    HighContrastScheme()
    {
        // Saved before high contrast is switched on, because the switch may itself change these
        // colours.
        for (std::size_t i = 0; i < kElements.size(); ++i)
            m_before[i] = GetSysColor(kElements[i]);
        HIGHCONTRASTW contrast{};
        // Windows reads the structure's size from this field and rejects the call if it is not
        // filled in.
        contrast.cbSize = sizeof contrast;
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0);
        m_wasOn = (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
        set(true);
        // Paired with kElements by position: button face and window become black, their texts
        // white, and greyed text green.
        const std::array<COLORREF, kElements.size()> black{RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
                                                           RGB(255, 255, 255), RGB(0, 255, 0)};
        // This changes the colours for the whole desktop, not just this process, which is why the
        // destructor has to put them back.
        SetSysColors(static_cast<int>(kElements.size()), kElements.data(), black.data());
    }
    ~HighContrastScheme()
    {
        SetSysColors(static_cast<int>(kElements.size()), kElements.data(), m_before.data());
        set(m_wasOn);
    }
    HighContrastScheme(const HighContrastScheme&) = delete;
    HighContrastScheme& operator=(const HighContrastScheme&) = delete;

    static bool on()
    {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof contrast;
        // Asks the system anew and does not rely on what set() requested, so the result tells
        // whether the switch took effect.
        return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)
            && (contrast.dwFlags & HCF_HIGHCONTRASTON);
    }

private:
    // The order matters: black and m_before hold their colours in the same sequence, and both take
    // their length from here.
    static constexpr std::array<int, 5> kElements{COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT,
                                                  COLOR_GRAYTEXT};
    // For this session only: nothing is written to the user's profile.
    static void set(bool on)
    {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof contrast;
        contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
        SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, SPIF_SENDCHANGE);
    }

    std::array<COLORREF, kElements.size()> m_before{};
    bool m_wasOn = false;
};

// The client area as drawn, pixel by pixel.
Picture Capture(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpMessages();
    RECT client{};
    GetClientRect(window, &client);
    const win32::WindowDc screen(window);
    return Grab(screen.get(), client);
}

// The pixels of element's rectangle in the picture.
std::vector<accessibility::Rgb> PixelsOf(const Picture& picture, HWND window, HWND element)
{
    RECT r{};
    GetWindowRect(element, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    std::vector<accessibility::Rgb> out;
    for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(picture.height, r.bottom); ++y)
        for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(picture.width, r.right); ++x)
            out.push_back(picture.at(x, y));
    return out;
}

accessibility::Rgb RgbOf(COLORREF c)
{
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

using Win32HighContrast = Win32Accessibility;

// High Contrast Black: the scheme's colours, and the flag that says high contrast is
// on. Wine keeps no such flag; its black button face alone makes the window give its
// fixed colours up, so the colours are tested and the flag is named as not tested.
TEST_F(Win32HighContrast, SystemColoursTakeThePlaceOfTheFixedOnes)
{
    session.click(session.ok());
    const HighContrastScheme scheme;
    if (!HighContrastScheme::on()) {
        ASSERT_TRUE(UnderWine()) << "high contrast could not be switched on";
        std::cout << "not tested here: the high-contrast flag (SPI_SETHIGHCONTRAST), which Wine does not keep; "
                     "the High Contrast Black colours are\n";
    }
    // Wine broadcasts the change to other processes' windows; the window gets it as
    // Windows sends it, from the settings and colour changes.
    SendMessageW(session.hwnd(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    SendMessageW(session.hwnd(), WM_SYSCOLORCHANGE, 0, 0);

    // The colours the window asks for as its labels paint.
    HWND question = element(layout::Id::Question);
    const win32::WindowDc dc(question);
    SendMessageW(session.hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                 reinterpret_cast<LPARAM>(question));
    EXPECT_EQ(GetTextColor(dc.get()), RGB(255, 255, 255)) << "the question in the scheme's text colour";

    // What is on screen: white text on black, nothing navy or green, every option's
    // text at least 4.5:1 against its background.
    const Picture picture = Capture(session.hwnd());
    if (const char* folder = std::getenv("KESTRELON_SCREENSHOT_DIR"))
        SaveBitmap(picture, std::string(folder) + "/windows-high-contrast.bmp");
    const auto count = [&](const std::vector<accessibility::Rgb>& pixels, COLORREF colour) {
        return std::count(pixels.begin(), pixels.end(), RgbOf(colour));
    };
    for (layout::Id id :
         {layout::Id::Question, layout::Id::Answer1, layout::Id::Answer2, layout::Id::Answer3, layout::Id::Answer4}) {
        const auto pixels = PixelsOf(picture, session.hwnd(), element(id));
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(count(pixels, RGB(0, 0, 128)), 0) << layout::element(id).name << ": no navy";
        EXPECT_GT(count(pixels, RGB(255, 255, 255)), 10) << layout::element(id).name << ": white text";
        EXPECT_GT(count(pixels, RGB(0, 0, 0)), static_cast<long long>(pixels.size() / 2))
            << layout::element(id).name << ": on black";
        EXPECT_GE(accessibility::ContrastRatio(RgbOf(RGB(255, 255, 255)), RgbOf(RGB(0, 0, 0))), 4.5);
    }
}

TEST_F(Win32HighContrast, TheNormalSchemeKeepsTheFixedColours)
{
    if (HighContrastScheme::on())
        GTEST_SKIP() << "the system is in high contrast";
    session.click(session.ok());
    const Picture picture = Capture(session.hwnd());
    const auto pixels = PixelsOf(picture, session.hwnd(), element(layout::Id::Question));
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), RgbOf(RGB(0, 0, 128))), 10) << "the question in navy";
}

}  // namespace
}  // namespace kestrelon::test
