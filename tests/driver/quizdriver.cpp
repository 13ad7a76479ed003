// quizdriver: the main window's real commands and the real quiz engine, with text
// stand-ins for the widgets, dialogs, message boxes, settings store and help viewer.
// Commands come on standard input, one a line; events and state go to standard
// output as JSON lines.

#include "checkerview.h"
#include "commandline.h"
#include "history.h"
#include "json.h"
#include "language.h"
#include "layout.h"
#include "paths.h"
#include "random.h"
#include "recordingplatform.h"
#include "regularfile.h"
#include "statewindow.h"
#include "utf8.h"
#include "windowcommands.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

namespace kestrelon {
namespace {

// Returns the text as a complete JSON value: callers write it straight after a colon or comma and
// add no quotes of their own.
std::string Json(TextView text)
{
    return JsonString(text);
}

// Gives the bare JSON word, not a string. A raw character pointer would also land in this
// overload, because pointer to bool is a built-in conversion and beats one to a class such as
// TextView, so literals must be made a Text or TextView first.
const char* Json(bool value)
{
    return value ? "true" : "false";
}

// Answers the "state" command with one JSON line. The captions and flags come from the window as
// it was last drawn, the score and question numbers from the session behind the commands, so the
// line shows both sides at the same moment.
void PrintState(const WindowState& window, const WindowCommands& commands)
{
    std::ostringstream out;
    out << "{\"title\":" << Json(window.title) << ",\"question\":" << Json(window.question) << ",\"answers\":[";
    // Every option is listed, hidden ones too, each with its visible flag, so a reader can rely on
    // the position in the array. The comma goes before each entry but the first.
    for (std::size_t i = 0; i < window.answers.size(); ++i)
        out << (i ? "," : "") << "{\"caption\":" << Json(window.answers[i].caption)
            << ",\"visible\":" << Json(window.answers[i].visible)
            << ",\"selected\":" << Json(window.answers[i].selected) << '}';
    out << "],\"letters\":[";
    for (std::size_t i = 0; i < window.letters.size(); ++i)
        out << (i ? "," : "") << Json(window.letters[i]);
    const auto& all = window.item(menus::Item::All);
    out << "],\"logo\":" << Json(window.logo) << ",\"logoText\":" << Json(window.logoText)
        << ",\"ok\":" << Json(window.ok) << ",\"mAll\":{\"visible\":" << Json(all.visible)
        << ",\"checked\":" << Json(all.checked) << "},\"mcategory\":[";
    // Category items count from 1, so the comma test is k > 1 where the loops from 0 test i alone.
    for (int k = 1; k <= grammar::kMaxCategories; ++k) {
        const auto& category = window.item(menus::category(k));
        out << (k > 1 ? "," : "") << "{\"caption\":" << Json(category.caption)
            << ",\"visible\":" << Json(category.visible) << ",\"checked\":" << Json(category.checked) << '}';
    }
    const QuizSession& session = commands.session();
    out << "],\"mSepCategory\":" << Json(window.item(menus::Item::SepCategory).visible)
        << ",\"filename\":" << Json(commands.filename()) << ",\"right\":" << session.score().right()
        << ",\"wrong\":" << session.score().wrong() << ",\"correct\":" << session.correctOption()
        << ",\"number\":" << session.questionNumber();
    // What the window says beside OK, only while it says it: the mark of a right
    // answer, and that a practice pass runs.
    if (!window.mark.empty())
        out << ",\"mark\":" << Json(window.mark);
    // The key appears only as true; its absence means that no practice pass is shown.
    if (!window.passMark.empty())
        out << ",\"practice\":true";
    out << "}\n";
    // The line is built in full first and goes out in one piece, so an exception while it is put
    // together leaves no half line on standard output.
    std::cout << out.str();
}

// The settings store: a small INI file, read once at the start and written again
// whenever a setting changes, so that a later run finds what this one remembered.
// Read the safe way (ReadRegularFile), written by name: a settings file that is not
// a regular file of a sane size is set aside with a word on standard error; the
// defaults are used, and nothing is written to it. False when it was set aside.
bool ReadSettings(const std::filesystem::path& path, std::map<Text, Text>& settings)
{
    // The limit is the platform's own for settings. A longer file comes back marked tooLarge and
    // is refused below as a whole, not read in part.
    const FileContents contents = ReadRegularFile(path, Platform::kMaxSettingsBytes);
    // No file yet is the normal first run: the map stays empty and the result is true, so the
    // first changed setting may create the file.
    if (contents.fault == FileFault::Missing)
        return true;
    if (contents.fault != FileFault::None || contents.tooLarge) {
        std::cerr << "quizdriver: the settings file " << ToUtf8(path.u16string()) << " is set aside ("
                  << (contents.tooLarge ? "it is larger than " + std::to_string(Platform::kMaxSettingsBytes) + " bytes"
                                        : contents.reason)
                  << "); the defaults are used\n";
        return false;
    }
    std::istringstream file(contents.bytes);
    std::string line;
    std::string section;
    while (std::getline(file, line)) {
        // getline takes off only the LF; a file with CR LF line ends would otherwise leave a CR at
        // the end of each value and keep section lines from ending in ']'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The section test comes first, so "[a=b]" is a section and not a key. Other lines split
        // at their first '=': "a=b=c" gives the key "a" and the value "b=c". Lines with neither
        // form are skipped, blanks around names are kept, and of a repeated key the last value
        // stays.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (const auto equals = line.find('='); equals != std::string::npos)
            settings[RecordingPlatform::settingName(FromUtf8(section), FromUtf8(line.substr(0, equals)))] =
                FromUtf8(line.substr(equals + 1));
    }
    return true;
}

// Writes the whole store anew from the map, so lines that ReadSettings skipped do not survive the
// first change. The map is sorted by "Section/Key", which puts the keys of one section side by
// side, and each section gets a single heading.
void WriteSettings(const std::filesystem::path& path, const std::map<Text, Text>& settings)
{
    // Binary mode keeps the LF line ends as written on Windows too.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    Text current;
    // current starts out empty, so a section whose name is empty would pass for already begun;
    // this flag gets it a heading as well.
    bool first = true;
    for (const auto& [name, value] : settings) {
        // The first slash divides section from key. A key with a slash of its own survives:
        // "Quiz/Last/File" is written as Last/File under [Quiz] and read back under the same
        // joined name.
        const auto split = name.find(u'/');
        const Text section = name.substr(0, split);
        if (first || section != current) {
            current = section;
            first = false;
            file << '[' << ToUtf8(current) << "]\n";
        }
        file << ToUtf8(name.substr(split + 1)) << '=' << ToUtf8(value) << '\n';
    }
}

// The platform's calls as events on standard output.
void PrintEvents(RecordingPlatform& platform)
{
    // Runs before the platform takes a reply from its queue, so the event shows what was asked,
    // also for a dialog that is then cancelled, and never the answer.
    platform.onDialog = [](const RecordingPlatform::Dialog& dialog) {
        std::cout << "{\"event\":\"dialog\",\"title\":" << Json(dialog.title) << ",\"filter\":" << Json(dialog.filter)
                  << ",\"dir\":" << Json(dialog.directory) << "}\n";
    };
    // Serves message boxes and explanations alike, since the platform records both as a Message; a
    // heading tells an explanation apart. An icon other than Warning prints as "none".
    platform.onMessage = [](const RecordingPlatform::Message& message) {
        std::cout << "{\"event\":\"message\",\"text\":" << Json(message.text) << ",\"icon\":\""
                  << (message.icon == MessageIcon::Warning ? "warning" : "none") << '"';
        // A box with a detail (why a file was rejected) prints it after the rest.
        if (!message.detail.empty())
            std::cout << ",\"detail\":" << Json(message.detail);
        // The wrong answer's heading, a line of its own above the explanation.
        if (!message.heading.empty())
            std::cout << ",\"heading\":" << Json(message.heading);
        std::cout << "}\n";
    };
    platform.onHelp = [](const RecordingPlatform::HelpCall& call) {
        std::cout << "{\"event\":\"help\",\"file\":" << Json(call.file) << ",\"command\":" << call.command
                  << ",\"data\":" << call.data << "}\n";
    };
    platform.onEnd = [] { std::cout << "{\"event\":\"exit\"}\n"; };
    // The checker window as it opens, with what it shows.
    platform.onChecker = [](const Text& path) {
        // The view lives only as long as this call. It is opened on the path here and read at
        // once, and shown refers into it, so everything must be printed before the lambda ends.
        CheckerView checker(layout::textRoom());
        checker.open(path);
        const CheckerContents& shown = checker.contents();
        std::cout << "{\"event\":\"checker\",\"caption\":" << Json(shown.caption) << ",\"file\":" << Json(shown.file)
                  << ",\"summary\":" << Json(shown.summary) << ",\"rows\":[";
        for (std::size_t i = 0; i < shown.rows.size(); ++i) {
            const CheckerRow& row = shown.rows[i];
            // A row is an array, not an object: line, kind, problem, fix, in that order.
            std::cout << (i ? "," : "") << '[' << Json(row.line) << ',' << Json(row.kind) << ',' << Json(row.problem)
                      << ',' << Json(row.fix) << ']';
        }
        std::cout << "],\"preview\":[";
        for (std::size_t i = 0; i < shown.preview.size(); ++i)
            std::cout << (i ? "," : "") << Json(shown.preview[i]);
        std::cout << "]}\n";
    };
    // The hook needs the platform itself, because the window it is handed does not say which
    // button closed it; that stands in the platform's list records.
    platform.onList = [&platform](const ListWindow& window) {
        const auto texts = [](const std::vector<Text>& list) {
            std::string out = "[";
            for (std::size_t i = 0; i < list.size(); ++i)
                out += (i ? "," : "") + Json(list[i]);
            return out + ']';
        };
        const auto row = [](const ListRow& shown) {
            std::string out = "{\"lines\":[";
            for (std::size_t i = 0; i < shown.lines.size(); ++i) {
                const ListLine& line = shown.lines[i];
                // The std::string in the middle is needed: two plain literals cannot be joined
                // with +.
                out += (i ? ",{" : "{") + std::string("\"text\":") + Json(line.text);
                // A line without a mark has no "mark" key at all, just as a row without a note has
                // no "note" below.
                if (line.mark != ListMark::None)
                    out += std::string(",\"mark\":") + (line.mark == ListMark::Right ? "\"right\"" : "\"wrong\"");
                out += '}';
            }
            out += ']';
            if (!shown.note.empty())
                out += ",\"note\":" + Json(shown.note);
            return out + '}';
        };
        std::cout << "{\"event\":\"list\",\"title\":" << Json(window.title) << ",\"summary\":" << texts(window.summary);
        // The chart is optional, and without one the key is left out.
        if (window.chart) {
            std::cout << ",\"chart\":{\"heading\":" << Json(window.chart->heading) << ",\"percents\":[";
            for (std::size_t i = 0; i < window.chart->percents.size(); ++i)
                std::cout << (i ? "," : "") << window.chart->percents[i];
            std::cout << "],\"description\":" << Json(window.chart->description) << '}';
        }
        std::cout << ",\"sections\":[";
        for (std::size_t i = 0; i < window.sections.size(); ++i) {
            std::cout << (i ? "," : "") << "{\"heading\":" << Json(window.sections[i].heading) << ",\"rows\":[";
            for (std::size_t r = 0; r < window.sections[i].rows.size(); ++r)
                std::cout << (r ? "," : "") << row(window.sections[i].rows[r]);
            std::cout << "]}";
        }
        // showList records the call before it runs this hook, so the last record is this window's.
        // Its pressed is an index into the same buttons and is printed as the caption; at() throws
        // if the index does not fit, where [] would read past the end.
        std::cout << "],\"buttons\":" << texts(window.buttons)
                  << ",\"pressed\":" << Json(window.buttons.at(platform.lists.back().pressed)) << "}\n";
    };
}

// 64 bits wide on every system: a seed takes all 32 bits unsigned.
std::optional<std::int64_t> WholeNumber(std::string_view text)
{
    std::int64_t value = 0;
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail while "-5" is read.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" reads as 12 without an error but stops before the x. Empty text
    // and numbers beyond 64 bits come back as errors.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns the exit code, so that main can end with "return Usage(...)". The text goes to standard
// error and leaves standard output to the JSON lines.
int Usage(const std::string& problem)
{
    std::cerr << "quizdriver: " << problem
              << " (usage: quizdriver --appdir DIR --settings FILE [--seed N] [--data DIR] [--time TIME]"
                 " [--language CODE])\n";
    return 2;
}

// Reports a command that was refused. It goes to standard output among the events, in their order,
// and the driver carries on with the next line.
void Error(const std::string& text)
{
    std::cout << "{\"error\":" << Json(FromUtf8(text)) << "}\n";
}

// Runs one command line of the protocol.
void Run(const std::string& line, WindowCommands& commands, StateWindow& window, RecordingPlatform& platform)
{
    // Only the first blank divides the line, so a path with blanks reaches "start-with" or
    // "dialog" whole.
    const auto blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    // Not the same as an empty rest: "open " with a blank at its end has an empty argument and is
    // refused, while "open" runs.
    const bool noArgument = blank == std::string::npos;
    // Reports a bad number itself, so callers just do nothing on an empty result. The range is
    // checked while the number is still 64 bits wide; narrowed first, 4294967297 could pass for 1.
    const auto index = [&](int low, int high) -> std::optional<int> {
        const auto number = WholeNumber(rest);
        if (!number || *number < low || *number > high) {
            Error(verb + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
            return std::nullopt;
        }
        return static_cast<int>(*number);
    };
    // Takes a pointer to a member of WindowCommands and calls it on commands, for the verbs that
    // stand alone.
    const auto plain = [&](auto command) {
        if (!noArgument)
            return Error(verb + " takes no argument");
        (commands.*command)();
    };
    if (verb == "start") {
        if (!noArgument)
            return Error("start takes no argument");
        commands.startUp();
    } else if (verb == "start-with") {
        // The program started with a quiz file named on its command line.
        if (rest.empty())
            return Error("start-with needs a quiz file");
        commands.startUp(FromUtf8(rest));
    } else if (verb == "dialog") {
        // Must come before the command that opens the dialog. Replies wait in line, one for each
        // Open or Save dialog; an empty one gives the same result as having none left, a cancel.
        platform.dialogReplies.push_back(FromUtf8(rest));
    } else if (verb == "open") {
        plain(&WindowCommands::open);
    } else if (verb == "ok") {
        plain(&WindowCommands::ok);
    } else if (verb == "all") {
        plain(&WindowCommands::allCategories);
    } else if (verb == "reset") {
        plain(&WindowCommands::resetScore);
    } else if (verb == "help") {
        plain(&WindowCommands::helpTopics);
    } else if (verb == "about") {
        plain(&WindowCommands::about);
    } else if (verb == "review" || verb == "practise" || verb == "history") {
        const menus::Item item = verb == "review"   ? menus::Item::ReviewMistakes
                               : verb == "practise" ? menus::Item::PractiseMistakes
                                                    : menus::Item::ScoreHistory;
        // "review practise" closes the review with its Practise Mistakes button.
        const bool practise = verb == "review" && rest == "practise";
        // Of the three verbs only review may carry an argument, and only the word practise.
        if (!noArgument && !practise)
            return Error(verb == "review" ? "review takes no argument but practise" : verb + " takes no argument");
        // A greyed-out item cannot be chosen.
        if (!window.itemEnabled(item))
            return Error(ToUtf8(menus::readCaption(menus::entry(item).caption)) + " is not available now");
        // Queued only after the checks above, so a refused command leaves no reply behind to close
        // some later list window. The platform compares it with the button captions and uses it up
        // even when none matches.
        if (practise)
            platform.listReplies.push_back(u"Practise Mistakes");
        commands.choose(item);
    } else if (verb == "check") {
        plain(&WindowCommands::checkQuiz);
    } else if (verb == "exit") {
        plain(&WindowCommands::exit);
    } else if (verb == "state") {
        if (!noArgument)
            return Error("state takes no argument");
        PrintState(window, commands);
    } else if (verb == "click") {
        if (const auto n = index(1, 4))
            commands.answerClicked(*n);
    } else if (verb == "category") {
        if (const auto n = index(1, 10))
            commands.category(*n);
    } else if (verb == "key") {
        // Counted after decoding, in UTF-16 units: an accented letter of two UTF-8 bytes is one
        // key, while a character outside the basic plane takes two units and is refused.
        const Text key = FromUtf8(rest);
        // Enter and space have names because neither can be seen on a command line; Enter is sent
        // as the carriage return, 13.
        if (rest == "enter")
            commands.keyPress(13);
        else if (rest == "space")
            commands.keyPress(' ');
        else if (key.size() == 1)
            commands.keyPress(key[0]);
        else
            Error("key needs one character, enter or space");
    } else {
        Error("unknown command: " + verb);
    }
}

}  // namespace
}  // namespace kestrelon

namespace kestrelon {
namespace {

// On Windows both slashes separate folders; elsewhere a backslash is an ordinary character of a
// name.
bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// A directory without separators at its end, but a root keeps its own ("/" or
// "C:\" without it names another folder).
void StripSeparators(std::string& dir)
{
    // The length that is never cut into: 1 keeps "/", and 3 keeps "C:\" on Windows. So
    // "/opt/quiz//" becomes "/opt/quiz" while "//" becomes "/".
    std::size_t keep = 1;
#ifdef _WIN32
    if (dir.size() >= 2 && dir[1] == ':')
        keep = 3;
#endif
    while (dir.size() > keep && IsSeparator(dir.back()))
        dir.pop_back();
}

}  // namespace
}  // namespace kestrelon

// Checks all arguments, then sets up the platform, the language and the commands in that order,
// and then runs one command for each input line. Ends with 0 after the exit command or at the end
// of the input, and with 2 on a usage error, before any command is read.
int main(int argc, char* argv[])
{
    using namespace kestrelon;
#ifdef _WIN32
    // JSON lines end in LF alone, byte for byte as on every other system.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    // Optional, so that an option left out can be told from one given an empty value.
    std::optional<std::string> appDir;
    std::optional<std::string> settings;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> data;
    std::optional<std::string> time;
    std::optional<std::string> language;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Every option takes a value, so this test comes before the names are compared: an unknown
        // option in last place is reported as lacking its value.
        if (i + 1 >= arguments.size())
            return Usage(option + " needs a value");
        // Takes the next argument whatever it looks like, even one that starts with dashes, and
        // moves the loop past it. An option given twice keeps its last value.
        const std::string& value = arguments[++i];
        if (option == "--appdir") {
            appDir = value;
        } else if (option == "--settings") {
            settings = value;
        } else if (option == "--seed") {
            // Read at 64 bits, so that -1 and 4294967296 are seen to be out of range instead of
            // wrapping into a valid seed.
            const auto number = WholeNumber(value);
            if (!number || *number < 0 || *number > INT64_C(0xFFFFFFFF))
                return Usage("--seed needs a whole number from 0 to 4294967295");
            seed = static_cast<std::uint32_t>(*number);
        } else if (option == "--data") {
            if (value.empty())
                return Usage("--data needs a folder");
            data = value;
        } else if (option == "--time") {
            if (!IsHistoryTime(FromUtf8(value)))
                return Usage("--time needs a time such as 2024-05-01T12:00:00+02:00");
            time = value;
        } else if (option == "--language") {
            // As the user's system would ask for it; the settings file's Language
            // still goes before it.
            if (!FindLanguage(value)) {
                // Lists the codes that would have been accepted, joined with commas, for the usage
                // text.
                std::string codes;
                for (std::string_view code : CatalogCodes())
                    codes += (codes.empty() ? "" : ", ") + std::string(code);
                return Usage("--language needs a code with a catalog (" + codes + ")");
            }
            language = value;
        } else {
            return Usage("unknown option " + option);
        }
    }
    // Checked after the loop, since the options may come in any order.
    if (!appDir || appDir->empty())
        return Usage("--appdir is required");
    if (!settings || settings->empty())
        return Usage("--settings is required");
    StripSeparators(*appDir);
    const auto settingsPath = ToPath(FromUtf8(*settings));
    if (!settingsPath)
        return Usage("--settings is not a usable path");
    // The score history goes beside the settings file unless --data says where.
    std::optional<std::filesystem::path> dataPath = data ? ToPath(FromUtf8(*data)) : settingsPath->parent_path();
    if (!dataPath)
        return Usage("--data is not a usable path");
    // A settings file named without a folder has an empty parent path. An empty data folder would
    // mean no score history to the platform, so the current folder is named outright.
    if (dataPath->empty())
        dataPath = std::filesystem::path(".");

