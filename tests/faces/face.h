#pragma once
// One face of the main window as the shared window cases see it: the user's acts on
// its elements, what its elements show, and the platform's records. Each face's
// test program adapts its window to this (tests/qt/qtface.cpp on the offscreen Qt
// platform, tests/win32/win32face.cpp under Wine) and runs the same cases
// (facecases.cpp) against it.

#include "accessibility.h"
#include "checkerview.h"
#include "layout.h"
#include "menus.h"
#include "recordingplatform.h"
#include "windowcommands.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrelon::test {

// A key as the user presses it on the element that has the focus. Alt is Alt
// pressed and released alone.
enum class Key { Character, Return, KeypadEnter, Space, Escape, Tab, Up, Down, Left, Right, F1, F10, Alt };

// One key of several typed in turn; alt holds Alt down while a character is typed.
struct Stroke {
    Key key;
    char16_t character = 0;
    bool alt = false;
};

// The element with the focus: an option 1 to 4, kOkFocus, or kOtherFocus.
inline constexpr int kOkFocus = 0;
inline constexpr int kOtherFocus = -1;

// A window's frame, or the screen's work area, in screen pixels.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    std::pair<int, int> centre() const { return {left + width / 2, top + height / 2}; }
};

// A list window (listwindow.h) while it is open, as the user sees it.
class ListFace {
public:
    virtual ~ListFace() = default;

    virtual Text caption() const = 0;
    virtual std::vector<Text> summary() const = 0;
    // Each list under its heading, each row as a screen reader names it.
    struct Section {
        Text heading;
        std::vector<Text> rows;

        bool operator==(const Section&) const = default;
    };
    virtual std::vector<Section> sections() const = 0;
    virtual std::vector<Text> buttons() const = 0;
    // The element with the focus: a list from 0, or kButtonFocus and a button's index.
    virtual int focused() const = 0;
    // The row with the keyboard focus in list (from 0), and the rows highlighted.
    virtual int currentRow(std::size_t list) const = 0;
    virtual int highlightedRows(std::size_t list) const = 0;
    // A row's height, and the height of a line of the list's font, in pixels.
    virtual int rowHeight(std::size_t list, std::size_t row) const = 0;
    virtual int lineHeight(std::size_t list) const = 0;
    // The list's background and text colours, and whether some pixel of the row as
    // drawn is colour.
    virtual accessibility::Rgb listBackground(std::size_t list) const = 0;
    virtual accessibility::Rgb listText(std::size_t list) const = 0;
    virtual bool rowShows(std::size_t list, std::size_t row, accessibility::Rgb colour) const = 0;
    // The chart's accessible name; empty when the window has none. chartShown: it is on
    // screen with room to draw in.
    virtual Text chartName() const = 0;
    virtual bool chartShown() const = 0;
    virtual Frame frame() const = 0;
    // A key press and release on the element with the focus.
    virtual void press(Key key) = 0;
    virtual void clickButton(std::size_t index) = 0;
    // Still on screen.
    virtual bool open() const = 0;

    static constexpr int kButtonFocus = 100;
};

// The checker window (checkerview.h) while it is open, as the user sees it.
class CheckerFace {
public:
    virtual ~CheckerFace() = default;

    virtual Text caption() const = 0;
    virtual Text file() const = 0;
    virtual Text summary() const = 0;
    // The rows of the findings list, each read back column by column; error is
    // true for a row of kind "Error".
    virtual std::vector<CheckerRow> rows() const = 0;
    virtual std::vector<Text> preview() const = 0;
    // The row selected, shown whole below the list, its lines joined by "\n".
    virtual Text detail() const = 0;
    // The names a screen reader gives the list and the preview.
    virtual Text findingsName() const = 0;
    virtual Text previewName() const = 0;
    enum class Focus { Findings, Preview, Button, Other };
    virtual Focus focused() const = 0;
    // A key press and release on the element with the focus.
    virtual void press(Key key) = 0;
    // Still on screen.
    virtual bool open() const = 0;
    // Every row tall enough for its Problem and Fix wrapped in their columns, and
    // no scroll bar across the list.
    virtual bool rowsShowWhole() const = 0;
    virtual bool recheckEnabled() const = 0;
};

