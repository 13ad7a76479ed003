/*
 * Runs the commands of the quiz window against a recording platform and real quiz files, and
 * checks the window's state, the boxes and dialogs shown, and what was stored. A test writes its
 * files and sets up settings, policies, presets and dialog replies first, because a command asks
 * for them while it runs; then it calls startUp() and the commands a user would give. The Mistakes
 * fixture adds a data folder and a fixed clock, and starts up in its constructor, for tests of the
 * review, the practice pass and the score history. The command line, list windows, chart and mark
 * colours are tested as plain functions, without a window.
 */
#include "about.h"
#include "history.h"
#include "listwindow.h"
#include "numbers.h"
#include "paths.h"
#include "recordingplatform.h"
#include "namedcases.h"
#include "quizfiles.h"
#include "specialfiles.h"
#include "startarguments.h"
#include "statewindow.h"
#include "utf8.h"
#include "accessibility.h"
#include "windowcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kestrelon {
namespace {

// The introduction while no quiz is open, and while the quiz titled title is.
const Text kIntro = u"Choose a file category or press OK to begin the quiz.";
// The quotation marks and the full stop after them belong to the expected text, so this differs
// from kIntro in more than the title: IntroTo(u"Sample") ends in the quiz "Sample". with the stop
// outside the quotes.
Text IntroTo(const char16_t* title)
{
    return u"Choose a file category or press OK to begin the quiz \"" + Text(title) + u"\".";
}
// The table of BrokenStart keeps c_str() pointers into this text, kNotValid and kNotValidExiting.
// They must stay objects that live as long as the tests run; a local or a temporary would leave
// the table pointing at freed memory.
const Text kMustSelect = u"You must select a quiz file to begin the quiz.  Exiting";
const Text kNotValid = u"Not a valid quiz file";
// The reason that goes with the file broken() writes: two lines, the second being DATA=OBJECT, and
// nothing after it. The line number and the wording follow from that content, so the two must
// change together.
const Text kBrokenReason =
    u"line 2: the file ends after DATA=: the next line must hold the quiz title and the category names";
// Told when the file chosen in the dialog at start-up fails and the program ends with it;
// kNotValid is the shorter text for failures the program goes on from.
const Text kNotValidExiting = u"Not a valid quiz file.  You must load a valid quiz to use Kestrelon.  Exiting";

// A reason with "@" standing for the file it names.
Text Naming(const char16_t* reason, const Text& path)
{
    Text text(reason);
    // A reason without "@" comes back unchanged, so callers can pass fixed reasons and reasons
    // with a path alike. One replacement is made, and the inserted path is not searched again, so
    // a path that holds "@" itself does no harm.
    if (const auto at = text.find(u'@'); at != Text::npos)
        text.replace(at, 1, path);
    return text;
}

// What is written to standard error, the stream itself however it is written to,
// from its making to the first call of text().
class StandardError {
public:
    // GoogleTest allows one capture of standard error at a time, so two of these objects must not
    // be capturing together. The tests give each its own block for that reason.
    StandardError() { testing::internal::CaptureStderr(); }
    // Ends the capture even when the test never asked for the text. Otherwise standard error would
    // stay redirected and the next capture would fail.
    ~StandardError() { (void)text(); }
    // A copy made before the text is taken would end the same capture a second time, so copying is
    // ruled out.
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    const std::string& text() const
    {
        // The capture can be ended once, so the first call stores the text and later calls return
        // the stored one. Checks rely on this: they search text() and, on failure, print text()
        // again. Whatever is written after the first call is not in it.
        if (!m_taken) {
            m_text = testing::internal::GetCapturedStderr();
            m_taken = true;
        }
        return m_text;
    }

private:
    mutable std::string m_text;
    mutable bool m_taken = false;
};

// What the user sees, for comparing before and after a command.
auto Screen(const StateWindow& w)
{
    // The order of the entries is fixed, so two snapshots are equal exactly when each captured
    // caption and flag is. The letters, the focus, the announcements and whether Open is enabled
    // are not captured; a test that cares about those must check them itself.
    std::vector<Text> texts{w.title, w.question};
    std::vector<bool> flags{w.logo, w.ok, w.all().visible, w.all().checked, w.separator()};
    for (const auto& a : w.answers) {
        texts.push_back(a.caption);
        flags.insert(flags.end(), {a.visible, a.selected});
    }
    // The ten category places are taken whether they are visible or not, so a changed caption on a
    // hidden item also counts as a difference.
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& c = w.categoryItem(i);
        texts.push_back(c.caption);
        flags.insert(flags.end(), {c.visible, c.checked});
    }
    return std::make_pair(texts, flags);
}

// The common ground of the command tests: a folder that plays the program's own folder, a platform
// that records instead of showing, and a window that is plain state. Nothing is loaded until a
// test calls startUp(), which lets it arrange files and settings first.
class Commands : public testing::Test {
protected:
    // Runs after the members are built, so the commands already exist when the folder is set. That
    // works because the folder is looked up when a command needs it; the test of the help file in
    // a root folder changes it later still.
    Commands() { platform.directory = files.dirText(); }

    // A valid quiz of two categories and three questions.
    Text quiz(const std::string& name, const std::string& title, const std::string& defaultLine = "DEFAULT=all")
    {
        // Five data lines with five different values in each category, and a question line for
        // three questions, so a pass ends at the third answer. Several tests count on that three.
        // Writing under a name already used replaces the file, which is how tests mend a broken
        // quiz.
        return files.write(name, {"KESTRELON=VER10", "DELIMITER=,", defaultLine, "DATA=OBJECT", title + ",Colour,Shape",
                                  "sun,yellow,round", "leaf,green,flat", "sky,blue,wide", "coal,black,lumpy",
                                  "snow,white,flaky", "", "ANSWER", "The [CAT] of [OBJ] is [ANS].", "QUESTIONS",
                                  "1-3 What is the [CAT] of [OBJ]?", "SCORES"});
    }
    // Stops after the DATA line, so the record with the title and the categories is missing. Tests
    // call it with the name of a quiz already open to break that quiz on disk behind the program's
    // back.
    Text broken(const std::string& name) { return files.write(name, {"KESTRELON=VER10", "DATA=OBJECT"}); }

    // Puts the entry straight into the recorded settings, without counting as a write. A test can
    // thus set up a remembered quiz and still expect settingsWrites to be 0 afterwards.
    void rememberFile(const Text& path) { platform.settings[u"Settings/Filename"] = path; }
    Text remembered() const
    {
        // A missing entry and an entry with an empty text both read as empty, so a test that
        // compares before and after cannot tell these two apart.
        const auto found = platform.settings.find(u"Settings/Filename");
        return found == platform.settings.end() ? Text() : found->second;
    }

    void select(int index) { commands.answerClicked(index); }

    // These are running totals over the full passes, not the figures of the last one: a pass of 2
    // right and 1 wrong followed by three wrong answers reads 2 and 4. Opening a quiz or resetting
    // the score starts them again from 0.
    std::int32_t right() const { return commands.session().score().right(); }
    std::int32_t wrong() const { return commands.session().score().wrong(); }

    // The explanations of wrong answers shown so far: the boxes without an icon
    // or a detail.
    static bool IsExplanation(const RecordingPlatform::Message& message)
    {
        // The kind of a box is told by its shape. The box for an invalid choice that ends the
        // program has no icon either, but its detail keeps it out of the explanations. A new box
        // with neither icon nor detail would be taken for an explanation and vanish from boxes().
        return message.icon == MessageIcon::None && message.detail.empty();
    }
    std::vector<Text> explanations() const
    {
        // Built anew at each call, so an element of the result is good for the expression it
        // stands in, and a reference to it must not be kept. The same holds for boxes().
        std::vector<Text> shown;
        for (const auto& message : platform.messages)
            if (IsExplanation(message))
                shown.push_back(message.text);
        return shown;
    }
    // Every other box shown so far.
    std::vector<RecordingPlatform::Message> boxes() const
    {
        // Tests that answer with a fixed letter use this rather than platform.messages: the letter
        // may be right or wrong, and the explanation that follows a wrong answer must not upset
        // their count of boxes.
        std::vector<RecordingPlatform::Message> shown;
        for (const auto& message : platform.messages)
            if (!IsExplanation(message))
                shown.push_back(message);
        return shown;
    }

    // The order of these members matters. The commands are built from the window, the platform and
    // the random source, so they come last: they are constructed after what they work on and
    // destroyed before it.
    QuizFiles files;
    RecordingPlatform platform;
    StateWindow window;
    // A fixed seed, so a test draws the same subjects and options in each run. Tests still avoid
    // naming the subject drawn and ask the session for the right option, which keeps them valid if
    // the drawing changes.
    RandomSource random{2};
    WindowCommands commands{window, platform, random};
};

// The sample is loaded but no question is asked yet: the title is the quiz's, while the
// introduction and the logo show and the options with their letters are hidden. A file chosen by
// the user behaves otherwise and goes straight to question 1.
TEST_F(Commands, StartUpLoadsTheSampleBesideTheProgramWithoutStoringIt)
{
    // The name matters: start-up looks for this file in the platform's directory when nothing is
    // named, remembered or preset.
    const Text sample = quiz("Orvandel.txt", "Sample");
    commands.startUp();
    EXPECT_EQ(commands.filename(), sample);
    EXPECT_EQ(window.title, u"Sample");
    EXPECT_EQ(window.question, IntroTo(u"Sample"));
    EXPECT_TRUE(window.logo);
    EXPECT_TRUE(window.ok);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(window.answers[i].visible);
        EXPECT_FALSE(window.letters[i]);
    }
    EXPECT_TRUE(platform.dialogs.empty());
    // Storing the sample would turn it into the remembered quiz, which comes before an
    // administrator's preset at later starts.
    EXPECT_EQ(platform.settingsWrites, 0);
}

// Both files would load, so the title alone tells which source came first.
TEST_F(Commands, StartUpPrefersTheRememberedFile)
{
    quiz("Orvandel.txt", "Sample");
    rememberFile(quiz("mine.txt", "Mine"));
    commands.startUp();
    EXPECT_EQ(window.title, u"Mine");
}

// The same file name is used twice in a test, to make the remembered path and to fill the "@" of
// the reason.
struct UnusableCase {
    const char* name;
    const char* file;  // in the test's folder: "" for the folder itself
    const char16_t* reason;
};

// No sample and no preset are written for these cases, so an unusable remembered file leaves the
// dialog as the one way on.
class RememberedButUnusable : public Commands, public testing::WithParamInterface<UnusableCase> {};

// The remembered quiz is gone or is no file: the user hears why before the dialog
// asks for another, as for a remembered file that does not load.
TEST_P(RememberedButUnusable, SaysWhyBeforeTheOpenDialog)
{
    rememberFile(files.path(GetParam().file));
    // The hook runs at the moment the dialog is asked for, which is what proves the order: one
    // message must have been shown by then. Checking after startUp() would pass for a box shown
    // too late as well. A failed ASSERT here leaves the lambda, not the test.
    platform.onDialog = [&](const RecordingPlatform::Dialog&) {
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, kNotValid);
        EXPECT_EQ(platform.messages[0].detail, Naming(GetParam().reason, files.path(GetParam().file)));
    };
    // A reply must be queued before the command that shows the dialog. With no reply left, the
    // dialog counts as cancelled, and a cancel at start-up ends the program.
    platform.dialogReplies.push_back(quiz("other.txt", "Other"));
    commands.startUp();
    EXPECT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(window.title, u"Other");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, RememberedButUnusable, testing::Values(
    UnusableCase{"Deleted", "deleted.txt", u"the file \"@\" does not exist"},
    UnusableCase{"AFolder", "", u"the file \"@\" cannot be read: it is a folder"}),
    CaseName());
