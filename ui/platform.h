#pragma once
// The platform services that the window's commands need besides the window's own
// elements. Each face implements them: the Qt window with its dialogs and QSettings,
// the Win32 window with the common dialogs and the registry, quizdriver with text
// stand-ins.

#include "history.h"
#include "listwindow.h"
#include "paths.h"
#include "text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrelon {

enum class MessageIcon { None, Warning, Information };

// Whatever stands in for the platform's HTML Help viewer: given the file text
// ("file" or "file>window"), a command (0: default topic, 15: context number) and
// its data.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void display(const Text& fileText, int command, std::int32_t data) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // A modal Open dialog. filter is "Description|pattern". Empty text on cancel.
    virtual Text openFileDialog(const Text& title, const Text& filter, const Text& directory) = 0;
    // A modal Save dialog, name the file name it offers; it asks before a file is
    // replaced. Empty text on cancel, and from a platform that has none.
    virtual Text saveFileDialog(const Text& title, const Text& filter, const Text& directory, const Text& name)
    {
        (void)title, (void)filter, (void)directory, (void)name;
        return {};
    }

    // A modal box with OK only and the application's title as caption; returns
    // when it has been closed. detail, when not empty, is shown in the box below
    // the text (why a quiz file was rejected).
    virtual void showMessage(const Text& text, MessageIcon icon, const Text& detail) = 0;
    // The box after a wrong answer: its heading (that the answer was wrong, and which
    // one was given) above the explanation, with the information icon.
    virtual void showExplanation(const Text& heading, const Text& explanation)
    {
        showMessage(heading, MessageIcon::Information, explanation);
    }

    // A modal window that lists texts (listwindow.h); returns when it has been
    // closed, with the index of the button that closed it. Escape, Enter while no
    // other button has the focus, and the frame's close button give the last.
    virtual std::size_t showList(const ListWindow& window) = 0;

    // The checker window (checkerview.h) on the quiz file at path (empty: none), for
    // the quiz's author; returns when it has been closed.
    virtual void showChecker(const Text& path) = 0;

    // The per-user settings store, under the application's title: the user's own
    // values alone. A store that cannot be used reads as empty; writeSetting is
    // false when the value was not kept. The store holds paths and a few words: a
    // store's file larger than kMaxSettingsBytes, or a value longer than a path, is
    // damaged and set aside.
    static constexpr std::uintmax_t kMaxSettingsBytes = std::uintmax_t{1} << 20;
    static constexpr std::size_t kMaxSettingChars = kMaxPathChars;
    virtual Text readSetting(const Text& section, const Text& key, const Text& fallback) = 0;
    virtual bool writeSetting(const Text& section, const Text& key, const Text& value) = 0;
    // What the machine's administrator set for every user, from the machine's own
    // store alone, whatever the user's store holds or is: a policy, which no user
    // setting overrides, and a preset, which stands where the user has nothing
    // usable of their own. Empty when there is none.
    virtual Text policySetting(const Text& key) = 0;
    virtual Text presetSetting(const Text& section, const Text& key) = 0;

    // The directory of the running program, without a separator at its end unless
    // it is a root ("/", "C:\").
    virtual Text programDirectory() const = 0;

    // The user's documents folder, where the Open dialog starts when no quiz of the
    // user's names another; empty when there is none.
    virtual Text documentsDirectory() const = 0;

    // The user's folder for the program's own data (the score history), which need
    // not exist yet; empty when none is kept.
    virtual Text dataDirectory() const = 0;
    // The languages the user's system asks for, most wanted first ("de_AT.UTF-8",
    // "fr-CA"); the interface takes the first that has a catalog (language.h).
    virtual std::vector<std::string> userLanguages() const { return {}; }

    // The local time now, as the score history records it.
    virtual Text currentTime() const { return LocalHistoryTime(); }

    // Ends the program once the current command has returned.
    virtual void endProgram() = 0;

    virtual HelpViewer& helpViewer() = 0;
};

}  // namespace kestrelon
