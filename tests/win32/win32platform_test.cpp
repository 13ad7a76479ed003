// The platform services that need no user: the dialog filter, the settings in the
// registry at the key Qt uses on Windows, the program's directory and the data folder.

#include "mainwindowsupport.h"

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

// %APPDATA%\Kestrelon, as the help tells teachers.
TEST(Win32Platform, DataDirectoryIsInTheRoamingAppData)
{
    wchar_t appData[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
    EXPECT_EQ(win32::Win32Platform().dataDirectory(), toText(appData) + u"\\Kestrelon");
}

}  // namespace
}  // namespace kestrelon
