#pragma once
// How a face measures: what the window's commands ask before they cut a caption,
// so that every caption is cut once, in ui/, to the room the face really has. A face
// answers three questions: how much room an element gives its text, how wide a text
// is in that element's font, and how far the screen lets the window grow for a text
// that does not fit.

#include "captionpolicy.h"
#include "layout.h"
#include "text.h"

namespace kestrelon {

class WindowMeasure {
public:
    virtual ~WindowMeasure() = default;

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
};

}  // namespace kestrelon
