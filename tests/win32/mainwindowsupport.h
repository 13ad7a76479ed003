#pragma once
// What the Win32 window tests share: a platform whose Open dialog, message boxes and
// help viewer are test doubles (the settings stay the real registry, under a key of
// the test's own), quiz files written by the test, and a window built on them,
// driven by window messages as the user's clicks and keys would drive it.

#include "face.h"
#include "mainwindow.h"
#include "quizfiles.h"
#include "random.h"
#include "recordingplatform.h"
#include "win32platform.h"
#include "windowcommands.h"
#include "wintext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrelon::test {

// A registry key under HKEY_CURRENT_USER of one test's own, removed afterwards.
inline std::wstring testSettingsKey()
{
    static int next = 0;
    return L"Software\\Kestrelon\\Tests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next);
}

// The real registry settings and program folder of Win32Platform; its Open dialog,
// boxes and help viewer go to the shared recording platform instead.
class FakePlatform : public win32::Win32Platform {
public:
    FakePlatform(const Text& programDirectory, const std::wstring& settingsKey)
        : Win32Platform(programDirectory, settingsKey)
    {
    }

    RecordingPlatform record;

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override
    {
        return record.openFileDialog(title, filter, directory);
    }
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override
    {
        record.showMessage(text, icon, detail);
    }
    HelpViewer& helpViewer() override { return record; }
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

// The message box that the current thread shows, if any.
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

// The element's own visibility, which holds before the window is shown.
inline bool ownVisible(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A program folder of quiz files and a settings key of one test's own, removed
// afterwards; the runs of the program in that test share them.
struct TestPlace {
    QuizFiles files;
    std::wstring settingsKey = testSettingsKey();
    ~TestPlace() { RegDeleteTreeW(HKEY_CURRENT_USER, settingsKey.c_str()); }
};

// One window on a fresh platform, settings key and program folder per test.
class Session {
public:
    explicit Session(std::shared_ptr<TestPlace> place = std::make_shared<TestPlace>())
        : m_place(std::move(place)),
          platform(std::make_unique<FakePlatform>(m_place->files.dirText(), m_place->settingsKey))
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
