// The main window's behaviour, once for both faces: whole sessions, the keys, the
// menus and the captions, each run against the face its test program adapts.

#include "about.h"
#include "captionpolicy.h"
#include "face.h"
#include "history.h"
#include "json.h"
#include "layout.h"
#include "listwindow.h"
#include "namedcases.h"
#include "numbers.h"
#include "paths.h"
#include "translate.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kestrelon::test {
namespace {

// The introduction while the quiz titled Trees is open.
const Text kTreesIntro = u"Choose a file category or press OK to begin the quiz \"Trees\".";
// The comparison against this text is exact, down to the two spaces before "Exiting".
const Text kMustSelect = u"You must select a quiz file to begin the quiz.  Exiting";

std::string Show(const Text& text)
{
    return ToUtf8(text);
}

// A list window's sections as a face shows them: each row by its whole text.
std::vector<ListFace::Section> Shown(const ListWindow& window)
{
    std::vector<ListFace::Section> sections;
    for (const ListSection& section : window.sections) {
        ListFace::Section shown{section.heading, {}};
        for (const ListRow& row : section.rows)
            shown.rows.push_back(RowText(row));
        sections.push_back(std::move(shown));
    }
    return sections;
}

// GoogleTest builds a new fixture object for each test, so a test gets a face of its own. The
// settings, files and records that one test leaves behind play no part in the next.
class FaceTest : public testing::Test {
protected:
    // The face exists before the test body runs but is not loaded yet. That gap is where a test
    // writes quiz files, stores a filename or queues dialog replies, since load() acts on what it
    // finds.
    std::unique_ptr<Face> face = MakeFace();

    // The sample-like quiz beside the program, loaded and on screen.
    void start(const std::string& header = "Trees;Bark;Leaf", int questions = 3, const std::string& defaultName = "all")
    {
        // The file has to be there before load(). Under this name start-up takes it without
        // asking, while a quiz under another name has to come from the settings or the Open
        // dialog.
        face->writeQuiz("Orvandel.txt", SimpleQuiz(header, questions, defaultName));
        // The ASSERT macros return without a value on failure, so helpers that use them, like this
        // one, have to return void.
        ASSERT_TRUE(face->load());
        face->show();
    }
    // Read anew on each call, because the right option belongs to the question now showing. Call
    // it before clickOk(), which moves on to the next question.
    int right() { return face->session().correctOption(); }
    // The window on screen with the first question asked, as the user sees it.
    void firstQuestion()
    {
        // Five questions leave room after the first one: a test can answer one or two and still be
        // on a question, not on the score line.
        start("Trees;Bark;Leaf", 5);
        // The first OK leaves the introduction and scores nothing. It asks question 1 with no
        // option selected, which is why OK is greyed out below.
        face->clickOk();
        ASSERT_EQ(face->session().questionNumber(), 1);
        ASSERT_TRUE(face->optionShown(1));
        ASSERT_FALSE(face->okEnabled());
    }
};

// --- The window as it is built -------------------------------------------------------

struct LookCase {
    const char* name;
    layout::Id id;
    int left, top, width, height;  // pixels at 96 dpi
    const char16_t* text;
    double points;
    bool bold;
};

class FaceLayout : public FaceTest, public testing::WithParamInterface<LookCase> {};

TEST_P(FaceLayout, EachElementHasItsPlaceSizeTextAndFont)
{
    const LookCase& c = GetParam();
    const Face::Look look = face->look(c.id);
    EXPECT_EQ(look.left, c.left);
    EXPECT_EQ(look.top, c.top);
    EXPECT_EQ(look.width, c.width);
    EXPECT_EQ(look.height, c.height);
    EXPECT_EQ(look.text, c.text);
    EXPECT_DOUBLE_EQ(look.points, c.points);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_TRUE(look.shown);
    EXPECT_TRUE(look.enabled);
}

const char16_t* const kIntro = u"Choose a file category or press OK to begin the quiz.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Elements, FaceLayout, testing::Values(
    LookCase{"Question", layout::Id::Question, 16, 0, 305, 41, kIntro, 12, true},
    LookCase{"Letter1", layout::Id::Letter1, 16, 48, 17, 17, u"a.", 9.75, true},
    LookCase{"Letter2", layout::Id::Letter2, 16, 72, 17, 17, u"b.", 9.75, true},
    LookCase{"Letter3", layout::Id::Letter3, 16, 96, 17, 17, u"c.", 9.75, true},
    LookCase{"Letter4", layout::Id::Letter4, 16, 120, 17, 17, u"d.", 9.75, true},
    LookCase{"Answer1", layout::Id::Answer1, 32, 48, 289, 17, u"", 9.75, true},
    LookCase{"Answer2", layout::Id::Answer2, 32, 72, 289, 17, u"", 9.75, true},
    LookCase{"Answer3", layout::Id::Answer3, 32, 96, 289, 17, u"", 9.75, true},
    LookCase{"Answer4", layout::Id::Answer4, 32, 120, 289, 17, u"", 9.75, true},
    LookCase{"Logo", layout::Id::Logo, 56, 48, 105, 89, u"", 8.25, false},
    LookCase{"LogoText", layout::Id::LogoText, 184, 64, 113, 73, u"Orvandel", 18, true},
    LookCase{"Ok", layout::Id::Ok, 136, 152, 65, 25, u"OK", 9.75, false},
    LookCase{"Mark", layout::Id::Mark, 209, 152, 112, 25, u"", 9.75, true},
    LookCase{"PassMark", layout::Id::PassMark, 16, 152, 112, 25, u"", 9.75, true}),
    CaseName());
// clang-format on

using FaceWindow = FaceTest;

// The client area keeps its size whatever the window shows, and the title bar names
// the program until a quiz names itself.
TEST_F(FaceWindow, ClientAreaIsFixed)
{
    EXPECT_EQ(face->title(), u"Kestrelon");
    EXPECT_EQ(face->clientArea(), std::make_pair(347, 185));
    start();
    EXPECT_EQ(face->clientArea(), std::make_pair(347, 185));
    face->clickOk();
    EXPECT_EQ(face->clientArea(), std::make_pair(347, 185));
}

// One option selected at a time, whether the commands or a click select it.
TEST_F(FaceWindow, OptionsAreOneExclusiveGroup)
{
    start();
    face->clickOk();
    WindowState state = face->commands().state();
    for (const int option : {2, 4, 0}) {
        state.selectAnswer(option);
        face->window().draw(state);
        EXPECT_EQ(face->selectedOption(), option);
    }
    for (const int option : {3, 1}) {
        face->clickOption(option);
        EXPECT_EQ(face->selectedOption(), option);
    }
}

// Tab walks the stops that show and are enabled: OK alone while the logo shows;
// the options are one stop, the one selected.
TEST_F(FaceWindow, TabWalksTheStopsShown)
{
    start();
    EXPECT_EQ(face->focused(), kOkFocus);
    face->press(Key::Tab);
    EXPECT_EQ(face->focused(), kOkFocus);
    face->clickOk();
    face->focus(1);
    face->press(Key::Character, u'c');
    ASSERT_EQ(face->selectedOption(), 3);
    face->focus(kOkFocus);
    face->press(Key::Tab);
    EXPECT_EQ(face->focused(), 3);
    face->press(Key::Tab);
    EXPECT_EQ(face->focused(), kOkFocus);
}

// --- Whole sessions ---------------------------------------------------------------

using FaceSession = FaceTest;

TEST_F(FaceSession, StartsWithTheQuizBesideTheProgram)
{
    start();
    EXPECT_TRUE(face->shown());
    EXPECT_EQ(face->title(), u"Trees");
    EXPECT_EQ(face->question(), kTreesIntro);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(face->optionShown(i));
        EXPECT_FALSE(face->letterShown(i));
    }
    EXPECT_TRUE(face->logoShown());
    EXPECT_TRUE(face->okEnabled());
    EXPECT_EQ(face->focused(), kOkFocus);
    // The quiz was found, so start-up had no reason to ask for one.
    EXPECT_TRUE(face->records().dialogs.empty());
    // Falling back on the quiz beside the program is not remembered.
    EXPECT_EQ(face->storedFilename(), u"");
}

// The two replies to the Open dialog at start-up: a file chosen, or the dialog cancelled. The name
// becomes the last part of the test's name through CaseName().
struct FirstRunCase {
    const char* name;
    bool choose;
};

class FaceFirstRun : public FaceTest, public testing::WithParamInterface<FirstRunCase> {};

