/*
 * Matches a language code against the catalog's codes, first whole and then by the part before its
 * first _ or -, so an exact regional match wins over the plain language.
 */
#include "quizlanguage.h"

namespace kestrelon {

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameCode(TextView code, std::u16string_view catalog)
{
    if (code.size() != catalog.size())
        return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char16_t c = code[i] == u'-' ? u'_' : code[i];
        if (Lower(c) != Lower(catalog[i]))
            return false;
    }
    return true;
}

}  // namespace

std::u16string_view CatalogLanguage(TextView code)
{
    for (const std::u16string_view catalog : kCatalogLanguages)
        if (SameCode(code, catalog))
            return catalog;
    const auto region = code.find_first_of(u"_-");
    if (region == TextView::npos || region == 0)
        return {};
    // de_AT becomes de and matches; pt_PT becomes pt and gets nothing, since the list holds only
    // pt_BR.
    for (const std::u16string_view catalog : kCatalogLanguages)
        if (SameCode(code.substr(0, region), catalog))
            return catalog;
    return {};
}

}  // namespace kestrelon
