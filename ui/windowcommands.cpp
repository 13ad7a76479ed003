#include "windowcommands.h"

#include "about.h"
#include "helplauncher.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace kestrelon {

WindowCommands::WindowCommands(QuizWindow& window, Platform& platform, RandomSource& random)
    : m_window(window), m_platform(platform), m_random(random), m_session(std::make_unique<QuizSession>(random))
{
}

WindowCommands::~WindowCommands() = default;

template <class Command>
void WindowCommands::guarded(std::u16string_view name, Command&& command) noexcept
{
    const auto tell = [&](const std::string& what) noexcept {
        try {
            std::cerr << "kestrelon: " << ToUtf8(name) << " failed: " << what << std::endl;
            m_platform.showMessage(u"\"" + Text(name) + u"\" could not be finished.", MessageIcon::Warning,
                                   FromUtf8(what));
        } catch (...) {
            // The box itself failed: standard error has said it.
        }
    };
    try {
        command();
    } catch (const std::exception& error) {
        tell(error.what());
    } catch (...) {
        tell("an unknown error");
    }
}

Text WindowCommands::Introduction(TextView title)
{
    if (title.empty())
        return Text(kIntroduction);
    return u"Choose a file category or press OK to begin the quiz \"" + Text(title) + u"\".";
}

void WindowCommands::newSession()
{
    m_session = std::make_unique<QuizSession>(m_random);
}

void WindowCommands::endProgram()
{
    m_ended = true;
    m_platform.endProgram();
}

void WindowCommands::showLoad(const LoadReport& report)
{
    showLoad(report, *m_session);
}

void WindowCommands::showLoad(const LoadReport& report, const QuizSession& session)
{
    if (report.header) {
        m_menu = *report.header;
        m_window.setTitle(m_menu.title);
        for (int k = 1; k <= grammar::kMaxCategories; ++k) {
            const Text& name = m_menu.categories[static_cast<std::size_t>(k - 1)];
            m_window.setMenuItemCaption(menus::category(k), name);
            m_window.setMenuItemVisible(menus::category(k), !name.empty());
        }
        m_window.setMenuItemVisible(menus::Item::All, m_menu.categoryCount >= 2);
        m_window.setMenuItemVisible(menus::Item::SepCategory, m_menu.categoryCount >= 1);
    }
    if (report.loaded) {
        const int category = session.category();
        m_window.setMenuItemChecked(category == 0 ? menus::Item::All : menus::category(category), true);
    }
}

void WindowCommands::showStep(const Step& step)
{
    if (step.explanation)
        m_platform.showMessage(*step.explanation, MessageIcon::None, {});
    if (step.reload)
        showLoad(*step.reload);
    m_window.setOptionsShown(step.optionsShown);
    switch (step.shows) {
    case Step::Shows::Unchanged:
        break;
    case Step::Shows::Question:
        m_window.setQuestion(step.question.text);
        for (int i = 1; i <= grammar::kOptionCount; ++i)
            m_window.setAnswerCaption(i, step.question.options[static_cast<std::size_t>(i - 1)]);
        m_selected = 0;
        m_window.setAnswerSelected(0);
        m_window.setOkEnabled(false);
        break;
    case Step::Shows::Score:
        m_window.setQuestion(step.scoreLine);
        m_window.setOkEnabled(true);
        break;
    case Step::Shows::Introduction:
        m_window.setQuestion(Text(kIntroduction));
        m_window.setOkEnabled(true);
        break;
    }
    showMistakeItems();
    if (step.finished)
        recordPass(*step.finished);
}

void WindowCommands::showMistakeItems()
{
    const bool mistakes = m_session->hasMistakes();
    m_window.setMenuItemEnabled(menus::Item::ReviewMistakes, mistakes);
    m_window.setMenuItemEnabled(menus::Item::PractiseMistakes, mistakes);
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
        m_platform.showMessage(Text(appended.recorded ? kHistoryPastItsLimit : kHistoryNotSaved), MessageIcon::Warning,
                               *appended.problem);
    }
}