// Start-up finds no quiz: the Open dialog comes before the window.
TEST_P(FaceFirstRun, AsksBeforeTheWindowShows)
{
    const Text quiz = face->writeQuiz("trees.txt", SimpleQuiz("Trees;Bark;Leaf"));
    if (GetParam().choose)
        face->records().dialogReplies.push_back(quiz);
    bool shownDuringBox = true;
    face->records().onMessage = [&](const RecordingPlatform::Message&) { shownDuringBox = face->shown(); };

    EXPECT_EQ(face->load(), GetParam().choose);
    EXPECT_FALSE(face->shown());
    ASSERT_EQ(face->records().dialogs.size(), 1u);
    EXPECT_EQ(face->records().dialogs[0].title, u"Select Quiz File");
    EXPECT_EQ(face->records().dialogs[0].filter, u"Quiz Files (*.txt)|*.txt");
    // The user's documents: the program's folder holds nothing of theirs.
    EXPECT_EQ(face->records().dialogs[0].directory, face->documentsDir());
    if (GetParam().choose) {
        // The window opens on the first question, and the choice is remembered.
        EXPECT_TRUE(face->records().messages.empty());
        EXPECT_TRUE(face->question().starts_with(u" 1. What is the ")) << Show(face->question());
        EXPECT_TRUE(face->optionShown(1));
        EXPECT_FALSE(face->logoShown());
        EXPECT_FALSE(face->okEnabled());
        EXPECT_EQ(face->storedFilename(), quiz);
        EXPECT_EQ(face->commands().filename(), quiz);
    } else {
        ASSERT_EQ(face->records().messages.size(), 1u);
        EXPECT_EQ(face->records().messages[0].text, kMustSelect);
        EXPECT_EQ(face->records().messages[0].icon, MessageIcon::Warning);
        EXPECT_FALSE(shownDuringBox);
        EXPECT_TRUE(face->commands().ended());
        EXPECT_EQ(face->storedFilename(), u"");
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, FaceFirstRun,
                         testing::Values(FirstRunCase{"QuizChosen", true}, FirstRunCase{"Cancelled", false}),
                         CaseName());

// --- What the administrator sets ----------------------------------------------------

using FaceAdministrator = FaceTest;

// A policy's quiz opens whatever the user remembered, and Open is greyed out.
TEST_F(FaceAdministrator, APolicyFixesTheQuizAndGreysOutOpen)
{
    face->writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
    face->storeFilename(face->writeQuiz("mine.txt", SimpleQuiz("Mine;Bark;Leaf")));
    face->storePolicy(face->writeQuiz("fixed.txt", SimpleQuiz("Fixed;Bark;Leaf")));
    ASSERT_TRUE(face->load());
    face->show();
    EXPECT_EQ(face->title(), u"Fixed");
    EXPECT_FALSE(face->itemEnabled(menus::Item::Open));
    EXPECT_TRUE(face->records().messages.empty());
    EXPECT_TRUE(face->records().dialogs.empty());
}

// A pupil who spoils their own settings store spoils their own settings only.
TEST_F(FaceAdministrator, APolicyHoldsWhateverTheUsersSettingsAre)
{
    for (const std::string& how : face->settingsSpoils()) {
        SCOPED_TRACE(how);
        const auto run = MakeFace();
        run->writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
        run->spoilSettings(how);
        run->storePolicy(run->writeQuiz("fixed.txt", SimpleQuiz("Fixed;Bark;Leaf")));
        ASSERT_TRUE(run->load());
        EXPECT_EQ(run->title(), u"Fixed");
        EXPECT_FALSE(run->itemEnabled(menus::Item::Open));
        EXPECT_TRUE(run->records().dialogs.empty());
    }
}

// The administrator's file is not there: one box names it and who sets it, and the
// window comes up with its introduction instead of vanishing.
TEST_F(FaceAdministrator, APolicysMissingFileIsToldAndTheWindowStays)
{
    face->writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
    const Text gone = WithSeparator(face->programDir()) + u"gone.txt";
    face->storePolicy(gone);
    ASSERT_TRUE(face->load());
    face->show();
    EXPECT_TRUE(face->shown());
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_EQ(face->records().messages[0].text, WindowCommands::PolicyFileFails(gone));
    EXPECT_EQ(face->records().messages[0].detail, u"the file does not exist");
    EXPECT_EQ(face->question(), Text(WindowCommands::kIntroduction));
    EXPECT_TRUE(face->logoShown());
    EXPECT_FALSE(face->itemEnabled(menus::Item::Open));
    EXPECT_TRUE(face->records().dialogs.empty());
}

// A remembered quiz that was moved gives way to the school's preset, without a word.
TEST_F(FaceAdministrator, APresetStandsForARememberedFileThatIsGone)
{
    face->writeQuiz("Orvandel.txt", SimpleQuiz("Trees;Bark;Leaf"));
    face->storeFilename(WithSeparator(face->programDir()) + u"moved.txt");
    face->storePreset(face->writeQuiz("preset.txt", SimpleQuiz("Preset;Bark;Leaf")));
    ASSERT_TRUE(face->load());
    EXPECT_EQ(face->title(), u"Preset");
    EXPECT_TRUE(face->itemEnabled(menus::Item::Open));
    EXPECT_TRUE(face->records().messages.empty());
    EXPECT_TRUE(face->records().dialogs.empty());
}

// The quiz beside the program is still in the folder at the second run, so this also shows that
// the stored filename goes before it.
TEST_F(FaceSession, RemembersTheFileBetweenRuns)
{
    start();
    const Text chosen = face->writeQuiz("birds.txt", SimpleQuiz("Birds;Song;Wing"));
    face->records().dialogReplies.push_back(chosen);
    face->choose(menus::Item::Open);
    EXPECT_EQ(face->storedFilename(), chosen);

    // The second window shares the settings and the folder of the first but has its own records,
    // so the dialog reply used above is not there to help it.
    const auto again = face->nextRun();
    ASSERT_TRUE(again->load());
    EXPECT_EQ(again->commands().filename(), chosen);
    EXPECT_EQ(again->title(), u"Birds");
}

// A whole pass with the mouse and the keys: a right answer, a wrong one explained
// while its question still shows, the score line, and the next pass.
TEST_F(FaceSession, PassToTheScoreAndOnAgain)
{
    start("Trees;Bark;Leaf", 3);
    Text behindTheBox;
    // Runs at the moment a box comes up and keeps the question text of that moment, which can no
    // longer be read once OK has finished and moved on.
    face->records().onMessage = [&](const RecordingPlatform::Message&) { behindTheBox = face->question(); };

    face->clickOk();
    EXPECT_EQ(face->session().questionNumber(), 1);
    EXPECT_TRUE(face->question().starts_with(u" 1. What is the ")) << Show(face->question());
    // Right, with the mouse.
    face->clickOption(right());
    EXPECT_TRUE(face->okEnabled());
    face->clickOk();
    EXPECT_EQ(face->session().score().right(), 1);

    // Wrong, with the keys.
    const Text second = face->question();
    // The option after the right one, going round from 4 to 1: right 2 gives 2 % 4 + 1 = 3, and
    // right 4 gives 4 % 4 + 1 = 1. The result is from 1 to 4 and never the right option itself.
    const int wrong = right() % 4 + 1;
    // The key goes to the element with the focus, so this makes sure that an option has it after
    // the mouse click on OK.
    ASSERT_GE(face->focused(), 1);
    // Turns the option number into its letter: wrong = 3 gives 'a' + 3 - 1, which is 'c'.
    face->press(Key::Character, static_cast<char16_t>(u'a' + wrong - 1));
    EXPECT_EQ(face->selectedOption(), wrong);
    face->press(Key::Return);
    EXPECT_EQ(face->session().score().wrong(), 1);
    // One box after two answers: the right answer before it raised none.
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_EQ(face->records().messages[0].icon, MessageIcon::None);
    EXPECT_TRUE(face->records().messages[0].text.starts_with(u"The ")) << Show(face->records().messages[0].text);
    // The box came up before the window moved on, so the user reads the explanation with the
    // question it belongs to still in view.
    EXPECT_EQ(behindTheBox, second);
    // The callback writes to a local of this test, so it is taken off once its value has been
    // checked.
    face->records().onMessage = nullptr;

    // Right again; then the score line in place of the options.
    face->clickOption(right());
    face->clickOk();
    // Two right of three is 66.7 percent, shown rounded as 67%.
    EXPECT_EQ(face->question(), u" Test completed.  Score: 2 right, and 1 wrong.  (67%). Practice more.");
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(face->optionShown(i));
    EXPECT_TRUE(face->logoShown());
    EXPECT_TRUE(face->okEnabled());

    // Reset Score changes nothing on screen; the next OK starts again from the top.
    face->choose(menus::Item::ResetScore);
    EXPECT_EQ(face->question(), u" Test completed.  Score: 2 right, and 1 wrong.  (67%). Practice more.");
    // From the score line one OK goes straight to question 1; the introduction does not come back.
    face->clickOk();
    EXPECT_EQ(face->session().questionNumber(), 1);
    EXPECT_EQ(face->answered(), 0);
}

TEST_F(FaceSession, InvalidFileFallsBackOnThePreviousOne)
{
    const Text good = face->writeQuiz("trees.txt", SimpleQuiz("Trees;Bark;Leaf", 3));
    // With the filename stored, load() opens this quiz without a dialog, so the reply queued later
    // is left for the Open command.
    face->storeFilename(good);
    ASSERT_TRUE(face->load());
    face->show();
    // One answer is given first so that the return to question 1 with counts at 0 can be told from
    // a quiz that was simply left alone.
    face->clickOk();
    face->clickOption(right());
    face->clickOk();
    ASSERT_EQ(face->answered(), 1);

    face->records().dialogReplies.push_back(face->writeQuiz("broken.txt", QuizBytes({"not a quiz at all"})));
    face->choose(menus::Item::Open);
    // A count of one also shows that the answer above was right and raised no explanation box.
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_EQ(face->records().messages[0].text, u"Not a valid quiz file");
    EXPECT_EQ(face->records().messages[0].icon, MessageIcon::Warning);
    // The detail names the line and the rule it broke, apart from the short text that the box
    // leads with.
    EXPECT_EQ(face->records().messages[0].detail,
              u"line 1: a quiz file starts with KESTRELON=VER10 (after any ' comment lines)");
    // The previous quiz again from its first question, counts at 0, nothing forgotten.
    EXPECT_EQ(face->title(), u"Trees");
    EXPECT_EQ(face->session().questionNumber(), 1);
    EXPECT_EQ(face->answered(), 0);
    EXPECT_EQ(face->commands().filename(), good);
    // The broken file was chosen in the dialog but must not replace the stored name, or the next
    // run would start on a file that cannot be opened.
    EXPECT_EQ(face->storedFilename(), good);
    EXPECT_TRUE(face->shown());
}

TEST_F(FaceSession, OpenCancelledChangesNothing)
{
    start();
    face->clickOk();
    // Option 2 is selected without pressing OK. The selection is the state most easily lost if a
    // cancelled Open redrew the question.
    face->clickOption(2);
    const Text question = face->question();
    face->choose(menus::Item::Open);
    EXPECT_EQ(face->records().dialogs.size(), 1u);
    EXPECT_TRUE(face->records().messages.empty());
    EXPECT_EQ(face->question(), question);
    EXPECT_EQ(face->selectedOption(), 2);
    EXPECT_TRUE(face->okEnabled());
    // An Open that goes through leaves All without its mark, as OpenShowsTheItemsOfTheNewQuizOnly
    // checks, so the mark still being here shows that nothing was reloaded.
    EXPECT_TRUE(face->itemChecked(menus::Item::All));
}

TEST_F(FaceSession, BrokenFileWithoutAPreviousOneEnds)
{
    // No filename is stored and no quiz has the name start-up looks for, so the dialog opens and
    // returns this file. It has the first line of a quiz and nothing after it.
    face->records().dialogReplies.push_back(face->writeQuiz("broken.txt", QuizBytes({"KESTRELON=VER10"})));
    EXPECT_FALSE(face->load());
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_EQ(face->records().messages[0].text,
              u"Not a valid quiz file.  You must load a valid quiz to use Kestrelon.  Exiting");
    // No icon here, where the box about a broken file has the warning icon if there is a previous
    // quiz to go back to.
    EXPECT_EQ(face->records().messages[0].icon, MessageIcon::None);
    EXPECT_FALSE(face->shown());
}

TEST_F(FaceSession, HelpTopicsAndAbout)
{
    start();
    face->choose(menus::Item::HelpTopics);
    ASSERT_EQ(face->records().helpCalls.size(), 1u);
    // The whole string is compared: the program's folder, one separator, the help file, and after
    // ">" the help window's name as HTML Help takes it.
    EXPECT_EQ(face->records().helpCalls[0].file, WithSeparator(face->programDir()) + u"QuizHelp.chm>Main");
    EXPECT_EQ(face->records().helpCalls[0].command, 0);
    EXPECT_EQ(face->records().helpCalls[0].data, 0);
    EXPECT_TRUE(face->records().messages.empty());

    face->choose(menus::Item::About);
    // Still one box in total, since Help Topics went to the help viewer and raised none.
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_EQ(face->records().messages[0].text, AboutText(ThisApplication()));
    EXPECT_EQ(face->records().messages[0].icon, MessageIcon::None);
    EXPECT_EQ(face->question(), kTreesIntro);
}

// The two ways out of the program, which must behave alike.
struct EndCase {
    const char* name;
    bool closeButton;
};

class FaceEnd : public FaceTest, public testing::WithParamInterface<EndCase> {};

TEST_P(FaceEnd, EndsTheProgramWithoutAWord)
{
    start();
    face->clickOk();
    if (GetParam().closeButton)
        face->close();
    else
        face->choose(menus::Item::Exit);
    EXPECT_FALSE(face->shown());
    EXPECT_TRUE(face->records().messages.empty());
    // The question on screen was asked but not answered. Ending leaves it uncounted, where Return
    // with nothing selected would have counted it as wrong.
    EXPECT_EQ(face->answered(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, FaceEnd, testing::Values(EndCase{"ExitItem", false}, EndCase{"CloseButton", true}),
                         CaseName());

// --- Keys -------------------------------------------------------------------------

struct KeyCase {
    // One key pressed on one element, starting from question 1 with option 1 selected.
    const char* name;
    int focus;  // an option 1 to 4, or kOkFocus
    Key key;
    // 0 for keys other than Key::Character.
    char16_t character;
    // Compared just in the rows where OK does not run. After OK the next question has nothing
    // selected, so the value given in those rows is not looked at.
    int selected;  // afterwards; option 1 is selected before
    // 0 or 1, compared with the number of questions answered.
    int okRuns;
};

class FaceKeys : public FaceTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(FaceKeys, ActAsTheKeyRuleSays)
{
    const KeyCase& c = GetParam();
    firstQuestion();
    // Option 1 is selected with the mouse first. That enables OK, and it gives the keys a
    // selection to change or to leave alone.
    face->clickOption(1);
    ASSERT_EQ(face->selectedOption(), 1);
    ASSERT_TRUE(face->okEnabled());
    // Moves the focus without changing the selection. In "eDoesNothing" the focus is on option 2
    // while option 1 stays selected.
    face->focus(c.focus);
    ASSERT_EQ(face->focused(), c.focus);
    // The arrows count from the focus, not from the selection: with option 1 selected and the
    // focus on 2, Down selects 3, where counting from the selection would give 2. They go round at
    // the ends, so Right on 4 gives 1 and Up on 1 gives 4.
    face->press(c.key, c.character);
    // answered() adds right and wrong, so the result does not depend on whether option 1 happens
    // to be the right one.
    EXPECT_EQ(face->answered(), c.okRuns);
    if (c.okRuns == 0) {
        EXPECT_EQ(face->selectedOption(), c.selected);
        EXPECT_TRUE(face->okEnabled());
        EXPECT_EQ(face->session().questionNumber(), 1);
    } else {
        // OK ran once: the next question, nothing selected, OK waiting for a choice.
        EXPECT_EQ(face->session().questionNumber(), 2);
        EXPECT_EQ(face->selectedOption(), 0);
        EXPECT_FALSE(face->okEnabled());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, FaceKeys, testing::Values(
    KeyCase{"aOnAnOption", 2, Key::Character, u'a', 1, 0},
    KeyCase{"bOnAnOption", 2, Key::Character, u'b', 2, 0},
    KeyCase{"CapitalBOnAnOption", 2, Key::Character, u'B', 2, 0},
    KeyCase{"cOnAnotherOption", 4, Key::Character, u'c', 3, 0},
    KeyCase{"CapitalDOnOk", kOkFocus, Key::Character, u'D', 4, 0},
    KeyCase{"bOnOk", kOkFocus, Key::Character, u'b', 2, 0},
    KeyCase{"eDoesNothing", 2, Key::Character, u'e', 1, 0},
    KeyCase{"CapitalEOnOkDoesNothing", kOkFocus, Key::Character, u'E', 1, 0},
    KeyCase{"ThreeOnAnOption", 2, Key::Character, u'3', 3, 0},
    KeyCase{"FourOnOk", kOkFocus, Key::Character, u'4', 4, 0},
    KeyCase{"FiveDoesNothing", 2, Key::Character, u'5', 1, 0},
    KeyCase{"DownOnAnOption", 2, Key::Down, 0, 3, 0},
    KeyCase{"RightOnTheLastOption", 4, Key::Right, 0, 1, 0},
    KeyCase{"UpOnTheFirstOption", 1, Key::Up, 0, 4, 0},
    KeyCase{"LeftOnAnOption", 3, Key::Left, 0, 2, 0},
    KeyCase{"ArrowsOnOkDoNothing", kOkFocus, Key::Down, 0, 1, 0},
    KeyCase{"EscapeDoesNothing", kOkFocus, Key::Escape, 0, 1, 0},
    // The space bar presses the button it is on, as everywhere.
    KeyCase{"SpaceOnAnOptionSelectsIt", 3, Key::Space, 0, 3, 0},
    KeyCase{"ReturnOnAnOption", 2, Key::Return, 0, 1, 1},
    KeyCase{"KeypadEnterOnAnOption", 3, Key::KeypadEnter, 0, 1, 1},
    KeyCase{"ReturnOnOk", kOkFocus, Key::Return, 0, 1, 1},
    KeyCase{"KeypadEnterOnOk", kOkFocus, Key::KeypadEnter, 0, 1, 1}),
    CaseName());
// clang-format on

struct FocusCase {
    const char* name;
    int from;  // the element with the focus before: an option or kOkFocus
    // A stroke written as {Key::Down} takes the defaults: character 0 and Alt not held.
    std::vector<Stroke> keys;
    int option;
};

class FaceFocus : public FaceTest, public testing::WithParamInterface<FocusCase> {};

// The focus frame, and what a screen reader names, is on the option just chosen.
TEST_P(FaceFocus, FollowsTheOptionAKeySelects)
{
    const FocusCase& c = GetParam();
    // Nothing is selected at this point, unlike in FaceKeys, so the enabled OK checked at the end
    // can come only from the keys typed.
    firstQuestion();
    face->focus(c.from);
    // Each key starts where the one before it left the focus. From OK, "c" goes to option 3, Down
    // to 4 and Down again round to 1. From option 2, Left goes to 1 and Up round to 4.
    face->type(c.keys);
    EXPECT_EQ(face->selectedOption(), c.option);
    EXPECT_EQ(face->focused(), c.option);
    EXPECT_TRUE(face->focusFrameShown());
    EXPECT_TRUE(face->okEnabled());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, FaceFocus, testing::Values(
    FocusCase{"bFromOptionA", 1, {{Key::Character, u'b'}}, 2},
    FocusCase{"CapitalDFromOptionB", 2, {{Key::Character, u'D'}}, 4},
    FocusCase{"aFromOk", kOkFocus, {{Key::Character, u'a'}}, 1},
    FocusCase{"TwoFromOk", kOkFocus, {{Key::Character, u'2'}}, 2},
    FocusCase{"DownFromOptionB", 2, {{Key::Down}}, 3},
    FocusCase{"cThenDownThenDown", kOkFocus, {{Key::Character, u'c'}, {Key::Down}, {Key::Down}}, 1},
    FocusCase{"LeftThenUpRoundTheTop", 2, {{Key::Left}, {Key::Up}}, 4}),
    CaseName());
// clang-format on

using FaceFocusFrame = FaceTest;

// A keyboard user sees where the focus is before pressing Tab.
TEST_F(FaceFocusFrame, ShowsFromTheStart)
{
    start();
    ASSERT_EQ(face->focused(), kOkFocus);
    EXPECT_TRUE(face->focusFrameShown());
}

// --- Outlines: an option's circle and focus frame against the window -----------------

// The colour most of picture is: the window's background behind the element.
accessibility::Rgb Background(const Picture& picture)
{
    std::vector<std::pair<std::uint32_t, int>> counts;
    for (const accessibility::Rgb& pixel : picture.pixels) {
        const std::uint32_t key = pixel.red << 16 | pixel.green << 8 | pixel.blue;
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == key; });
        if (found == counts.end())
            counts.emplace_back(key, 1);
        else
            ++found->second;
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return {static_cast<std::uint8_t>(most->first >> 16), static_cast<std::uint8_t>(most->first >> 8),
            static_cast<std::uint8_t>(most->first)};
}

struct SchemeCase {
    const char* name;
    Scheme scheme;
};

class FaceOutlines : public FaceTest, public testing::WithParamInterface<SchemeCase> {
protected:
    void SetUp() override
    {
        firstQuestion();
        if (!face->useScheme(GetParam().scheme))
            GTEST_SKIP() << "this face cannot be put in the scheme " << GetParam().name;
    }
};

// An unselected option's circle can be made out: the square at the option's left
// end, where the circle sits, holds a ring of pixels at 3:1 or more against the
// window behind it (the ring of a circle one line high is 30 pixels and more).
TEST_P(FaceOutlines, CirclesStandOutAtThreeToOne)
{
    for (int option = 1; option <= 4; ++option) {
        const Picture shown = face->picture(layout::answer(option));
        ASSERT_GT(shown.width, shown.height);
        const accessibility::Rgb background = Background(shown);
        int strong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.height; ++x)
                strong += accessibility::ContrastRatio(shown.at(x, y), background) >= 3.0;
        EXPECT_GE(strong, 20) << "option " << option << " on the background (" << int(background.red) << ", "
                              << int(background.green) << ", " << int(background.blue) << ")";
    }
}

// The focus frame is what differs between the option drawn with the focus and
// without; its pixels, taken at their median, stand at 3:1 or more against what is
// there without it.
TEST_P(FaceOutlines, FocusFrameStandsOutAtThreeToOne)
{
    face->focus(1);
    face->press(Key::Character, u'b');
    ASSERT_EQ(face->focused(), 2);
    ASSERT_TRUE(face->focusFrameShown());
    const Picture framed = face->picture(layout::Id::Answer2);
    face->screenshot(std::string("focus-on-an-option-") + GetParam().name);
    face->focus(1);
    ASSERT_EQ(face->selectedOption(), 2);
    const Picture plain = face->picture(layout::Id::Answer2);
    ASSERT_EQ(framed.width, plain.width);
    ASSERT_EQ(framed.height, plain.height);
    std::vector<double> frame;
    for (std::size_t i = 0; i < framed.pixels.size(); ++i)
        if (!(framed.pixels[i] == plain.pixels[i]))
            frame.push_back(accessibility::ContrastRatio(framed.pixels[i], plain.pixels[i]));
    ASSERT_GE(frame.size(), 12u) << "no focus frame to be seen";
    std::nth_element(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(frame.size() / 2), frame.end());
    EXPECT_GE(frame[frame.size() / 2], 3.0) << frame.size() << " pixels of frame";
}

testing::internal::ValueArray<SchemeCase, SchemeCase, SchemeCase> Schemes()
{
    return testing::Values(SchemeCase{"Normal", Scheme::Normal}, SchemeCase{"Dark", Scheme::Dark},
                           SchemeCase{"HighContrastBlack", Scheme::HighContrastBlack});
}

INSTANTIATE_TEST_SUITE_P(Schemes, FaceOutlines, Schemes(), CaseName());

struct TitleCase {
    const char* name;
    std::vector<Stroke> keys;
    int title;  // the menu whose title the keyboard is on, from 0
};

class FaceMenuTitle : public FaceTest, public testing::WithParamInterface<std::tuple<TitleCase, SchemeCase>> {};

// Where the keyboard is on the menu bar shows: that title stands out from the others
// at 3:1 or more, in every scheme.
TEST_P(FaceMenuTitle, TheKeyboardsTitleIsHighlighted)
{
    const auto& [c, scheme] = GetParam();
    firstQuestion();
    if (!face->useScheme(scheme.scheme))
        GTEST_SKIP() << "this face cannot be put in the scheme " << scheme.name;
    face->focus(1);
    const std::vector<Picture> titles = face->menuTitlesAfter(c.keys, std::string("focus-on-the-menu-bar-") + c.name
                                                                          + "-" + scheme.name);
    ASSERT_EQ(titles.size(), menus::kMenus.size());
    const accessibility::Rgb focused = Background(titles.at(static_cast<std::size_t>(c.title)));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (static_cast<int>(i) != c.title) {
            EXPECT_GE(accessibility::ContrastRatio(focused, Background(titles[i])), 3.0)
                << "title " << c.title << " against title " << i;
        }
    }
    // Escape left the bar, and the keys are the window's again.
    EXPECT_EQ(face->focused(), 1);
    EXPECT_TRUE(face->focusFrameShown());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, FaceMenuTitle, testing::Combine(testing::Values(
    TitleCase{"AltAlone", {{Key::Alt}}, 0},
    TitleCase{"AltThenRight", {{Key::Alt}, {Key::Right}}, 1},
    TitleCase{"EscapeOutOfAnOpenMenu", {{Key::Alt}, {Key::Down}, {Key::Escape}}, 0},
    TitleCase{"EscapeOutOfTheHelpMenu", {{Key::Character, u'h', true}, {Key::Escape}}, 1}), Schemes()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });
// clang-format on

using FaceEnter = FaceTest;

TEST_F(FaceEnter, ReturnWithNothingSelectedCountsWrongAndExplains)
{
    firstQuestion();
    // The focus alone selects nothing, so OK is still greyed out as firstQuestion() left it.
    // Return on an option runs the OK action all the same.
    face->focus(2);
    face->press(Key::Return);
    EXPECT_EQ(face->session().score().wrong(), 1);
    EXPECT_EQ(face->session().score().right(), 0);
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_TRUE(face->records().messages[0].text.starts_with(u"The "));
    EXPECT_EQ(face->records().messages[0].icon, MessageIcon::None);
    // The question counts as done: after the explanation the quiz moves on and does not ask it
    // again.
    EXPECT_EQ(face->session().questionNumber(), 2);
}

// The ways to press OK on the introduction, three keys and the mouse.
struct PressCase {
    const char* name;
    Key key;  // Key::Character stands for a mouse click
};

class FaceOkPress : public FaceTest, public testing::WithParamInterface<PressCase> {};

// Run twice, OK would score question 1 and ask question 2.
TEST_P(FaceOkPress, RunsOkOnce)
{
    start();
    // On the introduction the options are hidden, and OK is enabled and has the focus.
    ASSERT_EQ(face->focused(), kOkFocus);
    // Question number 0 means that no question has been asked yet.
    ASSERT_EQ(face->session().questionNumber(), 0);
    if (GetParam().key == Key::Character)
        face->clickOk();
    else
        face->press(GetParam().key);
    EXPECT_EQ(face->session().questionNumber(), 1);
    EXPECT_EQ(face->answered(), 0);
    // A second run would have scored question 1 with nothing selected, which is a wrong answer,
    // and its explanation box would be recorded here.
    EXPECT_TRUE(face->records().messages.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Presses, FaceOkPress, testing::Values(
    PressCase{"Return", Key::Return}, PressCase{"KeypadEnter", Key::KeypadEnter}, PressCase{"SpaceBar", Key::Space},
    PressCase{"MouseClick", Key::Character}),
    CaseName());
// clang-format on

// --- Menus ------------------------------------------------------------------------

using FaceMenus = FaceTest;

// Access keys as the table marks them, and Help Topics' F1 beside it.
TEST_F(FaceMenus, AtCreation)
{
    // The quiz is not loaded in this test, so these are the captions and marks that the window has
    // from its creation, before a header changes the category items.
    for (const auto& entry : menus::kMenus)
        EXPECT_EQ(face->menuCaption(entry.menu), Text(entry.caption)) << entry.name;
    for (const auto& entry : menus::kItems) {
        EXPECT_EQ(face->itemShown(entry.item), entry.visibleAtStart) << entry.name;
        EXPECT_FALSE(face->itemChecked(entry.item)) << entry.name;
        // Captions are compared just for commands visible from the start. The category items that
        // start hidden get theirs from the quiz header.
        if (entry.kind == menus::Kind::Command && entry.visibleAtStart) {
            EXPECT_EQ(face->itemCaption(entry.item), Text(entry.caption)) << entry.name;
            EXPECT_EQ(face->itemShortcut(entry.item), Text(menus::shortcutText(entry.shortcut))) << entry.name;
        }
    }
    // Written out once more because the loop takes its expected value from the menu table: if the
    // table lost the key, the loop would still pass.
    EXPECT_EQ(face->itemShortcut(menus::Item::HelpTopics), u"F1");
}

// What the keys should have led to; the test turns each value into its own checks on the records,
// the score or the window.
enum class Outcome { OpenDialog, About, Help, ScoreReset, Ended };

struct MenuKeysCase {
    const char* name;
    // The first stroke opens a menu, with Alt held for an access key, and the strokes after it
    // land in that menu. F1 needs no menu.
    std::vector<Stroke> keys;
    Outcome outcome;
};

class FaceMenuKeys : public FaceTest, public testing::WithParamInterface<MenuKeysCase> {};

// Every command of the menus by the keyboard alone, wherever the focus is.
TEST_P(FaceMenuKeys, ReachTheCommand)
{
    const MenuKeysCase& c = GetParam();
    firstQuestion();
    // Answers question 1 so that there is a count for Reset Score to clear and for the other
    // commands to leave alone. Option b may be right or wrong; either makes one answer.
    face->press(Key::Character, u'b');
    face->press(Key::Return);
    ASSERT_EQ(face->answered(), 1);
    // If option b was wrong, its explanation is in the records. Clearing them lets the About case
    // expect exactly one box and the Open case none.
    face->records().messages.clear();
    // With F10 or Alt alone, Down opens the first menu and Return runs its first item, which has
    // to be Open for those two cases to hold.
    face->type(c.keys);
    switch (c.outcome) {
    case Outcome::OpenDialog:
        EXPECT_EQ(face->records().dialogs.size(), 1u);
        EXPECT_TRUE(face->records().messages.empty());
        break;
    case Outcome::About:
        ASSERT_EQ(face->records().messages.size(), 1u);
        EXPECT_EQ(face->records().messages[0].text, AboutText(ThisApplication()));
        break;
    case Outcome::Help:
        EXPECT_EQ(face->records().helpCalls.size(), 1u);
        break;
    case Outcome::ScoreReset:
        EXPECT_EQ(face->answered(), 0);
        EXPECT_TRUE(face->records().dialogs.empty());
        break;
    case Outcome::Ended:
        EXPECT_FALSE(face->shown());
        EXPECT_TRUE(face->commands().ended());
        // Returns here because the checks after the switch expect a window that is still on
        // screen.
        return;
    }
    // The commands other than Reset Score must leave the one answer counted.
    if (c.outcome != Outcome::ScoreReset) {
        EXPECT_EQ(face->answered(), 1);
    }
    EXPECT_TRUE(face->shown());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, FaceMenuKeys, testing::Values(
    MenuKeysCase{"AltFThenO", {{Key::Character, u'f', true}, {Key::Character, u'o'}}, Outcome::OpenDialog},
    MenuKeysCase{"AltFThenR", {{Key::Character, u'f', true}, {Key::Character, u'r'}}, Outcome::ScoreReset},
    MenuKeysCase{"AltFThenX", {{Key::Character, u'f', true}, {Key::Character, u'x'}}, Outcome::Ended},
    MenuKeysCase{"AltHThenA", {{Key::Character, u'h', true}, {Key::Character, u'a'}}, Outcome::About},
    MenuKeysCase{"AltHThenH", {{Key::Character, u'h', true}, {Key::Character, u'h'}}, Outcome::Help},
    MenuKeysCase{"F1", {{Key::F1}}, Outcome::Help},
    MenuKeysCase{"F10ThenDownThenReturn", {{Key::F10}, {Key::Down}, {Key::Return}}, Outcome::OpenDialog},
    MenuKeysCase{"AltThenDownThenReturn", {{Key::Alt}, {Key::Down}, {Key::Return}}, Outcome::OpenDialog}),
    CaseName());
// clang-format on

struct HeaderCase {
    const char* name;
    const char* record;
    // Compared as written with the category names: " Fruit" with its leading blank names none of
    // them, and the mark then goes on All.
    const char* defaultName;
    // Matched by position, entry 0 being category item 1. A list shorter than ten stands for items
    // hidden at the end, an empty entry for a gap in the middle.
    std::vector<Text> captions;  // of the ten items, empty for a hidden one
    // False with no category or a single one, where All would offer no choice of its own.
    bool allShown;
    bool separatorShown;
    int checked;  // 0: All, else the category item
};

class FaceCategoryItems : public FaceTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(FaceCategoryItems, FollowTheQuizHeader)
{
    const HeaderCase& c = GetParam();
    start(c.record, 3, c.defaultName);
    for (int k = 1; k <= 10; ++k) {
        // Past the end of the list the caption counts as empty, meaning hidden. With Bark, an
        // empty entry and Fruit, items 1 and 3 are shown, and 2 and 4 to 10 are hidden.
        const Text caption = k <= static_cast<int>(c.captions.size()) ? c.captions[k - 1] : Text();
        EXPECT_EQ(face->itemShown(menus::category(k)), !caption.empty()) << k;
        if (!caption.empty()) {
            EXPECT_EQ(face->itemCaption(menus::category(k)), caption) << k;
        }
        // k starts at 1, so a checked value of 0 expects no mark on any category item.
        EXPECT_EQ(face->itemChecked(menus::category(k)), k == c.checked) << k;
    }
    EXPECT_EQ(face->itemShown(menus::Item::All), c.allShown);
    // The mark on All is compared only when the item can be seen.
    if (c.allShown) {
        EXPECT_EQ(face->itemChecked(menus::Item::All), c.checked == 0);
    }
    EXPECT_EQ(face->itemShown(menus::Item::SepCategory), c.separatorShown);
    EXPECT_TRUE(face->itemShown(menus::Item::Exit));
    EXPECT_EQ(face->title(), u"Trees");
}

// C1 to C10, for the case with ten categories and the one with eleven, which must look the same.
std::vector<Text> TenNames()
{
    std::vector<Text> names;
    for (int k = 1; k <= 10; ++k)
        names.push_back(u"C" + DecimalText(k));
    return names;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Headers, FaceCategoryItems, testing::Values(
    HeaderCase{"NoCategories", "Trees", "all", {}, false, false, 0},
    HeaderCase{"OneCategory", "Trees;Bark", "Bark", {u"Bark"}, false, true, 1},
    HeaderCase{"ThreeCategories", "Trees;Bark;Leaf;Fruit", "all", {u"Bark", u"Leaf", u"Fruit"}, true, true, 0},
    HeaderCase{"DefaultNamesTheThird", "Trees;Bark;Leaf;Fruit", "Fruit", {u"Bark", u"Leaf", u"Fruit"}, true, true, 3},
    // Nothing chosen counts as all: the mark goes on All.
    HeaderCase{"DefaultNamesNone", "Trees;Bark;Leaf;Fruit", " Fruit", {u"Bark", u"Leaf", u"Fruit"}, true, true, 0},
    HeaderCase{"TenCategories", "Trees;C1;C2;C3;C4;C5;C6;C7;C8;C9;C10", "C10", TenNames(), true, true, 10},
    HeaderCase{"AnEleventhIsIgnored", "Trees;C1;C2;C3;C4;C5;C6;C7;C8;C9;C10;C11", "all", TenNames(), true, true, 0},
    HeaderCase{"Gap", "Trees;Bark;;Fruit", "all", {u"Bark", u"", u"Fruit"}, true, true, 0},
    // Shown as written: no "&" becomes an access key.
    HeaderCase{"AmpersandShownAsItself", "Trees;Nuts & Seeds;Leaf", "Nuts & Seeds", {u"Nuts & Seeds", u"Leaf"}, true,
               true, 1}),
    CaseName());
// clang-format on

TEST_F(FaceMenus, CategoryCommandsMoveTheCheckMark)
{
    start("Trees;Bark;Leaf;Fruit", 3);
    face->choose(menus::category(2));
    EXPECT_FALSE(face->itemChecked(menus::Item::All));
    // Goes through the ten items, hidden ones included, so a mark left behind on another item
    // would be found.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(face->itemChecked(menus::category(k)), k == 2) << k;
    // Choosing a category starts the quiz at question 1 on it at once, with no OK in between.
    EXPECT_TRUE(face->question().starts_with(u" 1. What is the Leaf of ")) << Show(face->question());

    // Choosing the checked item again keeps it checked.
    face->choose(menus::category(2));
    // A menu item that simply toggled would have lost its mark on the second choice.
    EXPECT_TRUE(face->itemChecked(menus::category(2)));

    face->choose(menus::Item::All);
    EXPECT_TRUE(face->itemChecked(menus::Item::All));
    for (int k = 1; k <= 10; ++k)
        EXPECT_FALSE(face->itemChecked(menus::category(k))) << k;
}

TEST_F(FaceMenus, OpenShowsTheItemsOfTheNewQuizOnly)
{
    // Ten categories first, so that nine items have to be hidden again when a quiz with one takes
    // over.
    start("Trees;C1;C2;C3;C4;C5;C6;C7;C8;C9;C10");
    EXPECT_TRUE(face->itemChecked(menus::Item::All));

    face->records().dialogReplies.push_back(face->writeQuiz("one.txt", SimpleQuiz("Shrubs;Height", 3, "all")));
    face->choose(menus::Item::Open);
    EXPECT_EQ(face->title(), u"Shrubs");
    EXPECT_TRUE(face->itemShown(menus::category(1)));
    // The item that showed C1 now carries the new quiz's name.
    EXPECT_EQ(face->itemCaption(menus::category(1)), u"Height");
    for (int k = 2; k <= 10; ++k)
        EXPECT_FALSE(face->itemShown(menus::category(k))) << k;
    // A quiz with a single category has no All item, here as at start-up.
    EXPECT_FALSE(face->itemShown(menus::Item::All));
    // After an Open the All item carries no check mark, whatever the file's default.
    EXPECT_FALSE(face->itemChecked(menus::Item::All));
    EXPECT_TRUE(face->itemShown(menus::Item::SepCategory));
}

// --- Captions ---------------------------------------------------------------------

// What a caption does that does not fit the window's own size.
enum class Fit { Fits, Grows, Cut };

struct CaptionCase {
    const char* name;
    int option;  // 0: the question
    const char16_t* text;
    Fit fit;
};

class FaceCaptions : public FaceTest, public testing::WithParamInterface<CaptionCase> {};

// A text that fits leaves the window as it is; one that does not grows it up to the
// screen's work area and shows whole; only past that is it cut, at a word boundary
// with an ellipsis, the whole text one hover away.
TEST_P(FaceCaptions, GrowTheWindowOrAreCutWithTheWholeInTheToolTip)
{
    const CaptionCase& c = GetParam();
    start();
    face->clickOk();
    const Text text = c.text;
    const layout::Id id = c.option == 0 ? layout::Id::Question : layout::answer(c.option);
    const Face::Look was = face->look(id);
    const auto ownSize = face->clientArea();
    const WindowState before = face->commands().state();
    WindowState state = before;
    if (c.option == 0)
        state.showQuestion(text);
    else
        state.answers.at(static_cast<std::size_t>(c.option - 1)).caption = text;
    Lay(state, before, face->window().measure());
    face->window().draw(state);
    const Text shown = c.option == 0 ? face->question() : face->optionCaption(c.option);
    const Text tip = c.option == 0 ? face->questionToolTip() : face->optionToolTip(c.option);
    const Face::Look look = face->look(id);
    const auto size = face->clientArea();
    if (c.fit == Fit::Fits) {
        EXPECT_EQ(std::make_tuple(look.left, look.top, look.width, look.height),
                  std::make_tuple(was.left, was.top, was.width, was.height));
        EXPECT_EQ(size, ownSize);
    } else if (c.option == 0) {
        EXPECT_GT(look.height, was.height);
        EXPECT_GT(size.second, ownSize.second);
    } else {
        EXPECT_GT(look.width, was.width);
        EXPECT_GT(size.first, ownSize.first);
    }
    if (c.fit != Fit::Cut) {
        EXPECT_EQ(shown, text);
        EXPECT_EQ(tip, u"");
        return;
    }
    EXPECT_EQ(tip, text);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.back(), captions::kEllipsis) << Show(shown);
    const Text start = shown.substr(0, shown.size() - 1);
    EXPECT_TRUE(text.starts_with(start)) << Show(shown);
    EXPECT_EQ(text.at(start.size()), u' ') << Show(shown);
}

// Wider than any screen: some 2,000 pixels of words.
const char16_t* const kPastTheScreen =
    u"An answer that goes on and on about the many long-named isotopes of a very heavy element, listing each "
    u"of them with its mass and half-life, the year it was first made, the laboratory that made it, and the "
    u"names of all the people who worked there at the time, which no window can ever show on one line";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, FaceCaptions, testing::Values(
    CaptionCase{"ShortQuestion", 0, u" 1. What is the Symbol of Helium?", Fit::Fits},
    CaptionCase{"QuestionOfFourLines", 0,
                u" 12. Which of the following long-winded descriptions names the one and only element whose atomic "
                u"number is exactly twelve, and why would anyone ever ask it in such a long way?",
                Fit::Grows},
    CaptionCase{"ShortOption", 2, u"He", Fit::Fits},
    CaptionCase{"OptionWiderThanItsButton", 3,
                u"The most common isotope of a very long-named element, by far the most common", Fit::Grows},
    CaptionCase{"OptionPastTheScreen", 4, kPastTheScreen, Fit::Cut},
    CaptionCase{"OptionWithAnAmpersand", 1, u"Salt & Pepper", Fit::Fits}),
    CaseName());
