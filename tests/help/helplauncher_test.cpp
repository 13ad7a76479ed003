// The help launcher's hand-over to the viewer, and the text of the About box.

#include "about.h"
#include "helplauncher.h"
#include "namedcases.h"
#include "recordingplatform.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace kestrelon {
namespace {

// Checks what HelpLauncher hands to the viewer and how AboutText puts its text together. Each
// ShowCase row drives a launcher built on a fresh RecordingPlatform, whose helpCalls then holds
// the call to compare. AboutCase rows compare whole texts, and the last test holds ThisApplication
// to KESTRELON_VERSION_LINE.
struct ShowCase {
    const char* name;
    Text newFile;
    Text windowPane;
    std::optional<std::int32_t> contextId;
    Text fileText;
    int command;
    std::int32_t data;
};

class HelpLauncherShow : public testing::TestWithParam<ShowCase> {};

TEST_P(HelpLauncherShow, HandsTheViewerFileTextCommandAndData)
{
    const ShowCase& row = GetParam();
    RecordingPlatform platform;
    HelpLauncher help(platform.helpViewer());
    // Tests the optional, not its value: an id of 0 must still reach the overload with an id,
    // where its row expects command 15, while a row without an id expects command 0.
    if (row.contextId)
        help.show(row.newFile, row.windowPane, *row.contextId);
    else
        help.show(row.newFile, row.windowPane);
    // The fatal check keeps helpCalls[0] below from indexing an empty list.
    ASSERT_EQ(platform.helpCalls.size(), 1u);
    // An empty pane leaves the file text as given, spaces included. Otherwise spaces, but not
    // tabs, are trimmed from both and '>' joins them. Emptiness is judged before trimming, so a
    // pane of three spaces still turns " h.chm " into "h.chm>".
    EXPECT_EQ(ToUtf8(platform.helpCalls[0].file), ToUtf8(row.fileText));
    EXPECT_EQ(platform.helpCalls[0].command, row.command);
    EXPECT_EQ(platform.helpCalls[0].data, row.data);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Calls, HelpLauncherShow,
    testing::Values(
        ShowCase{"NoWindowKeepsFileWithItsSpaces", u"  /opt/k/QuizHelp.chm  ", u"", std::nullopt,
                 u"  /opt/k/QuizHelp.chm  ", 0, 0},
        ShowCase{"WindowTrimsSpacesAroundBoth", u"  /opt/my help/QuizHelp.chm ", u"  Main  ", std::nullopt,
                 u"/opt/my help/QuizHelp.chm>Main", 0, 0},
        ShowCase{"WindowWithoutSpaces", u"C:\\Quiz\\QuizHelp.chm", u"Main", std::nullopt,
                 u"C:\\Quiz\\QuizHelp.chm>Main", 0, 0},
        ShowCase{"WindowOfSpacesOnlyStillJoins", u" h.chm ", u"   ", std::nullopt, u"h.chm>", 0, 0},
        ShowCase{"TabsAreNotTrimmed", u"\th.chm", u"Main\t", std::nullopt, u"\th.chm>Main\t", 0, 0},
        ShowCase{"ContextNumber", u"h.chm", u"Main", 42, u"h.chm>Main", 15, 42},
        ShowCase{"ContextNumberWithoutWindow", u" h.chm ", u"", 7, u" h.chm ", 15, 7},
        ShowCase{"ContextNumberZero", u"h.chm", u"Main", 0, u"h.chm>Main", 15, 0},
        ShowCase{"ContextNumberNegative", u"h.chm", u"Main", -3, u"h.chm>Main", 15, -3},
        ShowCase{"EmptyFile", u"", u"", std::nullopt, u"", 0, 0}),
    CaseName());
// clang-format on

struct AboutCase {
    const char* name;
    AppInfo info;
    Text text;
};

class About : public testing::TestWithParam<AboutCase> {};

TEST_P(About, JoinsTheApplicationsInformation)
{
    EXPECT_EQ(ToUtf8(AboutText(GetParam().info)), ToUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, About,
    testing::Values(
        AboutCase{"AllFourTextsEmpty", AppInfo{u"Kestrelon", 1, 0, 2, u"", u"", u"", u""},
                  u"\r\nKestrelon Ver. 1.0 Rev. 2\r\n\r\n\r\n\r\n\r\n\r\n"},
        AboutCase{"AllSet", AppInfo{u"Quizzer", 12, 30, 405, u"Company", u"Copyright", u"Trademarks", u"Comments"},
                  u"Company\r\nQuizzer Ver. 12.30 Rev. 405\r\n\r\nCopyright\r\n\r\nTrademarks\r\n\r\nComments"},
        AboutCase{"OnlyTrademarksSet", AppInfo{u"Kestrelon", 1, 0, 2, u"", u"", u"TM", u""},
                  u"\r\nKestrelon Ver. 1.0 Rev. 2\r\n\r\n\r\n\r\nTM\r\n\r\n"}),
    CaseName());

// A plain TEST beside the fixture of the same name: it takes no row and runs once.
TEST(About, ThisProgramCarriesTheProjectsTitleAndVersion)
{
    const AppInfo& info = ThisApplication();
    EXPECT_EQ(ToUtf8(info.title) + " Ver. " + std::to_string(info.major) + '.' + std::to_string(info.minor) + " Rev. "
                  + std::to_string(info.revision),
              KESTRELON_VERSION_LINE);
}

}  // namespace
}  // namespace kestrelon
