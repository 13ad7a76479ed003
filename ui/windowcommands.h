#pragma once
// The behaviour of the main window, written once without a toolkit.
//
// A widget event calls one command here: start-up, a menu item (menus.h), a click
// on an option, a key, OK. The quiz's commands end in one operation of the quiz
// session, whose step (a question, the score line, an explanation, the file read
// again, and what the session is after it) the commands turn into the window's
// state (windowstate.h), handed to the QuizWindow at the end of the command and
// before any box or dialog; nothing is read back from the window. Dialogs, boxes,
// settings, the help viewer and ending the program go to the Platform.
//
// Every command is the window's event boundary: an exception that escapes one is
// written to standard error and told to the user in a box, and the window goes on.
//
// The commands keep the current quiz file's path, the session and the option
// selected; what outlives a run is the remembered path in the settings store and
// the score history: every pass that ends adds its record to the history file in
// the platform's data folder (history.h). A history that cannot be written costs
// that record and one box a run, never the pass.

#include "layout.h"
#include "menus.h"
#include "platform.h"
#include "quizwindow.h"
#include "random.h"
#include "session.h"
#include "startarguments.h"

#include <memory>
#include <optional>
#include <string_view>

namespace kestrelon {

class WindowCommands {
public:
    // window, platform and random must outlive the commands.
    WindowCommands(QuizWindow& window, Platform& platform, RandomSource& random);
    ~WindowCommands();

    // The window's load event, before it is first shown. The quiz is, in turn: the
    // one the administrator's policy fixes (Open is then greyed out); a quiz file
    // named on the command line, opened as if chosen in the Open dialog; the
    // remembered file, if it loads; the administrator's preset; the sample beside
    // the program; else Open asks. A policy's or preset's file that does not load is
    // told, and the window stays with its introduction. What else the command line
    // held is told first. May run Open, and so may end the program (see ended()).
    void startUp(const StartArguments& arguments);
    void startUp(const Text& named = {});

    // A menu item chosen.
    void choose(menus::Item item);
    void open() { choose(menus::Item::Open); }
    void allCategories() { choose(menus::Item::All); }
    void category(int index);  // 1 to 10; any other index does nothing
    void resetScore() { choose(menus::Item::ResetScore); }
    void exit() { choose(menus::Item::Exit); }
    void helpTopics() { choose(menus::Item::HelpTopics); }
    void reviewMistakes() { choose(menus::Item::ReviewMistakes); }
    void practiseMistakes() { choose(menus::Item::PractiseMistakes); }
    void scoreHistory() { choose(menus::Item::ScoreHistory); }
    void checkQuiz() { choose(menus::Item::CheckQuiz); }
    void about() { choose(menus::Item::About); }

    // A click on option index (1 to 4) has selected it.
    void answerClicked(int index);
    // A key press on an option or on OK, as its character code (kEnter for Enter):
    // A to D in either case, and 1 to 4, select that option and give it the focus,
    // Enter runs OK, anything else does nothing. True when the key was one of these:
    // the face must then not act on it again.
    bool keyPress(int key);
    // An arrow key pressed on option `on` (1 to 4), or on OK (0): on an option, Down
    // and Right select the next option and give it the focus, Up and Left the one
    // before, round from the last to the first; on OK they do nothing. Always taken:
    // no face moves the focus its own way.
    enum class Arrow { Up, Down, Left, Right };
    bool keyPress(Arrow arrow, int on);
    void ok();

    // True once a command has ended the program; later commands do nothing.
    bool ended() const { return m_ended; }

    const Text& filename() const { return m_filename; }
    // The window as last handed to the face.
    const WindowState& state() const { return m_shown; }
    const QuizSession& session() const { return *m_session; }

