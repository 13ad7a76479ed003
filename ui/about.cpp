/*
 * Turns the identity macros set by the build into an AppInfo and lays such a record out as the
 * About box's text. ThisApplication fills one object on its first call and returns a reference to
 * that same object from then on, while AboutText works on whichever AppInfo it is handed.
 */
#include "about.h"

#include "appinfo_config.h"
#include "numbers.h"
#include "translate.h"
#include "utf8.h"

namespace kestrelon {

const AppInfo& ThisApplication()
{
    // The initialisers are positional and must keep the order of AppInfo's fields:
    // KESTRELON_VERSION_PATCH lands in revision.
    static const AppInfo info{FromUtf8(KESTRELON_TITLE),
                              KESTRELON_VERSION_MAJOR,
                              KESTRELON_VERSION_MINOR,
                              KESTRELON_VERSION_PATCH,
                              FromUtf8(KESTRELON_COMPANY_NAME),
                              FromUtf8(KESTRELON_LEGAL_COPYRIGHT),
                              FromUtf8(KESTRELON_LEGAL_TRADEMARKS),
                              FromUtf8(KESTRELON_COMMENTS)};
    return info;
}

Text AboutText(const AppInfo& info)
{
    const Text newLine = u"\r\n";
    // TRANSLATORS: About's version line, "Kestrelon Ver. 1.0 Rev. 2".
    const Text version = Format(Tr(u"{program} Ver. {major}.{minor} Rev. {revision}"),
                                {{u"program", info.title},
                                 {u"major", DecimalText(info.major)},
                                 {u"minor", DecimalText(info.minor)},
                                 {u"revision", DecimalText(info.revision)}});
    return info.companyName + newLine + version + newLine + newLine + info.legalCopyright + newLine + newLine
         + info.legalTrademarks + newLine + newLine + info.comments;
}

}  // namespace kestrelon