// clang-format on

// A quiz whose Bark values are too long for the window's own size but fit the
// screen, whose Leaf values fit, and whose Root values are wider than any screen.
std::string GrowingQuiz()
{
    std::vector<std::string> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "NONEOFABOVE=N",
                                   "DEFAULT=all",     "DATA=OBJECT",     "Trees;Bark;Leaf;Root"};
    for (const std::string subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"})
        lines.push_back(subject + ";the rough grey bark of the old " + subject + " tree that stands by the river;"
                        + subject + " leaf;" + subject + " " + ToUtf8(kPastTheScreen));
    lines.insert(lines.end(), {"", "ANSWER", "The [CAT] of [OBJ] is [ANS].", "QUESTIONS",
                               "1-3 What is the [CAT] of [OBJ]?", "SCORES"});
    return QuizBytes(lines);
}

using FaceGrowth = FaceTest;

// The window grows for the options of a question and goes back to its own size for
// the next question, whose options fit.
TEST_F(FaceGrowth, ALongOptionShowsWholeAndTheWindowReturnsToItsSize)
{
    face->writeQuiz("Orvandel.txt", GrowingQuiz());
    ASSERT_TRUE(face->load());
    face->show();
    const auto ownSize = face->clientArea();
    ASSERT_EQ(ownSize, std::make_pair(347, 185));
    face->choose(menus::category(1));
    ASSERT_TRUE(face->optionShown(1));
    EXPECT_GT(face->clientArea().first, ownSize.first);
    EXPECT_EQ(face->clientArea().second, ownSize.second);
    for (int i = 1; i <= 4; ++i) {
        const Text whole = face->commands().state().answers[static_cast<std::size_t>(i - 1)].caption;
        EXPECT_EQ(face->optionCaption(i), whole) << i;
        EXPECT_EQ(face->optionToolTip(i), u"") << i;
        EXPECT_GE(face->look(layout::answer(i)).width, face->window().measure().textWidth(layout::answer(i), whole))
            << i;
    }
    face->choose(menus::category(2));
    EXPECT_EQ(face->clientArea(), ownSize);
    EXPECT_EQ(face->look(layout::Id::Ok).left, 136);
    EXPECT_EQ(face->look(layout::answer(1)).width, 289);
}

