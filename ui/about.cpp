#include "about.h"

#include "appinfo_config.h"
#include "numbers.h"
#include "utf8.h"

namespace kestrelon {

const AppInfo& ThisApplication()
{
    static const AppInfo info{
        FromUtf8(KESTRELON_TITLE),           KESTRELON_VERSION_MAJOR,
        KESTRELON_VERSION_MINOR,             KESTRELON_VERSION_PATCH,
        FromUtf8(KESTRELON_COMPANY_NAME),    FromUtf8(KESTRELON_LEGAL_COPYRIGHT),
        FromUtf8(KESTRELON_LEGAL_TRADEMARKS), FromUtf8(KESTRELON_COMMENTS)};
    return info;
}

Text AboutText(const AppInfo& info)
{
    const Text newLine = u"\r\n";
    return info.companyName + newLine + info.title + u" Ver. " + DecimalText(info.major) + u"."
         + DecimalText(info.minor) + u" Rev. " + DecimalText(info.revision) + newLine + newLine
         + info.legalCopyright + newLine + newLine + info.legalTrademarks + newLine + newLine
         + info.comments;
}

}  // namespace kestrelon
