#pragma once
// The platform as records: Open dialogs and list windows answered from queues,
// message boxes and help calls remembered, settings in memory, no data folder
// unless one is given. The tests, the fuzzers and quizdriver
// all stand it in for the real one; the hooks let a caller see each call as it
// happens (quizdriver prints them, the window tests look behind an open box).

#include "platform.h"

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kestrelon {

class RecordingPlatform : public Platform, public HelpViewer {
public:
    // clang-format off
    struct Dialog { Text title, filter, directory; };
    // heading: the wrong answer's, above its explanation (the text).
    struct Message { Text text; MessageIcon icon; Text detail; Text heading; };
    struct HelpCall { Text file; int command; std::int32_t data; };
    struct ListCall { ListWindow window; std::size_t pressed; };
    // clang-format on

    RecordingPlatform() = default;
    explicit RecordingPlatform(Text programDirectory) : directory(std::move(programDirectory)) {}

    Text directory = u"/opt/kestrelon";
    std::deque<Text> dialogReplies;  // none left: cancel
    std::map<Text, Text> settings;   // "Section/Key" -> value
    std::map<Text, Text> policies;   // key -> value
    std::map<Text, Text> presets;    // "Section/Key" -> value
    Text documents = u"/home/pupil/Documents";
    std::vector<std::string> languages;  // the system's, most wanted first; none: English
    // The caption of the button that closes each list window in turn; none left,
    // or a caption the window lacks: its last button.
    std::deque<Text> listReplies;
    Text dataFolder;  // empty: no score history
    Text time;        // the clock's time; empty: the system's
    bool dialogFails = false;
    bool settingsWritable = true;
    bool messagesFail = false;

    std::vector<Dialog> dialogs;
    std::vector<Message> messages;
    std::vector<HelpCall> helpCalls;
    std::vector<ListCall> lists;
    std::vector<Text> checkers;  // the file each checker window was opened on
    int settingsWrites = 0;
    bool ended = false;

    std::function<void(const Dialog&)> onDialog;
    std::function<void(const Message&)> onMessage;  // while the box is "open"
    std::function<void(const HelpCall&)> onHelp;
    std::function<void(const ListWindow&)> onList;  // while the window is "open"
    std::function<void(const Text&)> onChecker;     // while the checker is "open"
    std::function<void()> onSettingWritten;
    std::function<void()> onEnd;

    static Text settingName(const Text& section, const Text& key) { return section + u'/' + key; }

    Text openFileDialog(const Text& title, const Text& filter, const Text& dir) override
    {
        dialogs.push_back({title, filter, dir});
        if (onDialog)
            onDialog(dialogs.back());
        if (dialogFails)
            throw std::runtime_error("dialog failed");
        if (dialogReplies.empty())
            return {};
        Text reply = std::move(dialogReplies.front());
        dialogReplies.pop_front();
        return reply;
    }
    // The Save dialog is recorded with the Open dialogs and answered from the same
    // replies.
    Text saveFileDialog(const Text& title, const Text& filter, const Text& dir, const Text&) override
    {
        return openFileDialog(title, filter, dir);
    }
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override
    {
        messages.push_back({text, icon, detail, {}});
        if (onMessage)
            onMessage(messages.back());
        if (messagesFail)
            throw std::runtime_error("message failed");
    }
    // Recorded as a box of the explanation, with its heading beside it.
    void showExplanation(const Text& heading, const Text& explanation) override
    {
        messages.push_back({explanation, MessageIcon::None, {}, heading});
        if (onMessage)
            onMessage(messages.back());
        if (messagesFail)
            throw std::runtime_error("message failed");
    }
    std::size_t showList(const ListWindow& window) override
    {
        std::size_t pressed = window.closeButton();
        if (!listReplies.empty()) {
            for (std::size_t i = 0; i < window.buttons.size(); ++i)
                if (window.buttons[i] == listReplies.front())
                    pressed = i;
            listReplies.pop_front();
        }
        lists.push_back({window, pressed});
        if (onList)
            onList(window);
        return pressed;
    }
    void showChecker(const Text& path) override
    {
        checkers.push_back(path);
        if (onChecker)
            onChecker(path);
    }
    Text readSetting(const Text& section, const Text& key, const Text& fallback) override
    {
        const auto found = settings.find(settingName(section, key));
        return found == settings.end() ? fallback : found->second;
    }
    bool writeSetting(const Text& section, const Text& key, const Text& value) override
    {
        if (!settingsWritable)
            return false;
        ++settingsWrites;
        settings[settingName(section, key)] = value;
        if (onSettingWritten)
            onSettingWritten();
        return true;
    }
    Text policySetting(const Text& key) override
    {
        const auto found = policies.find(key);
        return found == policies.end() ? Text() : found->second;
    }
    Text presetSetting(const Text& section, const Text& key) override
    {
        const auto found = presets.find(settingName(section, key));
        return found == presets.end() ? Text() : found->second;
    }
    std::vector<std::string> userLanguages() const override { return languages; }
    Text programDirectory() const override { return directory; }
    Text documentsDirectory() const override { return documents; }
    Text dataDirectory() const override { return dataFolder; }
    Text currentTime() const override { return time.empty() ? Platform::currentTime() : time; }
    void endProgram() override
    {
        ended = true;
        if (onEnd)
            onEnd();
    }
    HelpViewer& helpViewer() override { return *this; }
    void display(const Text& file, int command, std::int32_t data) override
    {
        helpCalls.push_back({file, command, data});
        if (onHelp)
            onHelp(helpCalls.back());
    }
};

}  // namespace kestrelon