void WindowCommands::review()
{
    if (!m_session->hasMistakes())
        return;
    if (m_platform.showList(ReviewWindow(*m_session->lastPass())) == kPractiseButton)
        practise();
}

void WindowCommands::practise()
{
    if (!m_session->hasMistakes())
        return;
    const Step step = m_session->practise();
    if (step.shows != Step::Shows::Unchanged) {
        showStep(step);
    } else if (!m_session->isLoaded()) {
        m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, FailureText(m_filename, m_session->loadError()));
    } else {
        m_platform.showMessage(Text(kNothingToPractise), MessageIcon::Warning, {});
    }
}

void WindowCommands::showHistory()
{
    const Text folder = m_platform.dataDirectory();
    const auto path = ToPath(folder);
    HistoryStore::Reading reading;
    Text historyFile;
    if (!folder.empty() && path) {
        const HistoryStore store(*path);
        reading = store.read();
        historyFile = store.file().u16string();
    }
    m_platform.showList(HistoryWindow(m_session->header().title, m_filename, reading, historyFile));
}

Text WindowCommands::PolicyFileFails(const Text& path)
{
    return u"The administrator of this computer sets the quiz file \"" + path
         + u"\", which cannot be opened. Only the administrator can change it.";
}

Text WindowCommands::PresetFileFails(const Text& path)
{
    return u"The administrator of this computer sets the quiz file \"" + path
         + u"\" to start with, which cannot be opened. Open another quiz file, or ask the administrator.";
}

Text WindowCommands::FailureText(const Text& path, const LoadError& error)
{
    switch (error.failure) {
    case LoadFailure::Missing:
        return u"the file \"" + path + u"\" does not exist";
    case LoadFailure::Unreadable:
        return u"the file \"" + path + u"\" cannot be read: " + error.detail;
    default:
        return LoadErrorText(error);
    }
}

namespace {

// "a", "a" and "b", "a", "b" and "c", each in quotes.
Text QuotedList(const std::vector<Text>& words)
{
    Text list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            list += i + 1 == words.size() ? u" and " : u", ";
        list += u"\"" + words[i] + u"\"";
    }
    return list;
}

}  // namespace

Text WindowCommands::NotOpened(const std::vector<Text>& files)
{
    return QuotedList(files) + (files.size() == 1 ? u" was not opened." : u" were not opened.");
}

