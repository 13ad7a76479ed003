#pragma once
// What the Win32 window tests share: a platform whose Open dialog, message boxes and
// help viewer are test doubles (the settings stay the real registry, under a key of
// the test's own), quiz files written by the test, and a window built on them,
// driven by window messages as the user's clicks and keys would drive it.

#include "face.h"
#include "checkerwindow.h"
#include "listdialog.h"
#include "mainwindow.h"
#include "quizfiles.h"
#include "random.h"
#include "recordeddialogs.h"
#include "win32platform.h"
#include "windowcommands.h"
#include "wintext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrelon::test {

// The dialog (a message box, a list) that the current thread shows, if any.
inline HWND ShownBox()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A registry key under HKEY_CURRENT_USER of one test's own, removed afterwards.
inline std::wstring testSettingsKey()
{
    static int next = 0;
    return L"Software\\Kestrelon\\Tests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next);
}

// A key press and release through the dialog manager of dialog, as a message loop
// passes it: a character alone, other keys going down and up.
inline void pressInDialog(HWND dialog, Key key, wchar_t character = 0)
{
    const auto route = [dialog](MSG& msg) {
        if (IsWindow(dialog) && IsDialogMessageW(dialog, &msg))
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    };
    const auto deliver = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        MSG msg{GetFocus(), message, wParam, lParam, 0, {}};
        route(msg);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            route(msg);
    };
    struct Physical {
        UINT virtualKey;
        LPARAM scanCode;
        bool extended;
    };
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
    case Key::Up:
        physical = {VK_UP, 0x48, true};
        break;
    case Key::Down:
        physical = {VK_DOWN, 0x50, true};
        break;
    case Key::Left:
        physical = {VK_LEFT, 0x4B, true};
        break;
    case Key::Right:
        physical = {VK_RIGHT, 0x4D, true};
        break;
    case Key::F1:
        physical = {VK_F1, 0x3B, false};
        break;
    case Key::F10:
    case Key::Alt:
        return;  // a dialog without menus has nothing for them
    }
    const LPARAM flags = 1 | physical.scanCode << 16 | (physical.extended ? LPARAM{1} << 24 : 0);
    deliver(WM_KEYDOWN, physical.virtualKey, flags);
    deliver(WM_KEYUP, physical.virtualKey, flags | LPARAM{3} << 30);
}

// The real registry settings, program folder and list windows of Win32Platform,
// with a data folder of the test's own; its Open dialog, boxes and help viewer go to
// the shared recording platform instead.
class FakePlatform : public RecordedDialogs<win32::Win32Platform> {
public:
    FakePlatform(const Text& programDirectory, const std::wstring& settingsKey, Text dataDirectory, Text documents = {})
        : RecordedDialogs(programDirectory, settingsKey, settingsKey + L"\\Policies"), m_data(std::move(dataDirectory)),
          m_documents(std::move(documents))
    {
    }

    // Runs on the next list window once it is on screen; Escape closes what it
    // leaves open.
    std::function<void(HWND)> whenListOpens;

    std::size_t showList(const ListWindow& window) override
    {
        listAct() = std::exchange(whenListOpens, nullptr);
        listTries() = 0;
        SetTimer(nullptr, 0, 0, &FakePlatform::listShown);
        const std::size_t pressed = Win32Platform::showList(window);
        record.lists.push_back({window, pressed});
        return pressed;
    }
    Text dataDirectory() const override { return m_data; }
    Text documentsDirectory() const override
    {
        return m_documents.empty() ? Win32Platform::documentsDirectory() : m_documents;
    }

    // Runs on the next checker window once it is on screen; its Close button
    // closes it afterwards.
    std::function<void(HWND)> whenCheckerOpens;

    void showChecker(const Text& path) override
    {
        checkerAct() = std::exchange(whenCheckerOpens, nullptr);
        checkerTries() = 0;
        SetTimer(nullptr, 0, 0, &FakePlatform::checkerShown);
        Win32Platform::showChecker(path);
        record.checkers.push_back(path);
    }

private:
    // The dialog's own message loop runs this, once the dialog shows.
    static void CALLBACK listShown(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND dialog = ShownBox();
        if (!dialog && ++listTries() < 100)
            return;  // not on screen yet: the next tick
        KillTimer(nullptr, timer);
        if (!dialog) {
            ADD_FAILURE() << "no list window on screen";
            return;
        }
        if (const auto act = std::exchange(listAct(), nullptr))
            act(dialog);
        if (IsWindowVisible(dialog))
            pressInDialog(dialog, Key::Escape);
        if (IsWindowVisible(dialog)) {
            ADD_FAILURE() << "Escape leaves the list window open";
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }

    // The checker's own message loop runs this, once the window shows.
    static void CALLBACK checkerShown(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND checker = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                if (!IsWindowVisible(window) || !GetDlgItem(window, win32::kCheckerFindings))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&checker));
        if (!checker && ++checkerTries() < 100)
            return;  // not on screen yet: the next tick
        KillTimer(nullptr, timer);
        if (!checker) {
            ADD_FAILURE() << "no checker window on screen";
            return;
        }
        if (const auto act = std::exchange(checkerAct(), nullptr))
            act(checker);
        SendMessageW(GetDlgItem(checker, win32::kCheckerClose), BM_CLICK, 0, 0);
        if (IsWindowVisible(checker)) {
            ADD_FAILURE() << "Close leaves the checker window open";
            PostMessageW(checker, WM_CLOSE, 0, 0);
        }
    }
    static std::function<void(HWND)>& checkerAct()
    {
        static std::function<void(HWND)> act;
        return act;
    }
    static int& checkerTries()
    {
        static int tries = 0;
        return tries;
    }

    // For the timer, which has nothing but its id; the tests run on one thread.
    static std::function<void(HWND)>& listAct()
    {
        static std::function<void(HWND)> act;
        return act;
    }
    static int& listTries()
    {
        static int tries = 0;
        return tries;
    }
    Text m_data;
    Text m_documents;
};