// Past the screen's work area an option is cut, and the keyboard reaches the whole
// of it: the focused option shows its tool tip.
TEST_F(FaceGrowth, AnOptionPastTheScreenShowsWholeInItsToolTipOnFocus)
{
    face->writeQuiz("Orvandel.txt", GrowingQuiz());
    ASSERT_TRUE(face->load());
    face->show();
    face->choose(menus::category(3));
    ASSERT_TRUE(face->optionShown(1));
    const auto whole = [&](int option) {
        return face->commands().state().answers.at(static_cast<std::size_t>(option - 1)).caption;
    };
    // The option that has the focus as the question comes shows it at once.
    const int first = face->focused();
    ASSERT_GE(first, 1);
    EXPECT_EQ(face->optionCaption(first).back(), captions::kEllipsis);
    EXPECT_EQ(face->shownToolTip(), whole(first));
    const int next = first % 4 + 1;
    face->focus(next);
    EXPECT_EQ(face->shownToolTip(), whole(next));
}

// The introduction shows a long title whole where the window can grow for it, and
// past that cuts the title inside its quotes: the sentence keeps its end.
TEST_F(FaceGrowth, TheIntroductionCutsOnlyInsideTheTitlesQuotes)
{
    std::string title;
    for (int i = 0; i < 200; ++i)
        title += "Forty ";
    title += "Trees";
    face->writeQuiz("Orvandel.txt", SimpleQuiz(title + ";Bark;Leaf"));
    ASSERT_TRUE(face->load());
    face->show();
    const Text shown = face->question();
    const Text begins = u"Choose a file category or press OK to begin the quiz \"Forty Forty ";
    EXPECT_TRUE(shown.starts_with(begins)) << Show(shown);
    EXPECT_TRUE(shown.ends_with(Text(1, captions::kEllipsis) + u"\".")) << Show(shown);
    EXPECT_EQ(face->questionToolTip(),
              captions::Shortened(WindowCommands::Introduction(FromUtf8(title)), captions::kToolTipChars));
    EXPECT_GT(face->clientArea().second, 185);
}

