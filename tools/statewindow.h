#pragma once
// The window's elements as plain state, starting as the window has them at
// creation. Shared by the headless driver and the tests.

#include "quizwindow.h"

#include <array>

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
    Text question = u"Choose a file category or press OK to begin the quiz.";
    std::array<Option, 4> answers;
    std::array<bool, 4> letters{true, true, true, true};
    bool logo = true;
    bool logoText = true;
    bool ok = true;
    MenuItem all{u"All", false, false};
    std::array<MenuItem, 10> categories;
    bool separator = false;
    int focused = 0;  // the option last given the focus
    // Of every item of the menu table: whether it can be chosen.
    std::array<bool, menus::kItemCount> enabled = [] {
        std::array<bool, menus::kItemCount> all{};
        all.fill(true);
        return all;
    }();

    void setTitle(const Text& text) override { title = text; }
    void setQuestion(const Text& caption) override { question = caption; }
    void setAnswerCaption(int option, const Text& caption) override { answers.at(option - 1).caption = caption; }
    void setOptionsShown(bool shown) override
    {
        for (auto& answer : answers)
            answer.visible = shown;
        letters.fill(shown);
        logo = !shown;
        logoText = !shown;
    }
    void setAnswerSelected(int option) override
    {
        for (std::size_t i = 0; i < answers.size(); ++i)
            answers[i].selected = static_cast<int>(i) + 1 == option;
    }
    void focusAnswer(int option) override { focused = option; }
    void setOkEnabled(bool enabled) override { ok = enabled; }
    void setMenuItemCaption(menus::Item item, const Text& caption) override { menuItem(item).caption = caption; }
    void setMenuItemVisible(menus::Item item, bool visible) override
    {
        if (item == menus::Item::SepCategory)
            separator = visible;
        else
            menuItem(item).visible = visible;
    }
    void setMenuItemChecked(menus::Item item, bool checked) override { menuItem(item).checked = checked; }
    void setMenuItemEnabled(menus::Item item, bool on) override { enabled.at(static_cast<std::size_t>(item)) = on; }
    bool itemEnabled(menus::Item item) const { return enabled.at(static_cast<std::size_t>(item)); }

    // The option that is selected, 0 for none.
    int selectedAnswer() const
    {
        for (int i = 0; i < 4; ++i)
            if (answers[i].selected)
                return i + 1;
        return 0;
    }

private:
    // The items whose state the window shows; the others always show as they are.
    MenuItem& menuItem(menus::Item item)
    {
        if (item == menus::Item::All)
            return all;
        return categories.at(static_cast<std::size_t>(menus::categoryOf(item) - 1));
    }
};

}  // namespace kestrelon
