#pragma once
// What a face of the main window draws: the one channel from the window's commands
// to its widgets. The commands build the whole window state (windowstate.h), with
// every caption already cut to the room its element has, and hand it over at the
// end of each command; a face draws what changed and reads nothing back. A face
// answers two questions for the cutting: how much room an element gives its text,
// and how wide a text is in that element's font.

#include "captionpolicy.h"
#include "layout.h"
#include "text.h"
#include "windowstate.h"

namespace kestrelon {

class QuizWindow {
public:
    virtual ~QuizWindow() = default;

    // The room of element's text in pixels: its width and height, and the height of
    // one line of its font. For an option, the room right of its circle.
    virtual captions::Room room(layout::Id element) const = 0;
    // The width of text in pixels in element's font.
    virtual int textWidth(layout::Id element, TextView text) const = 0;
    // The window as it is to be now.
    virtual void draw(const WindowState& state) = 0;
};

}  // namespace kestrelon