// Fields of thousands of characters: every element shows what it can, the tool tip
// the rest up to its limit, and the whole name still chooses its category.
TEST_F(FaceCaptions, HugeFieldsAreCutWithTheWholeInTheToolTip)
{
    // A single run of one letter, with no word boundary at which it could be cut.
    const std::string name(15000, 'n');
    const std::string value(20000, 'v');
    const std::string title(12000, 't');
    // Built by hand and not with SimpleQuiz(), which makes its own short values. The header record
    // has two fields, the title and one category.
    std::vector<std::string> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "DATA=OBJECT", title + ";" + name};
    // Each value starts with its subject, so the five differ even though the long run after it is
    // the same.
    for (const char* subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"})
        lines.push_back(std::string(subject) + ";" + subject + value);
    lines.insert(lines.end(), {"", "ANSWER", "[ANS]", "QUESTIONS", "1-3 What is the [CAT] of [OBJ]?", "SCORES"});
    face->writeQuiz("Orvandel.txt", QuizBytes(lines));
    ASSERT_TRUE(face->load());
    face->show();

    const Text item = face->itemCaption(menus::category(1));
    // The limit counts the characters kept; the + 1 is the ellipsis after them.
    EXPECT_LE(item.size(), captions::kMenuChars + 1);
    EXPECT_EQ(item.back(), captions::kEllipsis);
    // Equal and not just within the limit: the name is longer than a tool tip can be, so the tip
    // is filled to its limit and ends in an ellipsis too.
    EXPECT_EQ(face->itemToolTip(menus::category(1)).size(), captions::kToolTipChars + 1);
    EXPECT_LE(face->title().size(), captions::kTitleChars + 1);

    face->choose(menus::category(1));
    EXPECT_TRUE(face->itemChecked(menus::category(1)));
    // The choice is made by the item and not by its caption, so a shortened caption still leads to
    // category 1.
    EXPECT_EQ(face->session().category(), 1);
    EXPECT_LE(face->question().size(), captions::kQuestionChars + 1);
    EXPECT_EQ(face->question().back(), captions::kEllipsis);
    EXPECT_EQ(face->questionToolTip().size(), captions::kToolTipChars + 1);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_LE(face->optionCaption(i).size(), captions::kAnswerChars + 1) << i;
        EXPECT_EQ(face->optionCaption(i).back(), captions::kEllipsis) << i;
        // The value starts with a subject that depends on the question, so a long run of its "v"s
        // is looked for and not a fixed beginning.
        EXPECT_NE(face->optionToolTip(i).find(Text(200, u'v')), Text::npos) << i;
    }
}

