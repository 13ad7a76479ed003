#pragma once
// How much text the window shows, in average glyphs: the question label's width and
// lines, an option's width. The window's layout knows them; the checker is told.

namespace kestrelon {

struct TextRoom {
    int questionWidth;
    int questionLines;
    int optionWidth;
};

}  // namespace kestrelon
