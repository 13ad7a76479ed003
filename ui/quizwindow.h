#pragma once
// What a face of the main window draws: the one channel from the window's commands
// to its widgets. The commands build the whole window state (windowstate.h), with
// every caption already cut to the room its element has (windowmeasure.h), and hand
// it over at the end of each command; a face draws what changed and reads nothing
// back.

#include "windowmeasure.h"
#include "windowstate.h"

namespace kestrelon {

class QuizWindow {
public:
    virtual ~QuizWindow() = default;

    // What the captions are cut with: most faces measure themselves.
    virtual const WindowMeasure& measure() const = 0;
    // The window as it is to be now.
    virtual void draw(const WindowState& state) = 0;
};

}  // namespace kestrelon
