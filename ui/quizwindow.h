#pragma once
// What a face of the main window draws: the one channel from the window's commands
// to its widgets. The commands build the whole window state (windowstate.h), with
// every caption already cut to the room its element has, and hand it over at the
// end of each command; a face draws what changed and reads nothing back. A face
// answers three questions for the cutting: how much room an element gives its text,
// how wide a text is in that element's font, and how far the screen lets the window
// grow for a text that does not fit.

#include "captionpolicy.h"
#include "layout.h"
#include "text.h"
#include "windowstate.h"

namespace kestrelon {

class QuizWindow {
public:
    virtual ~QuizWindow() = default;

    // The room of element's text in pixels at the window's own size (the layout
    // table's place): its width and height, and the height of one line of its font.
    // For an option, the room right of its circle.
    virtual captions::Room room(layout::Id element) const = 0;
    // The width of text in pixels in element's font.
    virtual int textWidth(layout::Id element, TextView text) const = 0;
    // The face's pixels in an inch: 96 where the toolkit scales for itself.
    virtual int pixelsPerInch() const { return 96; }
    // The largest client area the screen's work area holds beside the window's frame
    // and menu bar, in pixels: how far the window may grow for a text. By default
    // the window's own size, which never grows.
    struct Extent {
        int width = 0;
        int height = 0;
    };
    virtual Extent workArea() const
    {
        return {layout::toPixels(layout::kClientArea.width, pixelsPerInch()),
                layout::toPixels(layout::kClientArea.height, pixelsPerInch())};
    }
    // The window as it is to be now.
    virtual void draw(const WindowState& state) = 0;
};

}  // namespace kestrelon