// --- Alignment --------------------------------------------------------------------

using FaceAlignment = FaceTest;

// Each letter stands on the line its option's text stands on.
TEST_F(FaceAlignment, LettersStandOnTheOptionsBaseline)
{
    firstQuestion();
    // OK takes the focus, so that no focus frame is drawn on an option.
    face->clickOption(1);
    face->focus(kOkFocus);
    for (int i = 1; i <= 4; ++i) {
        const Face::Look letter = face->look(layout::letter(i));
        const Face::Look option = face->look(layout::answer(i));
        ASSERT_GT(option.baseline, option.top) << i;
        EXPECT_EQ(letter.baseline, option.baseline) << i;
    }
}

// --- What a pupil is told of an answer -------------------------------------------------

struct WrongCase {
    const char* name;
    bool choose;  // a wrong option clicked, or Enter with none chosen
};

class FaceWrongAnswer : public FaceTest, public testing::WithParamInterface<WrongCase> {};

// The box says first, in a heading of its own, that the answer was wrong and which
// one it was; the explanation below it reads as the template makes it.
TEST_P(FaceWrongAnswer, TheBoxHeadsTheExplanationWithTheAnswerGiven)
{
    firstQuestion();
    const int wrong = right() % 4 + 1;
    const Text caption = face->optionCaption(wrong);
    Text heading = u"Not quite: no answer was chosen.";
    if (GetParam().choose) {
        face->clickOption(wrong);
        face->clickOk();
        heading = u"Not quite: you chose " + Text(1, static_cast<char16_t>(u'a' + wrong - 1)) + u", " + caption + u".";
    } else {
        face->focus(1);
        face->press(Key::Return);
    }
    ASSERT_EQ(face->records().messages.size(), 1u);
    EXPECT_EQ(face->records().messages[0].heading, heading);
    EXPECT_TRUE(face->records().messages[0].text.starts_with(u"The ")) << Show(face->records().messages[0].text);
    EXPECT_EQ(face->records().messages[0].text.find(u"Not quite"), Text::npos);
    EXPECT_EQ(face->look(layout::Id::Mark).text, u"");
}

INSTANTIATE_TEST_SUITE_P(Answers, FaceWrongAnswer,
                         testing::Values(WrongCase{"AWrongOption", true}, WrongCase{"NoneChosen", false}), CaseName());

// A right answer is said beside OK while the next question shows, with no box; the
// next answer takes the mark away.
TEST_F(FaceWindow, ARightAnswerIsMarkedBesideOk)
{
    firstQuestion();
    EXPECT_EQ(face->look(layout::Id::Mark).text, u"");
    face->clickOption(right());
    face->clickOk();
    EXPECT_TRUE(face->records().messages.empty());
    EXPECT_EQ(face->session().questionNumber(), 2);
    const Face::Look mark = face->look(layout::Id::Mark);
    EXPECT_EQ(mark.text, WindowCommands::kRightMark);
    EXPECT_TRUE(mark.shown);
    EXPECT_GT(mark.baseline, 0);
    face->clickOption(right() % 4 + 1);
    face->clickOk();
    EXPECT_EQ(face->look(layout::Id::Mark).text, u"");
}

// --- Mistakes and the score history ---------------------------------------------------

class FaceMistakes : public FaceTest {
protected:
    // OK, then a pass with the mouse: 'r' the right option, 'w' another.
    void pass(const std::string& answers)
    {
        face->clickOk();
        for (const char a : answers) {
            face->clickOption(a == 'r' ? right() : right() % 4 + 1);
            face->clickOk();
        }
    }
    // The player moved to the middle of the screen, where a list window centred over
    // it has room; returns the player's centre.
    std::pair<int, int> centrePlayer()
    {
        const Frame area = face->workArea();
        const Frame player = face->frame();
        face->moveTo(area.left + (area.width - player.width) / 2, area.top + (area.height - player.height) / 2);
        return face->frame().centre();
    }
    static void expectCentredOver(const ListFace& list, std::pair<int, int> player)
    {
        EXPECT_NEAR(list.frame().centre().first, player.first, 2);
        EXPECT_NEAR(list.frame().centre().second, player.second, 2);
    }
    // The quiz of five questions on screen, its first pass missing the second and
    // the fourth.
    void passWithMisses()
    {
        start("Trees;Bark;Leaf", 5);
        pass("rwrwr");
        ASSERT_TRUE(face->session().hasMistakes());
    }
};

TEST_F(FaceMistakes, ItemsAreGreyedOutUntilAPassMisses)
{
    start("Trees;Bark;Leaf", 3);
    EXPECT_FALSE(face->itemEnabled(menus::Item::ReviewMistakes));
    EXPECT_FALSE(face->itemEnabled(menus::Item::PractiseMistakes));
    EXPECT_TRUE(face->itemEnabled(menus::Item::ScoreHistory));
    // A finished pass without a miss leaves the two items greyed out, so it is the miss that
    // enables them and not the end of a pass.
    pass("rrr");
    EXPECT_FALSE(face->itemEnabled(menus::Item::ReviewMistakes));
    pass("rwr");
    EXPECT_TRUE(face->itemEnabled(menus::Item::ReviewMistakes));
    EXPECT_TRUE(face->itemEnabled(menus::Item::PractiseMistakes));
    EXPECT_EQ(face->itemCaption(menus::Item::ReviewMistakes), u"Re&view Mistakes\u2026");
    EXPECT_EQ(face->itemCaption(menus::Item::PractiseMistakes), u"&Practise Mistakes");
    EXPECT_EQ(face->itemCaption(menus::Item::ScoreHistory), u"&Score History\u2026");
}

TEST_F(FaceMistakes, ReviewShowsWhatTheDescriptionLists)
{
    passWithMisses();
    const Text scoreLine = face->question();
    const ListWindow expected = ReviewWindow(*face->session().lastPass());
    const auto player = centrePlayer();
    bool looked = false;
    face->whenListOpens([&](ListFace& list) {
        looked = true;
        EXPECT_EQ(list.caption(), u"Review Mistakes");
        EXPECT_EQ(list.summary(), expected.summary);
        EXPECT_EQ(list.sections(), Shown(expected));
        EXPECT_EQ(list.buttons(), expected.buttons);
        expectCentredOver(list, player);
        // The list has the focus on its first row, for the arrow keys and a screen
        // reader, with nothing highlighted until the user moves.
        EXPECT_EQ(list.focused(), 0);
        EXPECT_EQ(list.currentRow(0), 0);
        EXPECT_EQ(list.highlightedRows(0), 0);
        // The first arrow highlights a row (Windows' list the focused one, Qt's the
        // next one), and Up goes back to the first.
        list.press(Key::Down);
        EXPECT_EQ(list.highlightedRows(0), 1);
        EXPECT_LE(list.currentRow(0), 1);
        list.press(Key::Up);
        EXPECT_EQ(list.currentRow(0), 0);
        EXPECT_EQ(list.highlightedRows(0), 1);
        EXPECT_TRUE(list.open());
    });
    face->choose(menus::Item::ReviewMistakes);
    EXPECT_TRUE(looked);
    ASSERT_EQ(face->records().lists.size(), 1u);
    // Escape closed it; nothing else changed.
    EXPECT_EQ(face->records().lists[0].pressed, expected.closeButton());
    EXPECT_EQ(face->question(), scoreLine);
    EXPECT_FALSE(face->session().practising());
}

