// The platform services that need no user: the dialog filter, the settings in the
// registry at the key Qt uses on Windows, the program's directory and the data folder.

#include "mainwindowsupport.h"
#include "namedcases.h"

#include <cstdlib>

#include <shlobj.h>

using namespace kestrelon::test;

namespace kestrelon {
namespace {

TEST(Win32Platform, FilterBecomesNulSeparatedPairs)
{
    EXPECT_EQ(win32::dialogFilter(u"Quiz Files (*.txt)|*.txt"), std::wstring(L"Quiz Files (*.txt)\0*.txt\0\0", 26));
    EXPECT_EQ(win32::dialogFilter(u"A|*.a|B|*.b"), std::wstring(L"A\0*.a\0B\0*.b\0\0", 13));
}

TEST(Win32Platform, SettingsLiveUnderTheApplicationsKey)
{
    EXPECT_STREQ(win32::Win32Platform::kSettingsKey, L"Software\\Kestrelon\\Kestrelon");
    const std::wstring key = testSettingsKey();
    win32::Win32Platform platform({}, key);
    EXPECT_EQ(platform.readSetting(u"Settings", u"Filename", u"fallback"), u"fallback");
    const Text path = u"C:\\Quizzes\\\u00c5rhus & more.txt";
    platform.writeSetting(u"Settings", u"Filename", path);
    EXPECT_EQ(platform.readSetting(u"Settings", u"Filename", u"fallback"), path);

    // A string value named Filename in the subkey Settings.
    const std::wstring subkey = key + L"\\Settings";
    DWORD type = 0;
    wchar_t value[256] = {};
    DWORD bytes = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), L"Filename", RRF_RT_ANY, &type, value, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(toText(value), path);
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

// What a school's IT presets for every user of the machine (the MSI's PRESETQUIZ, or
// a policy): the machine's value counts where the user has none; a policy counts
// whatever the user has.
TEST(Win32Platform, TheMachinesPresetAndPolicy)
{
    const std::wstring key = testSettingsKey();
    const std::wstring policy = key + L"\\Policies";
    win32::Win32Platform platform({}, key, policy);
    const auto setMachine = [](const std::wstring& path, const wchar_t* value) {
        win32::Key written;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  written.receive(), nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(written.get(), L"Filename", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    };
    EXPECT_EQ(platform.policySetting(u"Filename"), u"");
    EXPECT_EQ(platform.presetSetting(u"Settings", u"Filename"), u"");
    setMachine(key + L"\\Settings", L"C:\\Quizzes\\Preset.txt");
    EXPECT_EQ(platform.presetSetting(u"Settings", u"Filename"), u"C:\\Quizzes\\Preset.txt");
    // The user's own settings are the user's alone: the machine's preset is not one.
    EXPECT_EQ(platform.readSetting(u"Settings", u"Filename", u"fallback"), u"fallback");
    platform.writeSetting(u"Settings", u"Filename", u"C:\\Mine.txt");
    EXPECT_EQ(platform.readSetting(u"Settings", u"Filename", u"fallback"), u"C:\\Mine.txt");
    EXPECT_EQ(platform.presetSetting(u"Settings", u"Filename"), u"C:\\Quizzes\\Preset.txt");
    setMachine(policy, L"C:\\Quizzes\\Fixed.txt");
    EXPECT_EQ(platform.policySetting(u"Filename"), u"C:\\Quizzes\\Fixed.txt");
    // A policy under the user's own key sets nothing.
    writeRegistryText(HKEY_CURRENT_USER, L"Software\\Policies\\Kestrelon\\Kestrelon", L"Filename", L"C:\\Mine.txt");
    EXPECT_EQ(platform.policySetting(u"Filename"), u"C:\\Quizzes\\Fixed.txt");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Policies\\Kestrelon");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

struct DamagedCase {
    const char* name;
    DWORD type;
    std::wstring bytes;  // the value's bytes, as wide characters
};

class DamagedUserValue : public testing::TestWithParam<DamagedCase> {};

// A pupil who damages their own value (with regedit, or a .reg file) loses their
// own setting, never the administrator's.
TEST_P(DamagedUserValue, LeavesThePolicyAndThePresetStanding)
{
    const std::wstring key = testSettingsKey();
    win32::Win32Platform platform({}, key, key + L"\\Policies");
    const std::wstring& bytes = GetParam().bytes;
    writeRegistry(HKEY_CURRENT_USER, key + L"\\Settings", L"Filename", GetParam().type, bytes.data(),
                  static_cast<DWORD>(bytes.size() * sizeof(wchar_t)));
    writeRegistryText(HKEY_LOCAL_MACHINE, key + L"\\Settings", L"Filename", L"C:\\Quizzes\\Preset.txt");
    writeRegistryText(HKEY_LOCAL_MACHINE, key + L"\\Policies", L"Filename", L"C:\\Quizzes\\Fixed.txt");
    EXPECT_EQ(platform.readSetting(u"Settings", u"Filename", u"fallback"), u"fallback");
    EXPECT_EQ(platform.policySetting(u"Filename"), u"C:\\Quizzes\\Fixed.txt");
    EXPECT_EQ(platform.presetSetting(u"Settings", u"Filename"), u"C:\\Quizzes\\Preset.txt");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, DamagedUserValue, testing::Values(
    DamagedCase{"ANumber", REG_DWORD, std::wstring(2, L'\x7')},
    DamagedCase{"Binary", REG_BINARY, L"C:\\Mine.txt"},
    DamagedCase{"SeveralStrings", REG_MULTI_SZ, std::wstring(L"C:\\Mine.txt\0C:\\Other.txt\0\0", 26)},
    DamagedCase{"LongerThanAPath", REG_SZ, std::wstring(40000, L'x') + L'\0'}),
    CaseName());
// clang-format on

// The Documents folder, where the Open dialog starts without a quiz of the user's.
TEST(Win32Platform, DocumentsDirectoryIsTheUsersOwn)
{
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
    EXPECT_EQ(win32::Win32Platform().documentsDirectory(), toText(documents));
}

struct BoxKeyCase {
    const char* name;
    UINT key;
};

class Win32PlatformBoxes : public testing::TestWithParam<BoxKeyCase> {};

UINT g_boxKey = 0;
int g_ticks = 0;
bool g_forced = false;

// An explanation, the score or About goes away with one key, as every box does.
TEST_P(Win32PlatformBoxes, CloseByKey)
{
    g_boxKey = GetParam().key;
    g_ticks = 0;
    g_forced = false;
    // The key comes while the box waits, from its own message loop; a box still
    // there a few seconds later is closed, so that a failure cannot hang the test.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = ShownBox();
        if (!box)
            return;
        if (++g_ticks == 1) {
            HWND focus = GetFocus();
            PostMessageW(focus ? focus : box, WM_KEYDOWN, g_boxKey, 1);
            PostMessageW(focus ? focus : box, WM_KEYUP, g_boxKey, LPARAM{1} | LPARAM{3} << 30);
        } else if (g_ticks > 50) {
            g_forced = true;
            EndDialog(box, IDOK);
        }
    });
    win32::Win32Platform platform;
    platform.showMessage(u"The Bark of Cedar is cedar-1.", MessageIcon::None, {});
    KillTimer(nullptr, timer);
    EXPECT_GE(g_ticks, 1) << "the box was never seen";
    EXPECT_FALSE(g_forced) << "the key left the box open";
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32PlatformBoxes,
                         testing::Values(BoxKeyCase{"Escape", VK_ESCAPE}, BoxKeyCase{"Enter", VK_RETURN}), CaseName());

TEST(Win32Platform, ProgramDirectoryIsTheModulesFolder)
{
    win32::Win32Platform platform;
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const Text directory = platform.programDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), u'\\');
    EXPECT_EQ(toText(module).rfind(directory + u"\\", 0), 0u);
    EXPECT_EQ(toText(module).find(u'\\', directory.size() + 1), Text::npos);
}

