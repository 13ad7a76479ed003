#include "windowcommands.h"

#include "about.h"
#include "chelp.h"

namespace kestrelon {

namespace {

// Runs one step of a guarded command: a step that fails is passed over.
// Returns whether it completed.
template <class Step>
bool Guarded(Step&& step) noexcept
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

WindowCommands::WindowCommands(QuizWindow& window, Platform& platform, RandomSource& random)
    : m_window(window), m_platform(platform), m_random(random),
      CurrentQuiz(std::make_unique<Build>(window, random))
{
}

WindowCommands::~WindowCommands() = default;

void WindowCommands::newQuiz()
{
    // Built before the old one goes, so a failure keeps a quiz object in place.
    CurrentQuiz = std::make_unique<Build>(m_window, m_random);
}

void WindowCommands::endProgram()
{
    m_ended = true;
    m_platform.endProgram();
}

void WindowCommands::startUp()
{
    if (m_ended)
        return;
    if (Filename.empty()) {
        const Text fallback = AddBackslash(m_platform.programDirectory()) + Text(kDefaultQuiz);
        Filename = m_platform.readSetting(Text(kSection), Text(kKey), fallback);
    }
    for (int i = 1; i <= 4; ++i) {
        m_window.setAnswerVisible(i, false);
        m_window.setLetterVisible(i, false);
    }
    m_window.setAllVisible(false);
    m_window.setCategorySeparatorVisible(false);
    newQuiz();
    if (!FileExists(Filename)) {
        openFile(false);
        return;
    }
    if (CurrentQuiz->load(Filename))
        return;
    // A remembered file that does not load is as good as none: say why, then ask.
    m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, LoadErrorText(CurrentQuiz->loadError()));
    openFile(false);
}

void WindowCommands::open()
{
    openFile(true);
}

void WindowCommands::openFile(bool haveQuiz)
{
    if (m_ended)
        return;
    Text chosen;
    Guarded([&] {
        chosen = m_platform.openFileDialog(u"Select Quiz File", u"Quiz Files (*.txt)|*.txt",
                                           m_platform.programDirectory());
    });
    if (chosen.empty()) {
        bool keepCurrent = true;  // a failing test counts as yes
        Guarded([&] { keepCurrent = haveQuiz && !Filename.empty() && FileExists(Filename); });
        if (keepCurrent)
            return;
        Guarded([&] {
            m_platform.showMessage(u"You must select a quiz file to begin the quiz.  Exiting",
                                   MessageIcon::Warning, {});
        });
        endProgram();
        return;
    }

    Guarded([&] { newQuiz(); });
    for (int i = 1; i <= 10; ++i) {
        Guarded([&] { m_window.setCategoryChecked(i, false); });
        Guarded([&] { m_window.setCategoryVisible(i, false); });
    }
    Guarded([&] { m_window.setAllChecked(false); });
    Guarded([&] { m_window.setAllVisible(false); });
    Guarded([&] { m_window.setCategorySeparatorVisible(false); });

    bool loaded = false;
    Text reason = LoadErrorText({LoadFailure::Unreadable, 0, u"the program failed while reading it"});
    Guarded([&] {
        loaded = CurrentQuiz->load(chosen);
        reason = LoadErrorText(CurrentQuiz->loadError());
    });
    if (loaded) {
        Guarded([&] { Filename = chosen; });
        Guarded([&] { m_platform.writeSetting(Text(kSection), Text(kKey), Filename); });
    } else {
        bool previousExists = true;
        Guarded([&] { previousExists = haveQuiz && FileExists(Filename); });
        if (!previousExists) {
            Guarded([&] {
                m_platform.showMessage(u"Not a valid quiz file.  You must load a valid quiz to "
                                       u"use the Harborquest.  Exiting",
                                       MessageIcon::None, reason);
            });
            endProgram();
            return;
        }
        Guarded([&] { m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, reason); });
        Guarded([&] { CurrentQuiz->load(Filename); });
    }
    Guarded([&] { m_window.setAllChecked(false); });
    Guarded([&] { CurrentQuiz->DisplayQuestion(true); });
    Guarded([&] { showIntroductionIfBroken(); });
}

