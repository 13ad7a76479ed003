#pragma once
// Which language the interface speaks, decided once at start-up for every face:
// the administrator's policy, else the user's own setting, else the administrator's
// preset (each the setting Language, "de" or "pt_BR"), else the first of the
// languages the user's system asks for that has a catalog, else English.

#include "platform.h"
#include "translate.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

inline constexpr std::u16string_view kLanguageSection = u"Settings";
inline constexpr std::u16string_view kLanguageKey = u"Language";

// The languages the environment asks for, most wanted first, as gettext reads it:
// the locale is the first set of LC_ALL, LC_MESSAGES and LANG; the list in LANGUAGE
// ("fr:de") goes before it unless the locale is "C" or "POSIX", which asks for
// English alone. A null pointer is a variable that is not set.
std::vector<std::string> EnvironmentLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                              const char* lang);
// The same from this process's environment.
std::vector<std::string> ProcessEnvironmentLanguages();
// The languages the user's system asks for: on Windows the user's preferred display
// languages (GetUserPreferredUILanguages), elsewhere the environment's.
std::vector<std::string> SystemLanguages();

// The first of asked that has a catalog, else English.
const Language& FirstWithCatalog(const std::vector<std::string>& asked);

// The interface's language for platform, whose userLanguages() are the system's;
// a setting that names no catalog is passed over.
const Language& ChooseLanguage(Platform& platform);

// ChooseLanguage, made the interface's language.
const Language& SetLanguageFrom(Platform& platform);

}  // namespace kestrelon
