/*
 * Answers the program's platform calls from public members that a test fills in beforehand, and
 * records in other members what was asked. One object serves as both the platform and its help
 * viewer, so a single instance gathers dialogs, messages, help calls and settings. Dialogs and
 * messages are recorded before a configured failure is thrown, so a test can check the attempt as
 * well as the error.
 */
#pragma once
// Platform services as records: dialogs answered from a queue, messages and help
// calls remembered, settings in memory.

#include "platform.h"

#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

namespace kestrelon {

class FakePlatform : public Platform, public HelpViewer {
public:
    struct Dialog { Text title, filter, directory; };
    struct Message { Text text; MessageIcon icon; };
    struct HelpCall { Text file; int command; std::int32_t data; };

    Text directory = u"/opt/kestrelon";
    std::deque<Text> dialogReplies;  // none left: cancel
    std::map<Text, Text> settings;   // "Section/Key" -> value
    bool dialogFails = false;
    bool messagesFail = false;

    std::vector<Dialog> dialogs;
    std::vector<Message> messages;
    std::vector<HelpCall> helpCalls;
    int settingsWrites = 0;
    bool ended = false;

    Text openFileDialog(const Text& title, const Text& filter, const Text& dir) override
    {
        dialogs.push_back({title, filter, dir});
        if (dialogFails)
            throw std::runtime_error("dialog failed");
        if (dialogReplies.empty())
            return {};
        Text reply = dialogReplies.front();
        dialogReplies.pop_front();
        return reply;
    }
    void showMessage(const Text& text, MessageIcon icon) override
    {
        messages.push_back({text, icon});
        if (messagesFail)
            throw std::runtime_error("message failed");
    }
    Text readSetting(const Text& section, const Text& key, const Text& fallback) override
    {
        // The fallback is for a missing key alone; a value stored as empty text is returned empty.
        const auto found = settings.find(section + u'/' + key);
        return found == settings.end() ? fallback : found->second;
    }
    void writeSetting(const Text& section, const Text& key, const Text& value) override
    {
        // Counts a write even when the value is unchanged, so a test can notice a needless one.
        ++settingsWrites;
        settings[section + u'/' + key] = value;
    }
    Text programDirectory() const override { return directory; }
    // Unlike a real exit this returns, so the caller's next statements still run.
    void endProgram() override { ended = true; }
    HelpViewer& helpViewer() override { return *this; }
    void display(const Text& file, int command, std::int32_t data) override
    {
        helpCalls.push_back({file, command, data});
    }
};

}  // namespace kestrelon