// What the message box that opened on this thread looked like, read by a timer while
// the box runs its own loop, which then closes it with OK.
struct BoxSeen {
    RECT box{};
    RECT workArea{};
    std::wstring text;
};
BoxSeen* g_seen = nullptr;

void CALLBACK LookAtTheBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = GetActiveWindow();
    wchar_t className[16] = {};
    GetClassNameW(box, className, 16);
    if (std::wstring(className) != L"#32770")
        return;
    KillTimer(nullptr, timer);
    GetWindowRect(box, &g_seen->box);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    g_seen->workArea = monitor.rcWork;
    // The box's text is its static control's.
    HWND label = GetDlgItem(box, 0xFFFF);
    g_seen->text = label ? windowText(label) : std::wstring();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

BoxSeen ShowAndLook(win32::Win32Platform& platform, const Text& text, const Text& heading = {})
{
    BoxSeen seen;
    g_seen = &seen;
    SetTimer(nullptr, 0, 50, &LookAtTheBox);
    if (heading.empty())
        platform.showMessage(text, MessageIcon::None, {});
    else
        platform.showExplanation(heading, text);
    g_seen = nullptr;
    return seen;
}

// After a wrong answer the box's first line is its heading, the explanation below it
// as it came.
TEST(Win32Platform, TheExplanationBoxStartsWithItsHeading)
{
    win32::Win32Platform platform;
    const BoxSeen seen = ShowAndLook(platform, u"The Atomic number of Caesium is 55.", u"Not quite: you chose b, 55.");
    EXPECT_EQ(seen.text, L"Not quite: you chose b, 55.\r\n\r\nThe Atomic number of Caesium is 55.");
}

// A box belongs to the window: it comes up over it, not at the centre of the screen;
// and an explanation of any length shows what the screen holds, OK within reach.
TEST(Win32Platform, BoxesStandOverTheWindowAndFitTheScreen)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KestrelonBoxOwner";
    RegisterClassW(&windowClass);
    HWND owner = CreateWindowExW(0, L"KestrelonBoxOwner", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 60, 360, 240,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    pumpMessages();
    win32::Win32Platform platform;
    platform.setWindow(owner);

    const BoxSeen small = ShowAndLook(platform, u"Short.");
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    const LONG boxCentre = (small.box.left + small.box.right) / 2;
    const LONG ownerCentre = (ownerRect.left + ownerRect.right) / 2;
    EXPECT_LE(std::abs(boxCentre - ownerCentre), 2) << boxCentre << " " << ownerCentre;

    Text explanation;
    while (explanation.size() < 32000)
        explanation += u"The river floods the valley every year and leaves its silt behind. ";
    const BoxSeen large = ShowAndLook(platform, explanation);
    EXPECT_GE(large.box.top, large.workArea.top);
    EXPECT_LE(large.box.bottom, large.workArea.bottom);
    ASSERT_FALSE(large.text.empty());
    EXPECT_EQ(large.text.back(), L'\u2026');
    DestroyWindow(owner);
}

// %APPDATA%\Kestrelon, as the help tells teachers.
TEST(Win32Platform, DataDirectoryIsInTheRoamingAppData)
{
    wchar_t appData[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
    EXPECT_EQ(win32::Win32Platform().dataDirectory(), toText(appData) + u"\\Kestrelon");
}

}  // namespace
}  // namespace kestrelon