// A row is as tall as its wrapped text, however long the explanation, and shows the
// answer chosen and the right one in their marks' colours.
TEST_F(FaceMistakes, ReviewRowsAreWholeAndMarked)
{
    std::string bytes = SimpleQuiz("Trees;Bark;Leaf", 3);
    std::string explanation;
    for (int i = 0; i < 8; ++i)
        explanation += "The [CAT] of [OBJ] is [ANS], as a walk in the woods in any season shows. ";
    bytes.replace(bytes.find("The [CAT] of [OBJ] is [ANS]."), 28, explanation);
    face->writeQuiz("Orvandel.txt", bytes);
    ASSERT_TRUE(face->load());
    face->show();
    pass("wrr");
    ASSERT_TRUE(face->session().hasMistakes());
    face->whenListOpens([&](ListFace& list) {
        ASSERT_EQ(list.sections().size(), 1u);
        ASSERT_EQ(list.sections()[0].rows.size(), 1u);
        // The question, two answers and an explanation of several lines.
        EXPECT_GE(list.rowHeight(0, 0), 7 * list.lineHeight(0));
        const auto background = list.listBackground(0);
        const auto text = list.listText(0);
        EXPECT_TRUE(list.rowShows(0, 0, MarkColour(ListMark::Wrong, background, text, false)));
        EXPECT_TRUE(list.rowShows(0, 0, MarkColour(ListMark::Right, background, text, false)));
    });
    face->choose(menus::Item::ReviewMistakes);
    ASSERT_EQ(face->records().lists.size(), 1u);
}

// Keys that must close the review window, and whether they lead on to practice.
struct ReviewKeysCase {
    const char* name;
    std::vector<Key> keys;  // on the list, where the focus starts
    int focusBeforeLast;    // the element the last key goes to
    bool practise;
};

class FaceReviewKeys : public FaceMistakes, public testing::WithParamInterface<ReviewKeysCase> {};

TEST_P(FaceReviewKeys, CloseItOrPractise)
{
    const ReviewKeysCase& c = GetParam();
    passWithMisses();
    face->whenListOpens([&](ListFace& list) {
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Only the last key acts on the window; those before it move the focus. Checking where
            // they led shows that the key was pressed on the element the case is named after.
            if (i + 1 == c.keys.size()) {
                EXPECT_EQ(list.focused(), c.focusBeforeLast);
            }
            list.press(c.keys[i]);
        }
        // Checked inside the callback because the face closes a window left open with Escape.
        // Afterwards, a key that did nothing would look like one that closed the window.
        EXPECT_FALSE(list.open());
    });
    face->choose(menus::Item::ReviewMistakes);
    ASSERT_EQ(face->records().lists.size(), 1u);
    // Button 1 is Close, the same button that Escape and Enter on the list count as.
    EXPECT_EQ(face->records().lists[0].pressed, c.practise ? kPractiseButton : 1u);
    EXPECT_EQ(face->session().practising(), c.practise);
    if (c.practise) {
        EXPECT_TRUE(face->question().starts_with(u" 1. What is the ")) << Show(face->question());
        EXPECT_TRUE(face->optionShown(1));
        EXPECT_FALSE(face->okEnabled());
    } else {
        EXPECT_TRUE(face->question().starts_with(u" Test completed.")) << Show(face->question());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, FaceReviewKeys, testing::Values(
    ReviewKeysCase{"Escape", {Key::Escape}, 0, false},
    ReviewKeysCase{"EnterOnTheList", {Key::Return}, 0, false},
    ReviewKeysCase{"EnterOnPractise", {Key::Tab, Key::Return}, ListFace::kButtonFocus, true},
    ReviewKeysCase{"SpaceOnPractise", {Key::Tab, Key::Space}, ListFace::kButtonFocus, true},
    ReviewKeysCase{"EnterOnClose", {Key::Tab, Key::Tab, Key::Return}, ListFace::kButtonFocus + 1, false}),
    CaseName());
// clang-format on

TEST_F(FaceMistakes, PractiseButtonStartsThePractice)
{
    passWithMisses();
    // The click closes the window and starts the practice, the same result as the keyboard cases
    // reach.
    face->whenListOpens([](ListFace& list) { list.clickButton(kPractiseButton); });
    face->choose(menus::Item::ReviewMistakes);
    EXPECT_TRUE(face->session().practising());
    EXPECT_TRUE(face->question().starts_with(u" 1. ")) << Show(face->question());
}

// A pass of the two questions missed, to its own score line; the counts of the quiz's
// passes stay, and the next OK takes the quiz up again.
TEST_F(FaceMistakes, PracticePassToItsScoreLine)
{
    passWithMisses();
    // Practice begins at once on its own question 1, with no OK to leave the score line.
    face->choose(menus::Item::PractiseMistakes);
    EXPECT_TRUE(face->question().starts_with(u" 1. ")) << Show(face->question());
    face->clickOption(right());
    face->clickOk();
    EXPECT_TRUE(face->question().starts_with(u" 2. ")) << Show(face->question());
    // Puts the focus on an option so that the letter and Return are pressed there. The first of
    // the two questions was answered with the mouse.
    face->focus(1);
    face->press(Key::Character, static_cast<char16_t>(u'a' + right() - 1));
    face->press(Key::Return);
    // The score line counts the practice pass alone: two of two, 100%.
    EXPECT_EQ(face->question(), u" Practice pass.  Score: 2 right, and 0 wrong.  (100%). Perfect Score");
    EXPECT_TRUE(face->logoShown());
    EXPECT_FALSE(face->optionShown(1));
    EXPECT_TRUE(face->okEnabled());
    // Both mistakes were answered right this time, so there is nothing left to review.
    EXPECT_FALSE(face->itemEnabled(menus::Item::ReviewMistakes));
    // Still the three right and two wrong of the first pass; the two practice answers are not
    // added to them.
    EXPECT_EQ(face->session().score().right(), 3);
    EXPECT_EQ(face->session().score().wrong(), 2);
    face->clickOk();
    EXPECT_TRUE(face->question().starts_with(u" 1. ")) << Show(face->question());
    EXPECT_FALSE(face->session().practising());
}

// A practice pass says so in the window while it runs, and no longer once the quiz
// takes up again.
TEST_F(FaceMistakes, APracticePassIsMarkedWhileItRuns)
{
    passWithMisses();
    EXPECT_EQ(face->look(layout::Id::PassMark).text, u"");
    face->choose(menus::Item::PractiseMistakes);
    EXPECT_EQ(face->look(layout::Id::PassMark).text, WindowCommands::kPracticeMark);
    face->clickOption(right());
    face->clickOk();
    EXPECT_EQ(face->look(layout::Id::PassMark).text, WindowCommands::kPracticeMark);
    face->clickOption(right());
    face->clickOk();
    // Its score line says it was a practice pass.
    ASSERT_TRUE(face->question().starts_with(u" Practice pass.")) << Show(face->question());
    face->clickOk();
    EXPECT_FALSE(face->session().practising());
    EXPECT_EQ(face->look(layout::Id::PassMark).text, u"");
}

TEST_F(FaceMistakes, ScoreHistoryListsThePassesAndSkipsADamagedLine)
{
    const auto folder = ToPath(face->dataDir());
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    std::ofstream(*folder / HistoryStore::kFileName, std::ios::binary) << "{\"v\":1,\"time\":\"half a rec\n";
    passWithMisses();
    const HistoryStore store(*folder);
    const auto reading = store.read();
    ASSERT_EQ(reading.records.size(), 1u);
    EXPECT_EQ(reading.damaged, 1);
    const ListWindow expected = HistoryWindow(face->title(), face->commands().filename(), reading, true);
    face->whenListOpens([&](ListFace& list) {
        EXPECT_EQ(list.caption(), u"Score History");
        EXPECT_EQ(list.summary(), expected.summary);
        EXPECT_EQ(list.sections(), Shown(expected));
        EXPECT_EQ(list.buttons(), std::vector<Text>{u"Close"});
        EXPECT_EQ(list.focused(), 0);
        // Tab goes from list to list.
        list.press(Key::Tab);
        EXPECT_EQ(list.focused(), 1);
        list.press(Key::Return);
        EXPECT_FALSE(list.open());
    });
    face->choose(menus::Item::ScoreHistory);
    ASSERT_EQ(face->records().lists.size(), 1u);
    EXPECT_EQ(face->records().lists[0].window.summary[3], u"1 damaged line of the history file skipped.");
    EXPECT_EQ(face->records().lists[0].window.sections[0].rows.size(), 1u);
}

// A pupil's history of the quiz (tests/data/history/passes.jsonl, with a practice
// pass and another quiz's among them): no path in it, nothing highlighted, and the
// chart of the full passes with its figures for a screen reader.
TEST_F(FaceMistakes, ScoreHistoryChartsTheLastFullPasses)
{
    start("Trees;Bark;Leaf", 3);
    const auto folder = ToPath(face->dataDir());
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    std::ifstream fixture(std::filesystem::path(KESTRELON_TEST_DATA) / "history" / "passes.jsonl", std::ios::binary);
    ASSERT_TRUE(fixture);
    std::string lines(std::istreambuf_iterator<char>(fixture), {});
    const std::string quiz = JsonString(face->commands().filename());
    for (auto at = lines.find("@QUIZ@"); at != std::string::npos; at = lines.find("@QUIZ@", at))
        lines.replace(at, 6, quiz);
    std::ofstream(*folder / HistoryStore::kFileName, std::ios::binary) << lines;
    const ListWindow expected = HistoryWindow(face->title(), face->commands().filename(), HistoryStore(*folder).read(),
                                              true);
    const auto player = centrePlayer();
    face->whenListOpens([&](ListFace& list) {
        EXPECT_EQ(list.summary(), (std::vector<Text>{u"Quiz: Trees", u"File: Orvandel.txt", u"5 passes recorded.",
                                                     Text(kHistoryFileInHelp)}));
        EXPECT_EQ(list.sections(), Shown(expected));
        EXPECT_EQ(list.chartName(), u"Chart of the last 4 full passes, oldest first: 20%, 50%, 75%, 60%.");
        EXPECT_TRUE(list.chartShown());
        EXPECT_EQ(list.highlightedRows(0), 0);
        EXPECT_EQ(list.highlightedRows(1), 0);
        expectCentredOver(list, player);
    });
    face->choose(menus::Item::ScoreHistory);
    ASSERT_EQ(face->records().lists.size(), 1u);
}

