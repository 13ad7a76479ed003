#pragma once
// What a face of the main window draws: the one channel from the window's commands
// to its widgets. The commands decide; a face only shows, and nothing here is ever
// read back. Options count from 1 to 4.

#include "menus.h"
#include "text.h"

namespace kestrelon {

class QuizWindow {
public:
    virtual ~QuizWindow() = default;

    virtual void setTitle(const Text& title) = 0;
    // The question label's caption, whole: the face shows what fits (captionpolicy.h).
    virtual void setQuestion(const Text& caption) = 0;
    virtual void setAnswerCaption(int option, const Text& caption) = 0;
    // The four options and their letters, or the logo and its text in their place.
    virtual void setOptionsShown(bool shown) = 0;
    // The one option selected, 0 for none.
    virtual void setAnswerSelected(int option) = 0;
    // Gives option the keyboard focus, so that the focus frame and a screen reader
    // name the option the user just chose.
    virtual void focusAnswer(int option) = 0;
    virtual void setOkEnabled(bool enabled) = 0;

    // Items of the menu table; captions change for the category items only.
    virtual void setMenuItemCaption(menus::Item item, const Text& caption) = 0;
    virtual void setMenuItemVisible(menus::Item item, bool visible) = 0;
    virtual void setMenuItemChecked(menus::Item item, bool checked) = 0;
    // Greyed out, or not: a command item with nothing to act on yet.
    virtual void setMenuItemEnabled(menus::Item item, bool enabled) = 0;
};

}  // namespace kestrelon
