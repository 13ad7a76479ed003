// kestrelon-check: tells a quiz author what keeps a quiz file from loading and what
// loads but plays wrongly, one finding a line in the form compilers use, so that
// editors can jump to the line. It also makes a quiz from a table a teacher keeps,
// and writes a quiz's table out for a spreadsheet.

#include "commandline.h"
#include "language.h"
#include "layout.h"
#include "paths.h"
#include "quizcheck.h"
#include "quizmaker.h"
#include "tablereader.h"
#include "utf8.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns the command line into one of three jobs and an exit status. Plain file names each go
// through PrintCheck, and the worst status wins; the two table modes gather a source, an output
// and perhaps a title first, then run FromTable or ToTable. Both of these write through
// WriteWhole, and FromTable ends by checking the quiz it has just written. Names travel as UTF-8
// strings and are converted where a path or Text is needed. Findings and notes go to standard
// output; usage problems and failed writes go to standard error.
constexpr kestrelon::TextView kHelp =
    // TRANSLATORS: kestrelon-check --help. Keep the options, error:, warning: and note:
    // as they are: editors read them.
    kestrelon::N_(u"Usage: kestrelon-check FILE...\n"
                  "       kestrelon-check --from-table TABLE --output QUIZ [--title TEXT]\n"
                  "       kestrelon-check --to-table QUIZ --output TABLE.csv\n"
                  "Checks Kestrelon quiz files. Each finding is one line:\n"
                  "  FILE:LINE: error: ...     the file is not a valid quiz file (the player rejects it)\n"
                  "  FILE:LINE: warning: ...   the file loads, but this plays wrongly\n"
                  "  FILE: note: read as ...   the encoding the file was read in (ASCII, UTF-8,\n"
                  "                            Windows-1252 or UTF-16)\n"
                  "Of each kind of warning the first 10 are shown, and one line more says how many\n"
                  "more there are.\n"
                  "--from-table makes a quiz from a table: a CSV or tab-separated file as\n"
                  "spreadsheets save it, a KWordQuiz or Parley vocabulary file (.kvtml) or Anki's\n"
                  "\"Notes in Plain Text\". The first column is the subject, the next ten the\n"
                  "categories; the first row names them unless it holds a number. It says what it\n"
                  "changed or left out (TABLE: note: ...), writes QUIZ and checks it.\n"
                  "--to-table writes the quiz's data table, its header row first, as CSV (UTF-8,\n"
                  "comma) for a spreadsheet.\n"
                  "Exit status: 0 when every file loads with nothing to warn about, 1 when one loads\n"
                  "with warnings, 2 when one is not a valid quiz file or cannot be read, or a table\n"
                  "cannot be read or written.\n");

static_assert(kestrelon::kMaxFindingsOfAKind == 10, "the help above names the cap");

using namespace kestrelon;

// Returns 2 so that a caller can print the problem and leave main in one statement.
int Usage(const std::string& problem)
{
    std::cerr << "kestrelon-check: " << problem << '\n' << ToUtf8(Tr(kHelp));
    return 2;
}

// Prints the findings of the quiz file at name; returns the exit status they give.
int PrintCheck(const std::string& name)
{
    int status = 0;
    const CheckResult result = CheckQuiz(FromUtf8(name), layout::textRoom());
    const bool opened = result.loaded || result.findings.empty() || result.findings.front().line != 0;
    if (opened)
        std::cout << name << ": note: read as " << ToUtf8(result.encoding) << '\n';
    for (const Finding& finding : result.findings) {
        std::cout << name;
        if (finding.line != 0)
            std::cout << ':' << finding.line;
        std::cout << (finding.kind == Finding::Kind::Error ? ": error: " : ": warning: ") << ToUtf8(finding.text)
                  << '\n';
        // The status only rises: a warning after an error leaves it at 2.
        status = std::max(status, finding.kind == Finding::Kind::Error ? 2 : 1);
    }
    return status;
}

