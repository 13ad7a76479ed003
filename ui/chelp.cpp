/*
 * Joins a help file and window type into the one text the viewer takes, and picks its command.
 */
#include "chelp.h"

namespace kestrelon {

namespace {

Text TrimSpaces(const Text& text)
{
    const auto first = text.find_first_not_of(u' ');
    if (first == Text::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

void Chelp::Show(const Text& NewFile, const Text& WindowPane, std::optional<std::int32_t> ContextID)
{
    Text fileText = NewFile;
    // Blanks are trimmed only here: " a.chm " and " main " become "a.chm>main", while a file alone
    // passes unchanged.
    if (!WindowPane.empty())
        fileText = TrimSpaces(NewFile) + u'>' + TrimSpaces(WindowPane);
    if (ContextID)
        m_viewer.display(fileText, HH_HELP_CONTEXT, *ContextID);
    else
        m_viewer.display(fileText, HH_DISPLAY_TOPIC, 0);
}

}  // namespace kestrelon