// The colours a user can give the window: the system's normal look, a dark one, and
// high contrast with white on black.
enum class Scheme { Normal, Dark, HighContrastBlack };

// What an element shows on screen, in the device's pixels: rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<accessibility::Rgb> pixels;

    accessibility::Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class Face {
public:
    virtual ~Face() = default;

    // The platform's Open dialog, boxes and help viewer; the settings are the
    // face's real store, kept apart per test.
    virtual RecordingPlatform& records() = 0;
    virtual Text programDir() const = 0;
    // Writes a quiz file into the program's folder and returns its path.
    virtual Text writeQuiz(const std::string& name, const std::string& bytes) = 0;
    virtual void storeFilename(const Text& path) = 0;
    // The user's data folder as the face's platform gives it, kept apart per test.
    virtual Text dataDir() const = 0;
    virtual Text storedFilename() const = 0;
    // The user's documents folder as the face's platform gives it, kept apart per test.
    virtual Text documentsDir() const = 0;
    // The machine's store, as the administrator writes it: the quiz a policy fixes,
    // the quiz a user starts with. Before load().
    virtual void storePolicy(const Text& path) = 0;
    virtual void storePreset(const Text& path) = 0;
    // The ways a user can spoil their own settings store on this face, and spoiling
    // it one of them. Before load().
    virtual std::vector<std::string> settingsSpoils() const = 0;
    virtual void spoilSettings(const std::string& how) = 0;
    // The next run of the program: a new window on the same settings and folder.
    virtual std::unique_ptr<Face> nextRun() = 0;

    // Start-up; false when the program ended on the way.
    virtual bool load() = 0;
    // On screen and active, as the user first sees it.
    virtual void show() = 0;
    // The window is on screen.
    virtual bool shown() const = 0;
    // The close button of the title bar.
    virtual void close() = 0;

    virtual void clickOption(int option) = 0;
    virtual void clickOk() = 0;
    virtual void choose(menus::Item item) = 0;
    // Gives the focus to an option (1 to 4) or OK (kOkFocus).
    virtual void focus(int element) = 0;
    // A key press and release on the element with the focus.
    virtual void press(Key key, char16_t character = 0) = 0;
    // Keys typed one after another, each where it lands: a menu that one of them
    // opens takes those after it.
    virtual void type(const std::vector<Stroke>& strokes) = 0;

    // An element as the window lays it out: its place in the client area in pixels
    // at 96 dpi (a face at another DPI gives them back at 96), the text it shows, the
    // size and weight of its font, and whether it is shown and enabled.
    struct Look {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        Text text;
        double points = 0;
        bool bold = false;
        bool shown = false;
        bool enabled = false;
        // The line its text stands on, as drawn: the row below the lowest row of ink
        // right of an option's circle (for a text without descenders), in the client
        // area at 96 dpi; -1 when no text is drawn.
        int baseline = -1;
    };
    virtual Look look(layout::Id element) const = 0;
    // The client area's width and height in pixels at 96 dpi.
    virtual std::pair<int, int> clientArea() const = 0;
    // The window's frame, the work area of its screen, and the window moved.
    virtual Frame frame() const = 0;
    virtual Frame workArea() const = 0;
    virtual void moveTo(int left, int top) = 0;

    virtual Text title() const = 0;
    virtual Text question() const = 0;
    virtual Text questionToolTip() const = 0;
    // Captions as the user reads them: an "&" that stands for itself shows once.
    virtual Text optionCaption(int option) const = 0;
    virtual Text optionToolTip(int option) const = 0;
    // The tool tip on screen now, empty when none shows.
    virtual Text shownToolTip() const = 0;
    // The element's own visibility, which holds before the window is shown.
    virtual bool optionShown(int option) const = 0;
    virtual bool letterShown(int option) const = 0;
    virtual bool logoShown() const = 0;
    virtual int selectedOption() const = 0;  // 0 for none
    virtual int focused() const = 0;
    // The element with the focus shows its focus frame.
    virtual bool focusFrameShown() const = 0;
    // The window in the colours of scheme, until the face is gone; false where this
    // face cannot be put in them.
    virtual bool useScheme(Scheme scheme) = 0;
    // An element as it is drawn now, with the window's background behind it.
    virtual Picture picture(layout::Id element) const = 0;
    // The menu bar's titles in order, each as drawn once strokes are typed, while the
    // keyboard is still on the bar, with a screenshot of the window then when shot is
    // a name; the face then leaves the bar with Escape.
    virtual std::vector<Picture> menuTitlesAfter(const std::vector<Stroke>& strokes, const std::string& shot = {}) = 0;
    // The window as drawn, menu bar included, written for the documentation when
    // KESTRELON_SCREENSHOT_DIR names a folder: name.png (Qt) or name.bmp (Win32).
    virtual void screenshot(const std::string& name) = 0;
    virtual bool okEnabled() const = 0;
    virtual Text menuCaption(menus::Menu menu) const = 0;
    // As written, with "&" marking an access key; without the shortcut key.
    virtual Text itemCaption(menus::Item item) const = 0;
    // The shortcut key shown with the item ("F1"), empty for none.
    virtual Text itemShortcut(menus::Item item) const = 0;
    virtual Text itemToolTip(menus::Item item) const = 0;
    virtual bool itemShown(menus::Item item) const = 0;
    virtual bool itemChecked(menus::Item item) const = 0;
    virtual bool itemEnabled(menus::Item item) const = 0;
    // act runs once the next list window is on screen, before it closes; one that act
    // leaves open is closed then with Escape. Each window is kept in records().lists
    // with the button that closed it.
    virtual void whenListOpens(std::function<void(ListFace&)> act) = 0;
    // act runs once the next checker window is on screen; its Close button closes
    // it afterwards. Each is kept in records().checkers with the file it was
    // opened on.
    virtual void whenCheckerOpens(std::function<void(CheckerFace&)> act) = 0;

    // The window as the commands draw it, to show a caption directly.
    virtual QuizWindow& window() = 0;
    virtual WindowCommands& commands() = 0;
    const QuizSession& session() { return commands().session(); }
    int answered() { return session().score().right() + session().score().wrong(); }
};