    RandomSource random(seed);
    StateWindow window;
    RecordingPlatform platform(FromUtf8(*appDir));
    platform.dataFolder = dataPath->u16string();
    // The user's documents, where the Open dialog starts without a quiz of theirs:
    // the folder of the settings, which stands for the user's own.
    platform.documents = settingsPath->parent_path().empty() ? Text(u".") : settingsPath->parent_path().u16string();
    if (time)
        platform.time = FromUtf8(*time);
    // Set before anything can call the platform, so that no event goes unprinted.
    PrintEvents(platform);
    // False makes the platform's writeSetting refuse before it reaches the hook below, which is
    // what leaves a file that was set aside untouched.
    platform.settingsWritable = ReadSettings(*settingsPath, platform.settings);
    // The platform changes its map before it calls this, so the file gets the new value. Reading
    // fills the map directly and does not set it off. Both captured locals outlive the command
    // loop.
    platform.onSettingWritten = [&] { WriteSettings(*settingsPath, platform.settings); };
    if (language)
        platform.languages = {*language};
    // Needs the settings and the wanted languages in the platform already, and comes before the
    // commands are built, so that they start in the chosen language.
    SetLanguageFrom(platform);
    WindowCommands commands(window, platform, random);

    std::string line;
    // ended is tested first, so after an exit command no further line is waited for and the rest
    // of the input stays unread.
    while (!platform.ended && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            Run(line, commands, window, platform);
        // The events end in '\n', which does not flush; flushing here lets a program at the other
        // end of a pipe read the whole reply before it sends its next command.
        std::cout.flush();
    }
    return 0;
}
