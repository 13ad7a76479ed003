/*
 * Gathers the languages a user asks for as an ordered list of codes and settles on the first that
 * has a catalog. The list comes from the environment's variables or, on Windows, from the display
 * languages; ChooseLanguage looks at three settings before it turns to the platform's list.
 * SetLanguageFrom then makes the result the interface's language, so it belongs before any text is
 * translated for display.
 */
#include "language.h"

#include "utf8.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrelon {

namespace {

bool IsSet(const char* value)
{
    // An empty variable counts as unset: with LC_ALL="" the choice falls through to LC_MESSAGES.
    return value && *value;
}

}  // namespace

std::vector<std::string> EnvironmentLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                              const char* lang)
{
    const char* locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : IsSet(lang) ? lang : nullptr;
    const std::string_view named = locale ? std::string_view(locale) : std::string_view();
    // Tested before LANGUAGE is read, so "C.UTF-8" with LANGUAGE="fr" still gives only "C". With
    // no locale set, named is empty and LANGUAGE counts.
    if (named == "C" || named.starts_with("C.") || named == "POSIX")
        return {"C"};
    std::vector<std::string> languages;
    if (IsSet(language)) {
        std::string_view list(language);
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            // Empty entries are dropped: "fr::de" with the locale "it_IT" gives fr, de, it_IT.
            if (const std::string_view one = list.substr(0, colon); !one.empty())
                languages.emplace_back(one);
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    if (locale)
        languages.emplace_back(locale);
    return languages;
}

std::vector<std::string> ProcessEnvironmentLanguages()
{
    return EnvironmentLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"));
}

std::vector<std::string> SystemLanguages()
{
#ifdef _WIN32
    // The first call has no buffer and only asks for the size, in characters with the closing
    // nulls.
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return {};
    // "de-DE\0fr-FR\0\0": tags of ASCII letters, digits and hyphens.
    std::vector<std::string> languages;
    std::string name;
    for (const wchar_t c : names) {
        if (c == L'\0') {
            // The second null of the closing pair finds name empty and adds nothing.
            if (!name.empty())
                languages.push_back(name);
            name.clear();
        } else if (c < 0x80) {
            name += static_cast<char>(c);
        }
    }
    return languages;
#else
    return ProcessEnvironmentLanguages();
#endif
}

const Language& ChooseLanguage(Platform& platform)
{
    const Text section(kLanguageSection);
    const Text key(kLanguageKey);
    // The braced list is built before the loop starts, so all three settings are read even when
    // the policy decides.
    for (const Text& set :
         {platform.policySetting(key), platform.readSetting(section, key, {}), platform.presetSetting(section, key)})
        if (const Language* language = set.empty() ? nullptr : FindLanguage(ToUtf8(set)))
            return *language;
    return FirstWithCatalog(platform.userLanguages());
}

const Language& FirstWithCatalog(const std::vector<std::string>& asked)
{
    for (const std::string& code : asked)
        if (const Language* language = FindLanguage(code))
            return *language;
    return English();
}

const Language& SetLanguageFrom(Platform& platform)
{
    const Language& language = ChooseLanguage(platform);
    SetInterfaceLanguage(language);
    return language;
}

}  // namespace kestrelon