// Made by each face's test program.
std::unique_ptr<Face> MakeFace();

// A quiz file's bytes: the lines, each ended by CR LF.
inline std::string QuizBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A quiz on the header record given ("Title;Category 1;..."), with five data lines
// whose values are all different, one explanation template for every category and
// `questions` questions in one block.
inline std::string SimpleQuiz(const std::string& headerRecord, int questions = 3,
                              const std::string& defaultCategory = "all")
{
    int columns = 0;
    for (char c : headerRecord)
        columns += c == ';';
    std::vector<std::string> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "NONEOFABOVE=N", "DEFAULT=" + defaultCategory,
                                   "DATA=OBJECT",     headerRecord};
    for (std::string subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"}) {
        std::string line = subject;
        std::string lower = subject;
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        for (int k = 1; k <= columns; ++k)
            line += ";" + lower + "-" + std::to_string(k);
        lines.push_back(line);
    }
    lines.insert(lines.end(), {"", "ANSWER", "The [CAT] of [OBJ] is [ANS].", "QUESTIONS"});
    lines.push_back((questions > 1 ? "1-" + std::to_string(questions) : std::string("1"))
                    + " What is the [CAT] of [OBJ]?");
    lines.push_back("SCORES");
    return QuizBytes(lines);
}

}  // namespace kestrelon::test
