#pragma once
// What the Win32 window tests share: a platform whose Open dialog, message boxes and
// help viewer are test doubles (the settings stay the real registry, under a key of
// the test's own), quiz files written by the test, and a window built on them,
// driven by window messages as the user's clicks and keys would drive it.

#include "frm.h"
#include "quizfiles.h"
#include "random.h"
#include "win32platform.h"
#include "windowcommands.h"
#include "wintext.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrelon::test {

struct Message {
    Text text;
    MessageIcon icon;
    Text detail;
};

struct DialogCall {
    Text title;
    Text filter;
    Text directory;
};

struct HelpCall {
    Text file;
    int command;
    std::int32_t data;
};

// A registry key under HKEY_CURRENT_USER of one test's own, removed afterwards.
inline std::wstring testSettingsKey()
{
    static int next = 0;
    return L"Software\\Kestrelon\\Tests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++next);
}

class FakePlatform : public win32::Win32Platform, public HelpViewer {
public:
    FakePlatform(const Text& programDirectory, const std::wstring& settingsKey)
        : Win32Platform(programDirectory, settingsKey)
    {
    }

    // What the next Open dialogs give, in turn; none left means Cancel.
    std::deque<Text> dialogReplies;
    std::vector<DialogCall> dialogs;
    std::vector<Message> messages;
    std::vector<HelpCall> helpCalls;
    // Runs while a box is "open", to look at the window behind it.
    std::function<void(const Message&)> whileMessageShows;

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override
    {
        dialogs.push_back({title, filter, directory});
        if (dialogReplies.empty())
            return {};
        Text reply = dialogReplies.front();
        dialogReplies.pop_front();
        return reply;
    }

    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override
    {
        messages.push_back({text, icon, detail});
        if (whileMessageShows)
            whileMessageShows(messages.back());
    }

    HelpViewer& helpViewer() override { return *this; }

    void display(const Text& fileText, int command, std::int32_t data) override
    {
        helpCalls.push_back({fileText, command, data});
    }
};

// Lines of a quiz file, each ended by CR LF.
inline std::string quizBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A quiz on the header record given ("Title;Category 1;..."), with five data lines
// whose values are all different, one explanation template for every category and
// `questions` questions in one block.
inline std::string simpleQuiz(const std::string& headerRecord, int questions = 3,
                              const std::string& defaultCategory = "all")
{
    int columns = 0;
    for (char c : headerRecord)
        columns += c == ';';
    std::vector<std::string> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "NONEOFABOVE=N",
                                   "DEFAULT=" + defaultCategory, "DATA=OBJECT", headerRecord};
    for (std::string subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"}) {
        std::string line = subject;
        std::string lower = subject;
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        for (int k = 1; k <= columns; ++k)
            line += ";" + lower + "-" + std::to_string(k);
        lines.push_back(line);
    }
    lines.insert(lines.end(), {"", "ANSWER", "The [CAT] of [OBJ] is [ANS].", "QUESTIONS"});
    lines.push_back((questions > 1 ? "1-" + std::to_string(questions) : std::string("1"))
                    + " What is the [CAT] of [OBJ]?");
    lines.push_back("SCORES");
    return quizBytes(lines);
}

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

// One window on a fresh platform, settings key and program folder per test.
class Session {
public:
    Session()
        : m_settingsKey(testSettingsKey()),
          platform(std::make_unique<FakePlatform>(m_files.dirText(), m_settingsKey))
    {
        window = std::make_unique<win32::Frm>(*platform, random);
        platform->setWindow(window->handle());
    }
    ~Session()
    {
        window.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey.c_str());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes a quiz file into the program's folder and returns its path.
    Text writeQuiz(const std::string& name, const std::string& bytes) const { return m_files.writeBytes(name, bytes); }
    Text programDir() const { return m_files.dirText(); }
    Text path(const std::string& name) const { return m_files.path(name); }

    // The remembered file as the registry holds it; empty when absent.
    std::wstring storedFilename() const
    {
        const std::wstring key = m_settingsKey + L"\\Settings";
        wchar_t value[1024] = {};
        DWORD bytes = sizeof value;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Filename", RRF_RT_REG_SZ, nullptr, value, &bytes)
            != ERROR_SUCCESS)
            return {};
        return value;
    }
    void storeFilename(const Text& path) const { platform->writeSetting(u"Settings", u"Filename", path); }
    const std::wstring& settingsKey() const { return m_settingsKey; }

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
    void menu(int id) const
    {
        SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        pumpMessages();
    }
    void key(HWND control, wchar_t character) const
    {
        SendMessageW(control, WM_CHAR, character, 1);
        pumpMessages();
    }

    Build& quiz() const { return window->commands().currentQuiz(); }
    int answered() const { return quiz().rightCount() + quiz().wrongCount(); }
    int selectedAnswer() const
    {
        for (int i = 1; i <= 4; ++i)
            if (SendMessageW(answer(i), BM_GETCHECK, 0, 0) == BST_CHECKED)
                return i;
        return 0;
    }
    // The option that holds the right answer, 1 to 4.
    int rightAnswer() const { return quiz().correctPosition(); }

    RandomSource random{7};

private:
    QuizFiles m_files;
    std::wstring m_settingsKey;

public:
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<win32::Frm> window;
};

}  // namespace kestrelon::test
