#pragma once
// How much of a caption a face shows, decided once for every face: a caption that
// does not fit its element is cut with an ellipsis at a word or character boundary,
// and the whole text (up to kToolTipChars) shows as the element's tool tip.
//
// Captions come from quiz files, whose fields can hold 32,767 characters: each kind
// of element lays out at most a fixed number of characters, so that measuring never
// stalls the window.

#include "text.h"

#include <cstddef>
#include <functional>

namespace kestrelon::captions {

inline constexpr std::size_t kTitleChars = 200;
inline constexpr std::size_t kMenuChars = 100;
inline constexpr std::size_t kAnswerChars = 300;
inline constexpr std::size_t kQuestionChars = 1000;
// A screenful, and within the 1,024 characters a Windows tool tip holds.
inline constexpr std::size_t kToolTipChars = 1000;
inline constexpr char16_t kEllipsis = u'\u2026';

// A caption as an element shows it; toolTip is empty when the text shows whole.
struct Shown {
    Text text;
    Text toolTip;

    bool operator==(const Shown&) const = default;
};

// text cut to at most chars characters and an ellipsis, never inside a character
// (a pair of surrogates, or a letter and the marks that follow it).
Text Shortened(TextView text, std::size_t chars);

// A caption shown whole up to chars characters, as titles and menu items are.
Shown Limited(TextView caption, std::size_t chars);

// A text as a control or menu item shows it: toolkits read "&" as an access-key
// mark, which the program's texts never mean.
Text Literal(TextView text);

// The width of a piece of text in pixels, in the element's font.
using Measure = std::function<int(TextView)>;

// The room an element gives its text, in pixels: its width and height, and the
// height of a line of its font.
struct Room {
    int width = 0;
    int height = 0;
    int lineHeight = 1;
};
// The lines room holds, at least one.
int Lines(const Room& room);

// A caption in an element of `lines` lines, each `width` pixels wide, wrapped as the
// faces' labels wrap it: at blanks, and inside a word that is wider than a line.
// What does not fit gives way to an ellipsis, after the last word that fits or,
// when a word fills the last line, after the last character that does.
Shown Fitted(TextView caption, std::size_t chars, int width, int lines, const Measure& measure);

// How many lines caption takes, wrapped as Fitted wraps it, counting no further than
// limit + 1.
int LinesNeeded(TextView caption, int width, int limit, const Measure& measure);

// A message box's text and detail as the screen can show them: together at most
// `lines` lines of `width` pixels (and a line between them), each cut with an
// ellipsis where it must be, so that the box's OK button stays on the screen.
inline constexpr std::size_t kBoxChars = 8000;
struct BoxText {
    Text text;
    Text detail;
};
BoxText FittedBox(TextView text, TextView detail, int width, int lines, const Measure& measure);

}  // namespace kestrelon::captions
