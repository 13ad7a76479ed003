// The Win32 checker window on its own, as kestrelon-checker.exe shows it: the
// model's rows and preview, the file checked again when it changes on disk, a file
// dropped on the window, the keys, and its message loop.

#include "checkerface.h"
#include "layout.h"
#include "namedcases.h"
#include "paths.h"
#include "tablemakerdialog.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrelon::test {
namespace {

const Text kData = FromUtf8(KESTRELON_TEST_DATA);

void ExpectTheModel(const Win32CheckerFace& face, const Text& path)
{
    CheckerView expected(layout::textRoom());
    expected.open(path);
    EXPECT_EQ(face.caption(), expected.contents().caption);
    EXPECT_EQ(face.file(), expected.contents().file);
    EXPECT_EQ(face.summary(), expected.contents().summary);
    EXPECT_EQ(face.rows(), expected.contents().rows);
    EXPECT_EQ(face.preview(), expected.contents().preview);
}

struct FixtureCase {
    const char* name;
    const char* file;  // in the test data folder; empty: none
};

class CheckerWindowShows : public testing::TestWithParam<FixtureCase> {};

TEST_P(CheckerWindowShows, TheModelsRowsAndPreview)
{
    const Text path = *GetParam().file ? kData + u'/' + FromUtf8(GetParam().file) : Text();
    RecordingPlatform platform;
    win32::CheckerWindow window(platform, path);
    ShowWindow(window.handle(), SW_SHOW);
    pumpMessages();
    const Win32CheckerFace face(window.handle());
    ExpectTheModel(face, path);
    EXPECT_EQ(face.findingsName(), CheckerView::kFindingsName);
    EXPECT_EQ(face.previewName(), CheckerView::kPreviewName);
    // Check Again has something to check only with a file; the rows show whole.
    EXPECT_EQ(face.recheckEnabled(), !path.empty());
    EXPECT_TRUE(face.rowsShowWhole());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CheckerWindowShows,
                         testing::Values(FixtureCase{"WrongDelimiter", "check/wrong-delimiter.txt"},
                                         FixtureCase{"TrailingBlank", "check/trailing-blank.txt"},
                                         FixtureCase{"ManyFindings", "check/mistakes.txt"},
                                         FixtureCase{"Rejected", "broken.txt"},
                                         FixtureCase{"ThreeMistakes", "check/three-mistakes.txt"},
                                         FixtureCase{"Missing", "missing.txt"}, FixtureCase{"None", ""}),
                         CaseName());

TEST(CheckerWindow, ChecksAgainWhenTheFileChanges)
{
    QuizFiles files;
    const std::string quiz = "KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;Capital\r\nFrance;Paris\r\n"
                             "Norway;Oslo\r\nPoland;Warsaw\r\nSpain;Madrid\r\n\r\nQUESTIONS\r\n"
                             "1-4 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    const Text path = files.writeBytes("quiz.txt", quiz);
    RecordingPlatform platform;
    win32::CheckerWindow window(platform, path);
    ShowWindow(window.handle(), SW_SHOW);
    const Win32CheckerFace face(window.handle());
    const auto before = face.rows();

    std::string changed = quiz;
    changed.replace(changed.find("Oslo"), 4, "Os;o");
    files.writeBytes("quiz.txt", changed);
    const std::filesystem::path file(path);
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    window.poll();
    EXPECT_NE(face.rows(), before);
    ExpectTheModel(face, path);

    std::filesystem::remove(file);
    window.poll();
    EXPECT_TRUE(face.open());
    ASSERT_FALSE(face.rows().empty());
    EXPECT_TRUE(face.rows().front().error);
    EXPECT_EQ(face.preview(), std::vector<Text>{u"Nothing was read."});

    files.writeBytes("quiz.txt", quiz);
    window.poll();
    EXPECT_EQ(face.rows(), before);
}

// A file dragged from Explorer and dropped on the window, as WM_DROPFILES brings it.
TEST(CheckerWindow, ADroppedFileIsChecked)
{
    RecordingPlatform platform;
    win32::CheckerWindow window(platform, {});
    EXPECT_NE(GetWindowLongPtrW(window.handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    const std::wstring dropped = toWide(kData + u"/check/wrong-delimiter.txt");
    const std::size_t bytes = sizeof(DROPFILES) + (dropped.size() + 2) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    ASSERT_NE(memory, nullptr);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::copy(dropped.begin(), dropped.end(), reinterpret_cast<wchar_t*>(files + 1));
    GlobalUnlock(memory);
    SendMessageW(window.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    ExpectTheModel(Win32CheckerFace(window.handle()), toText(dropped));
}

// Tab goes from the findings to the preview and on to the buttons; Escape and Enter
// close nothing; the labels' access keys reach what they name.
TEST(CheckerWindow, Keys)
{
    RecordingPlatform platform;
    win32::CheckerWindow window(platform, kData + u"/check/mistakes.txt");
    ShowWindow(window.handle(), SW_SHOW);
    SetForegroundWindow(window.handle());
    pumpMessages();
    Win32CheckerFace face(window.handle());
    SetFocus(face.findings());
    EXPECT_EQ(face.focused(), CheckerFace::Focus::Findings);
    face.press(Key::Tab);
    EXPECT_EQ(face.focused(), CheckerFace::Focus::Preview);
    face.press(Key::Tab);
    EXPECT_EQ(GetFocus(), face.control(win32::kCheckerOpen));
    const auto rows = face.rows();
    face.press(Key::Escape);
    face.press(Key::Return);
    EXPECT_TRUE(face.open());
    EXPECT_FALSE(window.closed());
    EXPECT_EQ(face.rows(), rows);

    // Alt+W: the preview, as the dialog manager finds the label's access key.
    MSG alt{GetFocus(), WM_SYSCHAR, L'w', LPARAM{1} << 29, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(window.handle(), &alt));
    EXPECT_EQ(face.focused(), CheckerFace::Focus::Preview);
}

// The message loop ends when the window is closed, and the window is gone from the
// screen; the frame's close button closes it as Close does.
TEST(CheckerWindow, RunEndsWhenTheWindowIsClosed)
{
    RecordingPlatform platform;
    win32::CheckerWindow window(platform, kData + u"/elements.txt");
    PostMessageW(window.handle(), WM_CLOSE, 0, 0);
    window.run(SW_SHOW);
    EXPECT_TRUE(window.closed());
    EXPECT_FALSE(IsWindowVisible(window.handle()));
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void PutOnClipboard(std::wstring_view text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* bytes = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = L'\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// What the maker dialog does while it is open, run from a timer of its modal loop.
struct MakerVisit {
    std::wstring table;    // the table as read
    std::wstring samples;  // after the question was typed
    bool done = false;
};
MakerVisit* g_visit = nullptr;

void CALLBACK VisitMaker(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND maker = FindWindowW(nullptr, toWide(TableMaker::kCaption).c_str());
    if (!maker || !g_visit || g_visit->done)
        return;
    KillTimer(nullptr, timer);
    g_visit->done = true;
    g_visit->table = controlText(GetDlgItem(maker, win32::kMakerTable));
    SetDlgItemTextW(maker, win32::kMakerQuestion, L"Which city governs [OBJ]?");
    SetDlgItemTextW(maker, win32::kMakerTitle, L"Capitals");
    g_visit->samples = controlText(GetDlgItem(maker, win32::kMakerSamples));
    SendMessageW(GetDlgItem(maker, IDOK), BM_CLICK, 0, 0);
}

// Paste Table: the maker shows the table and samples that follow the edits; Save
// writes the quiz, which the window then checks.
TEST(CheckerWindow, APastedTableBecomesAQuiz)
{
    QuizFiles files;
    RecordingPlatform platform;
    win32::CheckerWindow window(platform, {});
    ShowWindow(window.handle(), SW_SHOW);
    pumpMessages();
    PutOnClipboard(L"Country\tCapital\r\nFrance\tParis\r\nNorway\tOslo\r\nPoland\tWarsaw\r\nSpain\tMadrid\r\n");
    const Text quiz = files.path("capitals.txt");
    platform.dialogReplies.push_back(quiz);
    MakerVisit visit;
    g_visit = &visit;
    SetTimer(nullptr, 0, 50, &VisitMaker);
    SendMessageW(GetDlgItem(window.handle(), win32::kCheckerPasteTable), BM_CLICK, 0, 0);
    g_visit = nullptr;
    ASSERT_TRUE(visit.done);
    EXPECT_TRUE(visit.table.starts_with(L"1: Country | Capital\r\n2: France | Paris")) << toText(visit.table).size();
    EXPECT_NE(visit.samples.find(L"Which city governs "), std::wstring::npos);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(
        FileBytes(*ToPath(quiz)),
        "KESTRELON=VER10\r\nDELIMITER=\",\"\r\nDEFAULT=All\r\nDATA=OBJECT\r\nCapitals,Capital\r\nFrance,Paris\r\n"
        "Norway,Oslo\r\nPoland,Warsaw\r\nSpain,Madrid\r\n\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n"
        "1-4 Which city governs [OBJ]?\r\nSCORES\r\n");
    ExpectTheModel(Win32CheckerFace(window.handle()), quiz);
}

}  // namespace
}  // namespace kestrelon::test
