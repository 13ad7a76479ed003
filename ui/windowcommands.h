#pragma once
// The behaviour of the main window, written once without a toolkit.
//
// A widget event calls one command here. The quiz's commands (start-up, Open, the
// categories, OK and Enter, Reset Score) end in one public operation of the quiz
// object, which writes into the window's elements. An option click (the click has
// selected the option) and a letter key only touch the window: select, enable OK.
// Help Topics, About and Exit go to the platform.
//
// The commands keep the current quiz file's path and the quiz object; the one value
// that outlives a run is the remembered path in the settings store.

#include "build.h"
#include "platform.h"
#include "quizwindow.h"
#include "random.h"

#include <memory>
#include <optional>

namespace kestrelon {

class WindowCommands {
public:
    // window, platform and random must outlive the commands.
    WindowCommands(QuizWindow& window, Platform& platform, RandomSource& random);
    ~WindowCommands();

    // The window's load event, before it is first shown. May run Open, and so may
    // end the program (see ended()).
    void startUp();

    void open();
    void allCategories();
    void category(int index);  // 1 to 10
    void answerClicked(int index);
    // A key press on an option or on OK, as its character code (kEnter for Enter):
    // A to D in either case select, Enter runs OK, anything else does nothing.
    // True when the key was one of these, so the window must not act on it again.
    bool keyPress(int key);
    void ok();
    void resetScore();
    void exit();
    void helpTopics();
    void about();

    // True once a command has ended the program; later commands do nothing.
    bool ended() const { return m_ended; }

    const Text& filename() const { return Filename; }
    Build& currentQuiz() { return *CurrentQuiz; }

    static constexpr int kEnter = 13;
    static constexpr std::u16string_view kSection = u"Settings";
    static constexpr std::u16string_view kKey = u"Filename";
    static constexpr std::u16string_view kDefaultQuiz = u"Orvandel.txt";
    static constexpr std::u16string_view kHelpFile = u"QuizHelp.chm";
    static constexpr std::u16string_view kNotValid = u"Not a valid quiz file";
    // The question label's text at creation, shown again when a quiz fails to load.
    static constexpr std::u16string_view kIntroduction =
        u"Choose a file category or press OK to begin the Orvandel quiz.";

private:
    void endProgram();
    void newQuiz();
    // Open; haveQuiz false when there is no usable quiz to fall back on (start-up
    // without a file, or with one that does not load).
    void openFile(bool haveQuiz);
    // A window whose quiz failed to load never shows a question left from before.
    void showIntroductionIfBroken();

    QuizWindow& m_window;
    Platform& m_platform;
    RandomSource& m_random;

    Text Filename;
    std::unique_ptr<Build> CurrentQuiz;
    bool m_ended = false;
    // The reason OK last gave for a quiz that does not load; OK tries again and
    // says so only when the reason is another.
    std::optional<LoadError> m_toldFailure;
};

}  // namespace kestrelon