// clang-format on

TEST_F(Commands, ARememberedNameLongerThanAPathIsSetAside)
{
    const Text sample = quiz("Orvandel.txt", "Sample");
    // One character past the longest path taken. Such an entry is dropped without a word and the
    // sample loads, whereas a remembered path of sensible length that fails is told or falls
    // through to the next source.
    rememberFile(Text(kMaxPathChars + 1, u'x'));
    commands.startUp();
    EXPECT_EQ(commands.filename(), sample);
    EXPECT_EQ(window.title, u"Sample");
    EXPECT_TRUE(platform.messages.empty());
}

// A settings store that cannot be written loses the remembered quiz, never the
// quiz: the user is told once.
TEST_F(Commands, SettingsThatCannotBeWrittenAreToldOnce)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    // Switched off after start-up, so the quiz remembered before is in place and the two opens
    // that follow are the writes that fail.
    platform.settingsWritable = false;
    for (const char* name : {"b.txt", "c.txt"}) {
        platform.dialogReplies.push_back(quiz(name, "B"));
        commands.open();
        EXPECT_EQ(window.title, u"B");
        EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    }
    // Two failed writes, one box: the second open is silent. The title and first question checked
    // in the loop show that both quizzes opened all the same.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              u"Kestrelon cannot save its settings, so it will not remember this quiz file next time.");
    EXPECT_EQ(boxes()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(remembered(), files.path("a.txt"));
}

// "kestrelon FILE", "Open with" or a double-click: the file is opened as if chosen
// in the Open dialog, and remembered in place of the one before.
TEST_F(Commands, AFileNamedAtStartUpIsOpenedAndRemembered)
{
    // A remembered quiz that would load, so that the checks below prove both that the named file
    // wins at this start and that it takes the entry over for the next one.
    rememberFile(quiz("mine.txt", "Mine"));
    const Text named = quiz("named.txt", "Named");
    commands.startUp(named);
    EXPECT_TRUE(platform.dialogs.empty());
    EXPECT_EQ(window.title, u"Named");
    // Question 1 is asked at once, as after the Open dialog; a remembered quiz, a preset or the
    // sample waits at the introduction instead.
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    EXPECT_EQ(commands.filename(), named);
    EXPECT_EQ(remembered(), named);
}

// The remembered quiz would load, yet it is not used in place of the named one: a user who asked
// for a certain file is told why it failed and asked for another, rather than given a quiz not
// asked for.
TEST_F(Commands, AFileNamedAtStartUpThatDoesNotLoadIsToldThenTheDialogAsks)
{
    rememberFile(quiz("mine.txt", "Mine"));
    platform.onDialog = [&](const RecordingPlatform::Dialog&) {
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, kNotValid);
        EXPECT_EQ(platform.messages[0].detail, kBrokenReason);
    };
    platform.dialogReplies.push_back(quiz("other.txt", "Other"));
    // The broken file is written while the argument is worked out, so it is on disk before
    // start-up looks for it.
    commands.startUp(broken("named.txt"));
    EXPECT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(window.title, u"Other");
    EXPECT_EQ(remembered(), files.path("other.txt"));
}

// The Open dialog starts where the quiz on screen is.
TEST_F(Commands, OpenStartsInTheFolderOfTheCurrentQuiz)
{
    std::filesystem::create_directory(files.dir() / "quizzes");
    rememberFile(quiz("quizzes/mine.txt", "Mine"));
    commands.startUp();
    // No reply is queued, so the dialog is cancelled. It is recorded nevertheless, and the folder
    // it was given is what this test is after.
    commands.open();
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].directory, (files.dir() / "quizzes").u16string());
}

// An administrator fixes the quiz for every pupil: it opens whatever was remembered
// or named, and Open says why it cannot change it.
TEST_F(Commands, AQuizFixedByPolicyCannotBeChanged)
{
    // Three sources compete here, and each of them could load: the remembered file, the file named
    // at start-up and the policy's file. The policy wins over both.
    rememberFile(quiz("mine.txt", "Mine"));
    const Text fixed = quiz("fixed.txt", "Fixed");
    // The policy's key has no "Settings/" in front, unlike the keys of the user's setting and of
    // the preset.
    platform.policies[u"Filename"] = fixed;
    commands.startUp(quiz("named.txt", "Named"));
    EXPECT_EQ(window.title, u"Fixed");
    // The named file is passed over aloud: the box gives the policy as the reason and the detail
    // names the file that was not opened.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, Text(WindowCommands::kFixedByPolicy));
    EXPECT_EQ(boxes()[0].detail, u"\"" + files.path("named.txt") + u"\" was not opened.");
    EXPECT_FALSE(window.itemEnabled(menus::Item::Open));

    // The reply is there so that a dialog shown by mistake would change the title and be noticed.
    // Instead a second box repeats the reason, although the menu item is disabled already: the
    // command guards itself as well.
    platform.dialogReplies.push_back(quiz("other.txt", "Other"));
    commands.open();
    EXPECT_TRUE(platform.dialogs.empty());
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(window.title, u"Fixed");
    // The user's own entry outlives the policy, so that quiz is back once the policy is lifted.
    EXPECT_EQ(remembered(), files.path("mine.txt"));
    EXPECT_FALSE(commands.ended());
}

// Where the quiz at start-up comes from, without a policy: the remembered file if it
// loads, then the administrator's preset, then the sample beside the program.
struct StartOrderCase {
    const char* name;
    // The kinds are words rather than paths because the test folder is known only when the test
    // runs; the test turns each word into a file.
    const char* remembered;  // "" none, "good", "gone", "broken"
    const char* preset;      // "" none, "good", "gone"
    bool sample;
    const char16_t* title;     // the window's title afterwards
    const char16_t* question;  // "" for the introduction to title's quiz
    // True for the rows with a preset that is gone. A remembered file that fails is not told in
    // this table, since a later source takes its place.
    bool presetFailureTold;
};

// Each row has at least one source besides the user's own file, which is why no dialog may appear
// in any of them.
class StartOrder : public Commands, public testing::WithParamInterface<StartOrderCase> {};

TEST_P(StartOrder, FallsBackWithoutTheOpenDialog)
{
    const StartOrderCase& c = GetParam();
    if (c.sample)
        quiz("Orvandel.txt", "Sample");
    // Made into a std::string so that the comparisons below look at the letters; comparing two
    // const char pointers would compare addresses.
    const std::string rememberedKind = c.remembered;
    if (rememberedKind == "good")
        rememberFile(quiz("mine.txt", "Mine"));
    else if (rememberedKind == "broken")
        rememberFile(broken("mine.txt"));
    else if (rememberedKind == "gone")
        rememberFile(files.path("moved-away.txt"));
    const std::string preset = c.preset;
    // The path is made for "" too but stored only when the row has a preset. For "gone" it names a
    // file that is not written, and the box must quote exactly this path.
    const Text presetPath = preset == "good" ? quiz("preset.txt", "Preset") : files.path("no-preset.txt");
    if (!preset.empty())
        platform.presets[u"Settings/Filename"] = presetPath;
    // Taken before start-up and compared after it, so the rows with a remembered file that is gone
    // or broken also prove that the entry is left alone.
    const auto before = remembered();

    commands.startUp();
    EXPECT_TRUE(platform.dialogs.empty());
    EXPECT_FALSE(commands.ended());
    EXPECT_EQ(window.title, Text(c.title));
    // An empty expected question stands for the introduction with the quiz's title. The rows where
    // no quiz loads spell their text out, since that introduction names no quiz.
    EXPECT_EQ(window.question, Text(c.question).empty() ? IntroTo(c.title) : Text(c.question));
    EXPECT_TRUE(window.itemEnabled(menus::Item::Open));
    // A preset that fails ends the search: both such rows have the sample in place, and still the
    // window keeps its own title. The box itself names the file, so the detail gives the reason
    // without the path.
    if (c.presetFailureTold) {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, WindowCommands::PresetFileFails(presetPath));
        EXPECT_EQ(boxes()[0].detail, u"the file does not exist");
    } else {
        // The text after << is worked out only when the check fails, so boxes()[0] is not reached
        // while the list is empty.
        EXPECT_TRUE(boxes().empty()) << Show(boxes()[0].text);
    }
    // Start-up writes nothing: the user's own choice stays for when it is back.
    EXPECT_EQ(remembered(), before);
    EXPECT_EQ(platform.settingsWrites, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sources, StartOrder, testing::Values(
    StartOrderCase{"RememberedComesFirst", "good", "good", true, u"Mine", u"", false},
    StartOrderCase{"PresetWithoutARememberedFile", "", "good", true, u"Preset", u"", false},
    StartOrderCase{"PresetWhenTheRememberedFileIsGone", "gone", "good", true, u"Preset", u"", false},
    StartOrderCase{"PresetWhenTheRememberedFileIsBroken", "broken", "good", false, u"Preset", u"", false},
    StartOrderCase{"SampleWhenTheRememberedFileIsGone", "gone", "", true, u"Sample", u"", false},
    StartOrderCase{"PresetThatIsGoneIsToldAndTheWindowStays", "", "gone", true, u"Kestrelon",
                   u"Choose a file category or press OK to begin the quiz.", true},
    StartOrderCase{"PresetThatIsGoneAfterTheRememberedOne", "gone", "gone", true, u"Kestrelon",
                   u"Choose a file category or press OK to begin the quiz.", true}),
    CaseName());
// clang-format on

// Nothing to fall back on: the dialog starts where the user's quizzes were, never in
// the program's folder.
TEST_F(Commands, TheOpenDialogStartsInTheFolderOfTheLastQuizElseTheDocuments)
{
    // The folder exists though the quiz in it does not, which is enough for the dialog to start
    // there.
    std::filesystem::create_directory(files.dir() / "quizzes");
    rememberFile(files.path("quizzes/moved-away.txt"));
    commands.startUp();
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].directory, (files.dir() / "quizzes").u16string());

    // The first start ended with the cancelled dialog, so the second case gets a platform, a
    // window and commands of its own. Its remembered path lies in a folder that does not exist
    // either, and the dialog falls back to the documents.
    RecordingPlatform again(files.dirText());
    again.settings[u"Settings/Filename"] = files.path("gone-too/moved-away.txt");
    StateWindow otherWindow;
    WindowCommands(otherWindow, again, random).startUp();
    ASSERT_EQ(again.dialogs.size(), 1u);
    EXPECT_EQ(again.dialogs[0].directory, again.documents);
}

// The sample lies in the program's folder, which is not where a user keeps quizzes; so its folder
// is not taken as the starting point, unlike that of a quiz the user opened.
TEST_F(Commands, OpenFromTheSampleStartsInTheDocuments)
{
    quiz("Orvandel.txt", "Sample");
    commands.startUp();
    commands.open();
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].directory, platform.documents);
}