Text WindowCommands::UnknownOptions(const std::vector<Text>& options)
{
    const Text& title = ThisApplication().title;
    return QuotedList(options)
         + (options.size() == 1 ? u" is not an option of " + title + u", and was not opened as a quiz file."
                                : u" are not options of " + title + u", and were not opened as quiz files.");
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
    guarded(u"Start-up", [&] {
        m_window.setOptionsShown(false);
        m_window.setMenuItemVisible(menus::Item::All, false);
        m_window.setMenuItemVisible(menus::Item::SepCategory, false);
        newSession();
        showMistakeItems();
        if (!arguments.unknownOptions.empty()) {
            const Text told = UnknownOptions(arguments.unknownOptions);
            std::cerr << "kestrelon: " << ToUtf8(told) << '\n';
            m_platform.showMessage(told, MessageIcon::Warning, u"kestrelon --help lists the options.");
        }
        // The policy first, from the machine's store, before anything of the user's
        // is read: whatever the user's settings are, they cannot undo it.
        const Text fixed = m_platform.policySetting(Text(kPolicyKey));
        m_fixed = !fixed.empty();
        m_window.setMenuItemEnabled(menus::Item::Open, !m_fixed);
        if (m_fixed) {
            std::vector<Text> named = arguments.notOpened;
            if (!arguments.file.empty())
                named.insert(named.begin(), arguments.file);
            if (!named.empty())
                m_platform.showMessage(Text(kFixedByPolicy), MessageIcon::Warning, NotOpened(named));
            loadAdministrators(fixed, true);
            return;
        }
        if (!arguments.notOpened.empty())
            m_platform.showMessage(u"Only one quiz file opens at a time.", MessageIcon::Warning,
                                   NotOpened(arguments.notOpened));
        if (!arguments.file.empty()) {
            openChosen(arguments.file, false);
            return;
        }

        m_remembered = m_platform.readSetting(Text(kSection), Text(kKey), {});
        // No path is that long: the setting is damaged, and costs nothing more.
        if (m_remembered.size() > kMaxPathChars) {
            std::cerr << "kestrelon: the remembered quiz file's name is longer than a path can be; "
                         "it is set aside\n";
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
                m_window.setQuestion(Introduction(m_menu.title));
                return;
            }
        }
        // A remembered file that is gone or broken gives way to what the machine
        // offers; it is told only when nothing else loads.
        const auto passedOver = [&] {
            if (remembered)
                std::cerr << "kestrelon: the quiz file opened last is passed over: "
                          << ToUtf8(FailureText(m_remembered, remembered->report.error)) << '\n';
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
                m_window.setQuestion(Introduction(m_menu.title));
                return;
            }
        }
        // Nothing to fall back on: say why, then ask. Without a sample quiz beside
        // the program the dialog says enough.
        if (remembered) {
            take(*remembered, m_remembered);
            m_platform.showMessage(Text(kNotValid), MessageIcon::Warning,
                                   FailureText(m_remembered, m_session->loadError()));
        } else if (fromSample) {
            take(*fromSample, sample);
            if (m_session->loadError().failure != LoadFailure::Missing)
                m_platform.showMessage(Text(kNotValid), MessageIcon::Warning,
                                       FailureText(sample, m_session->loadError()));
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
        m_window.setQuestion(Introduction(m_menu.title));
        return;
    }
    m_platform.showMessage(fixed ? PolicyFileFails(path) : PresetFileFails(path), MessageIcon::Warning,
                           LoadErrorText(report.error));
    m_window.setQuestion(Text(kIntroduction));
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
            for (int k = 1; k <= grammar::kMaxCategories; ++k)
                m_window.setMenuItemChecked(menus::category(k), false);
            pickCategory(menus::readCaption(menus::entry(menus::Item::All).caption), menus::Item::All);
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
            m_platform.showChecker(m_filename);
            break;
        case menus::Item::HelpTopics: {
            // A folder at the top of a drive ends in its separator already.
            HelpLauncher(m_platform.helpViewer())
                .show(WithSeparator(m_platform.programDirectory()) + Text(kHelpFile), u"Main");
            break;
        }
        case menus::Item::About:
            m_platform.showMessage(AboutText(ThisApplication()), MessageIcon::None, {});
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
    guarded(m_menu.categories[static_cast<std::size_t>(index - 1)], [&] {
        m_window.setMenuItemChecked(menus::Item::All, false);
        for (int k = 1; k <= grammar::kMaxCategories; ++k)
            m_window.setMenuItemChecked(menus::category(k), false);
        pickCategory(m_menu.categories[static_cast<std::size_t>(index - 1)], menus::category(index));
    });
}