// Runs the window's pending messages, painting among them.
inline void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

inline std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The element's own visibility, which holds before the window is shown.
inline bool ownVisible(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A program folder of quiz files and a settings key of one test's own, removed
// afterwards; the runs of the program in that test share them.
struct TestPlace {
    QuizFiles files;
    QuizFiles data;
    QuizFiles documents;
    // The user's under HKEY_CURRENT_USER; the machine's preset and policy under the
    // same key in HKEY_LOCAL_MACHINE.
    std::wstring settingsKey = testSettingsKey();
    ~TestPlace()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, settingsKey.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, settingsKey.c_str());
    }
};

// A value of the registry written as it stands: type and bytes.
inline void writeRegistry(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* bytes,
                          DWORD size)
{
    win32::Key written;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, written.receive(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(written.get(), name, 0, type, static_cast<const BYTE*>(bytes), size), ERROR_SUCCESS);
}
inline void writeRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    writeRegistry(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// One window on a fresh platform, settings key and program folder per test.
class Session {
public:
    explicit Session(std::shared_ptr<TestPlace> place = std::make_shared<TestPlace>())
        : m_place(std::move(place)),
          platform(std::make_unique<FakePlatform>(m_place->files.dirText(), m_place->settingsKey,
                                                  m_place->data.dirText(), m_place->documents.dirText()))
    {
        window = std::make_unique<win32::MainWindow>(*platform, random);
        platform->setWindow(window->handle());
    }
    ~Session() { window.reset(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes a quiz file into the program's folder and returns its path.
    Text writeQuiz(const std::string& name, const std::string& bytes) const
    {
        return m_place->files.writeBytes(name, bytes);
    }
    Text programDir() const { return m_place->files.dirText(); }
    Text dataDir() const { return m_place->data.dirText(); }
    Text documentsDir() const { return m_place->documents.dirText(); }
    Text path(const std::string& name) const { return m_place->files.path(name); }
    const std::shared_ptr<TestPlace>& place() const { return m_place; }

    // The remembered file as the registry holds it; empty when absent.
    std::wstring storedFilename() const
    {
        const std::wstring key = m_place->settingsKey + L"\\Settings";
        wchar_t value[1024] = {};
        DWORD bytes = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Filename", RRF_RT_REG_SZ, nullptr, value, &bytes)
            != ERROR_SUCCESS)
            return {};
        return value;
    }
    void storeFilename(const Text& path) const { platform->writeSetting(u"Settings", u"Filename", path); }
    const std::wstring& settingsKey() const { return m_place->settingsKey; }

    // Start-up, then the window on screen and active, as the user first sees it.
    bool loadAndShow()
    {
        if (!window->load())
            return false;
        show();
        return true;
    }
    void show()
    {
        ShowWindow(window->handle(), SW_SHOW);
        SetForegroundWindow(window->handle());
        SetActiveWindow(window->handle());
        pumpMessages();
    }

    HWND hwnd() const { return window->handle(); }
    HWND element(layout::Id id) const { return window->element(id); }
    HWND answer(int index) const { return window->answer(index); }
    HWND ok() const { return window->ok(); }
    HWND question() const { return element(layout::Id::Question); }

    // The user's acts, as window messages.
    void click(HWND button) const
    {
        SendMessageW(button, BM_CLICK, 0, 0);
        pumpMessages();
    }
    void menu(menus::Item item) const
    {
        SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(win32::menuItemId(item), 0), 0);
        pumpMessages();
    }
    void key(HWND control, wchar_t character) const
    {
        SendMessageW(control, WM_CHAR, character, 1);
        pumpMessages();
    }

    const QuizSession& quiz() const { return window->commands().session(); }
    int answered() const { return quiz().score().right() + quiz().score().wrong(); }
    int selectedAnswer() const
    {
        for (int i = 1; i <= 4; ++i)
            if (SendMessageW(answer(i), BM_GETCHECK, 0, 0) == BST_CHECKED)
                return i;
        return 0;
    }
    // The option that holds the right answer, 1 to 4.
    int rightAnswer() const { return quiz().correctOption(); }

    RandomSource random{7};

private:
    std::shared_ptr<TestPlace> m_place;

public:
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<win32::MainWindow> window;
};

}  // namespace kestrelon::test