// The administrator's file does not load: one box says which file and who sets it,
// and the window stays with its introduction, Open greyed out.
TEST_F(Commands, APolicysFileThatIsGoneIsToldOnceAndTheWindowStays)
{
    // The sample and the remembered quiz would both load. Neither replaces the administrator's
    // choice, even though that file is missing.
    quiz("Orvandel.txt", "Sample");
    rememberFile(quiz("mine.txt", "Mine"));
    const Text fixed = files.path("fixed-but-gone.txt");
    platform.policies[u"Filename"] = fixed;
    commands.startUp();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, WindowCommands::PolicyFileFails(fixed));
    // Checked apart from PolicyFileFails, so the test still notices if that function stops naming
    // the file or the administrator.
    EXPECT_NE(boxes()[0].text.find(fixed), Text::npos);
    EXPECT_NE(boxes()[0].text.find(u"administrator"), Text::npos);
    EXPECT_EQ(boxes()[0].detail, u"the file does not exist");
    EXPECT_FALSE(commands.ended());
    EXPECT_TRUE(platform.dialogs.empty());
    EXPECT_EQ(window.question, kIntro);
    EXPECT_EQ(window.title, u"Kestrelon");
    EXPECT_FALSE(window.itemEnabled(menus::Item::Open));
    // The commands keep the path although nothing was loaded from it. It is what OK reads again
    // below.
    EXPECT_EQ(commands.filename(), fixed);

    // OK tries it again without another box for the same reason; once the
    // administrator has put it in place, OK plays it.
    commands.ok();
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(window.question, kIntro);
    quiz("fixed-but-gone.txt", "Fixed");
    commands.ok();
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
}

// One command line, without the program's own name, and what must be read from it. No row writes
// its files: reading the words only sorts them and does not look at the disk.
struct ArgumentsCase {
    const char* name;
    std::vector<const char*> words;  // "@x" stands for the test folder's file x
    StartArguments::Asks asks;
    const char* file;  // "@x", "=x" for x in the working folder, "" none
    std::vector<const char*> notOpened;
    std::vector<const char*> unknown;
};

class CommandLineWords : public testing::TestWithParam<ArgumentsCase> {
protected:
    QuizFiles files;
};

TEST_P(CommandLineWords, SayWhatTheyAsk)
{
    const ArgumentsCase& c = GetParam();
    // The folder of the test is not known when the table is written, so "@a.txt" becomes that
    // folder's a.txt here; other words are passed on as they stand, from UTF-8.
    const auto word = [&](const std::string& w) { return w.starts_with('@') ? files.path(w.substr(1)) : FromUtf8(w); };
    std::vector<Text> words;
    for (const char* w : c.words)
        words.push_back(word(w));
    const StartArguments read = ReadStartArguments(words);
    EXPECT_EQ(read.asks, c.asks);
    const std::string file = c.file;
    // A relative quiz name is made absolute against the working folder. "=a.txt" therefore expects
    // the current path joined with a.txt, tidied by lexically_normal(), which works on the text
    // alone and needs no such file.
    EXPECT_EQ(read.file, file.starts_with('=')
                             ? (std::filesystem::current_path() / file.substr(1)).lexically_normal().u16string()
                             : word(file));
    std::vector<Text> notOpened, unknown;
    for (const char* w : c.notOpened)
        notOpened.push_back(word(w));
    for (const char* w : c.unknown)
        unknown.push_back(word(w));
    // Words not opened are kept as typed, not made absolute: "b.txt" stays "b.txt", since they are
    // shown back to the user. After "--" the word "--help" lands here as a surplus file rather
    // than asking for help, and a lone "-" counts as an unknown option.
    EXPECT_EQ(read.notOpened, notOpened);
    EXPECT_EQ(read.unknownOptions, unknown);
}

using Asks = StartArguments::Asks;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineWords, testing::Values(
    ArgumentsCase{"Nothing", {}, Asks::Window, "", {}, {}},
    ArgumentsCase{"AFile", {"@a.txt"}, Asks::Window, "@a.txt", {}, {}},
    ArgumentsCase{"ARelativeFile", {"a.txt"}, Asks::Window, "=a.txt", {}, {}},
    ArgumentsCase{"Help", {"--help"}, Asks::Help, "", {}, {}},
    ArgumentsCase{"ShortHelp", {"-h"}, Asks::Help, "", {}, {}},
    ArgumentsCase{"HelpAfterAFile", {"@a.txt", "--help"}, Asks::Help, "@a.txt", {}, {}},
    ArgumentsCase{"Version", {"--version"}, Asks::Version, "", {}, {}},
    ArgumentsCase{"ASecondFile", {"@a.txt", "b.txt", "c.txt"}, Asks::Window, "@a.txt", {"b.txt", "c.txt"}, {}},
    ArgumentsCase{"AnUnknownOption", {"--fullscreen", "@a.txt"}, Asks::Window, "@a.txt", {}, {"--fullscreen"}},
    ArgumentsCase{"ALoneDash", {"-"}, Asks::Window, "", {}, {"-"}},
    ArgumentsCase{"AFileAfterTheEndOfOptions", {"--", "-x.txt", "--help"}, Asks::Window, "=-x.txt", {"--help"}, {}}),
    CaseName());
// clang-format on

struct WindowsLineCase {
    const char* name;
    const char16_t* line;
    // The words without the program's own name, which is the first word of the line, quoted or
    // not.
    std::vector<Text> words;
};

class WindowsCommandLine : public testing::TestWithParam<WindowsLineCase> {};

// A double-click and "Open with" hand the program its quiz in quotes; a command line
// typed by hand may not quote it, or escape a quote inside it.
TEST_P(WindowsCommandLine, WordsAsTheRuntimeReadsThem)
{
    EXPECT_EQ(WindowsCommandLineWords(GetParam().line), GetParam().words);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, WindowsCommandLine, testing::Values(
    WindowsLineCase{"None", u"kestrelon.exe", {}},
    WindowsLineCase{"NoneAfterAQuotedProgram", u"\"C:\\Program Files\\Kestrelon\\kestrelon.exe\"  ", {}},
    WindowsLineCase{"OpenWith", u"\"C:\\Program Files\\Kestrelon\\kestrelon.exe\" \"C:\\Quizzes\\Year 7.txt\"",
                    {u"C:\\Quizzes\\Year 7.txt"}},
    WindowsLineCase{"Unquoted", u"kestrelon.exe C:\\Quizzes\\a.txt other", {u"C:\\Quizzes\\a.txt", u"other"}},
    WindowsLineCase{"TrailingBackslashesStay", u"kestrelon.exe C:\\Quizzes\\", {u"C:\\Quizzes\\"}},
    WindowsLineCase{"EscapedQuote", u"kestrelon.exe \"say \\\"hi\\\".txt\"", {u"say \"hi\".txt"}},
    WindowsLineCase{"DoubledQuoteInsideQuotes", u"kestrelon.exe \"a\"\"b.txt\"", {u"a\"b.txt"}},
    WindowsLineCase{"TabsSeparate", u"kestrelon.exe\tquiz.txt", {u"quiz.txt"}},
    WindowsLineCase{"AnEmptyQuotedWord", u"kestrelon.exe \"\" b.txt", {u"", u"b.txt"}},
    WindowsLineCase{"OptionsAndFiles", u"kestrelon.exe --help \"a b.txt\"\t c.txt ", {u"--help", u"a b.txt", u"c.txt"}}),
    CaseName());
// clang-format on

TEST(CommandLineTexts, HelpNamesTheOptionsAndVersionTheProgram)
{
    // Looks for the names of the options and not for the whole text, so the wording of the help
    // can change without this test; an option dropped from it is still noticed.
    const Text usage = UsageText();
    for (const char16_t* option : {u"--help", u"--version", u"QUIZFILE"})
        EXPECT_NE(usage.find(option), Text::npos) << Show(option);
    EXPECT_EQ(usage.back(), u'\n');
    const AppInfo& info = ThisApplication();
    // The title, then three numbers joined with full stops, and a line feed at the end since the
    // text is printed as a line of its own.
    EXPECT_EQ(VersionText(), info.title + u" " + DecimalText(info.major) + u"." + DecimalText(info.minor) + u"."
                                 + DecimalText(info.revision) + u"\n");
}

// What the command line held besides the one quiz is told, each word named, and
// nothing that looks like an option is opened.
TEST_F(Commands, WordsOfTheCommandLineThatAreNotOpenedAreTold)
{
    // Not used by the first start, which names its own quiz, but by the second one, which has
    // options and no file and so falls back to the sample.
    const Text sample = quiz("Orvandel.txt", "Sample");
    StartArguments arguments;
    arguments.file = quiz("a.txt", "A");
    arguments.notOpened = {u"b.txt"};
    arguments.unknownOptions = {u"--fullscreen"};
    {
        // The block ends this capture before the second one begins further down. The unknown
        // option goes to standard error as well as into a box, for a user who started the program
        // from a terminal.
        const StandardError errors;
        commands.startUp(arguments);
        EXPECT_NE(errors.text().find("\"--fullscreen\""), std::string::npos) << errors.text();
    }
    EXPECT_EQ(window.title, u"A");
    // Two boxes in a fixed order: the unknown option first, then the surplus file. The first is
    // worded for one option; the second start below passes two and expects the plural.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, u"\"--fullscreen\" is not an option of Kestrelon, and was not opened as a quiz file.");
    EXPECT_EQ(boxes()[1].text, u"Only one quiz file opens at a time.");
    EXPECT_EQ(boxes()[1].detail, u"\"b.txt\" was not opened.");

    RecordingPlatform again(files.dirText());
    StateWindow otherWindow;
    StartArguments options;
    options.unknownOptions = {u"-x", u"--y"};
    {
        const StandardError errors;
        WindowCommands(otherWindow, again, random).startUp(options);
    }
    EXPECT_EQ(otherWindow.title, u"Sample");
    ASSERT_EQ(again.messages.size(), 1u);
    EXPECT_EQ(again.messages[0].text,
              u"\"-x\" and \"--y\" are not options of Kestrelon, and were not opened as quiz files.");
}

// The folder is empty, so nothing is named, remembered, preset or beside the program, and no reply
// is queued, which cancels the dialog.
TEST_F(Commands, StartUpWithoutAFileAsksForOneAndEndsOnCancel)
{
    commands.startUp();
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].title, u"Select Quiz File");
    EXPECT_EQ(platform.dialogs[0].filter, u"Quiz Files (*.txt)|*.txt");
    // Not the program's folder, which holds nothing of the user's.
    EXPECT_EQ(platform.dialogs[0].directory, platform.documents);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, kMustSelect);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
    // The end is visible in both places: the platform was told to end, and the commands know it,
    // so that they ignore what comes after.
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(commands.ended());
}

// A quiz picked in the dialog at start-up is treated like one opened later: it is remembered and
// its first question is asked without waiting for OK.
TEST_F(Commands, StartUpWithoutAFileAsksTheFirstQuestionOfTheChosenOne)
{
    const Text chosen = quiz("chosen.txt", "Chosen");
    platform.dialogReplies.push_back(chosen);
    commands.startUp();
    EXPECT_FALSE(platform.ended);
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    EXPECT_EQ(remembered(), chosen);
    EXPECT_EQ(commands.filename(), chosen);
}

// One bad choice is enough to end here. A file named on the command line that fails is handled
// more patiently: its dialog comes back until a file loads or the user cancels.
TEST_F(Commands, StartUpWithoutAFileEndsOnAnInvalidChoice)
{
    platform.dialogReplies.push_back(broken("broken.txt"));
    commands.startUp();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, kNotValidExiting);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(platform.messages[0].detail,
              u"line 2: the file ends after DATA=: the next line must hold the quiz title and the category names");
    EXPECT_TRUE(platform.ended);
}

// What the user does in the dialog that follows a remembered file that does not load, and how that
// ends.
struct BrokenStartCase {
    const char* name;
    const char* choice;    // the dialog's reply: "" cancels, "good" or "other-broken"
    // Points into one of the constants at the top. When the chosen file is good, the last message
    // is the first one too: the box about the remembered file.
    const char16_t* last;  // the last message, or nothing
    bool ended;
};

