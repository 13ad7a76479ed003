#pragma once
// Frm, the quiz player's one window, in Qt Widgets.
//
// The pieces: Frm builds the widgets (a fixed 347 x 185 client area below the menu
// bar) and is the QuizWindow that the engine writes to; WindowCommands holds the
// window's behaviour and owns the quiz object (Build, in CurrentQuiz) and the current
// file's path; a Platform (QtPlatform in the program, a test double in the tests)
// supplies the Open dialog, message boxes, settings, program directory and help
// viewer.
//
// The flow is one way per event: a widget signal or a key press calls one command of
// WindowCommands, which decides what it does (see there); the quiz object and the
// commands write the question, options, logo, OK and menu items back through the
// QuizWindow functions below, which touch only the widgets. Frm decides nothing
// itself. When a command has ended the program, Frm closes once the command has
// returned.
//
// Elements carry their names as objectNames: "Question", "Answer(1)" to "Answer(4)",
// "Label1(1)" to "Label1(4)", "Logo", "LogoText", "Ok"; menus "mFile", "mHelp";
// actions "mOpen", "SeparatorOpen", "mResetScore", "mSepClearScore", "mAll",
// "mcategory(1)" to "mcategory(10)", "mSepCategory", "mExit", "mHelpTopics", "mAbout".

#include "quizwindow.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace kestrelon {

class LogoBox;
class Platform;
class RandomSource;
class WindowCommands;

class Frm : public QMainWindow, public QuizWindow {
    Q_OBJECT

public:
    // platform and random must outlive the window.
    Frm(Platform& platform, RandomSource& random, QWidget* parent = nullptr);
    ~Frm() override;

    // The load event: start-up, run before the window is first shown; it may ask for
    // a quiz file. False when the program ended on the way: the window must then
    // never be shown.
    bool load();

    WindowCommands& commands() { return *m_commands; }

    void setTitle(const Text& title) override;
    void setAllVisible(bool visible) override;
    void setAllChecked(bool checked) override;
    Text allCaption() const override;
    void setCategoryCaption(int index, const Text& caption) override;
    Text categoryCaption(int index) const override;
    void setCategoryVisible(int index, bool visible) override;
    void setCategoryChecked(int index, bool checked) override;
    void setCategorySeparatorVisible(bool visible) override;
    void setQuestion(const Text& caption) override;
    void setAnswerCaption(int index, const Text& caption) override;
    void setAnswerVisible(int index, bool visible) override;
    bool answerVisible(int index) const override;
    void setAnswerSelected(int index, bool selected) override;
    bool answerSelected(int index) const override;
    void setLetterVisible(int index, bool visible) override;
    void setLogoVisible(bool visible) override;
    void setLogoTextVisible(bool visible) override;
    void setOkEnabled(bool enabled) override;
    void showExplanation(const Text& text) override;
    Text filename() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createElements();
    void createMenus();
    std::array<QWidget*, 5> tabStops() const;
    void setTabOrder();
    void focusFirst();
    // Runs one command, then closes the window if the command ended the program.
    template <class Command>
    void run(Command&& command);

    Platform& m_platform;
    std::unique_ptr<WindowCommands> m_commands;

    QLabel* m_question = nullptr;
    std::array<QRadioButton*, 4> m_answers{};
    std::array<QLabel*, 4> m_letters{};
    QButtonGroup* m_answerGroup = nullptr;
    LogoBox* m_logo = nullptr;
    QLabel* m_logoText = nullptr;
    QPushButton* m_ok = nullptr;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_all = nullptr;
    std::array<QAction*, 10> m_categories{};
    // Captions as the quiz file gave them; the actions show them with every "&"
    // doubled, so that no caption marks an access key.
    std::array<Text, 10> m_categoryCaptions;
    QAction* m_categorySeparator = nullptr;
};

}  // namespace kestrelon
