/*
 * Picks the help viewer at compile time, so a build includes just one viewer's header.
 */
#include "helpviewerfactory.h"

#ifdef _WIN32
#include "htmlhelpviewer_win.h"
#else
#include "chmhelpviewer.h"
#endif

namespace kestrelon {

std::unique_ptr<HelpViewer> createHelpViewer()
{
#ifdef _WIN32
    return std::make_unique<HtmlHelpViewer>();
#else
    return std::make_unique<ChmHelpViewer>();
#endif
}

}  // namespace kestrelon