class BrokenStart : public Commands, public testing::WithParamInterface<BrokenStartCase> {};

// A remembered file that does not load: its reason, then as though it were missing.
TEST_P(BrokenStart, SaysWhyThenAsksForAFile)
{
    // The broken file is set up for every row. The good one is written as well but reaches the
    // program only through the dialog's reply.
    rememberFile(broken("broken.txt"));
    const Text good = quiz("good.txt", "Good");
    const std::string choice = GetParam().choice;
    if (choice == "good")
        platform.dialogReplies.push_back(good);
    else if (!choice.empty())
        platform.dialogReplies.push_back(broken(choice + ".txt"));
    commands.startUp();
    // An ASSERT, because the first and the last message are read below and reading them from an
    // empty list would be undefined.
    ASSERT_GE(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, kNotValid);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(platform.messages[0].detail, kBrokenReason);
    // One dialog in each row, also after a second broken file: for a remembered quiz the failed
    // choice ends the program instead of asking again.
    EXPECT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.messages.back().text, GetParam().last);
    EXPECT_EQ(platform.ended, GetParam().ended);
    if (!GetParam().ended) {
        EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
        EXPECT_EQ(remembered(), good);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Choices, BrokenStart, testing::Values(
    BrokenStartCase{"Cancel", "", kMustSelect.c_str(), true},
    BrokenStartCase{"ValidFile", "good", kNotValid.c_str(), false},
    BrokenStartCase{"AnotherBrokenFile", "other-broken", kNotValidExiting.c_str(), true}),
    CaseName());
// clang-format on

// A file named at start-up that does not load leaves nothing to fall back on: the
// dialog asks again after each file that does not load either, until one does.
TEST_F(Commands, NamedFileThatDoesNotLoadAsksUntilOneDoes)
{
    const Text good = quiz("good.txt", "Good");
    for (const char* name : {"b.txt", "c.txt", "d.txt"})
        platform.dialogReplies.push_back(broken(name));
    // The fourth reply is the good one. With a.txt failing before the first dialog and b, c and d
    // after the first three, that makes four messages and four dialogs.
    platform.dialogReplies.push_back(good);
    commands.startUp(broken("a.txt"));
    EXPECT_EQ(platform.dialogs.size(), 4u);
    ASSERT_EQ(platform.messages.size(), 4u);
    // None of them may be the text that says the program exits, since it goes on asking.
    for (const auto& message : platform.messages)
        EXPECT_EQ(message.text, kNotValid);
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(commands.filename(), good);
    EXPECT_EQ(window.title, u"Good");
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
}

// An author breaks the file, opens it again, mends it and presses OK.
TEST_F(Commands, ReopenedBrokenFileShowsTheIntroAndOkTriesItAgain)
{
    const Text path = quiz("a.txt", "A");
    rememberFile(path);
    commands.startUp();
    commands.ok();
    ASSERT_TRUE(window.answers[0].visible);

    // The file is broken under the same path while the quiz is open, and then chosen again. So the
    // file that fails and the quiz to return to are one and the same, and there is nothing to go
    // back to.
    broken("a.txt");
    platform.dialogReplies.push_back(path);
    commands.open();
    // One box, although both the chosen file and the previous quiz are now unreadable: the same
    // reason is not told twice for one command.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].detail, kBrokenReason);
    EXPECT_EQ(window.question, kIntro);
    EXPECT_FALSE(window.answers[0].visible);
    EXPECT_TRUE(window.logo);
    EXPECT_TRUE(window.ok);

    // Choosing a category and pressing OK with no quiz loaded must leave the introduction in
    // place. Together they add a single box, the second in the list.
    commands.category(1);
    commands.ok();
    EXPECT_EQ(window.question, kIntro);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, kNotValid);
    EXPECT_EQ(platform.messages[1].detail, kBrokenReason);

    // Written again under the same path. OK reads the file anew, so no trip through the Open
    // dialog is needed, and the count of messages stays at 2.
    quiz("a.txt", "A");
    commands.ok();
    EXPECT_EQ(platform.messages.size(), 2u);
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    EXPECT_TRUE(window.answers[0].visible);
}

// A pass that ends without a score line leaves its last question showing; when
// the reload then fails, the question goes.
TEST_F(Commands, FailedReloadAtTheEndOfAPassShowsTheIntro)
{
    // One question and no SCORES line, so the first answer ends the pass and no score line takes
    // the question's place.
    const Text path = files.write("a.txt", {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "T,Colour", "sun,yellow",
                                            "leaf,green", "", "QUESTIONS", "1 [OBJ]?"});
    rememberFile(path);
    commands.startUp();
    commands.ok();
    // Broken between the question and its answer. The quiz in memory still takes the answer, and
    // the reload at the end of the pass then meets the broken file.
    broken("a.txt");
    commands.keyPress('a');
    commands.ok();
    EXPECT_EQ(window.question, kIntro);
    EXPECT_FALSE(window.answers[0].visible);
}

// The file is broken, deleted or replaced while a pass runs: the reload at its end
// fails, and the next OK says so once; later OKs try again quietly while the reason
// stays the same, and play on once the file is mended.
TEST_F(Commands, FailedReloadIsToldOnce)
{
    const Text path = quiz("a.txt", "A");
    rememberFile(path);
    commands.startUp();
    commands.ok();
    // Answers questions 1 and 2 of 3. The letter may be right or wrong, which is why the counts
    // below use boxes(), where explanations are left out.
    for (int i = 0; i < 2; ++i) {
        commands.keyPress('a');
        commands.ok();
    }
    broken("a.txt");
    commands.keyPress('a');
    commands.ok();  // the score line, and the reload that fails
    EXPECT_TRUE(window.logo);
    EXPECT_TRUE(boxes().empty());

    commands.ok();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kNotValid);
    EXPECT_EQ(boxes()[0].detail, kBrokenReason);
    // Two more tries for the same reason, and the count stays at 1.
    commands.ok();
    commands.ok();
    EXPECT_EQ(boxes().size(), 1u);

    // Another reason: a file past the size limit.
    std::filesystem::resize_file(std::filesystem::path(path), std::uintmax_t{1} << 30);
    // The file was grown to 1 << 30 bytes, 32 times the limit of 33,554,432, so it fails for its
    // size and not for its content. Being quiet depends on the reason: a new one is told again.
    commands.ok();
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].detail,
              u"the file is larger than 32 MB (33,554,432 bytes): a quiz file is at most that large");

    quiz("a.txt", "A");
    commands.ok();
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
}

TEST_F(Commands, OpenCancelledChangesNothing)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    commands.keyPress('a');
    commands.ok();
    // An option is selected but not confirmed, so that the snapshot also shows whether a cancelled
    // dialog would lose the selection. No reply is queued, which cancels it.
    commands.keyPress('c');
    const auto before = Screen(window);
    const auto rightBefore = right();
    const auto wrongBefore = wrong();
    commands.open();
    EXPECT_EQ(Screen(window), before);
    EXPECT_EQ(right(), rightBefore);
    EXPECT_EQ(wrong(), wrongBefore);
    // A cancel ends the program at start-up, where there is no quiz to return to, but not here.
    EXPECT_FALSE(platform.ended);
}

// A command that fails is told, on standard error and in a box, and the window goes
// on with the quiz it had.
TEST_F(Commands, OpenWithAFailingDialogIsToldAndTheQuizStays)
{
    const Text path = quiz("a.txt", "A");
    rememberFile(path);
    commands.startUp();
    // Makes the platform's dialog fail with the text "dialog failed", which must turn up both on
    // standard error and as the detail of the box.
    platform.dialogFails = true;
    {
        const StandardError errors;
        commands.open();
        EXPECT_NE(errors.text().find("dialog failed"), std::string::npos) << errors.text();
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, u"\"Open\" could not be finished.");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(platform.messages[0].detail, u"dialog failed");
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(window.title, u"A");
    EXPECT_EQ(window.question, IntroTo(u"A"));
    EXPECT_EQ(commands.filename(), path);

    // The failure must leave the commands usable: with the dialog working again, OK starts the
    // quiz that was open before.
    platform.dialogFails = false;
    commands.ok();
    EXPECT_TRUE(window.question.starts_with(u" 1. What is the ")) << Show(window.question);
}

TEST_F(Commands, OpenValidStartsAfreshWithoutTheAllMark)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    // Enter with nothing selected counts as a wrong answer, which gives the score something to
    // lose when the next quiz opens.
    commands.keyPress(13);
    ASSERT_EQ(wrong(), 1);

    const Text next = quiz("b.txt", "B");
    platform.dialogReplies.push_back(next);
    commands.open();
    EXPECT_EQ(wrong(), 0);
    EXPECT_EQ(window.title, u"B");
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    // The file says DEFAULT=all, yet after Open no mark stands at All. A default that names a
    // category does keep its mark, as the next test shows.
    EXPECT_FALSE(window.all().checked);
    EXPECT_EQ(commands.filename(), next);
    EXPECT_EQ(remembered(), next);
}

TEST_F(Commands, OpenKeepsTheMarkOfTheFilesDefaultCategory)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    platform.dialogReplies.push_back(quiz("shape.txt", "Shapes", "DEFAULT=Shape"));
    commands.open();
    EXPECT_FALSE(window.all().checked);
    EXPECT_FALSE(window.categoryItem(0).checked);
    // The window's items count from 0 and the commands' categories from 1: Shape, the second
    // category, is categoryItem(1) here and category(2) to the commands.
    EXPECT_TRUE(window.categoryItem(1).checked);
    EXPECT_TRUE(window.question.starts_with(u" 1. What is the Shape of ")) << Show(window.question);
}

// A record of the title and the category names, and the menu it must give.
struct MenuCase {
    const char* name;
    const char* record;
    // The number of the last named category, gaps included: "Title,A,,C" gives 3 although two
    // names are there, because the categories keep their places in the data lines.
    int catCount;
    // Shorter than ten means that the remaining places are hidden.
    std::vector<bool> visible;
    // All is shown in the rows with two names or more; with a single category it would offer the
    // same choice twice. The separator needs one name.
    bool all;
    bool separator;
};

class CategoryMenu : public Commands, public testing::WithParamInterface<MenuCase> {};

TEST_P(CategoryMenu, ShowsNamedCategoriesOnly)
{
    const auto& c = GetParam();
    // The data line has ten values, enough for the widest record in the table, so no row fails for
    // lack of them.
    rememberFile(files.write("menu.txt", {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", c.record,
                                          "x,1,2,3,4,5,6,7,8,9,10", "", "QUESTIONS", "1 Q"}));
    commands.startUp();
    ASSERT_TRUE(commands.session().isLoaded());
    EXPECT_EQ(commands.session().header().categoryCount, c.catCount);
    // Goes through the ten places and not just the expected ones, so an item shown by mistake past
    // the end of the list is caught too. The number printed on failure counts from 1, as the
    // categories do.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(window.categoryItem(i).visible, i < int(c.visible.size()) && c.visible[i]) << i + 1;
    EXPECT_EQ(window.all().visible, c.all);
    EXPECT_EQ(window.separator(), c.separator);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, CategoryMenu, testing::Values(
    MenuCase{"None", "Title", 0, {}, false, false},
    MenuCase{"One", "Title,A", 1, {true}, false, true},
    MenuCase{"Three", "Title,A,B,C", 3, {true, true, true}, true, true},
    MenuCase{"GapInTheMiddle", "Title,A,,C", 3, {true, false, true}, true, true},
    MenuCase{"SecondAndFourthFields", "Title,A,,C,", 3, {true, false, true}, true, true},
    MenuCase{"BlankNameIsEmpty", "Title,A,   ,C", 3, {true, false, true}, true, true},
    MenuCase{"Ten", "T,1,2,3,4,5,6,7,8,9,10", 10, std::vector<bool>(10, true), true, true},
    MenuCase{"FieldsPastElevenIgnored", "T,1,2,3,4,5,6,7,8,9,10,11,12", 10, std::vector<bool>(10, true), true, true}),
    CaseName());
