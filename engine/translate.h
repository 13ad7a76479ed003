#pragma once
// The program's texts in the user's language. English is the source text: every
// text is written in the code in English, marked with one of the functions below,
// and looked up in the catalog of a language (catalog.h); a text the catalog lacks
// stays English. The build extracts the marked texts into build/po/kestrelon.pot
// (xgettext's keywords: Tr, TrC:1c,2, TrN:1,2, TrIn:2, TrCIn:2c,3, TrNIn:2,3, N_).
//
// Two languages are in play: the interface's (menus, boxes, windows), chosen once
// at start-up, and a quiz's own (the texts the program puts among the quiz's, such
// as "None of the above" and the score line), which a quiz file may name.
//
// A text with numbers or names in it is one whole sentence with named placeholders
// ("{right} right, and {wrong} wrong"), filled by Format, so that a translation can
// put them where its language wants them.

#include "text.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

class Catalog;

class Language {
public:
    // code: "en", "de", "pt_BR", or the pseudo-language kPseudoCode.
    Language(std::string code, std::string_view catalogBytes);
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // The catalog's code ("pt_BR"), "en" for English.
    const std::string& code() const { return m_code; }
    // Arabic, Hebrew and their kin: the window mirrors.
    bool rightToLeft() const;

    Text text(TextView msgid) const;
    Text text(TextView context, TextView msgid) const;
    // The form for n of a text with plural forms; English's rule without a catalog.
    Text plural(TextView singular, TextView pluralText, long long n) const;

    // Whether the catalog translates msgid (for the coverage check and its tests).
    bool translates(TextView context, TextView msgid) const;

private:
    Text lookup(TextView context, TextView msgid, TextView pluralText, long long n, bool isPlural) const;
    const Catalog* catalog() const;

    std::string m_code;
    std::string_view m_bytes;
    mutable std::unique_ptr<Catalog> m_catalog;
    mutable bool m_read = false;
    bool m_pseudo = false;
};

// The pseudo-language: every text bracketed and lengthened by 40%, so that a text
// that bypasses the catalog, or is cut without notice, shows at once.
inline constexpr std::string_view kPseudoCode = "qps";

// English: the source texts themselves.
const Language& English();
// The language with a catalog that best fits code ("de_AT.UTF-8" and "de-AT" give
// German, "pt" Brazilian Portuguese, "C" and "POSIX" English); nothing when none does.
const Language* FindLanguage(std::string_view code);
// FindLanguage, or English.
const Language& LanguageFor(std::string_view code);
// The codes of every catalog the program carries, English first; the pseudo-language
// is not among them.
std::vector<std::string_view> CatalogCodes();

// The interface's language: English until start-up sets another. Set it before any
// window is built, and once.
const Language& InterfaceLanguage();
void SetInterfaceLanguage(const Language& language);

// The marking functions, in the interface's language or in a given one.
inline Text Tr(TextView msgid)
{
    return InterfaceLanguage().text(msgid);
}
inline Text TrC(TextView context, TextView msgid)
{
    return InterfaceLanguage().text(context, msgid);
}
inline Text TrN(TextView singular, TextView pluralText, long long n)
{
    return InterfaceLanguage().plural(singular, pluralText, n);
}
inline Text TrIn(const Language& language, TextView msgid)
{
    return language.text(msgid);
}
inline Text TrCIn(const Language& language, TextView context, TextView msgid)
{
    return language.text(context, msgid);
}
inline Text TrNIn(const Language& language, TextView singular, TextView pluralText, long long n)
{
    return language.plural(singular, pluralText, n);
}
// Marks a text kept in a table or a constant, translated where it is shown.
constexpr TextView N_(TextView msgid)
{
    return msgid;
}

// A placeholder's name and what stands in its place.
struct FormatArgument {
    TextView name;
    Text value;
};
// pattern with every "{name}" of arguments replaced by its value, in one pass (a
// value's own braces stay as they are). A brace that names no argument stays.
Text Format(TextView pattern, std::initializer_list<FormatArgument> arguments);

}  // namespace kestrelon