    static constexpr int kEnter = 13;
    static constexpr std::u16string_view kSection = u"Settings";
    static constexpr std::u16string_view kKey = u"Filename";
    static constexpr std::u16string_view kDefaultQuiz = u"Orvandel.txt";
    static constexpr std::u16string_view kHelpFile = u"QuizHelp.chm";
    static constexpr std::u16string_view kNotValid = N_(u"Not a valid quiz file");
    // The policy that fixes the quiz for every user, and what Open says under it.
    static constexpr std::u16string_view kPolicyKey = u"Filename";
    static constexpr std::u16string_view kFixedByPolicy =
        N_(u"The quiz file is chosen by the administrator of this computer and cannot be changed here.");
    // A quiz file the administrator set that does not load: the policy's, the preset's.
    static Text PolicyFileFails(const Text& path);
    static Text PresetFileFails(const Text& path);
    // The reason a quiz file did not load, for a box: a file that does not exist or
    // cannot be read is named, since the box may come without the user choosing it.
    static Text FailureText(const Text& path, const LoadError& error);
    // The command line's words that are not opened.
    static Text NotOpened(const std::vector<Text>& files);
    static Text UnknownOptions(const std::vector<Text>& options);
    // The question label's text while no quiz is open: at creation (the layout
    // table's), and when a quiz fails to load.
    static constexpr std::u16string_view kIntroduction = layout::kIntro;
    // The question label's text before the first question of the quiz titled title
    // (kIntroduction for a quiz without a title).
    static Text Introduction(TextView title);
    static constexpr std::u16string_view kIntroductionTitled =
        N_(u"Choose a file category or press OK to begin the quiz \"{title}\".");
    // The heading of the box after a wrong answer: the option given (1 to 4) with its
    // caption, or none (0).
    static constexpr std::u16string_view kWrongHeading = N_(u"Not quite: you chose {letter}, {answer}.");
    static constexpr std::u16string_view kNothingChosenHeading = N_(u"Not quite: no answer was chosen.");
    static Text WrongHeading(int option, TextView caption);
    // Beside OK while the next question shows: the answer before it was right.
    static constexpr std::u16string_view kRightMark = N_(u"Right!");
    // Left of OK while a practice pass runs.
    static constexpr std::u16string_view kPracticeMark = N_(u"Practice pass");
    static constexpr std::u16string_view kHistoryNotSaved =
        N_(u"This pass could not be added to the score history. The quiz goes on as before.");
    static constexpr std::u16string_view kHistoryPastItsLimit =
        N_(u"This pass was added to the score history, but its older records could not be set aside, so the history "
           "file grows past its limit.");
    static constexpr std::u16string_view kNothingToPractise =
        N_(u"None of the questions missed is in the quiz file any more.");

private:
    // Runs one command inside the event boundary.
    template <class Command>
    void guarded(std::u16string_view name, Command&& command) noexcept;

    // Hands the window state to the face, cut to its room, when it changed.
    void present();
    // A message box, over the window as it is by then.
    void tell(const Text& text, MessageIcon icon, const Text& detail);
    // The introduction of the quiz open, its title the part that gives way.
    void showIntroduction();
    void endProgram();
    void newSession();
    // Open; haveQuiz false when there is no usable quiz to fall back on (start-up
    // without a file, or with one that does not load).
    void openFile(bool haveQuiz);
    // Opens path as if chosen in the Open dialog; true when the dialog is to ask
    // for another file.
    bool openChosen(const Text& path, bool haveQuiz);
    // The folder the Open dialog starts in: the current quiz's, else the remembered
    // one's, else the user's documents; never the program's.
    Text dialogFolder() const;
    // Loads the administrator's file at start-up (fixed: the policy's, else the
    // preset); one that does not load is told in one box, and the window stays
    // with its introduction.
    void loadAdministrators(const Text& path, bool fixed);
    // Category item index (1 to 10, 0 for All) chosen.
    void chooseCategory(int index);
    // What a load read: its title and categories, and the mark of the category it
    // asks about.
    void showLoad(const LoadReport& report);
    // No category items, none marked.
    void clearMenus();
    // The mark on the item of category (1 to 10, 0 for All), and on no other.
    void markCategory(int category);
    // heading: the wrong answer's, for the explanation the step may bring.
    void showStep(const Step& step, const Text& heading = {});
    void selectAnswer(int option);
    // Keeps path as the remembered quiz file; says once when it cannot.
    void remember(const Text& path);
    // Review and Practise Mistakes act while the last pass has mistakes.
    void showMistakeItems(bool mistakes);
    bool hasMistakes() const;
    void review();
    void practise();
    void showHistory();
    void recordPass(const PassRecord& pass);
    // Selects option and gives it the focus, so that the focus frame and a screen
    // reader follow the keys.
    void chooseByKey(int option);

    QuizWindow& m_window;
    Platform& m_platform;
    RandomSource& m_random;

    Text m_filename;
    std::unique_ptr<QuizSession> m_session;
    // The categories the File menu shows, as last read.
    QuizHeader m_menu;
    // The window as the commands make it, and as it was last handed over.
    WindowState m_state;
    WindowState m_shown;
    bool m_ended = false;
    // The reason OK last gave for a quiz that does not load; OK tries again and
    // says so only when the reason is another.
    std::optional<LoadError> m_toldFailure;
    bool m_toldNotRemembered = false;
    // The quiz file remembered from the last run, as read at start-up.
    Text m_remembered;
    // Set by the administrator's policy: the quiz cannot be changed.
    bool m_fixed = false;
    // A history that cannot be written is told once a run.
    bool m_toldHistoryFailure = false;
};

}  // namespace kestrelon