void WindowCommands::showIntroductionIfBroken()
{
    if (CurrentQuiz->isLoaded() || !m_window.answerVisible(1))
        return;
    for (int i = 1; i <= 4; ++i) {
        m_window.setAnswerVisible(i, false);
        m_window.setLetterVisible(i, false);
    }
    m_window.setLogoVisible(true);
    m_window.setLogoTextVisible(true);
    m_window.setQuestion(Text(kIntroduction));
    m_window.setOkEnabled(true);
}

void WindowCommands::allCategories()
{
    if (m_ended)
        return;
    for (int i = 1; i <= 10; ++i)
        m_window.setCategoryChecked(i, false);
    CurrentQuiz->vDefault = m_window.allCaption();
    CurrentQuiz->SetCatLoc(CurrentQuiz->vDefault);
    m_window.setAllChecked(true);
    CurrentQuiz->DisplayQuestion(true);
    showIntroductionIfBroken();
}

void WindowCommands::category(int index)
{
    if (m_ended || index < 1 || index > 10)
        return;
    m_window.setAllChecked(false);
    for (int i = 1; i <= 10; ++i)
        m_window.setCategoryChecked(i, false);
    CurrentQuiz->vDefault = m_window.categoryCaption(index);
    CurrentQuiz->SetCatLoc(CurrentQuiz->vDefault);
    m_window.setCategoryChecked(index, true);
    CurrentQuiz->DisplayQuestion(true);
    showIntroductionIfBroken();
}

void WindowCommands::answerClicked(int /*index*/)
{
    if (m_ended)
        return;
    m_window.setOkEnabled(true);
}

bool WindowCommands::keyPress(int key)
{
    if (key >= 97)
        key -= 32;
    const bool enter = key == kEnter;
    const bool letter = key >= 'A' && key <= 'D';
    if (m_ended)
        return enter || letter;
    if (enter) {
        ok();
    } else if (letter) {
        m_window.setAnswerSelected(key - 'A' + 1, true);
        m_window.setOkEnabled(true);
    }
    return enter || letter;
}

void WindowCommands::ok()
{
    if (m_ended)
        return;
    // OK on a quiz whose file failed to load reads the file again: an author who
    // has mended it plays on, one who has not is told why it fails, once while the
    // reason stays the same. That covers the reload at the end of a pass too.
    const bool broken = !CurrentQuiz->isLoaded() && !Filename.empty();
    CurrentQuiz->DisplayQuestion(false);
    if (CurrentQuiz->isLoaded()) {
        m_toldFailure.reset();
    } else if (broken && m_toldFailure != CurrentQuiz->loadError()) {
        m_toldFailure = CurrentQuiz->loadError();
        m_platform.showMessage(Text(kNotValid), MessageIcon::Warning, LoadErrorText(*m_toldFailure));
    }
    showIntroductionIfBroken();
}

void WindowCommands::resetScore()
{
    if (m_ended)
        return;
    CurrentQuiz->ResetScore();
}

void WindowCommands::exit()
{
    if (m_ended)
        return;
    endProgram();
}

void WindowCommands::helpTopics()
{
    if (m_ended)
        return;
    Guarded([&] {
        Chelp help(m_platform.helpViewer());
        // A folder at the top of a drive ends in its separator already.
        const Text path = AddBackslash(m_platform.programDirectory()) + Text(kHelpFile);
        help.Show(path, u"Main");
    });
}

void WindowCommands::about()
{
    if (m_ended)
        return;
    m_platform.showMessage(AboutText(ThisApplication()), MessageIcon::None, {});
}

}  // namespace kestrelon