// A history larger than what is read (one joined from many, say) is listed from its
// latest part, and the window says that older records were not read.
TEST_F(FaceMistakes, ScoreHistorySaysWhenOlderRecordsWereNotRead)
{
    const auto folder = ToPath(face->dataDir());
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    passWithMisses();
    const HistoryStore store(*folder);
    ASSERT_EQ(store.read().records.size(), 1u);
    // Older records of another quiz before it, more than the history reads.
    HistoryRecord older = store.read().records[0];
    older.file = u"/elsewhere/older.txt";
    const std::string line = HistoryLine(older) + "\n";
    std::string joined;
    while (joined.size() < HistoryStore::kReadLimit)
        joined += line;
    const std::string latest = [&] {
        std::ifstream in(store.file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    std::ofstream(store.file(), std::ios::binary) << joined << latest;

    const auto reading = store.read();
    ASSERT_TRUE(reading.olderNotRead);
    const ListWindow expected = HistoryWindow(face->title(), face->commands().filename(), reading, true);
    ASSERT_NE(std::find(expected.summary.begin(), expected.summary.end(), Text(kOlderRecordsNotRead)),
              expected.summary.end());
    face->whenListOpens([&](ListFace& list) {
        EXPECT_EQ(list.summary(), expected.summary);
        EXPECT_EQ(list.sections(), Shown(expected));
        list.press(Key::Escape);
        EXPECT_FALSE(list.open());
    });
    face->choose(menus::Item::ScoreHistory);
    ASSERT_EQ(face->records().lists.size(), 1u);
    EXPECT_EQ(face->records().lists[0].window.summary, expected.summary);
}

// --- The checker window -------------------------------------------------------------

using FaceChecker = FaceTest;

// File > Check Quiz File… opens the checker window on the quiz being played: it
// shows the model's rows and preview, Tab goes from the list to the preview,
// Escape closes nothing, and the quiz goes on as it was.
TEST_F(FaceChecker, CheckQuizFileShowsTheCheckerOnTheCurrentQuiz)
{
    // A default that names no category, a blank at the end of a value, and a data
    // line with a value too many.
    std::string bytes = SimpleQuiz("Trees;Bark;Leaf", 3, "Roots");
    // Replaces the first occurrence, the value in the Alder line. The 7 is the length of
    // "alder-1"; if the text were missing, replace() would throw and the test would fail here and
    // not later for an unclear reason.
    bytes.replace(bytes.find("alder-1"), 7, "alder-1 ");
    // Adds a delimiter and a third value to the Birch line, where the header has two categories.
    bytes.replace(bytes.find("birch-2"), 7, "birch-2;x");
    const Text path = face->writeQuiz("checked.txt", bytes);
    // Stored as the current file, so that load() opens it without a dialog although its name is
    // not the one start-up looks for.
    face->storeFilename(path);
    ASSERT_TRUE(face->load());
    face->show();
    // Moves on to a question, so that the check at the end shows a quiz under way left
    // undisturbed.
    face->clickOk();
    const Text question = face->question();
    EXPECT_TRUE(face->itemEnabled(menus::Item::CheckQuiz));
    EXPECT_EQ(face->itemCaption(menus::Item::CheckQuiz), u"&Check Quiz File\u2026");

    // The same model that the window shows, opened separately on the same file, gives the expected
    // contents. The test therefore does not repeat the checker's wording.
    CheckerView expected(layout::textRoom());
    expected.open(path);
    const auto& rows = expected.contents().rows;
    // The Down key below needs a second row to move to.
    ASSERT_GE(rows.size(), 2u);
    bool looked = false;
    face->whenCheckerOpens([&](CheckerFace& checker) {
        looked = true;
        EXPECT_EQ(checker.caption(), u"checked.txt - Kestrelon Quiz Checker");
        EXPECT_EQ(checker.file(), expected.contents().file);
        EXPECT_EQ(checker.summary(), expected.contents().summary);
        EXPECT_EQ(checker.rows(), expected.contents().rows);
        EXPECT_EQ(checker.preview(), expected.contents().preview);
        EXPECT_EQ(checker.findingsName(), CheckerView::kFindingsName);
        EXPECT_EQ(checker.previewName(), CheckerView::kPreviewName);
        EXPECT_EQ(checker.focused(), CheckerFace::Focus::Findings);
        // The row selected shows whole below the list.
        EXPECT_EQ(checker.detail(), CheckerView::Detail(rows[0]));
        // Moving the selection must refresh the detail text below the list as well.
        checker.press(Key::Down);
        EXPECT_EQ(checker.detail(), CheckerView::Detail(rows[1]));
        checker.press(Key::Tab);
        EXPECT_EQ(checker.focused(), CheckerFace::Focus::Preview);
        checker.press(Key::Escape);
        // Escape leaves this window open, unlike a list window. The face closes it with its Close
        // button once the callback returns.
        EXPECT_TRUE(checker.open());
        EXPECT_EQ(checker.rows(), expected.contents().rows);
    });
    face->choose(menus::Item::CheckQuiz);
    EXPECT_TRUE(looked);
    // One window opened, on the file being played and without asking for one.
    EXPECT_EQ(face->records().checkers, std::vector<Text>{path});
    EXPECT_EQ(face->question(), question);
    EXPECT_TRUE(face->shown());
}

// A file with three mistakes, two of which stop the player: the checker goes on
// past the first and lists all three, each row whole, none cut.
TEST_F(FaceChecker, TheCheckerShowsEveryMistakeOfARejectedQuiz)
{
    const std::string bytes =
        "KESTRELON=VER10\r\nDELIMITER=,\r\nDATA=OBJECT \r\nCapitals of Europe;Country\r\n"
        "Paris;France\r\nBerlin;Germany\r\nRome;Italy\r\nMadrid;Spain\r\n\r\nANSWER\r\n"
        "The [CAT] of [OBJ] is [ANS].\r\nQUESTINOS\r\n1-4 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    // The quiz on screen, then saved with the mistakes.
    const Text path = face->writeQuiz("three.txt", SimpleQuiz("Trees;Bark;Leaf", 3, "Roots"));
    face->storeFilename(path);
    ASSERT_TRUE(face->load());
    face->show();
    face->writeQuiz("three.txt", bytes);
    CheckerView expected(layout::textRoom());
    expected.open(path);
    std::vector<Text> lines;
    for (const CheckerRow& row : expected.contents().rows)
        lines.push_back(row.line + u' ' + row.kind);
    ASSERT_EQ(lines, (std::vector<Text>{u"2 Warning", u"3 Error", u"12 Error"}));

    bool looked = false;
    face->whenCheckerOpens([&](CheckerFace& checker) {
        looked = true;
        EXPECT_EQ(checker.rows(), expected.contents().rows);
        EXPECT_TRUE(checker.rowsShowWhole());
        EXPECT_TRUE(checker.recheckEnabled());
    });
    face->choose(menus::Item::CheckQuiz);
    EXPECT_TRUE(looked);
}

// --- The pseudo-language -----------------------------------------------------------

// Under the pseudo-language every text of the program is bracketed and 40% longer:
// one without its brackets bypassed the catalog, and one cut short must end in its
// ellipsis with the whole, brackets and all, in its tool tip.
class FacePseudo : public FaceTest {
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(LanguageFor(kPseudoCode));
        face = MakeFace();
    }
    void TearDown() override { SetInterfaceLanguage(English()); }

    static bool Bracketed(const Text& text) { return text.size() >= 2 && text.front() == u'[' && text.back() == u']'; }
    // shown is the whole text in brackets, or a cut of it with the whole in toolTip.
    static void ExpectFromTheCatalog(const Text& shown, const Text& toolTip, const std::string& where)
    {
        if (!shown.empty() && shown.back() == captions::kEllipsis) {
            EXPECT_EQ(shown.front(), u'[') << where << ": " << Show(shown);
            EXPECT_TRUE(Bracketed(toolTip)) << where << " is cut without the whole in its tool tip: " << Show(toolTip);
            return;
        }
        EXPECT_TRUE(Bracketed(shown)) << where << ": " << Show(shown);
    }
};

TEST_F(FacePseudo, EveryTextOfTheWindowComesFromTheCatalog)
{
    start();
    for (const auto& entry : menus::kMenus)
        ExpectFromTheCatalog(face->menuCaption(entry.menu), {}, std::string(entry.name));
    for (const auto& entry : menus::kItems)
        if (entry.kind == menus::Kind::Command)
            ExpectFromTheCatalog(face->itemCaption(entry.item), face->itemToolTip(entry.item), std::string(entry.name));
    ExpectFromTheCatalog(face->look(layout::Id::Ok).text, {}, "OK");
    for (int option = 1; option <= 4; ++option)
        ExpectFromTheCatalog(face->look(layout::letter(option)).text, {}, "letter " + std::to_string(option));
    ExpectFromTheCatalog(face->question(), face->questionToolTip(), "the introduction");

    // A pass with a wrong answer ends on the score line, the program's own text.
    face->clickOk();
    while (face->session().questionNumber() != 0 && face->answered() < 10) {
        face->clickOption(right() % 4 + 1);
        face->clickOk();
    }
    ASSERT_GT(face->answered(), 0);
    ExpectFromTheCatalog(face->question(), face->questionToolTip(), "the score line");

    // The lists' own texts; the questions and options in them are the quiz's.
    for (const menus::Item item : {menus::Item::ReviewMistakes, menus::Item::ScoreHistory}) {
        bool looked = false;
        face->whenListOpens([&](ListFace& list) {
            looked = true;
            ExpectFromTheCatalog(list.caption(), {}, "a list's caption");
            for (const Text& line : list.summary())
                ExpectFromTheCatalog(line, {}, "a list's summary");
            for (const ListFace::Section& section : list.sections())
                ExpectFromTheCatalog(section.heading, {}, "a list's section");
            for (const Text& button : list.buttons())
                ExpectFromTheCatalog(button, {}, "a list's button");
        });
        face->choose(item);
        EXPECT_TRUE(looked) << std::string(menus::entry(item).name);
    }

    // A box of the program's, after the explanations (the quiz's own): a file that is no quiz.
    face->records().dialogReplies.push_back(face->writeQuiz("broken.txt", "no quiz\r\n"));
    face->choose(menus::Item::Open);
    ASSERT_FALSE(face->records().messages.empty());
    ExpectFromTheCatalog(face->records().messages.back().text, {}, "the box of a file that is no quiz");
}

}  // namespace
}  // namespace kestrelon::test
