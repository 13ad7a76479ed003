// Which language the interface speaks, and what every catalog must keep of the
// menus' access keys.
#include "language.h"
#include "menus.h"
#include "recordingplatform.h"

#include "namedcases.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrelon {
namespace {

// In every language, each fixed caption with an access key keeps one, and no two
// items of a menu (nor two menus of the bar) share it: Alt and the letter must
// reach one item.
TEST(CatalogAccessKeys, StayDistinctInEveryLanguage)
{
    // Every pass starts with an empty `taken`, so a letter used in one language never clashes with
    // the same letter in another.
    for (std::string_view code : CatalogCodes()) {
        const Language& language = LanguageFor(code);
        std::map<int, std::map<char16_t, std::string_view>> taken;
        // The English caption decides whether an entry is tested at all: an empty one, or one
        // without an access key, is skipped. The key compared is the one in the translated
        // caption.
        const auto check = [&](int menu, std::u16string_view english, std::string_view name) {
            if (english.empty() || menus::accessKey(english) == 0)
                return;
            const Text shown = language.text(english);
            const char16_t key = menus::accessKey(shown);
            EXPECT_NE(key, 0) << code << ": " << name << " has no access key";
            // Stopping here keeps keyless captions out of the map. Two of them in one menu would
            // otherwise both claim key 0 and be reported as sharing it too.
            if (key == 0)
                return;
            // `emplace` leaves an earlier entry in place, so on a clash `at` still points to the
            // first holder and the message can name both.
            const auto [at, added] = taken[menu].emplace(key, name);
            EXPECT_TRUE(added) << code << ": " << name << " and " << at->second << " share their access key";
        };
        // The captions of the bar go under -1, apart from the items, so a menu and an item inside
        // a menu may use the same letter.
        for (const auto& entry : menus::kMenus)
            check(-1, entry.caption, entry.name);
        for (const auto& entry : menus::kItems)
            check(static_cast<int>(entry.menu), entry.caption, entry.name);
    }
}

// A null pointer stands for a variable that is not set and "" for one set to nothing.
// EmptyIsNotSet expects both to be passed over.
struct EnvironmentCase {
    const char* name;
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    // The order counts: "ar:de" with fr_FR.UTF-8 as the locale must give ar, de, fr_FR.UTF-8.
    std::vector<std::string> asked;
};
class Environment : public testing::TestWithParam<EnvironmentCase> {};

// The locale is the first non-empty value of `lcAll`, `lcMessages` and `lang`. The parts of
// `language` go before it, without the empty ones. A C or C.UTF-8 locale drops that list and
// leaves just "C".
TEST_P(Environment, AsksAsGettextReadsIt)
{
    const EnvironmentCase& c = GetParam();
    EXPECT_EQ(EnvironmentLanguages(c.language, c.lcAll, c.lcMessages, c.lang), c.asked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Variables, Environment, testing::Values(
    EnvironmentCase{"LangAlone", nullptr, nullptr, nullptr, "fr_FR.UTF-8", {"fr_FR.UTF-8"}},
    EnvironmentCase{"MessagesBeforeLang", nullptr, nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", {"de_DE.UTF-8"}},
    EnvironmentCase{"AllBeforeMessages", nullptr, "pl_PL.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", {"pl_PL.UTF-8"}},
    EnvironmentCase{"EmptyIsNotSet", nullptr, "", "", "nl_NL.UTF-8", {"nl_NL.UTF-8"}},
    EnvironmentCase{"ListBeforeLocale", "ar:de", nullptr, nullptr, "fr_FR.UTF-8", {"ar", "de", "fr_FR.UTF-8"}},
    EnvironmentCase{"ListWithEmptyParts", "::it:", nullptr, nullptr, "en_US.UTF-8", {"it", "en_US.UTF-8"}},
    EnvironmentCase{"CLocaleIgnoresTheList", "de", "C", nullptr, nullptr, {"C"}},
    EnvironmentCase{"CUtf8IgnoresTheList", "de", nullptr, nullptr, "C.UTF-8", {"C"}},
    EnvironmentCase{"ListWithoutLocale", "es", nullptr, nullptr, nullptr, {"es"}},
    EnvironmentCase{"Nothing", nullptr, nullptr, nullptr, nullptr, {}}), CaseName());
// clang-format on

struct ChoiceCase {
    const char* name;
    // These three strings must not be null, since the test reads their first character; u"" means
    // the source has no entry.
    const char16_t* policy;
    const char16_t* setting;
    const char16_t* preset;
    std::vector<std::string> system;
    // This is the code of a catalog, not a locale: fr_CA.UTF-8 ends as "fr".
    const char* chosen;
};
class Choice : public testing::TestWithParam<ChoiceCase> {};

// A source that names a language without a catalog is passed over, not taken as the end of the
// search: policy "xx" with setting "it" gives "it". English is left when no source matches.
TEST_P(Choice, TakesThePolicyThenTheUserThenThePresetThenTheSystem)
{
    const ChoiceCase& c = GetParam();
    RecordingPlatform platform(u"/opt/kestrelon");
    const Text key(kLanguageKey);
    // Settings and presets are stored under a name built from section and key, while policies use
    // the key alone.
    const Text name = RecordingPlatform::settingName(Text(kLanguageSection), key);
    if (*c.policy)
        platform.policies[key] = c.policy;
    if (*c.setting)
        platform.settings[name] = c.setting;
    if (*c.preset)
        platform.presets[name] = c.preset;
    platform.languages = c.system;
    EXPECT_EQ(ChooseLanguage(platform).code(), c.chosen);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, Choice, testing::Values(
    ChoiceCase{"SystemAlone", u"", u"", u"", {"fr_CA.UTF-8"}, "fr"},
    ChoiceCase{"FirstOfTheSystemsWithACatalog", u"", u"", u"", {"sv_SE", "ja", "pl_PL"}, "pl"},
    ChoiceCase{"NothingKnownIsEnglish", u"", u"", u"", {"sv_SE", "ja"}, "en"},
    ChoiceCase{"PresetBeforeTheSystem", u"", u"", u"de", {"fr"}, "de"},
    ChoiceCase{"UsersSettingBeforeThePreset", u"", u"it", u"de", {"fr"}, "it"},
    ChoiceCase{"PolicyBeforeTheUser", u"ar", u"it", u"de", {"fr"}, "ar"},
    ChoiceCase{"UnknownPolicyIsPassedOver", u"xx", u"it", u"", {}, "it"},
    ChoiceCase{"UnknownSettingIsPassedOver", u"", u"klingon", u"nl", {}, "nl"},
    ChoiceCase{"EnglishSettingOverTheSystem", u"", u"en", u"", {"de"}, "en"}), CaseName());
// clang-format on

}  // namespace
}  // namespace kestrelon
