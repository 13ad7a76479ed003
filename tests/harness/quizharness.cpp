#include "quizharness.h"

#include "grammar.h"
#include "layout.h"
#include "quizcheck.h"
#include "random.h"
#include "recordingplatform.h"
#include "session.h"
#include "statewindow.h"
#include "windowcommands.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kestrelon::fuzz {

namespace {

// The longest text a placeholder fill may give, plus the question number in front.
constexpr std::size_t kMaxFilled = 32767;
constexpr std::size_t kMaxQuestionCaption = kMaxFilled + 8;

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "quiz harness: invariant broken: %s\n", what);
    std::abort();
}

// The files one input plays with, all inside the work directory.
struct Files {
    explicit Files(const std::filesystem::path& dir)
        : quiz(dir / "Orvandel.txt"), copy(dir / "copy.txt"), invalid(dir / "invalid.txt"),
          missing(dir / "missing.txt"), folder(dir / "folder.txt")
    {
    }
    std::filesystem::path quiz, copy, invalid, missing, folder;
};

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A start, answers by key and mouse, category changes, enough OKs for a quiz of
// ten questions to finish its pass and start the next, a practice pass of its
// misses, a file that shrinks and comes back, and an Open of the second copy. Kept
// short: every question may run its distractor picks to the limit of tries.
// clang-format off
constexpr std::uint8_t kDefaultScript[] = {
    0,                        // start-up from the remembered file
    0, 3, 0, 13, 3, 5, 0,     // OK, key A, Enter, key b, OK
    5, 2, 0,                  // click option 3, OK
    6, 1, 3, 2, 13,           // category 1, key C, Enter
    6, 2, 0, 7, 0,            // category 2, OK, All, OK
    0, 0, 0, 0, 0, 8,         // to the score line and on; Reset Score
    14, 1, 0, 14, 2, 0,       // the misses reviewed and practised, practised again
    10, 131, 0, 0, 0, 0,      // the file shrinks to half under the quiz
    10, 2, 0,                 // and comes back
    9, 2, 3, 3, 13, 0,        // Open the copy, key D, Enter, OK
};
// clang-format on

const Text kRememberedFile = RecordingPlatform::settingName(Text(WindowCommands::kSection), Text(WindowCommands::kKey));

class Runner {
public:
    Runner(std::string_view quizBytes, const std::filesystem::path& dir)
        : m_quizBytes(quizBytes), m_files(dir), m_random(20260101u), m_platform(dir.u16string()),
          m_commands(m_window, m_platform, m_random)
    {
        WriteFile(m_files.quiz, quizBytes);
        WriteFile(m_files.copy, quizBytes);
        WriteFile(m_files.invalid, "not a quiz\n");
        std::error_code ignored;
        std::filesystem::remove(m_files.missing, ignored);
        std::filesystem::create_directory(m_files.folder, ignored);
    }

    void run(std::span<const std::uint8_t> script)
    {
        checkFile();
        std::size_t at = 0;
        const auto next = [&]() -> std::uint8_t { return at < script.size() ? script[at++] : 0; };
        startUp(next());
        for (std::size_t count = 0; at < script.size() && count < kMaxCommands && !m_platform.ended; ++count) {
            const std::uint8_t op = next();
            step(op, next);
            check();
        }
    }

private:
    void startUp(std::uint8_t mode)
    {
        switch (mode % 3) {
        case 0:  // a remembered file
            m_platform.settings[kRememberedFile] = m_files.copy.u16string();
            break;
        case 1:  // first run: the default file beside the program
            break;
        default:  // the remembered file is gone: Open comes up before the window
            m_platform.settings[kRememberedFile] = m_files.missing.u16string();
            setDialogReply(m_files.quiz);
            break;
        }
        m_commands.startUp();
        check();
    }

    template <class Next>
    void step(std::uint8_t op, Next&& next)
    {
        switch (op % 16) {
        case 3: {
            static constexpr int kKeys[] = {'A', 'B', 'C', 'D', 'a', 'b', 'c', 'd', 13, ' ', '1', 'e'};
            m_commands.keyPress(kKeys[next() % std::size(kKeys)]);
            break;
        }
        case 4: {
            const int key = next();
            m_commands.keyPress(key < 0xF0 ? key : key * 0x101);
            break;
        }
        case 5:
            m_commands.answerClicked(next() % 4 + 1);
            break;
        case 6:
            m_commands.category(next() % 12);  // 0 and 11 lie outside the menu
            break;
        case 7:
            m_commands.allCategories();
            break;
        case 8:
            m_commands.resetScore();
            break;
        case 9:
            open(next());
            break;
        case 10:
            rewrite(next());
            break;
        case 11:
            m_commands.helpTopics();
            break;
        case 12:
            m_commands.about();
            break;
        case 13:
            m_commands.keyPress(13);
            break;
        case 14:
            // Looking back on the last pass: its review, closed or with Practise, or
            // the practice pass straight away.
            switch (next() % 3) {
            case 0:
                m_commands.reviewMistakes();
                break;
            case 1:
                m_platform.listReplies.assign(1, u"Practise Mistakes");
                m_commands.reviewMistakes();
                break;
            default:
                m_commands.practiseMistakes();
                break;
            }
            break;
        case 15:
            if (next() == 'X') {
                m_commands.exit();
                break;
            }
            [[fallthrough]];
        default:
            m_commands.ok();
            break;
        }
    }

