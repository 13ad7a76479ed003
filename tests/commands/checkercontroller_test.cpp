// The checker window's behaviour: which file it checks, when it checks again, and
// what its rows, the row selected and the preview say.

#include "checkercontroller.h"
#include "namedcases.h"
#include "paths.h"
#include "quizfiles.h"
#include "recordingplatform.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestrelon {
namespace {

const Text kData = FromUtf8(KESTRELON_TEST_DATA);

// The screen as records: each display as it came.
struct Screen : CheckerScreen {
    // The contents are kept as a copy, so a test can compare an earlier display with a later one
    // after the view has changed.
    struct Shown {
        CheckerContents contents;
        bool keepPlace;
    };
    std::vector<Shown> shown;
    void display(const CheckerContents& contents, bool keepPlace) override { shown.push_back({contents, keepPlace}); }

    Text clipboard;
    int makers = 0;
    Text clipboardText() override { return clipboard; }
    // Counts the call and answers true without touching the table maker it is given.
    bool showMaker(TableMaker&) override { return ++makers, true; }
};

// Each test gets a screen, a platform and a controller of its own. The order of the members
// matters: the controller is built from the other two, so they must come before it, and they
// outlive it.
class Checker : public testing::Test {
protected:
    Screen screen;
    RecordingPlatform platform;
    CheckerController controller{screen, platform};
};

TEST_F(Checker, ARelativePathIsCheckedAsAFullOne)
{
    const auto folder = std::filesystem::path(ToPath(kData).value());
    const auto before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back right after openFile,
    // before any check that could end the test early.
    std::filesystem::current_path(folder);
    // As the system spells the working folder (on Windows with its drive).
    const auto expected = std::filesystem::current_path() / "elements.txt";
    controller.openFile(u"elements.txt");
    std::filesystem::current_path(before);
    // Compared as paths rather than as text, so that a different but equal spelling of the
    // separators does not count.
    EXPECT_EQ(std::filesystem::path(controller.view().path()), expected);
    ASSERT_EQ(screen.shown.size(), 1u);
    // A newly opened file is shown from its start; only a repeated check of the same file keeps
    // its place.
    EXPECT_FALSE(screen.shown[0].keepPlace);
    EXPECT_EQ(screen.shown[0].contents.caption, CheckerView::Caption(controller.view().path()));
}

struct DropCase {
    const char* name;
    std::vector<const char*> files;
    const char* opened;  // nullptr: nothing
};

// Checker is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CheckerDrop : public Checker, public testing::WithParamInterface<DropCase> {};

TEST_P(CheckerDrop, OpensTheFirstFileDropped)
{
    // A file is open before the drop, so that a drop of nothing can be seen to leave it in place.
    // This is also the first of the displays counted at the end.
    controller.openFile(kData + u"/broken.txt");
    std::vector<Text> files;
    // An empty name stays an empty text and does not become the path of the data folder, which
    // would no longer be empty.
    for (const char* file : GetParam().files)
        files.push_back(*file ? kData + u'/' + FromUtf8(file) : Text());
    controller.dropped(files);
    const Text expected = kData + u'/' + FromUtf8(GetParam().opened ? GetParam().opened : "broken.txt");
    EXPECT_EQ(controller.view().path(), expected);
    // One display for broken.txt and one more if the drop opened something; a drop without a
    // usable file shows nothing again.
    EXPECT_EQ(screen.shown.size(), GetParam().opened ? 2u : 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Drops, CheckerDrop, testing::Values(
    DropCase{"One", {"elements.txt"}, "elements.txt"},
    DropCase{"TwoTheFirst", {"elements.txt", "broken.txt"}, "elements.txt"},
    DropCase{"None", {}, nullptr},
    DropCase{"AnEmptyOneIsPassedOver", {"", "elements.txt"}, "elements.txt"}),
    CaseName());
// clang-format on

struct ChooseCase {
    const char* name;
    const char* checked;  // "": none
    const char* reply;    // "": cancel
};

class CheckerChoose : public Checker, public testing::WithParamInterface<ChooseCase> {};

TEST_P(CheckerChoose, AsksInTheFolderOfTheFileChecked)
{
    const ChooseCase& c = GetParam();
    const Text checked = *c.checked ? kData + u'/' + FromUtf8(c.checked) : Text();
    // With no file checked this opens an empty path, which still makes one display; the count at
    // the end relies on it.
    controller.openFile(checked);
    const Text reply = *c.reply ? kData + u'/' + FromUtf8(c.reply) : Text();
    // The reply is queued before chooseFile, which takes it as the dialog's answer; an empty reply
    // stands for cancel.
    platform.dialogReplies.push_back(reply);
    controller.chooseFile();
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].title, CheckerView::kDialogTitle);
    EXPECT_EQ(platform.dialogs[0].filter, CheckerView::kDialogFilter);
    // The dialog starts in the folder of the checked file, or gets an empty folder when there is
    // none.
    EXPECT_EQ(std::filesystem::path(platform.dialogs[0].directory),
              *c.checked ? std::filesystem::path(*ToPath(checked)).parent_path() : std::filesystem::path());
    EXPECT_EQ(controller.view().path(), *c.reply ? reply : checked);
    // Cancelling leaves both the path and the number of displays as they were.
    EXPECT_EQ(screen.shown.size(), *c.reply ? 2u : 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Replies, CheckerChoose, testing::Values(
    ChooseCase{"Chosen", "broken.txt", "elements.txt"},
    ChooseCase{"Cancelled", "broken.txt", ""},
    ChooseCase{"NoneCheckedYet", "", "elements.txt"}),
    CaseName());
// clang-format on

TEST_F(Checker, PollShowsOnlyAChangeAndCheckAgainAlwaysBothKeepingTheirPlace)
{
    QuizFiles files;
    const Text path = files.write("quiz.txt", {"KESTRELON=VER10"});
    controller.openFile(path);
    // The file has not changed since it was opened, so the poll adds no display.
    controller.poll();
    EXPECT_EQ(screen.shown.size(), 1u);
    // Shows the result again although the file is the same, which is what sets it apart from poll.
    controller.recheck();
    ASSERT_EQ(screen.shown.size(), 2u);
    EXPECT_TRUE(screen.shown[1].keepPlace);
    // A file that has gone counts as a change too: the next poll shows it, with rows that differ
    // from those of the last check.
    std::filesystem::remove(*ToPath(path));
    controller.poll();
    ASSERT_EQ(screen.shown.size(), 3u);
    EXPECT_TRUE(screen.shown[2].keepPlace);
    EXPECT_NE(screen.shown[2].contents.rows, screen.shown[1].contents.rows);
}

TEST_F(Checker, TheRowsAndThePreviewSayWhatTheViewHolds)
{
    controller.openFile(kData + u"/broken.txt");
    const CheckerContents& contents = controller.view().contents();
    ASSERT_FALSE(contents.rows.empty());
    const CheckerRow& row = contents.rows.front();
    // The cells follow the order of the columns: line, kind, problem, fix.
    EXPECT_EQ(CheckerController::Cells(row), (std::array<Text, 4>{row.line, row.kind, row.problem, row.fix}));

    Text detail = CheckerView::Detail(row);
    // Builds the expected text by widening each line break. The search goes on from at + 2, past
    // the pair just put in; from at + 1 it would find the same break again without end. In "a\nb"
    // the break is at 1, the text becomes "a\r\nb" and the search goes on at 3.
    for (std::size_t at = detail.find(u'\n'); at != Text::npos; at = detail.find(u'\n', at + 2))
        detail.replace(at, 1, u"\r\n");
    EXPECT_EQ(controller.detail(0, u"\r\n"), detail);
    // A row number outside the list, -1 or one past the last, gives an empty text rather than an
    // error.
    EXPECT_EQ(controller.detail(-1, u"\n"), u"");
    EXPECT_EQ(controller.detail(static_cast<int>(contents.rows.size()), u"\n"), u"");

    // The breaks stand between the lines, with none after the last.
    Text preview;
    for (std::size_t i = 0; i < contents.preview.size(); ++i)
        preview += (i ? u"\r\n" : u"") + contents.preview[i];
    EXPECT_EQ(controller.preview(u"\r\n"), preview);
}

// The table buttons: a pasted table made into a quiz is checked once saved, and the
// checked quiz's table goes out as CSV and back in, with the quiz checked again.
TEST_F(Checker, TableButtonsWorkOnTheFileChecked)
{
    QuizFiles files;
    // A header row and five rows of data, tab-separated with CRLF, as a spreadsheet copies them.
    screen.clipboard = u"Country\tCapital\r\nFrance\tParis\r\nItaly\tRome\r\nSpain\tMadrid\r\n"
                       u"Poland\tWarsaw\r\nNorway\tOslo\r\n";
    // Without a file checked, the buttons on the checked file do nothing.
    controller.saveTableAsCsv();
    controller.replaceTable();
    EXPECT_TRUE(platform.dialogs.empty());

    const Text quiz = files.path("pasted.txt");
    // The answer to the dialog that asks where to save the new quiz; it has to be there before
    // newFromPasted runs.
    platform.dialogReplies = {quiz};
    controller.newFromPasted();
    EXPECT_EQ(screen.makers, 1);
    EXPECT_EQ(controller.view().path(), quiz);
    ASSERT_FALSE(screen.shown.empty());
    // The quiz just made is a newly opened file, so it is not shown at the place of an earlier
    // one.
    EXPECT_FALSE(screen.shown.back().keepPlace);

    const Text csv = files.path("pasted.csv");
    platform.dialogReplies = {csv};
    controller.saveTableAsCsv();
    ASSERT_TRUE(std::filesystem::exists(*ToPath(csv)));

    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // added row is on disk before replaceTable reads the file. Binary mode writes the line break
    // exactly as given.
    std::ofstream(*ToPath(csv), std::ios::binary | std::ios::app) << "Sweden,Stockholm\r\n";
    // Only growth from here is checked, so the test does not depend on how many displays the steps
    // before it made.
    const std::size_t before = screen.shown.size();
    platform.dialogReplies = {csv};
    controller.replaceTable();
    EXPECT_EQ(controller.view().path(), quiz);
    ASSERT_GT(screen.shown.size(), before);
    // The path is still that of the same quiz, so its new check keeps the place, unlike the one
    // after newFromPasted.
    EXPECT_TRUE(screen.shown.back().keepPlace);
}

}  // namespace
}  // namespace kestrelon