// Writes bytes to name through a file beside it, so that a failed write leaves
// what was there.
bool WriteWhole(const std::string& name, const std::string& bytes)
{
    const auto path = ToPath(FromUtf8(name));
    if (!path) {
        std::cerr << "kestrelon-check: " << name << ": the name cannot be a file name here\n";
        return false;
    }
    // The suffix is added to the whole name, so quiz.txt is written as quiz.txt.partial in the
    // same folder, and the rename below need not cross to another volume.
    std::filesystem::path partial = *path;
    partial += ".partial";
    {
        // Binary mode keeps the bytes as they were made; text mode on Windows would turn each \n
        // into \r\n.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Closing flushes the buffer, so a disk that fills up only now still shows in the test of
        // the stream below. It also has to come before the remove and the rename, as Windows may
        // refuse both on an open file.
        out.close();
        if (!out) {
            std::cerr << "kestrelon-check: " << name << ": cannot be written\n";
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    // The rename replaces an existing file of that name; until it succeeds the old content stands.
    std::filesystem::rename(partial, *path, error);
    if (error) {
        std::cerr << "kestrelon-check: " << name << ": cannot be written: " << error.message() << '\n';
        // The message is printed first because this call overwrites error.
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

int FromTable(const std::string& tableName, const std::string& quizName, const std::optional<std::string>& title)
{
    const auto path = ToPath(FromUtf8(tableName));
    // A name that cannot be a path becomes a reading without a table, so both failures leave
    // through the one branch below.
    const table::TableReading reading = path ? table::ReadTableFile(*path)
                                             : table::TableReading{std::nullopt, "the name cannot be a file name here"};
    if (!reading.table) {
        std::cout << tableName << ": error: " << reading.error << '\n';
        return 2;
    }
    for (const table::TableNote& note : reading.table->notes)
        std::cout << tableName << ": note: " << note.text << '\n';
    table::QuizPlan plan = table::SuggestPlan(*reading.table);
    // A title given as an empty string still replaces the suggested one, since the test is whether
    // the option was given.
    if (title)
        plan.title = *title;
    const table::MadeQuiz made = table::MakeQuiz(*reading.table, plan);
    // These come before the error test, so what was changed or left out is told even when no quiz
    // results.
    for (const table::TableNote& note : made.notes)
        std::cout << tableName << ": note: " << note.text << '\n';
    if (!made.error.empty()) {
        std::cout << tableName << ": error: " << made.error << '\n';
        return 2;
    }
    if (!WriteWhole(quizName, made.bytes))
        return 2;
    std::cout << quizName << ": note: written from " << tableName << ": " << made.rows
              << (made.rows == 1 ? " row, " : " rows, ") << plan.categoryColumns.size()
              << (plan.categoryColumns.size() == 1 ? " category" : " categories") << ", in " << made.encoding
              << ", fields separated by \"" << (made.delimiter == "\t" ? "a tab" : made.delimiter) << "\"\n";
    // The quiz is already written here: a status of 1 or 2 from the check does not take it back.
    return PrintCheck(quizName);
}

int ToTable(const std::string& quizName, const std::string& tableName)
{
    const table::QuizTable quiz = table::ReadQuizTable(FromUtf8(quizName));
    if (!quiz.error.empty()) {
        std::cout << quizName << ": error: " << quiz.error << '\n';
        return 2;
    }
    if (!WriteWhole(tableName, table::WriteCsv(quiz.rows)))
        return 2;
    // The rows include the header, so 5 rows are reported as 4, and the singular belongs to a size
    // of 2.
    std::cout << tableName << ": note: written from " << quizName << ": " << quiz.rows.size() - 1
              << (quiz.rows.size() == 2 ? " row" : " rows") << " below its header row\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments = kestrelon::CommandLineArguments(argc, argv);
    // A tool of the command line speaks the system's language; it has no settings.
    kestrelon::SetInterfaceLanguage(kestrelon::FirstWithCatalog(kestrelon::SystemLanguages()));
    // The mode counts only as the first argument; in a later place the same word is taken for the
    // name of a quiz file.
    if (arguments.size() > 1 && (arguments[1] == "--from-table" || arguments[1] == "--to-table")) {
        const std::string& mode = arguments[1];
        std::optional<std::string> source, output, title;
        // Starts at the mode word itself, which is handled as an option whose value is the source.
        // With "--from-table a.csv --output q.txt", i is 1 and then 3, as each value is consumed
        // at the end of the pass.
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            const std::string& option = arguments[i];
            std::optional<std::string>* slot = nullptr;
            if (option == mode)
                slot = &source;
            else if (option == "--output")
                slot = &output;
            else if (option == "--title" && mode == "--from-table")
                slot = &title;
            else
                return Usage("unknown option " + option + " with " + mode);
            // The next word is taken as the value whatever it looks like, even if it begins with
            // dashes.
            if (i + 1 >= arguments.size())
                return Usage(option + " needs a value");
            if (*slot)
                return Usage(option + " is given twice");
            *slot = arguments[++i];
        }
        if (!output)
            return Usage(arguments[1] + " needs --output FILE");
        // The source needs no test: the first pass either filled it or returned.
        return arguments[1] == "--from-table" ? FromTable(*source, *output, title) : ToTable(*source, *output);
    }
    if (arguments.size() < 2) {
        std::cerr << "kestrelon-check: no quiz file given\n" << ToUtf8(Tr(kHelp));
        return 2;
    }
    int status = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            std::cout << ToUtf8(Tr(kHelp));
            return 0;
        }
        // One bad file does not stop the rest: statuses 1, 2 and 0 give 2.
        status = std::max(status, PrintCheck(name));
    }
    return status;
}
