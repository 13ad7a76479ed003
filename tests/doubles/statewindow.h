#pragma once
// The window as plain state: the state the commands hand over, kept as it came,
// starting as the window is at creation. Its captions measure nothing, so they show
// whole. Shared by the headless driver and the tests.

#include "quizwindow.h"

namespace kestrelon {

class StateWindow : public QuizWindow, public WindowMeasure, public WindowState {
public:
    int focused = 0;  // the option last given the focus

    const WindowMeasure& measure() const override { return *this; }
    captions::Room room(layout::Id) const override { return {}; }
    int textWidth(layout::Id, TextView) const override { return 0; }
    void draw(const WindowState& state) override
    {
        static_cast<WindowState&>(*this) = state;
        if (state.focus != 0)
            focused = state.focus;
    }

    const MenuItem& all() const { return item(menus::Item::All); }
    // Category item index + 1.
    const MenuItem& categoryItem(std::size_t index) const { return item(menus::category(static_cast<int>(index) + 1)); }
    bool separator() const { return item(menus::Item::SepCategory).visible; }
};

}  // namespace kestrelon