// clang-format on

struct InvalidCase {
    const char* name;
    const char* file;  // what the dialog returns, in the test's folder
    // "@" stands for the full path of the file, filled in when the test runs.
    const char16_t* detail;
};

class OpenInvalid : public Commands, public testing::WithParamInterface<InvalidCase> {};

TEST_P(OpenInvalid, RestartsThePreviousFileFromItsFirstQuestion)
{
    // The quiz to return to. It is under way with one wrong answer when the bad file is chosen, so
    // a restart can be told from simply going on.
    const Text previous = quiz("a.txt", "A");
    rememberFile(previous);
    broken("broken.txt");
    commands.startUp();
    commands.ok();
    commands.keyPress(13);

    platform.dialogReplies.push_back(files.path(GetParam().file));
    commands.open();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kNotValid);
    EXPECT_EQ(boxes()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes()[0].detail, Naming(GetParam().detail, files.path(GetParam().file)));
    EXPECT_FALSE(platform.ended);
    EXPECT_EQ(window.title, u"A");
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    // The earlier wrong answer is gone: after a failed open the previous quiz begins again at
    // question 1 with a fresh score, unlike after a cancelled dialog, which leaves the pass as it
    // was.
    EXPECT_EQ(wrong(), 0);
    EXPECT_EQ(commands.filename(), previous);
    EXPECT_EQ(remembered(), previous);
    // The remembered entry already names the previous quiz, so going back to it must not write the
    // settings again.
    EXPECT_EQ(platform.settingsWrites, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, OpenInvalid, testing::Values(
    InvalidCase{"Broken", "broken.txt",
                u"line 2: the file ends after DATA=: the next line must hold the quiz title and the category names"},
    InvalidCase{"Missing", "typed-but-missing.txt", u"the file \"@\" does not exist"},
    InvalidCase{"Folder", "", u"the file \"@\" cannot be read: it is a folder"}),
    CaseName());
// clang-format on

// The "Not a valid quiz file" box fails, and so does the box that would tell of
// it: standard error says so, and the window goes on as the failure left it, the
// previous quiz's title over the introduction, its category items gone with it.
TEST_F(Commands, OpenInvalidWhoseBoxFailsIsWrittenToStandardErrorAndGoesOn)
{
    const Text previous = quiz("a.txt", "A");
    rememberFile(previous);
    commands.startUp();
    // From here on each box fails. The recorder notes a message before it fails, which is why both
    // show up in the list below.
    platform.messagesFail = true;
    platform.dialogReplies.push_back(broken("broken.txt"));
    {
        const StandardError errors;
        commands.open();
        EXPECT_NE(errors.text().find("message failed"), std::string::npos) << errors.text();
    }
    // First the box about the invalid file, then the one that would have told of its failure. No
    // third try is made, so failing boxes cannot go round in a circle.
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, kNotValid);
    EXPECT_EQ(platform.messages[1].text, u"\"Open\" could not be finished.");
    EXPECT_FALSE(platform.ended);
    EXPECT_FALSE(commands.ended());
    EXPECT_EQ(window.title, u"A");
    EXPECT_EQ(window.question, IntroTo(u"A"));
    EXPECT_TRUE(window.logo);
    // The quiz on screen keeps its menus: the rejected file's never showed.
    EXPECT_TRUE(window.all().visible);
    EXPECT_EQ(window.categoryItem(0).caption, u"Colour");
    EXPECT_TRUE(window.categoryItem(0).visible);
    EXPECT_EQ(commands.filename(), previous);
    EXPECT_EQ(remembered(), previous);
}

struct KeyCase {
    const char* name;
    int key;
    // From 1 for option a to 4 for option d, and 0 for a key that must do nothing.
    int selected;  // 0: none
};

class Keys : public Commands, public testing::WithParamInterface<KeyCase> {};

// Small and capital letters a to d and the digits 1 to 4 are taken. The neighbours e, 0 and 5 mark
// the edges of both ranges, and the accented letter shows that a key is not reduced to its base
// letter.
TEST_P(Keys, LettersSelectAndEnableOk)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    ASSERT_FALSE(window.ok);
    // Taken exactly when it acts, so that the window passes the others on.
    EXPECT_EQ(commands.keyPress(GetParam().key), GetParam().selected != 0);
    EXPECT_EQ(window.selectedAnswer(), GetParam().selected);
    EXPECT_EQ(window.ok, GetParam().selected != 0);
    // Still question 1: a letter selects an option but does not answer with it.
    EXPECT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Keys, testing::Values(
    KeyCase{"SmallA", 'a', 1}, KeyCase{"CapitalA", 'A', 1}, KeyCase{"SmallB", 'b', 2},
    KeyCase{"CapitalB", 'B', 2}, KeyCase{"SmallC", 'c', 3}, KeyCase{"CapitalD", 'D', 4},
    KeyCase{"SmallE", 'e', 0}, KeyCase{"CapitalE", 'E', 0}, KeyCase{"DigitOne", '1', 1}, KeyCase{"DigitFour", '4', 4},
    KeyCase{"DigitZero", '0', 0}, KeyCase{"DigitFive", '5', 0},
    KeyCase{"Blank", ' ', 0}, KeyCase{"Escape", 27, 0}, KeyCase{"AccentedA", 0xE1, 0}),
    CaseName());
// clang-format on

using Arrow = WindowCommands::Arrow;

// A key pressed with the focus on a given option, and the option that must be selected and focused
// afterwards.
struct ArrowCase {
    const char* name;
    Arrow arrow;
    int on;        // the option with the focus, 0: OK
    int selected;  // afterwards, and focused; 0: nothing changes
};

class Arrows : public Commands, public testing::WithParamInterface<ArrowCase> {};

// The arrows move the selection and the focus from the option they were pressed on,
// round the ends; nothing else on screen changes, and no face moves the focus.
TEST_P(Arrows, MoveTheSelectionAndTheFocusRound)
{
    const ArrowCase& c = GetParam();
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    const auto before = Screen(window);
    // Taken even when the focus is on OK and nothing moves, so that the window does not act on the
    // arrow in its own way.
    EXPECT_TRUE(commands.keyPress(c.arrow, c.on));
    // The options form a ring: Down from 4 gives 1 and Up from 1 gives 4. In the two rows for OK
    // both the selection and the focus stay at 0.
    EXPECT_EQ(window.selectedAnswer(), c.selected);
    EXPECT_EQ(window.focused, c.selected);
    EXPECT_EQ(window.ok, c.selected != 0);
    if (c.selected == 0) {
        EXPECT_EQ(Screen(window), before);
    }
    EXPECT_EQ(right() + wrong(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Arrows, testing::Values(
    ArrowCase{"DownFromTheFirst", Arrow::Down, 1, 2}, ArrowCase{"RightFromTheSecond", Arrow::Right, 2, 3},
    ArrowCase{"DownFromTheLastToTheFirst", Arrow::Down, 4, 1}, ArrowCase{"UpFromTheFirstToTheLast", Arrow::Up, 1, 4},
    ArrowCase{"LeftFromTheThird", Arrow::Left, 3, 2}, ArrowCase{"UpOnOkDoesNothing", Arrow::Up, 0, 0},
    ArrowCase{"RightOnOkDoesNothing", Arrow::Right, 0, 0}),
    CaseName());
// clang-format on

TEST_F(Commands, ArrowsFollowTheOptionTheyArePressedOnNotTheSelection)
{
    // The selection and the focus are set apart on purpose: option 1 is selected while the arrow
    // is pressed on option 3. Moving from the focus gives 4; moving from the selection would give
    // 2.
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    commands.keyPress('a');
    // Tab took the focus to option 3 without selecting it.
    commands.keyPress(Arrow::Down, 3);
    EXPECT_EQ(window.selectedAnswer(), 4);
    EXPECT_EQ(window.focused, 4);
}

// After the end a key is reported as taken although it does nothing, so the window does not hand
// it on to be handled elsewhere while it closes.
TEST_F(Commands, KeysAfterTheEndAreTakenAndDoNothing)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.exit();
    ASSERT_TRUE(commands.ended());
    const auto before = Screen(window);
    EXPECT_TRUE(commands.keyPress('b'));
    EXPECT_TRUE(commands.keyPress(Arrow::Down, 1));
    EXPECT_EQ(Screen(window), before);
}

TEST_F(Commands, EnterWithNothingSelectedCountsWrongAndExplains)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    // Enter at the introduction does what OK does and starts the pass. The second Enter answers
    // although OK is disabled, which a click could not do.
    EXPECT_TRUE(commands.keyPress(WindowCommands::kEnter));
    ASSERT_TRUE(window.question.starts_with(u" 1. ")) << Show(window.question);
    ASSERT_FALSE(window.ok);
    EXPECT_TRUE(commands.keyPress(WindowCommands::kEnter));
    EXPECT_EQ(wrong(), 1);
    ASSERT_EQ(explanations().size(), 1u);
    // The quiz's ANSWER line is "The [CAT] of [OBJ] is [ANS].", so its explanation begins with
    // "The " whatever subject was drawn.
    EXPECT_EQ(explanations()[0].substr(0, 4), u"The ");
    EXPECT_TRUE(window.question.starts_with(u" 2. ")) << Show(window.question);
}

TEST_F(Commands, ClickingAnOptionEnablesOk)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    // The first question: the options and their letters in the logo's place, none
    // selected, OK waiting for one.
    for (int i = 0; i < 4; ++i) {
        // The answers and letters are indexed from 0, while answerClicked() and selectedAnswer()
        // count from 1 and use 0 for no selection.
        EXPECT_TRUE(window.answers[i].visible);
        EXPECT_TRUE(window.letters[i]);
    }
    EXPECT_FALSE(window.logo);
    EXPECT_FALSE(window.logoText);
    EXPECT_EQ(window.selectedAnswer(), 0);
    EXPECT_FALSE(window.ok);
    select(3);
    EXPECT_TRUE(window.ok);
    EXPECT_EQ(window.selectedAnswer(), 3);
}

TEST_F(Commands, CategoryMidPassMovesTheMarkAndAsksTheSameNumber)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    commands.keyPress('a');
    commands.ok();
    ASSERT_TRUE(window.question.starts_with(u" 2. ")) << Show(window.question);
    // A selection not yet confirmed, to show that changing the category drops it without counting
    // it as an answer.
    commands.keyPress('b');
    const auto answered = right() + wrong();

    commands.category(2);
    EXPECT_FALSE(window.all().checked);
    EXPECT_FALSE(window.categoryItem(0).checked);
    EXPECT_TRUE(window.categoryItem(1).checked);
    // The question is asked again in the new category under the same number, so switching does not
    // use up one of the pass's three questions.
    EXPECT_TRUE(window.question.starts_with(u" 2. What is the Shape of ")) << Show(window.question);
    EXPECT_EQ(right() + wrong(), answered);
    EXPECT_EQ(commands.session().categoryName(), u"Shape");
    EXPECT_EQ(window.selectedAnswer(), 0);

    commands.allCategories();
    EXPECT_TRUE(window.all().checked);
    EXPECT_FALSE(window.categoryItem(1).checked);
    EXPECT_EQ(commands.session().categoryName(), u"All");
    // Category 0 means all of them. The name is now the program's "All"; until a category is
    // chosen it is the spelling of the quiz's DEFAULT line.
    EXPECT_EQ(commands.session().category(), 0);
    EXPECT_TRUE(window.question.starts_with(u" 2. ")) << Show(window.question);
}

