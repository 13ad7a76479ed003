#include "windowcommands.h"

#include "about.h"
#include "accessibility.h"
#include "helplauncher.h"
#include "paths.h"
#include "utf8.h"

#include <exception>
#include <filesystem>
#include <cstdio>
#include <system_error>

namespace kestrelon {

// The session is made here, not only in startUp, so that session() has something to refer to from
// the start.
WindowCommands::WindowCommands(QuizWindow& window, Platform& platform, RandomSource& random)
    : m_window(window), m_platform(platform), m_random(random), m_session(std::make_unique<QuizSession>(random))
{
}

namespace {

// A line on the standard error through stdio: the iostreams' set-up would cost
// every start about 300 KiB of the C++ library's pages for lines few starts write.
void Log(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

WindowCommands::~WindowCommands() = default;

template <class Command>
void WindowCommands::guarded(std::u16string_view name, Command&& command) noexcept
{
    const auto report = [&](const std::string& what) noexcept {
        try {
            Log("kestrelon: " + ToUtf8(name) + " failed: " + what + "\n");
            // TRANSLATORS: {command} is a menu item's or button's name, "Open" or "OK".
            tell(Format(Tr(u"\"{command}\" could not be finished."), {{u"command", Text(name)}}), MessageIcon::Warning,
                 FromUtf8(what));
        } catch (...) {
            // The box itself failed: standard error has said it.
        }
    };
    try {
        command();
        present();
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("an unknown error");
    }
}

Text WindowCommands::Introduction(TextView title)
{
    if (title.empty())
        return Tr(kIntroduction);
    return Format(Tr(kIntroductionTitled), {{u"title", Text(title)}});
}

Text WindowCommands::WrongHeading(int option, TextView caption)
{
    if (option < 1 || option > grammar::kOptionCount)
        return Tr(kNothingChosenHeading);
    // The option's letter as its label shows it in the interface's language.
    Text letter = layout::shownText(layout::element(layout::letter(option)));
    if (letter.ends_with(u'.'))
        letter.pop_back();
    return Format(Tr(kWrongHeading), {{u"letter", letter}, {u"answer", Text(caption)}});
}

void WindowCommands::showIntroduction()
{
    const Text& title = m_menu.title;
    WindowState::Span yields;
    // The title stands where its placeholder did, whatever the language puts before it.
    if (const auto at = Tr(kIntroductionTitled).find(u"{title}"); !title.empty() && at != Text::npos)
        yields = {at, title.size()};
    m_state.showQuestion(Introduction(title), yields);
}

void WindowCommands::present()
{
    Lay(m_state, m_shown, m_window.measure());
    if (m_state != m_shown)
        m_window.draw(m_state);
    // A focus given is given once.
    m_state.focus = 0;
    m_shown = m_state;
}

void WindowCommands::tell(const Text& text, MessageIcon icon, const Text& detail)
{
    // The box stands over the window as it is by then.
    present();
    m_platform.showMessage(text, icon, detail);
}

void WindowCommands::newSession()
{
    m_session = std::make_unique<QuizSession>(m_random);
}

void WindowCommands::endProgram()
{
    m_ended = true;
    present();
    m_platform.endProgram();
}

void WindowCommands::clearMenus()
{
    for (int k = 1; k <= grammar::kMaxCategories; ++k) {
        m_state.item(menus::category(k)).checked = false;
        m_state.item(menus::category(k)).visible = false;
    }
    m_state.item(menus::Item::All).checked = false;
    m_state.item(menus::Item::All).visible = false;
    m_state.item(menus::Item::SepCategory).visible = false;
}

void WindowCommands::showLoad(const LoadReport& report)
{
    if (report.header) {
        m_menu = *report.header;
        m_state.title = m_menu.title;
        for (int k = 1; k <= grammar::kMaxCategories; ++k) {
            const Text& name = m_menu.categories[static_cast<std::size_t>(k - 1)];
            m_state.item(menus::category(k)).caption = name;
            m_state.item(menus::category(k)).visible = !name.empty();
        }
        m_state.item(menus::Item::All).visible = m_menu.categoryCount >= 2;
        m_state.item(menus::Item::SepCategory).visible = m_menu.categoryCount >= 1;
    }
    if (report.loaded)
        markCategory(report.category);
}

void WindowCommands::markCategory(int category)
{
    m_state.item(menus::Item::All).checked = category == 0;
    for (int k = 1; k <= grammar::kMaxCategories; ++k)
        m_state.item(menus::category(k)).checked = k == category;
}

void WindowCommands::showStep(const Step& step, const Text& heading)
{
    m_state.mark.clear();
    if (step.explanation) {
        present();
        m_platform.showExplanation(heading.empty() ? Tr(kNothingChosenHeading) : heading, *step.explanation);
    }
    if (step.reload)
        showLoad(*step.reload);
    m_state.showOptions(step.optionsShown);
    switch (step.shows) {
    case Step::Shows::Unchanged:
        break;
    case Step::Shows::Question:
        m_state.showQuestion(step.question.text);
        for (int i = 1; i <= grammar::kOptionCount; ++i)
            m_state.answers[static_cast<std::size_t>(i - 1)].caption =
                step.question.options[static_cast<std::size_t>(i - 1)];
        m_state.selectAnswer(0);
        m_state.ok = false;
        break;
    case Step::Shows::Score:
        m_state.showQuestion(step.scoreLine);
        m_state.ok = true;
        break;
    case Step::Shows::Introduction:
        m_state.showQuestion(Tr(kIntroduction));
        m_state.ok = true;
        break;
    }
    showMistakeItems(step.mistakes);
    m_state.passMark = step.practising ? Tr(kPracticeMark) : Text();
    if (step.finished)
        recordPass(*step.finished);
}

void WindowCommands::showMistakeItems(bool mistakes)
{
    m_state.item(menus::Item::ReviewMistakes).enabled = mistakes;
    m_state.item(menus::Item::PractiseMistakes).enabled = mistakes;
}

bool WindowCommands::hasMistakes() const
{
    return m_state.itemEnabled(menus::Item::ReviewMistakes);
}

void WindowCommands::recordPass(const PassRecord& pass)
{
    const Text folder = m_platform.dataDirectory();
    const auto path = ToPath(folder);
    if (folder.empty() || !path)
        return;
    const auto appended = HistoryStore(*path).append(MakeHistoryRecord(pass, m_filename, m_platform.currentTime()));
    if (appended.problem && !m_toldHistoryFailure) {
        m_toldHistoryFailure = true;
        tell(Tr(appended.recorded ? kHistoryPastItsLimit : kHistoryNotSaved), MessageIcon::Warning, *appended.problem);
    }
}

void WindowCommands::review()
{
    if (!hasMistakes())
        return;
    present();
    if (m_platform.showList(ReviewWindow(*m_session->lastPass())) == kPractiseButton)
        practise();
}

void WindowCommands::practise()
{
    if (!hasMistakes())
        return;
    const Step step = m_session->practise();
    if (step.shows != Step::Shows::Unchanged) {
        showStep(step);
        // A pupil who does not see the window hears which pass begins.
        if (step.shows == Step::Shows::Question)
            m_state.announce({Tr(accessibility::kPracticeStarts), step.question.text});
    } else if (!step.loaded) {
        tell(Tr(kNotValid), MessageIcon::Warning, FailureText(m_filename, step.error));
    } else {
        tell(Tr(kNothingToPractise), MessageIcon::Warning, {});
    }
}

void WindowCommands::showHistory()
{
    const Text folder = m_platform.dataDirectory();
    const auto path = ToPath(folder);
    HistoryStore::Reading reading;
    const bool kept = !folder.empty() && path;
    if (kept)
        reading = HistoryStore(*path).read();
    present();
    m_platform.showList(HistoryWindow(m_session->header().title, m_filename, reading, kept));
}

Text WindowCommands::PolicyFileFails(const Text& path)
{
    return Format(Tr(u"The administrator of this computer sets the quiz file \"{file}\", which cannot be opened. "
                     "Only the administrator can change it."),
                  {{u"file", path}});
}

Text WindowCommands::PresetFileFails(const Text& path)
{
    return Format(Tr(u"The administrator of this computer sets the quiz file \"{file}\" to start with, which cannot "
                     "be opened. Open another quiz file, or ask the administrator."),
                  {{u"file", path}});
}

Text WindowCommands::FailureText(const Text& path, const LoadError& error)
{
    switch (error.failure) {
    case LoadFailure::Missing:
        return Format(Tr(u"the file \"{file}\" does not exist"), {{u"file", path}});
    case LoadFailure::Unreadable:
        // TRANSLATORS: {reason} is the system's own message.
        return Format(Tr(u"the file \"{file}\" cannot be read: {reason}"),
                      {{u"file", path}, {u"reason", error.detail}});
    default:
        return LoadErrorText(error);
    }
}

namespace {

Text Quoted(const Text& word)
{
    // TRANSLATORS: the quotation marks around a file's name in a list of them.
    return Format(Tr(u"\"{text}\""), {{u"text", word}});
}

// "a", "a" and "b", "a", "b" and "c", each in quotes.
Text QuotedList(const std::vector<Text>& words)
{
    Text list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            list = Format(i + 1 == words.size() ? Tr(u"{list} and {last}") : Tr(u"{list}, {next}"),
                          {{u"list", list}, {u"last", Quoted(words[i])}, {u"next", Quoted(words[i])}});
        else
            list = Quoted(words[i]);
    }
    return list;
}

}  // namespace

Text WindowCommands::NotOpened(const std::vector<Text>& files)
{
    return Format(TrN(u"{files} was not opened.", u"{files} were not opened.", static_cast<long long>(files.size())),
                  {{u"files", QuotedList(files)}});
}

Text WindowCommands::UnknownOptions(const std::vector<Text>& options)
{
    const Text& title = ThisApplication().title;
    return Format(TrN(u"{options} is not an option of {program}, and was not opened as a quiz file.",
                      u"{options} are not options of {program}, and were not opened as quiz files.",
                      static_cast<long long>(options.size())),
                  {{u"options", QuotedList(options)}, {u"program", title}});
}

void WindowCommands::startUp(const Text& named)
{
    StartArguments arguments;
    arguments.file = named;
    startUp(arguments);
}

void WindowCommands::startUp(const StartArguments& arguments)
{
    if (m_ended)
        return;
    guarded(Tr(u"Start-up"), [&] {
        m_state.showOptions(false);
        m_state.item(menus::Item::All).visible = false;
        m_state.item(menus::Item::SepCategory).visible = false;
        newSession();
        showMistakeItems(false);
        if (!arguments.unknownOptions.empty()) {
            const Text told = UnknownOptions(arguments.unknownOptions);
            Log("kestrelon: " + ToUtf8(told) + "\n");
            tell(told, MessageIcon::Warning, Tr(u"kestrelon --help lists the options."));
        }
        // The policy first, from the machine's store, before anything of the user's
        // is read: whatever the user's settings are, they cannot undo it.
        const Text fixed = m_platform.policySetting(Text(kPolicyKey));
        m_fixed = !fixed.empty();
        m_state.item(menus::Item::Open).enabled = !m_fixed;
        if (m_fixed) {
            std::vector<Text> named = arguments.notOpened;
            if (!arguments.file.empty())
                named.insert(named.begin(), arguments.file);
            if (!named.empty())
                tell(Tr(kFixedByPolicy), MessageIcon::Warning, NotOpened(named));
            loadAdministrators(fixed, true);
            return;
        }
        if (!arguments.notOpened.empty())
            tell(Tr(u"Only one quiz file opens at a time."), MessageIcon::Warning, NotOpened(arguments.notOpened));
        if (!arguments.file.empty()) {
            if (openChosen(arguments.file, false))
                openFile(false);
            return;
        }

        m_remembered = m_platform.readSetting(Text(kSection), Text(kKey), {});
        // No path is that long: the setting is damaged, and costs nothing more.
        if (m_remembered.size() > kMaxPathChars) {
            Log("kestrelon: the remembered quiz file's name is longer than a path can be; "
                "it is set aside\n");
            m_remembered.clear();
        }
        // Each file is read into a session of its own, which goes on screen only
        // once it is the one chosen.
        struct Tried {
            std::unique_ptr<QuizSession> session;
            LoadReport report;
        };
        const auto tryLoad = [&](const Text& path) {
            Tried tried{std::make_unique<QuizSession>(m_random), {}};
            tried.report = tried.session->load(path);
            return tried;
        };
        const auto take = [&](Tried& tried, const Text& path) {
            m_session = std::move(tried.session);
            m_filename = path;
            showLoad(tried.report);
        };
        std::optional<Tried> remembered;
        if (!m_remembered.empty()) {
            remembered = tryLoad(m_remembered);
            if (remembered->report.loaded) {
                take(*remembered, m_remembered);
                showIntroduction();
                return;
            }
        }
        // A remembered file that is gone or broken gives way to what the machine
        // offers; it is told only when nothing else loads.
        const auto passedOver = [&] {
            if (remembered)
                Log("kestrelon: the quiz file opened last is passed over: "
                    + ToUtf8(FailureText(m_remembered, remembered->report.error)) + "\n");
        };
        if (const Text preset = m_platform.presetSetting(Text(kSection), Text(kKey)); !preset.empty()) {
            passedOver();
            loadAdministrators(preset, false);
            return;
        }
        const Text sample = WithSeparator(m_platform.programDirectory()) + Text(kDefaultQuiz);
        std::optional<Tried> fromSample;
        if (sample != m_remembered) {
            fromSample = tryLoad(sample);
            if (fromSample->report.loaded) {
                passedOver();
                take(*fromSample, sample);
                showIntroduction();
                return;
            }
        }
        // Nothing to fall back on: say why, then ask. Without a sample quiz beside
        // the program the dialog says enough.
        if (remembered) {
            take(*remembered, m_remembered);
            tell(Tr(kNotValid), MessageIcon::Warning, FailureText(m_remembered, remembered->report.error));
        } else if (fromSample) {
            take(*fromSample, sample);
            if (fromSample->report.error.failure != LoadFailure::Missing)
                tell(Tr(kNotValid), MessageIcon::Warning, FailureText(sample, fromSample->report.error));
        }
        openFile(false);
    });
}

void WindowCommands::loadAdministrators(const Text& path, bool fixed)
{
    m_filename = path;
    const LoadReport report = m_session->load(path);
    showLoad(report);
    if (report.loaded) {
        showIntroduction();
        return;
    }
    tell(fixed ? PolicyFileFails(path) : PresetFileFails(path), MessageIcon::Warning, LoadErrorText(report.error));
    m_state.showQuestion(Tr(kIntroduction));
    // Told: OK tries the file again, and speaks only of another reason.
    m_toldFailure = report.error;
}

void WindowCommands::choose(menus::Item item)
{
    if (m_ended)
        return;
    if (const int index = menus::categoryOf(item)) {
        category(index);
        return;
    }
    guarded(menus::commandName(item), [&] {
        switch (item) {
        case menus::Item::Open:
            openFile(true);
            break;
        case menus::Item::ResetScore:
            m_session->resetScore();
            break;
        case menus::Item::All:
            chooseCategory(0);
            break;
        case menus::Item::Exit:
            endProgram();
            break;
        case menus::Item::ReviewMistakes:
            review();
            break;
        case menus::Item::PractiseMistakes:
            practise();
            break;
        case menus::Item::ScoreHistory:
            showHistory();
            break;
        case menus::Item::CheckQuiz:
            // Also, and most of all, a file that does not load.
            present();
            m_platform.showChecker(m_filename);
            break;
        case menus::Item::HelpTopics: {
            // A folder at the top of a drive ends in its separator already.
            present();
            HelpLauncher(m_platform.helpViewer())
                .show(WithSeparator(m_platform.programDirectory()) + Text(kHelpFile), u"Main");
            break;
        }
        case menus::Item::About:
            tell(AboutText(ThisApplication()), MessageIcon::None, {});
            break;
        default:
            break;  // separators
        }
    });
}

void WindowCommands::category(int index)
{
    if (m_ended || index < 1 || index > grammar::kMaxCategories)
        return;
    guarded(m_menu.categories[static_cast<std::size_t>(index - 1)], [&] { chooseCategory(index); });
}

void WindowCommands::chooseCategory(int index)
{
    const Step step = m_session->chooseCategory(index);
    markCategory(step.category);
    showStep(step);
}

Text WindowCommands::dialogFolder() const
{
    const auto program = ToPath(m_platform.programDirectory());
    for (const Text& quiz : {m_filename, m_remembered}) {
        const auto path = ToPath(quiz);
        if (!path || !path->has_parent_path())
            continue;
        const std::filesystem::path folder = path->parent_path();
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            continue;
        // The sample beside the program is no folder of the user's.
        if (program
            && (folder.lexically_normal() == program->lexically_normal()
                || std::filesystem::equivalent(folder, *program, error)))
            continue;
        return folder.u16string();
    }
    return m_platform.documentsDirectory();
}

void WindowCommands::openFile(bool haveQuiz)
{
    // Greyed out in the menu; a key or a script that still gets here is told why.
    if (m_fixed) {
        tell(Tr(kFixedByPolicy), MessageIcon::Warning, {});
        return;
    }
    // While no quiz file has been named yet a file that is not valid asks again;
    // any other answer ends the asking.
    for (;;) {
        present();
        const Text chosen = m_platform.openFileDialog(Tr(u"Select Quiz File"), Tr(u"Quiz Files (*.txt)|*.txt"),
                                                      dialogFolder());
        if (chosen.empty()) {
            if (haveQuiz && !m_filename.empty() && FileExists(m_filename))
                return;
            tell(Tr(u"You must select a quiz file to begin the quiz.  Exiting"), MessageIcon::Warning, {});
            endProgram();
            return;
        }
        if (!openChosen(chosen, haveQuiz))
            return;
    }
}

bool WindowCommands::openChosen(const Text& chosen, bool haveQuiz)
{
    // The chosen file is read into a session of its own, so that one that fails
    // does not take the file on screen with it.
    auto chosenSession = std::make_unique<QuizSession>(m_random);
    const LoadReport report = chosenSession->load(chosen);
    if (report.loaded) {
        m_session = std::move(chosenSession);
        m_filename = chosen;
        clearMenus();
        showLoad(report);
        remember(m_filename);
    } else {
        const Text reason = FailureText(chosen, report.error);
        if (!haveQuiz || !FileExists(m_filename)) {
            clearMenus();
            showLoad(report);
            // At start-up the reason goes first, and the dialog asks for another file.
            if (m_filename.empty()) {
                tell(Tr(kNotValid), MessageIcon::Warning, reason);
                return true;
            }
            tell(Format(Tr(u"Not a valid quiz file.  You must load a valid quiz to use {program}.  Exiting"),
                        {{u"program", ThisApplication().title}}),
                 MessageIcon::None, reason);
            endProgram();
            return false;
        }
        tell(Tr(kNotValid), MessageIcon::Warning, reason);
        // The file on screen is read again into a new session: the quiz goes on from
        // its start, and its score starts again.
        newSession();
        clearMenus();
        showLoad(m_session->load(m_filename));
    }
    m_state.item(menus::Item::All).checked = false;
    showStep(m_session->askAgain());
    return false;
}

void WindowCommands::remember(const Text& path)
{
    if (m_platform.writeSetting(Text(kSection), Text(kKey), path) || m_toldNotRemembered)
        return;
    m_toldNotRemembered = true;
    tell(Format(Tr(u"{program} cannot save its settings, so it will not remember this quiz file next time."),
                {{u"program", ThisApplication().title}}),
         MessageIcon::Warning, {});
}

void WindowCommands::selectAnswer(int option)
{
    m_state.selectAnswer(option);
    m_state.ok = true;
}

void WindowCommands::answerClicked(int index)
{
    if (m_ended || index < 1 || index > grammar::kOptionCount)
        return;
    guarded(Tr(u"Select"), [&] { selectAnswer(index); });
}

bool WindowCommands::keyPress(int key)
{
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    const bool enter = key == kEnter;
    int option = 0;
    if (key >= 'A' && key < 'A' + grammar::kOptionCount)
        option = key - 'A' + 1;
    else if (key >= '1' && key < '1' + grammar::kOptionCount)
        option = key - '1' + 1;
    if (m_ended)
        return enter || option != 0;
    if (enter)
        ok();
    else if (option != 0)
        guarded(Tr(u"Select"), [&] { chooseByKey(option); });
    return enter || option != 0;
}

bool WindowCommands::keyPress(Arrow arrow, int on)
{
    if (m_ended || on < 1 || on > grammar::kOptionCount)
        return true;
    const bool forward = arrow == Arrow::Down || arrow == Arrow::Right;
    const int option = (on - 1 + (forward ? 1 : grammar::kOptionCount - 1)) % grammar::kOptionCount + 1;
    guarded(Tr(u"Select"), [&] { chooseByKey(option); });
    return true;
}

void WindowCommands::chooseByKey(int option)
{
    selectAnswer(option);
    m_state.focus = option;
}

void WindowCommands::ok()
{
    if (m_ended)
        return;
    guarded(menus::readCaption(layout::shownText(layout::element(layout::Id::Ok))), [&] {
        // OK on a quiz whose file failed to load reads the file again: an author who
        // has mended it plays on, one who has not is told why it fails, once while
        // the reason stays the same. That covers the reload at the end of a pass too.
        const bool broken = !m_session->isLoaded() && !m_filename.empty();
        const int selected = m_state.selectedAnswer();
        const bool asked = m_state.answers[0].visible;
        const bool right = asked && selected != 0 && selected == m_session->correctOption();
        const Text heading =
            asked
                ? WrongHeading(selected, selected != 0
                                             ? TextView(m_state.answers[static_cast<std::size_t>(selected - 1)].caption)
                                             : TextView())
                : Text();
        const Step step = m_session->answer(selected != 0 ? std::optional<int>(selected) : std::nullopt);
        showStep(step, heading);
        // Said in the window, not in a box: the next question is already there.
        if (right)
            m_state.mark = Tr(kRightMark);
        if (step.loaded) {
            m_toldFailure.reset();
        } else if (broken && m_toldFailure != step.error) {
            m_toldFailure = step.error;
            tell(Tr(kNotValid), MessageIcon::Warning, FailureText(m_filename, *m_toldFailure));
        }
    });
}

}  // namespace kestrelon
