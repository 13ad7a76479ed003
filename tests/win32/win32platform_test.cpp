// The platform services that need no user: the dialog filter, the settings in the
// registry at the key Qt uses on Windows, and the program's directory.

#include "mainwindowsupport.h"
#include "namedcases.h"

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

}  // namespace
}  // namespace kestrelon