struct OutsideCase {
    const char* name;
    int index;
};

// The categories run from 1 to 10, so the rows try the number on either side of that range and a
// negative one.
class CategoryOutsideTheMenu : public Commands, public testing::WithParamInterface<OutsideCase> {};

TEST_P(CategoryOutsideTheMenu, ChangesNothing)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    const auto before = Screen(window);
    commands.category(GetParam().index);
    EXPECT_EQ(Screen(window), before);
    // The name in small letters is the one from DEFAULT=all. It shows that the call did not go
    // through allCategories(), which would have made it "All".
    EXPECT_EQ(commands.session().categoryName(), u"all");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Indices, CategoryOutsideTheMenu, testing::Values(
    OutsideCase{"Zero", 0}, OutsideCase{"Eleven", 11}, OutsideCase{"Negative", -1}),
    CaseName());
// clang-format on

TEST_F(Commands, CategoryFromTheIntroAsksTheFirstQuestion)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    // No OK is needed from the introduction: choosing a category starts the pass in that category.
    commands.category(1);
    EXPECT_TRUE(window.question.starts_with(u" 1. What is the Colour of ")) << Show(window.question);
    EXPECT_TRUE(window.answers[0].visible);
}

TEST_F(Commands, ResetScoreChangesNothingOnScreen)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    // Four times Enter: the first leaves the introduction, the other three answer the three
    // questions with nothing selected, so all are wrong and the score line shows.
    for (int i = 0; i < 4; ++i)
        commands.keyPress(13);
    ASSERT_TRUE(window.question.starts_with(u" Test completed.")) << Show(window.question);
    const auto before = Screen(window);
    commands.resetScore();
    EXPECT_EQ(Screen(window), before);
    for (int i = 0; i < 4; ++i)
        commands.keyPress(13);
    // The second pass gives 3 wrong again. Without the reset the totals would have run on to 6,
    // which is how a command that changes nothing on screen is shown to have worked.
    EXPECT_EQ(window.question, u" Test completed.  Score: 0 right, and 3 wrong.  (0%). Practice more.");
}

// Leaving in the middle of a pass asks for no confirmation.
TEST_F(Commands, ExitEndsWithoutAWord)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.ok();
    commands.exit();
    EXPECT_TRUE(platform.ended);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Commands, HelpTopicsOpensTheHelpFileBesideTheProgramInItsMainWindow)
{
    rememberFile(quiz("a.txt", "A"));
    commands.startUp();
    commands.helpTopics();
    ASSERT_EQ(platform.helpCalls.size(), 1u);
    // The part after ">" names the window the help opens in, as HTML Help reads it; it is not part
    // of the file's name.
    EXPECT_EQ(platform.helpCalls[0].file, files.dirText() + kDirSeparator + u"QuizHelp.chm>Main");
    EXPECT_EQ(platform.helpCalls[0].command, 0);
    EXPECT_EQ(platform.helpCalls[0].data, 0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Commands, HelpTopicsInARootFolderJoinsWithOneSeparator)
{
    // A program installed at the top of a drive: its folder ends in a separator.
#ifdef _WIN32
    const Text root = u"C:\\";
#else
    const Text root = u"/";
#endif
    // The folder already ends in a separator, so the expected path adds none. No quiz is loaded
    // here, and the help must open without one.
    platform.directory = root;
    commands.helpTopics();
    ASSERT_EQ(platform.helpCalls.size(), 1u);
    EXPECT_EQ(platform.helpCalls[0].file, platform.directory + u"QuizHelp.chm>Main");
}

// File > Check Quiz File… opens the checker on the quiz now open, in mid-pass and
// on a file that does not load, and changes nothing in the window or the pass.
TEST_F(Commands, CheckQuizFileOpensTheCheckerOnTheCurrentQuiz)
{
    const Text path = quiz("a.txt", "A");
    rememberFile(path);
    commands.startUp();
    commands.ok();
    const Text question = window.question;
    const Text firstOption = window.answers[0].caption;
    // The question's text, its first option and its number are noted before the checker opens, so
    // that a question drawn again would show up.
    const std::int16_t number = commands.session().questionNumber();
    bool open = false;
    platform.onChecker = [&](const Text&) { open = true; };
    EXPECT_TRUE(window.itemEnabled(menus::Item::CheckQuiz));
    commands.checkQuiz();
    EXPECT_TRUE(open);
    // The path of the open quiz is handed over, once. The checker reads the file itself, so it
    // also works below, where the session could not load it.
    EXPECT_EQ(platform.checkers, std::vector<Text>{path});
    EXPECT_EQ(window.question, question);
    EXPECT_EQ(window.answers[0].caption, firstOption);
    EXPECT_EQ(commands.session().questionNumber(), number);
    EXPECT_TRUE(platform.messages.empty());

    // The reload at the end of the pass fails: the checker says why.
    broken("a.txt");
    // Question 1 is still waiting, so three answers end the pass. The file was broken before them,
    // and the reload at the end leaves the session without a quiz.
    commands.answerClicked(1);
    commands.ok();
    commands.answerClicked(1);
    commands.ok();
    commands.answerClicked(1);
    commands.ok();
    ASSERT_FALSE(commands.session().isLoaded());
    commands.checkQuiz();
    EXPECT_EQ(platform.checkers, (std::vector<Text>{path, path}));
}

TEST_F(Commands, AboutShowsTheVersionBoxWithoutIcon)
{
    // Works without start-up, so the box depends on no quiz.
    commands.about();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, AboutText(ThisApplication()));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::None);
    // The version line must stand on a line of its own with an empty line after it. It is checked
    // apart from AboutText(), which the test above it compares with itself.
    EXPECT_NE(platform.messages[0].text.find(u"\r\n" + FromAscii(KESTRELON_VERSION_LINE) + u"\r\n\r\n"), Text::npos);
}

// --- What a pass was: its review, its practice and the score history --------------

class Mistakes : public Commands {
protected:
    // The base fixture is complete by now, so files and platform can be used. The data folder is
    // named but not created; it must come into being with the first record. The fixed time lets a
    // record be compared exactly.
    Mistakes()
    {
        platform.dataFolder = (files.dir() / "data").u16string();
        platform.time = u"2024-05-01T12:00:00+02:00";
        rememberFile(quiz("a.txt", "A"));
        commands.startUp();
    }

    // OK, then a pass of the three questions: 'r' the right option, 'w' another.
    void pass(const std::string& answers)
    {
        // Starts a pass from the introduction or from the score line of the one before. A text
        // shorter than three letters leaves the pass under way.
        commands.ok();
        for (const char a : answers) {
            const int correct = commands.session().correctOption();
            // correct % 4 + 1 is the next option round the end: 1 gives 2 and 4 gives 1, so it is
            // never the right one. The right option is asked for again at each question, as its
            // place changes.
            commands.answerClicked(a == 'r' ? correct : correct % 4 + 1);
            commands.ok();
        }
    }
    bool enabled(menus::Item item) const { return window.itemEnabled(item); }
    // Reads the same folder through a store of its own, so the tests see what is on disk and not
    // what the commands may hold in memory.
    HistoryStore store() const { return HistoryStore(files.dir() / "data"); }
};

TEST_F(Mistakes, ReviewAndPractiseActWhileTheLastPassHasMistakes)
{
    EXPECT_FALSE(enabled(menus::Item::ReviewMistakes));
    EXPECT_FALSE(enabled(menus::Item::PractiseMistakes));
    EXPECT_TRUE(enabled(menus::Item::ScoreHistory));
    // A pass without a mistake leaves nothing to review, so the items stay disabled although a
    // last pass exists.
    pass("rrr");
    EXPECT_FALSE(enabled(menus::Item::ReviewMistakes));
    pass("rwr");
    EXPECT_TRUE(enabled(menus::Item::ReviewMistakes));
    EXPECT_TRUE(enabled(menus::Item::PractiseMistakes));
    // Through the next pass, until it ends.
    pass("r");
    EXPECT_TRUE(enabled(menus::Item::ReviewMistakes));
    // Another quiz has no last pass.
    platform.dialogReplies.push_back(quiz("b.txt", "B"));
    commands.open();
    EXPECT_FALSE(enabled(menus::Item::ReviewMistakes));
    EXPECT_FALSE(enabled(menus::Item::PractiseMistakes));
}

TEST_F(Mistakes, ReviewShowsTheMissesAndItsButtonStartsThePractice)
{
    // Before a pass has ended the command shows no window, even when called past its disabled menu
    // item.
    commands.reviewMistakes();
    EXPECT_TRUE(platform.lists.empty());

    pass("wrw");
    const auto before = Screen(window);
    commands.reviewMistakes();
    ASSERT_EQ(platform.lists.size(), 1u);
    ASSERT_TRUE(commands.session().lastPass());
    EXPECT_EQ(platform.lists[0].window, ReviewWindow(*commands.session().lastPass()));
    // No reply was queued, so the window closes with its second button, Close, and the quiz stays
    // as it was. The reply below names the button by its label.
    EXPECT_EQ(platform.lists[0].pressed, 1u);
    EXPECT_EQ(Screen(window), before);

    platform.listReplies.push_back(u"Practise Mistakes");
    commands.reviewMistakes();
    EXPECT_TRUE(window.question.starts_with(u" 1. What is the ")) << Show(window.question);
    EXPECT_TRUE(window.answers[0].visible);
    EXPECT_FALSE(window.ok);
    // The pass before had two misses, so the practice has two questions. Whether this first answer
    // is right does not matter: the check on the score line stops before its figures.
    commands.keyPress('a');
    commands.ok();
    commands.answerClicked(commands.session().correctOption());
    commands.ok();
    EXPECT_TRUE(window.question.starts_with(u" Practice pass.  Score: ")) << Show(window.question);
    EXPECT_TRUE(window.logo);
    // The score of the full passes stays as it was.
    EXPECT_EQ(right(), 1);
    EXPECT_EQ(wrong(), 2);
}

// What a screen reader is told unasked, step by step through a pass and its
// practice: each change that leaves the focus where it was.
TEST_F(Mistakes, EachChangeInPlaceIsAnnounced)
{
    EXPECT_EQ(window.announcement, std::vector<Text>{WindowCommands::Introduction(u"A")}) << "at start-up";
    // Like pass(), but for one question at a time, so the announcement can be looked at after each
    // step.
    const auto answer = [this](bool rightOne) {
        const int correct = commands.session().correctOption();
        commands.answerClicked(rightOne ? correct : correct % 4 + 1);
        commands.ok();
    };
    struct Announced {
        const char* step;
        std::function<void()> play;
        bool practice;  // said as the start of a practice pass
    };
    // The order is part of the test: each step starts from the window the one before left. The one
    // wrong answer is needed, as the practice at the end would have nothing to ask without it.
    const std::vector<Announced> steps{
        {"OK: the first question", [this] { commands.ok(); }, false},
        {"a right answer: the next question", [&] { answer(true); }, false},
        {"a wrong answer: the next question, once its explanation is closed", [&] { answer(false); }, false},
        {"the last answer: the score line", [&] { answer(true); }, false},
        {"Practise Mistakes: its first question", [this] { commands.practiseMistakes(); }, true},
    };
    for (const Announced& step : steps) {
        // The count is compared as well as the text, because the same text announced again could
        // not be told from no announcement.
        const unsigned before = window.announcements;
        step.play();
        EXPECT_GT(window.announcements, before) << step.step;
        std::vector<Text> expected{window.question};
        // A practice pass is announced before its question: it also begins at question 1, and a
        // listener could not tell it from a full pass.
        if (step.practice)
            expected.insert(expected.begin(), Tr(accessibility::kPracticeStarts));
        EXPECT_EQ(window.announcement, expected) << step.step;
    }
    EXPECT_TRUE(window.question.starts_with(u" 1. What is the ")) << Show(window.question);
    EXPECT_EQ(explanations().size(), 1u);

    // Picking an option changes nothing in place: the focus tells it.
    const unsigned before = window.announcements;
    commands.keyPress('b');
    commands.answerClicked(3);
    EXPECT_EQ(window.announcements, before);
}

