/*
 * Holds what the quiz window is told to show in public members, so a run without a real window can
 * be inspected directly. Setters write these members and the getters read them back; nothing is
 * drawn. Option, letter and category numbers arrive counted from 1 and are stored from 0. Two
 * optional callbacks let the owner follow explanations and supply the file name.
 */
#pragma once
// The window's elements as plain state, starting as the window has them at
// creation. Shared by the headless driver and the tests.

#include "quizwindow.h"

#include <array>
#include <functional>
#include <vector>

namespace kestrelon {

class StateWindow : public QuizWindow {
public:
    struct MenuItem {
        Text caption;
        bool visible = false;
        bool checked = false;
    };
    struct Option {
        Text caption;
        bool visible = true;
        bool selected = false;
    };

    Text title = u"Kestrelon";
    Text question = u"Choose a file category or press OK to begin the Orvandel quiz.";
    std::array<Option, 4> answers;
    std::array<bool, 4> letters{true, true, true, true};
    bool logo = true;
    bool logoText = true;
    bool ok = true;
    MenuItem all{u"All", false, false};
    std::array<MenuItem, 10> categories;
    bool separator = false;
    Text currentFile;

    // Every explanation shown, in order; onExplanation runs for each as well.
    std::vector<Text> explanations;
    std::function<void(const Text&)> onExplanation;
    // Where filename() comes from when set (the commands own it).
    std::function<Text()> filenameSource;

    void setTitle(const Text& text) override { title = text; }
    void setAllVisible(bool visible) override { all.visible = visible; }
    void setAllChecked(bool checked) override { all.checked = checked; }
    Text allCaption() const override { return all.caption; }
    // Category 10 is stored in categories[9]. Numbers outside 1 to 10 make at() throw
    // std::out_of_range, since index 0 turns into a huge unsigned position.
    void setCategoryCaption(int index, const Text& caption) override { categories.at(index - 1).caption = caption; }
    Text categoryCaption(int index) const override { return categories.at(index - 1).caption; }
    void setCategoryVisible(int index, bool visible) override { categories.at(index - 1).visible = visible; }
    void setCategoryChecked(int index, bool checked) override { categories.at(index - 1).checked = checked; }
    void setCategorySeparatorVisible(bool visible) override { separator = visible; }
    void setQuestion(const Text& caption) override { question = caption; }
    void setAnswerCaption(int index, const Text& caption) override { answers.at(index - 1).caption = caption; }
    void setAnswerVisible(int index, bool visible) override { answers.at(index - 1).visible = visible; }
    bool answerVisible(int index) const override { return answers.at(index - 1).visible; }
    void setAnswerSelected(int index, bool selected) override
    {
        // Keeps at most one option selected, as a group of radio buttons does: with 2 selected,
        // selecting 3 leaves just 3. Deselecting touches the named option alone, so the group can
        // end up with none.
        if (selected)
            for (auto& answer : answers)
                answer.selected = false;
        answers.at(index - 1).selected = selected;
    }
    bool answerSelected(int index) const override { return answers.at(index - 1).selected; }
    void setLetterVisible(int index, bool visible) override { letters.at(index - 1) = visible; }
    void setLogoVisible(bool visible) override { logo = visible; }
    void setLogoTextVisible(bool visible) override { logoText = visible; }
    void setOkEnabled(bool enabled) override { ok = enabled; }
    void showExplanation(const Text& text) override
    {
        // Stored before the callback runs, so a callback that looks at explanations finds this
        // text as the last one.
        explanations.push_back(text);
        if (onExplanation)
            onExplanation(text);
    }
    // Once filenameSource is set, currentFile is no longer consulted.
    Text filename() const override { return filenameSource ? filenameSource() : currentFile; }

    // The option that is selected, 0 for none.
    int selectedAnswer() const
    {
        for (int i = 0; i < 4; ++i)
            if (answers[i].selected)
                return i + 1;
        // Options count from 1, which leaves 0 free to mean no selection.
        return 0;
    }
};

}  // namespace kestrelon
