/*
 * Turns a command line into the quiz file to open, a request for help or version, and lists of
 * words that were not used, and builds the texts for those two requests. On Windows,
 * WindowsCommandLineWords first splits the raw line; ReadStartArguments then sorts the words in
 * one pass from left to right. The functions keep no state between calls, and nothing is printed
 * or opened here: the caller acts on the result.
 */
#include "startarguments.h"

#include "about.h"
#include "numbers.h"
#include "paths.h"
#include "translate.h"

namespace kestrelon {

std::vector<Text> WindowsCommandLineWords(TextView line)
{
    std::size_t i = 0;
    // The program's name: quoted as a whole, or up to the first blank; no escapes.
    if (i < line.size() && line[i] == u'"') {
        const auto end = line.find(u'"', 1);
        // With no closing quote the name takes the whole line, so no words follow.
        i = end == TextView::npos ? line.size() : end + 1;
    } else {
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
            ++i;
    }
    std::vector<Text> words;
    for (;;) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        if (i >= line.size())
            return words;
        // A word: backslashes count only before a quote, which they may escape;
        // blanks inside quotes belong to it, and "" inside quotes is one quote.
        Text word;
        // Quoting starts afresh with each word but may switch on and off inside it: a" b"c is the
        // single word "a bc" without the quotes.
        bool quoted = false;
        while (i < line.size()) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == u'"') {
                // Two backslashes give one. Before a quote, an odd one left over makes the quote a
                // plain character: three backslashes and a quote give one backslash and a quote,
                // while two and a quote give one backslash and switch quoting.
                word.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    word += u'"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    word += u'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            // Not before a quote, so every backslash counted stands for itself, as in
            // C:\quiz\a.txt.
            word.append(backslashes, u'\\');
            if (i >= line.size() || (!quoted && (line[i] == u' ' || line[i] == u'\t')))
                break;
            word += line[i++];
        }
        // A pair of quotes with nothing between them still makes a word, an empty one;
        // ReadStartArguments passes over it.
        words.push_back(std::move(word));
    }
}

StartArguments ReadStartArguments(const std::vector<Text>& words)
{
    StartArguments arguments;
    bool options = true;
    for (const Text& word : words) {
        if (options && word == u"--") {
            options = false;
            continue;
        }
        if (options
            && (word == u"--help" || word == u"-h" || word == u"-?"
#ifdef _WIN32
                || word == u"/?"
#endif
                )) {
            // The first of help and version wins: "--version --help" asks for the version. The
            // loop goes on, so files and unknown options are still gathered.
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
        // Only the file to open is made a full path; later ones stay as typed.
        if (arguments.file.empty())
            arguments.file = FullPath(word);
        else
            arguments.notOpened.push_back(word);
    }
    return arguments;
}

Text UsageText()
{
    // The two names fill different places: program is what is typed at the prompt, title is what
    // the sentence about the application shows.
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