TEST_F(Mistakes, EveryPassThatEndsAddsItsRecord)
{
    commands.scoreHistory();
    ASSERT_EQ(platform.lists.size(), 1u);
    EXPECT_EQ(platform.lists[0].window.summary[2], u"No pass of this quiz has been recorded yet.");
    // A pass writes nothing until it ends.
    pass("rw");
    EXPECT_FALSE(std::filesystem::exists(store().file()));
    commands.answerClicked(commands.session().correctOption());
    commands.ok();
    // The pass had one miss, so the practice has a single question, and one answer ends it and
    // adds the second record.
    commands.practiseMistakes();
    commands.answerClicked(commands.session().correctOption());
    commands.ok();
    const auto reading = store().read();
    EXPECT_EQ(reading.damaged, 0);
    ASSERT_EQ(reading.records.size(), 2u);
    const HistoryRecord& full = reading.records[0];
    EXPECT_EQ(full.time, u"2024-05-01T12:00:00+02:00");
    EXPECT_EQ(full.title, u"A");
    EXPECT_EQ(full.file, commands.filename());
    // The record says "All" although the quiz's DEFAULT line spells it "all", so the history shows
    // one name for it.
    EXPECT_EQ(full.category, u"All");
    EXPECT_FALSE(full.practice);
    EXPECT_EQ(full.right, 2);
    EXPECT_EQ(full.wrong, 1);
    // 2 of 3 is 66.7 percent, stored rounded to 67.
    EXPECT_EQ(full.percent, 67);
    EXPECT_EQ(full.grade, u"Practice more.");
    ASSERT_EQ(full.missed.size(), 1u);
    EXPECT_TRUE(reading.records[1].practice);
    EXPECT_EQ(reading.records[1].right, 1);
    EXPECT_TRUE(reading.records[1].missed.empty());

    commands.scoreHistory();
    ASSERT_EQ(platform.lists.size(), 2u);
    // Built from what this test read from disk, so it also proves that the window lists the stored
    // records.
    EXPECT_EQ(platform.lists[1].window, HistoryWindow(u"A", commands.filename(), reading, true));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Mistakes, AHistoryThatCannotBeWrittenIsToldOnceAndThePassGoesOn)
{
    const auto folder = files.dir() / "data";
    // A file takes the name the data folder should have, so no folder can be made there and the
    // record cannot be written. The stream is a temporary, closed at the end of this line.
    std::ofstream(folder) << "a file where the folder should be";
    pass("rwr");
    EXPECT_EQ(window.question, u" Test completed.  Score: 2 right, and 1 wrong.  (67%). Practice more.");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, WindowCommands::kHistoryNotSaved);
    EXPECT_EQ(boxes()[0].icon, MessageIcon::Warning);
    EXPECT_NE(boxes()[0].detail.find(folder.u16string()), Text::npos) << Show(boxes()[0].detail);
    pass("www");
    // The second pass fails to be written too but adds no box. The score still runs on over both
    // passes: 2 right and 1 + 3 = 4 wrong.
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(window.question.starts_with(u" Test completed.  Score: 2 right, and 4 wrong."))
        << Show(window.question);
    EXPECT_TRUE(enabled(menus::Item::ReviewMistakes));
}

// A named pipe or a folder where the history's files should be is told by its own
// name, at the end of the pass and in the window, and nothing waits on it.
struct HistoryInTheWayCase {
    const char* name;
    SpecialKind kind;
    bool older;            // in the place of history.1.jsonl, else of history.jsonl
    const char16_t* box;   // the box at the end of the pass
    const char16_t* line;  // what the Score History window says of it
};

class HistoryInTheWay : public Mistakes, public testing::WithParamInterface<HistoryInTheWayCase> {};

TEST_P(HistoryInTheWay, IsNamedAtTheEndOfThePassAndInTheWindow)
{
    const HistoryInTheWayCase& param = GetParam();
    const auto folder = files.dir() / "data";
    // Made here because the program would create it only with its first record, and the obstacle
    // has to be inside it before that.
    std::filesystem::create_directories(folder);
    const std::string name(param.older ? HistoryStore::kOlderFileName : HistoryStore::kFileName);
    if (param.older) {
        // The next record would take the file past its limit.
        HistoryRecord filler;
        filler.time = u"2024-05-01T11:00:00+02:00";
        filler.title = u"Filler";
        filler.file = u"/elsewhere.txt";
        filler.category = u"All";
        filler.grade = u"Excellent";
        std::ofstream out(folder / HistoryStore::kFileName, std::ios::binary);
        // Writes lines until the total, with one byte for each line feed, reaches the limit. One
        // more record would go past it, so the program has to move the file to the older name,
        // where the obstacle lies.
        for (std::uintmax_t size = 0; size < HistoryStore::kFileLimit; size += HistoryLine(filler).size() + 1)
            out << HistoryLine(filler) << '\n';
    }
    SpecialFiles special(files);
    const auto made = special.make(param.kind, "data/" + name);
    // Some systems cannot make such an obstacle, or make it at another place. The case is then
    // skipped, since a pass would meet nothing in its way.
    if (!made || *made != folder / name)
        GTEST_SKIP() << "this system makes none at that place";

    pass("rwr");
    EXPECT_EQ(window.question, u" Test completed.  Score: 2 right, and 1 wrong.  (67%). Practice more.");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, param.box);
    const Text named = (folder / name).u16string();
    // The detail must begin with the full path and a colon; the size + 1 characters compared are
    // just that. The Score History window names the file without its folder.
    EXPECT_EQ(boxes()[0].detail.substr(0, named.size() + 1), named + u":") << Show(boxes()[0].detail);

    commands.scoreHistory();
    ASSERT_EQ(platform.lists.size(), 1u);
    const auto& summary = platform.lists[0].window.summary;
    EXPECT_NE(std::find(summary.begin(), summary.end(), Text(param.line)), summary.end()) << Show(summary[3]);
    // With the older name blocked, the record is still added to the current file, past its limit,
    // and counts as 1 pass. The filler lines belong to another quiz's file and are not counted.
    // With the current file itself blocked, nothing is recorded.
    EXPECT_EQ(summary[2], param.older ? u"1 pass recorded." : u"No pass of this quiz has been recorded yet.");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, HistoryInTheWay, testing::Values(
    HistoryInTheWayCase{"PipeAsTheFile", SpecialKind::NamedPipe, false, WindowCommands::kHistoryNotSaved.data(),
                        u"history.jsonl could not be read: it is a named pipe, not a file."},
    HistoryInTheWayCase{"FolderAsTheFile", SpecialKind::Folder, false, WindowCommands::kHistoryNotSaved.data(),
                        u"history.jsonl could not be read: it is a folder."},
    HistoryInTheWayCase{"PipeAsTheOlderFile", SpecialKind::NamedPipe, true,
                        WindowCommands::kHistoryPastItsLimit.data(),
                        u"history.1.jsonl could not be read: it is a named pipe, not a file."},
    HistoryInTheWayCase{"FolderAsTheOlderFile", SpecialKind::Folder, true, WindowCommands::kHistoryPastItsLimit.data(),
                        u"history.1.jsonl could not be read: it is a folder."}),
    CaseName());
// clang-format on

TEST_F(Mistakes, WithoutADataFolderNoHistoryIsKept)
{
    // An empty folder name means that no history is kept. This is no failure, so there is no box,
    // unlike a folder that cannot be written.
    platform.dataFolder.clear();
    pass("rwr");
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(files.dir() / "data"));
    commands.scoreHistory();
    ASSERT_EQ(platform.lists.size(), 1u);
    EXPECT_EQ(platform.lists[0].window.summary.back(), u"No score history is kept here.");
}

TEST_F(Mistakes, PractiseSaysSoWhenTheMissedLinesAreGone)
{
    // Two questions are missed in the old file before it is replaced; the third is missed after
    // that. The pass ends with misses whose subjects the newly read quiz does not have.
    commands.ok();
    commands.answerClicked(commands.session().correctOption() % 4 + 1);
    commands.ok();
    commands.answerClicked(commands.session().correctOption() % 4 + 1);
    commands.ok();
    // The file saved with other subjects before the pass ends and reads it anew.
    files.write("a.txt", {"KESTRELON=VER10", "DELIMITER=,", "DATA=OBJECT", "A,Colour,Shape", "moon,grey,round",
                          "fern,green,frond", "sea,blue,flat", "ash,grey,fine", "", "ANSWER", "[ANS]", "QUESTIONS",
                          "1-3 What is the [CAT] of [OBJ]?", "SCORES"});
    commands.answerClicked(commands.session().correctOption() % 4 + 1);
    commands.ok();
    // The score line is kept for comparison: the command must tell its box and leave the window as
    // it is.
    const Text scoreLine = window.question;
    commands.practiseMistakes();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, WindowCommands::kNothingToPractise);
    EXPECT_EQ(window.question, scoreLine);
}

// What the review and the history list, whichever face shows them.
TEST(ListWindows, ReviewMarksTheAnswerChosenAndTheRightOne)
{
    PassRecord pass;
    pass.title = u"Trees";
    // One right and two wrong, which the review must give as 33 percent. The score is counted
    // separately from the list of misses, so the two have to agree here.
    pass.score.countRight();
    pass.score.countWrong();
    pass.score.countWrong();
    Miss chosen;
    chosen.question.text = u" 2. What is the Bark of Birch?";
    chosen.question.options = {u"grey", u"white", u"brown", u"None of the above"};
    // The options are numbered from 1, so 2 is "white", shown as b, and the chosen 4 is shown as
    // d.
    chosen.question.correct = 2;
    chosen.chosen = 4;
    chosen.explanation = u"The Bark of Birch is white.";
    // A copy with the same options. A chosen option of 0 means that OK was given with nothing
    // selected, and the review must say so instead of naming an option.
    Miss none = chosen;
    none.question.text = u" 3. What is the Bark of Alder?";
    none.question.correct = 1;
    none.chosen = 0;
    none.explanation = u"The Bark of Alder is grey.";
    pass.misses = {chosen, none};

    const ListWindow review = ReviewWindow(pass);
    EXPECT_EQ(review.title, u"Review Mistakes");
    EXPECT_EQ(review.summary,
              (std::vector<Text>{u"The last pass of Trees: 1 right, and 2 wrong.  (33%). Practice more.",
                                 u"2 questions missed, each with the answer chosen and the right one."}));
    ASSERT_EQ(review.sections.size(), 1u);
    EXPECT_EQ(review.sections[0].heading, u"Questions missed");
    // A row a question: the question without the caption's margin, the answer chosen
    // marked wrong, the right one marked right, and the explanation set apart.
    using enum ListMark;
    // clang-format off
    EXPECT_EQ(review.sections[0].rows,
              (std::vector<ListRow>{
                  {{{u"2. What is the Bark of Birch?", None},
                    {u"Your answer (wrong): d. None of the above", Wrong},
                    {u"Right answer: b. white", Right}},
                   u"The Bark of Birch is white."},
                  {{{u"3. What is the Bark of Alder?", None},
                    {u"No answer was chosen (wrong).", Wrong},
                    {u"Right answer: a. grey", Right}},
                   u"The Bark of Alder is grey."}}));
    // clang-format on
    // A screen reader reads the whole row as the row's name.
    EXPECT_EQ(RowText(review.sections[0].rows[1]),
              u"3. What is the Bark of Alder?\nNo answer was chosen (wrong).\nRight answer: a. grey\n"
              u"The Bark of Alder is grey.");
    EXPECT_FALSE(review.chart);
    EXPECT_EQ(review.buttons, (std::vector<Text>{u"Practise Mistakes", u"Close"}));
    // The constant is the place of this button in the list, and a caller compares it with the
    // button pressed. Reordering the buttons without it would start the practice on Close.
    EXPECT_EQ(review.buttons[kPractiseButton], u"Practise Mistakes");

    // The flag changes the first line of the summary; the figures are worded as for a full pass.
    pass.practice = true;
    EXPECT_EQ(ReviewWindow(pass).summary[0],
              u"The last practice pass of Trees: 1 right, and 2 wrong.  (33%). Practice more.");
}