void WindowCommands::pickCategory(const Text& name, menus::Item mark)
{
    m_session->chooseCategory(name);
    m_window.setMenuItemChecked(mark, true);
    showStep(m_session->askAgain());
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
        if (program && (folder.lexically_normal() == program->lexically_normal()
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
        m_platform.showMessage(Text(kFixedByPolicy), MessageIcon::Warning, {});
        return;
    }
    const Text chosen = m_platform.openFileDialog(u"Select Quiz File", u"Quiz Files (*.txt)|*.txt", dialogFolder());
    if (chosen.empty()) {
        if (haveQuiz && !m_filename.empty() && FileExists(m_filename))
            return;
        m_platform.showMessage(u"You must select a quiz file to begin the quiz.  Exiting", MessageIcon::Warning, {});
        endProgram();
        return;
    }
    openChosen(chosen, haveQuiz);
}

void WindowCommands::openChosen(const Text& chosen, bool haveQuiz)
{
    for (int k = 1; k <= grammar::kMaxCategories; ++k) {
        m_window.setMenuItemChecked(menus::category(k), false);
        m_window.setMenuItemVisible(menus::category(k), false);
    }
    m_window.setMenuItemChecked(menus::Item::All, false);
    m_window.setMenuItemVisible(menus::Item::All, false);
    m_window.setMenuItemVisible(menus::Item::SepCategory, false);

    // The chosen file is read into a session of its own: the one on screen goes only
    // when the new one replaces it.
    auto chosenSession = std::make_unique<QuizSession>(m_random);
    const LoadReport report = chosenSession->load(chosen);
    showLoad(report, *chosenSession);
    if (report.loaded) {
        m_session = std::move(chosenSession);
        m_filename = chosen;
        remember(m_filename);
    } else {
        const Text reason = FailureText(chosen, report.error);
        if (!haveQuiz || !FileExists(m_filename)) {
            // At start-up the reason goes first, and the dialog asks for another file.
            if (m_filename.empty()) {
                m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, reason);
                openFile(false);
                return;
            }
            m_platform.showMessage(u"Not a valid quiz file.  You must load a valid quiz to use "
                                       + ThisApplication().title + u".  Exiting",
                                   MessageIcon::None, reason);
            endProgram();
            return;
        }
        m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, reason);
        newSession();
        showLoad(m_session->load(m_filename));
    }
    m_window.setMenuItemChecked(menus::Item::All, false);
    showStep(m_session->askAgain());
}

void WindowCommands::remember(const Text& path)
{
    if (m_platform.writeSetting(Text(kSection), Text(kKey), path) || m_toldNotRemembered)
        return;
    m_toldNotRemembered = true;
    m_platform.showMessage(ThisApplication().title + u" cannot save its settings, so it will not remember this quiz "
                                                     u"file next time.",
                           MessageIcon::Warning, {});
}

void WindowCommands::selectAnswer(int option)
{
    m_selected = option;
    m_window.setAnswerSelected(option);
    m_window.setOkEnabled(true);
}

void WindowCommands::answerClicked(int index)
{
    if (m_ended || index < 1 || index > grammar::kOptionCount)
        return;
    guarded(u"Select", [&] { selectAnswer(index); });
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
        guarded(u"Select", [&] { chooseByKey(option); });
    return enter || option != 0;
}

bool WindowCommands::keyPress(Arrow arrow, int on)
{
    if (m_ended || on < 1 || on > grammar::kOptionCount)
        return true;
    const bool forward = arrow == Arrow::Down || arrow == Arrow::Right;
    const int option = (on - 1 + (forward ? 1 : grammar::kOptionCount - 1)) % grammar::kOptionCount + 1;
    guarded(u"Select", [&] { chooseByKey(option); });
    return true;
}

void WindowCommands::chooseByKey(int option)
{
    selectAnswer(option);
    m_window.focusAnswer(option);
}

void WindowCommands::ok()
{
    if (m_ended)
        return;
    guarded(u"OK", [&] {
        // OK on a quiz whose file failed to load reads the file again: an author who
        // has mended it plays on, one who has not is told why it fails, once while
        // the reason stays the same. That covers the reload at the end of a pass too.
        const bool broken = !m_session->isLoaded() && !m_filename.empty();
        showStep(m_session->answer(m_selected != 0 ? std::optional<int>(m_selected) : std::nullopt));
        if (m_session->isLoaded()) {
            m_toldFailure.reset();
        } else if (broken && m_toldFailure != m_session->loadError()) {
            m_toldFailure = m_session->loadError();
            m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, FailureText(m_filename, *m_toldFailure));
        }
    });
}

}  // namespace kestrelon
