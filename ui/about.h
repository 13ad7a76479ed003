#pragma once
// The application's identity as the build sets it, and the text of the About box.

#include "text.h"

namespace kestrelon {

struct AppInfo {
    Text title;
    int major = 0;
    int minor = 0;
    int revision = 0;
    Text companyName;
    Text legalCopyright;
    Text legalTrademarks;
    Text comments;
};

// This program's information, fixed when it was built.
const AppInfo& ThisApplication();

// Company name, title with version, then copyright, trademarks and comments, each
// after line breaks that stay even when the text is empty.
Text AboutText(const AppInfo& info);

}  // namespace kestrelon
