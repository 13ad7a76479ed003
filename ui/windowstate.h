#pragma once
// The main window as plain state: everything a face draws, decided once. The
// commands set what the window says (the whole captions, what shows, what is
// checked and enabled); Lay() then grows the window for a question or an option that
// does not fit its own size, as far as the screen's work area allows, cuts each
// caption to the room it then has as captionpolicy.h says, and gives each element
// its tool tip and the name screen readers read (accessibility.h). A face draws a
// state and never decides.

#include "layout.h"
#include "menus.h"
#include "text.h"

#include <array>
#include <vector>

namespace kestrelon {

class WindowMeasure;

// A part of a text: length characters from start.
struct TextSpan {
    std::size_t start = 0;
    std::size_t length = 0;

    bool operator==(const TextSpan&) const = default;
};

struct WindowState {
    struct Option {
        Text caption;  // whole, as the quiz gave it
        Text shown;    // as the control shows it: cut to fit, "&" doubled for the toolkits
        Text toolTip;  // the whole caption where it was cut, else empty
        Text name;     // what a screen reader reads: its letter and its whole caption
        bool visible = true;
        bool selected = false;
        // The caption reads right to left (textdirection.h); false for a caption with
        // no strong character, which reads as the window does.
        bool rightToLeft = false;

        bool operator==(const Option&) const = default;
    };
    struct MenuItem {
        // Whole: a fixed item's from the menu table (its "&" marks the access key), a
        // category's as the quiz names it.
        Text caption;
        Text shown;  // as the item shows it; "&" marks an access key
        Text toolTip;
        bool visible = true;
        bool checked = false;
        bool enabled = true;

        bool operator==(const MenuItem&) const = default;
    };

    // As the window is at creation: the texts of the layout and menu tables.
    WindowState();

    Text title;       // whole
    Text shownTitle;  // as the title bar shows it
    Text windowName;  // the window's name for screen readers
    Text question;    // whole
    // The part of question that gives way first when it does not fit: the quiz's
    // title inside the introduction's quotes, so that the sentence stays whole.
    using Span = TextSpan;
    Span questionYields;
    // As the label shows it. Its leading blanks are a hanging indent: every line of
    // the label starts where the first line's text does.
    Text shownQuestion;
    Text questionToolTip;
    // The question label's name, and what a screen reader adds when asked where an
    // option is: the question it answers (Qt: the name of the options' container, their
    // group; Win32: each option's description, since the options' parent is the window).
    Text questionName;
    // Which way the question label's text reads (textdirection.h).
    bool questionRightToLeft = false;
    // Counts the texts put in the question label: a face tells screen readers of each,
    // even of one that reads as the last did, since it is new on screen all the same.
    unsigned questionShows = 0;
    // What a screen reader is to say unasked of the last change in place, whole texts in
    // the order said: a question, the score line, the introduction, the start of a
    // practice pass. A screen reader follows the focus, which such a change leaves
    // where it was, so a face announces these (accessibility::Announcement) whenever
    // announcements has counted on.
    std::vector<Text> announcement;
    unsigned announcements = 0;
    std::array<Option, 4> answers;
    std::array<bool, 4> letters{true, true, true, true};  // each letter label shown
    bool logo = true;
    bool logoText = true;
    bool ok = true;  // OK enabled
    // Beside OK: that the last answer was right (empty when there is nothing to say),
    // and that a practice pass runs.
    Text mark;
    Text passMark;
    // How far the window has grown past its own size for the texts it shows.
    layout::Growth growth;
    // The option this state gives the keyboard focus (so that the focus frame and a
    // screen reader follow the keys), 0 when it moves the focus nowhere.
    int focus = 0;
    std::array<MenuItem, menus::kItemCount> items;

    MenuItem& item(menus::Item which) { return items.at(static_cast<std::size_t>(which)); }
    const MenuItem& item(menus::Item which) const { return items.at(static_cast<std::size_t>(which)); }
    bool itemEnabled(menus::Item which) const { return item(which).enabled; }
    // The option that is selected, 0 for none.
    int selectedAnswer() const;
    // Shows the four options and their letters, or the logo and its text.
    void showOptions(bool shown);
    void selectAnswer(int option);
    // Puts text in the question label, and announces it; yields is the part that
    // gives way first.
    void showQuestion(const Text& text, Span yields = {});
    // Announces texts, said in turn.
    void announce(std::vector<Text> texts);

    bool operator==(const WindowState&) const = default;
};

// Fills in state's growth, shown texts, tool tips and names from its whole captions:
// the window grows (up to the work area) until the question and the options that
// show fit, and only what still does not fit is cut. Captions that read as in
// `before` keep their growth and cut from there, unmeasured.
void Lay(WindowState& state, const WindowState& before, const WindowMeasure& window);

// The element that takes the focus when none has it: the first tab stop, in the
// table's tab order, that shows and is enabled in state.
layout::Id FirstFocus(const WindowState& state);

}  // namespace kestrelon
