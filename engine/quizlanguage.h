#pragma once
// The languages the program has its own texts in ("None of the above", the score
// line and the rest it puts among a quiz's texts), by code: a quiz's LANGUAGE=
// line names one of them, or those texts stay English. The one list of them,
// until the catalogs themselves say which they are.

#include "text.h"

#include <string_view>

namespace kestrelon {

inline constexpr std::u16string_view kCatalogLanguages[] = {u"en", u"de", u"fr", u"es", u"it",
                                                            u"nl", u"pt_BR", u"pl", u"ar"};

// The language of kCatalogLanguages a code takes: the code itself, or its language
// without the region (fr_CA: fr); a - may stand for the _, and letter case does not
// count (pt-br: pt_BR). Empty when it takes none.
std::u16string_view CatalogLanguage(TextView code);

}  // namespace kestrelon