    void open(std::uint8_t choice)
    {
        const std::filesystem::path* paths[] = {nullptr,          &m_files.quiz,    &m_files.copy,
                                                &m_files.missing, &m_files.invalid, &m_files.folder};
        const auto* path = paths[choice % std::size(paths)];
        if (path)
            setDialogReply(*path);
        m_commands.open();
    }

    // One reply waits at a time, for the next Open dialog; a newer one replaces it.
    void setDialogReply(const std::filesystem::path& path) { m_platform.dialogReplies.assign(1, path.u16string()); }

    // Changes the quiz file under the open quiz, so that reloads and the reading of
    // later blocks meet a shorter, missing, different or too large file.
    void rewrite(std::uint8_t how)
    {
        std::error_code ignored;
        switch (how % 7) {
        case 5:
            // Past the size limit: sparse, so it costs no disk and, read, no time.
            WriteFile(m_files.quiz, m_quizBytes);
            std::filesystem::resize_file(m_files.quiz, kMaxFileBytes + 1 + how, ignored);
            break;
        case 6: {
            // Its longest line stretched past the line limit.
            std::string bytes(m_quizBytes);
            std::size_t longest = 0, at = 0;
            for (std::size_t start = 0; start <= bytes.size();) {
                const auto end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
                if (end - start >= longest) {
                    longest = end - start;
                    at = start;
                }
                start = end + 1;
            }
            const std::string piece = longest > 0 ? bytes.substr(at, longest) : std::string("x");
            std::string stretched;
            while (stretched.size() <= kMaxLineChars)
                stretched += piece;
            bytes.insert(at, stretched);
            WriteFile(m_files.quiz, bytes);
            break;
        }
        case 0:
            std::filesystem::remove(m_files.quiz, ignored);
            break;
        case 1:
            WriteFile(m_files.quiz, m_quizBytes.substr(0, m_quizBytes.size() * how / 255));
            break;
        case 2:
            WriteFile(m_files.quiz, m_quizBytes);
            break;
        case 3:
            WriteFile(m_files.quiz, "not a quiz\n");
            break;
        default:
            WriteFile(m_files.quiz, "");
            break;
        }
    }

    // The checker reads the file as the loader does, and its findings stay few.
    void checkFile()
    {
        const CheckResult result = CheckQuiz(m_files.quiz.u16string(), layout::textRoom());
        RandomSource random(1);
        QuizSession session(random);
        const bool loaded = session.load(m_files.quiz.u16string()).loaded;
        Require(result.loaded == loaded, "the checker and the loader agree on valid and invalid");
        std::map<Check, std::size_t> kinds;
        for (const Finding& finding : result.findings)
            ++kinds[finding.check];
        // The checker reads on past the error that rejects a file, so a rejected file
        // may have more than one.
        Require(loaded ? kinds[Check::LoadError] == 0 : kinds[Check::LoadError] >= 1,
                "no error for a file that loads, one or more for one that does not");
        for (const auto& [check, count] : kinds)
            Require(count <= (check == Check::More ? kinds.size() : kMaxFindingsOfAKind), "findings of a kind capped");
    }

    void check()
    {
        for (const auto& message : m_platform.messages) {
            // Every command is guarded: a failure would show as this box, not crash.
            Require(!message.text.ends_with(u"could not be finished."), "no command fails");
            if (message.icon == MessageIcon::None && message.detail.empty())
                Require(message.text.size() <= kMaxFilled, "explanation within the longest text");
        }
        m_platform.messages.clear();
        if (m_platform.ended)
            return;
        Require(m_window.question.size() <= kMaxQuestionCaption, "question caption within the longest text");
        for (std::size_t i = 0; i < 4; ++i) {
            Require(m_window.letters[i] == m_window.answers[i].visible, "a letter shows exactly with its option");
            Require(m_window.answers[i].visible == m_window.answers[0].visible, "options show and hide together");
        }
        Require(m_window.logo == !m_window.answers[0].visible, "the logo shows exactly when the options do not");
        Require(m_window.logoText == m_window.logo, "the logo text goes with the logo");
        const QuizSession& session = m_commands.session();
        Require(session.correctOption() >= 0 && session.correctOption() <= grammar::kOptionCount,
                "right option from 0 to 4");
        const int categories = session.header().categoryCount;
        Require(categories >= 0 && categories <= grammar::kMaxCategories, "category count from 0 to 10");
        Require(session.category() >= 0 && session.category() <= grammar::kMaxCategories,
                "category chosen from 0 (all) to 10");
        Require(session.score().right() >= 0 && session.score().wrong() >= 0, "counts never negative");
        Require(session.isLoaded() == (session.quiz() != nullptr), "a loaded session has its quiz");
        if (const Quiz* quiz = session.quiz()) {
            Require(quiz->lineCount() <= grammar::kMaxDataLines, "at most 32767 data lines");
            Require(quiz->lineCount() > 0, "a loaded quiz has data lines");
        }
    }

    std::string_view m_quizBytes;
    Files m_files;
    RandomSource m_random;
    // Indices outside the control arrays throw from the window's at(), which the
    // commands' boundary turns into a box that check() counts as a failure.
    StateWindow m_window;
    RecordingPlatform m_platform;
    WindowCommands m_commands;
};

}  // namespace

void RunQuizInput(std::span<const std::uint8_t> input, const std::filesystem::path& workDir)
{
    const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
    const auto split = bytes.find(kCommandSeparator);
    const std::string_view quiz = bytes.substr(0, split);
    std::span<const std::uint8_t> script(kDefaultScript);
    if (split != std::string_view::npos)
        script = input.subspan(split + kCommandSeparator.size());
    Runner(quiz, workDir).run(script);
}

}  // namespace kestrelon::fuzz
