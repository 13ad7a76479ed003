#pragma once
// The window elements the quiz engine writes and reads back. The engine never sees
// a toolkit: the Qt window and the headless driver both implement this interface.
// Indices are those of the window's control arrays: options and letters 1 to 4,
// category items 1 to 10.

#include "text.h"

namespace kestrelon {

class QuizWindow {
public:
    virtual ~QuizWindow() = default;

    virtual void setTitle(const Text& title) = 0;

    // File menu: the All item, the ten category items and the separator below them.
    virtual void setAllVisible(bool visible) = 0;
    virtual void setAllChecked(bool checked) = 0;
    virtual Text allCaption() const = 0;
    virtual void setCategoryCaption(int index, const Text& caption) = 0;
    virtual Text categoryCaption(int index) const = 0;
    virtual void setCategoryVisible(int index, bool visible) = 0;
    virtual void setCategoryChecked(int index, bool checked) = 0;
    virtual void setCategorySeparatorVisible(bool visible) = 0;

    virtual void setQuestion(const Text& caption) = 0;

    // The four options (one exclusive group) and their letter labels.
    virtual void setAnswerCaption(int index, const Text& caption) = 0;
    virtual void setAnswerVisible(int index, bool visible) = 0;
    virtual bool answerVisible(int index) const = 0;
    // Selecting one option clears the others; clearing leaves none selected.
    virtual void setAnswerSelected(int index, bool selected) = 0;
    virtual bool answerSelected(int index) const = 0;
    virtual void setLetterVisible(int index, bool visible) = 0;

    virtual void setLogoVisible(bool visible) = 0;
    virtual void setLogoTextVisible(bool visible) = 0;
    virtual void setOkEnabled(bool enabled) = 0;

    // The explanation of a wrong answer: a modal box, OK only, no icon, the
    // application's title as caption. Returns when the user has closed it.
    virtual void showExplanation(const Text& text) = 0;

    // The path of the current quiz file, which a pass reloads at its end.
    virtual Text filename() const = 0;
};

}  // namespace kestrelon
