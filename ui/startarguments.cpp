#include "startarguments.h"

#include "about.h"
#include "numbers.h"
#include "paths.h"
#include "translate.h"

namespace kestrelon {

StartArguments ReadStartArguments(const std::vector<Text>& words)
{
    StartArguments arguments;
    bool options = true;
    for (const Text& word : words) {
        if (options && word == u"--") {
            options = false;
            continue;
        }
        if (options && (word == u"--help" || word == u"-h" || word == u"-?"
#ifdef _WIN32
                        || word == u"/?"
#endif
                        )) {
            if (arguments.asks == StartArguments::Asks::Window)
                arguments.asks = StartArguments::Asks::Help;
            continue;
        }
        if (options && word == u"--version") {
            if (arguments.asks == StartArguments::Asks::Window)
                arguments.asks = StartArguments::Asks::Version;
            continue;
        }
        // A lone "-" is taken as the option it looks like, not as a file.
        if (options && word.starts_with(u'-')) {
            arguments.unknownOptions.push_back(word);
            continue;
        }
        if (word.empty())
            continue;
        if (arguments.file.empty())
            arguments.file = FullPath(word);
        else
            arguments.notOpened.push_back(word);
    }
    return arguments;
}

Text UsageText()
{
    const Text& title = ThisApplication().title;
    const Text program = u"kestrelon";
    // TRANSLATORS: the command line's --help. Keep the options' names, and the lines
    // within 80 columns.
    return Format(Tr(u"Usage: {command} [QUIZFILE]\n"
                     "       {command} --help | --version\n"
                     "\n"
                     "{program} plays the quiz in QUIZFILE, or the one opened last. A quiz file that the\n"
                     "administrator of this computer fixes opens instead of any other.\n"
                     "\n"
                     "  --help     show this text and exit\n"
                     "  --version  show the version and exit\n"
                     "  --         what follows is a quiz file, even if it begins with \"-\"\n"),
                  {{u"command", program}, {u"program", title}});
}

Text VersionText()
{
    const AppInfo& info = ThisApplication();
    return info.title + u' ' + DecimalText(info.major) + u'.' + DecimalText(info.minor) + u'.'
         + DecimalText(info.revision) + u'\n';
}

}  // namespace kestrelon
