/*
 * Packs file and window type into the single string the viewer takes, and lets the presence of a
 * context number choose the command.
 */
#include "helplauncher.h"

namespace kestrelon {

namespace {

Text TrimSpaces(const Text& text)
{
    const auto first = text.find_first_not_of(u' ');
    // Text that is empty or all blanks ends here, since substr would throw on npos.
    if (first == Text::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

void HelpLauncher::show(const Text& file, const Text& window, std::optional<std::int32_t> context)
{
    // "file>window" names a window type of the file.
    const Text fileText = window.empty() ? file : TrimSpaces(file) + u'>' + TrimSpaces(window);
    if (context)
        m_viewer.display(fileText, kHelpContext, *context);
    else
        m_viewer.display(fileText, kDisplayTopic, 0);
}

}  // namespace kestrelon