TEST(ListWindows, HistoryListsThePassesOfTheQuizLatestFirst)
{
    const auto record = [](const char16_t* time, const Text& file, bool practice, std::int32_t right,
                           std::vector<HistoryMiss> missed) {
        HistoryRecord r;
        r.time = time;
        r.title = u"Trees";
        r.file = file;
        r.category = u"Bark";
        r.practice = practice;
        r.right = right;
        // One miss each, so the wrong count follows from the list. The percentage is fixed at 50
        // even where 1 right and 2 wrong would give 33, which shows that the window prints the
        // stored figure and does not work it out again.
        r.wrong = static_cast<std::int32_t>(missed.size());
        r.percent = 50;
        r.grade = u"Practice more.";
        r.missed = std::move(missed);
        return r;
    };
    HistoryStore::Reading reading;
    reading.damaged = 1;
    // Oldest first, as they are added to the file. The second record has the same title but
    // another file, so the window must choose by file and leave it out.
    reading.records = {record(u"2024-05-01T12:00:00+02:00", u"/q/trees.txt", false, 1, {{2, u"Birch", u"Bark"}}),
                       record(u"2024-05-01T12:05:09+02:00", u"/q/birds.txt", false, 1, {{2, u"Wren", u"Song"}}),
                       record(u"2024-05-02T08:30:00Z", u"/q/trees.txt", true, 1, {{2, u"Birch", u"Bark"}}),
                       record(u"2024-05-03T09:00:00-05:00", u"/q/trees.txt", false, 1,
                              {{2, u"Birch", u"Bark"}, {4, u"Elder", u"Bark"}})};
    const ListWindow history = HistoryWindow(u"Trees", u"/q/trees.txt", reading, true);
    EXPECT_EQ(history.title, u"Score History");
    // No path: the quiz by its file's name, the history's place in the help.
    EXPECT_EQ(history.summary,
              (std::vector<Text>{u"Quiz: Trees", u"File: trees.txt", u"3 passes recorded.",
                                 u"1 damaged line of the history file skipped.", Text(kHistoryFileInHelp)}));
    ASSERT_EQ(history.sections.size(), 2u);
    EXPECT_EQ(history.sections[0].heading, u"Passes, latest first");
    const auto texts = [](const ListSection& section) {
        std::vector<Text> shown;
        for (const ListRow& row : section.rows)
            shown.push_back(RowText(row));
        return shown;
    };
    // The order is reversed, and the time is cut to the minute as it was written: 09:00 with an
    // offset of -05:00 stays 09:00, not converted to another zone.
    EXPECT_EQ(texts(history.sections[0]),
              (std::vector<Text>{u"2024-05-03 09:00  Bark: 1 right, and 2 wrong.  (50%). Practice more.",
                                 u"2024-05-02 08:30  Practice pass: 1 right, and 1 wrong.  (50%). Practice more.",
                                 u"2024-05-01 12:00  Bark: 1 right, and 1 wrong.  (50%). Practice more."}));
    EXPECT_EQ(history.sections[1].heading, u"Missed most often, in full passes");
    // Birch was missed in three passes of this file but counts 2, because the second of them was a
    // practice pass. Wren belongs to the other file.
    EXPECT_EQ(texts(history.sections[1]),
              (std::vector<Text>{u"Birch, Bark: missed 2 times", u"Elder, Bark: missed once"}));
    EXPECT_EQ(history.buttons, std::vector<Text>{u"Close"});

    // What was not read: a file in the way by its own name, and records past the
    // part read.
    HistoryStore::Reading partly = reading;
    // The full path is stored here, and the window must show the file's name alone.
    partly.unread = {{u"/data/history.1.jsonl", u"it is a folder"}};
    partly.olderNotRead = true;
    EXPECT_EQ(HistoryWindow(u"Trees", u"/q/trees.txt", partly, true).summary,
              (std::vector<Text>{
                  u"Quiz: Trees", u"File: trees.txt", u"3 passes recorded.",
                  u"1 damaged line of the history file skipped.", u"history.1.jsonl could not be read: it is a folder.",
                  u"Older records were not read: only the latest 4 MB are listed.", Text(kHistoryFileInHelp)}));

    // A quiz without records, in a place where no history is kept: both lists say "None yet."
    // instead of being left out, and the last line of the summary gives the reason in place of the
    // help's hint.
    const ListWindow empty = HistoryWindow(u"Shrubs", u"/q/shrubs.txt", reading, false);
    EXPECT_EQ(texts(empty.sections[0]), std::vector<Text>{u"None yet."});
    EXPECT_EQ(texts(empty.sections[1]), std::vector<Text>{u"None yet."});
    EXPECT_EQ(empty.summary[2], u"No pass of this quiz has been recorded yet.");
    EXPECT_FALSE(empty.chart);
    EXPECT_EQ(empty.summary.back(), u"No score history is kept here.");
}

// The chart holds the last full passes of this quiz, oldest on the left, and says its
// figures in words for a screen reader.
struct ChartCase {
    const char* name;
    // Each pass of the history, oldest first: its file, practice or not, its percent.
    std::vector<std::tuple<const char16_t*, bool, long long>> passes;
    // The bars from left to right. Of twelve full passes with 1 to 12 percent, the latest ten
    // remain: 3 to 12.
    std::vector<long long> shown;
    const char16_t* description;  // empty: no chart
};

class HistoryChart : public testing::TestWithParam<ChartCase> {};

TEST_P(HistoryChart, ShowsTheLastFullPassesOldestFirst)
{
    const ChartCase& c = GetParam();
    HistoryStore::Reading reading;
    for (const auto& [file, practice, percent] : c.passes) {
        // The title is left empty, so the passes can be matched by their file alone. The times are
        // equal too, so the order shown is the order of the records.
        HistoryRecord record;
        record.time = u"2024-05-01T12:00:00Z";
        record.file = file;
        record.category = u"All";
        record.practice = practice;
        record.percent = percent;
        reading.records.push_back(record);
    }
    const ListWindow history = HistoryWindow(u"Trees", u"/q/trees.txt", reading, true);
    // No full pass of this quiz means no chart at all, not an empty one; practice passes alone do
    // not bring it up.
    if (Text(c.description).empty()) {
        EXPECT_FALSE(history.chart);
        return;
    }
    ASSERT_TRUE(history.chart);
    EXPECT_EQ(history.chart->heading, u"Your last full passes, in percent");
    EXPECT_EQ(history.chart->percents, c.shown);
    // The words follow the bars in the same order. A single pass is worded without a count: "Chart
    // of the last full pass: 40%."
    EXPECT_EQ(history.chart->description, c.description);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Passes, HistoryChart, testing::Values(
    ChartCase{"NoPassYet", {}, {}, u""},
    ChartCase{"OnlyPractice", {{u"/q/trees.txt", true, 100}}, {}, u""},
    ChartCase{"OnePass", {{u"/q/trees.txt", false, 40}}, {40}, u"Chart of the last full pass: 40%."},
    ChartCase{"PracticeAndOtherQuizzesLeftOut",
              {{u"/q/trees.txt", false, 25}, {u"/q/birds.txt", false, 90}, {u"/q/trees.txt", true, 100},
               {u"/q/trees.txt", false, 75}},
              {25, 75}, u"Chart of the last 2 full passes, oldest first: 25%, 75%."},
    ChartCase{"TheLatestTenOfTwelve",
              {{u"/q/trees.txt", false, 1}, {u"/q/trees.txt", false, 2}, {u"/q/trees.txt", false, 3},
               {u"/q/trees.txt", false, 4}, {u"/q/trees.txt", false, 5}, {u"/q/trees.txt", false, 6},
               {u"/q/trees.txt", false, 7}, {u"/q/trees.txt", false, 8}, {u"/q/trees.txt", false, 9},
               {u"/q/trees.txt", false, 10}, {u"/q/trees.txt", false, 11}, {u"/q/trees.txt", false, 12}},
              {3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
              u"Chart of the last 10 full passes, oldest first: 3%, 4%, 5%, 6%, 7%, 8%, 9%, 10%, 11%, 12%."}),
    CaseName());
// clang-format on

// Right and wrong stay readable by their colour on every background, and give way to
// the list's own text colour in high contrast.
struct MarkColourCase {
    // A list's background and text colour, as the system's colour scheme would give them.
    const char* name;
    accessibility::Rgb background;
    accessibility::Rgb text;
    bool highContrast;
};

class MarkColours : public testing::TestWithParam<MarkColourCase> {};

TEST_P(MarkColours, StandOutFromTheBackground)
{
    const MarkColourCase& c = GetParam();
    const auto right = MarkColour(ListMark::Right, c.background, c.text, c.highContrast);
    const auto wrong = MarkColour(ListMark::Wrong, c.background, c.text, c.highContrast);
    // The same floor holds for both marks on light and dark backgrounds, so one fixed green and
    // one fixed red need not do for all of them.
    EXPECT_GE(accessibility::ContrastRatio(right, c.background), 4.5);
    EXPECT_GE(accessibility::ContrastRatio(wrong, c.background), 4.5);
    EXPECT_EQ(MarkColour(ListMark::None, c.background, c.text, c.highContrast), c.text);
    // In high contrast the two marks look alike. Nothing is lost, since the review's rows also say
    // right and wrong in words.
    if (c.highContrast) {
        EXPECT_EQ(right, c.text);
        EXPECT_EQ(wrong, c.text);
    } else {
        // Compares the parts of each colour instead of exact values, so the shades may change with
        // the background as long as green stays green and red stays red.
        EXPECT_NE(right, wrong);
        // Green for right, red for wrong.
        EXPECT_GT(right.green, right.red);
        EXPECT_GT(wrong.red, wrong.green);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Schemes, MarkColours, testing::Values(
    MarkColourCase{"White", {255, 255, 255}, {0, 0, 0}, false},
    MarkColourCase{"LightGrey", {240, 240, 240}, {0, 0, 0}, false},
    MarkColourCase{"Dark", {30, 30, 30}, {230, 230, 230}, false},
    MarkColourCase{"HighContrastBlack", {0, 0, 0}, {255, 255, 255}, true},
    MarkColourCase{"HighContrastWhite", {255, 255, 255}, {0, 0, 0}, true}),
    CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
