#pragma once
// MainWindow, the quiz player's one window, in Qt Widgets.
//
// The pieces: MainWindow builds the widgets from the shared layout table (a fixed
// 347 x 185 client area below the menu bar) and the menus from the shared menu
// table, and is the QuizWindow the commands draw through; WindowCommands holds the
// window's behaviour and the quiz session; a Platform (QtPlatform in the program, a
// test double in the tests) supplies the Open dialog, message boxes, settings,
// program directory and help viewer.
//
// The flow is one way per event: a widget signal or a key press calls one command
// of WindowCommands, which decides what it does and hands the window's state back
// through draw(), already cut to the room measured here; draw() touches only the
// widgets whose state changed. When a command has ended the program, the window
// closes once the command has returned.
//
// Elements carry the layout table's names as objectNames ("Question", "Answer(1)",
// ...), menus and items those of the menu table ("mFile", "mOpen", ...).

#include "menus.h"
#include "quizwindow.h"
#include "startarguments.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kestrelon {

class Announcer;
class LogoBox;
class Platform;
class RandomSource;
class WindowCommands;

class MainWindow : public QMainWindow, public QuizWindow, public WindowMeasure {
    Q_OBJECT

public:
    // platform and random must outlive the window.
    MainWindow(Platform& platform, RandomSource& random, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load event: start-up, run before the window is first shown, with what the
    // command line asked for (startarguments.h); it may ask for a quiz file.
    // False when the program ended on the way: the window must then never be shown.
    bool load(const StartArguments& arguments = {});

    WindowCommands& commands() { return *m_commands; }

    const WindowMeasure& measure() const override { return *this; }
    captions::Room room(layout::Id element) const override;
    int textWidth(layout::Id element, TextView text) const override;
    Extent workArea() const override;
    void draw(const WindowState& state) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createElements();
    void createMenus();
    // The text colours for the palette in force: on a dark one the fixed colours
    // give way to the palette's text colour.
    void applyColours();
    // The menu bar for the keyboard: the first menu open.
    void openFirstMenu();
    std::array<QWidget*, 5> tabStops() const;
    QWidget* widget(layout::Id id) const;
    void setTabOrder();
    void focusFirst();
    void showQuestion(const WindowState& state);
    // The whole caption of an option cut to the screen, beside it while it has the
    // focus; none for null.
    void showFocusToolTip(QRadioButton* answer);
    // Every element at its place in a window grown by growth.
    void placeElements(layout::Growth growth);
    // Says the last announcement once the window is active, the focus moved.
    void sayAnnouncement();
    // Runs one command, then closes the window if the command ended the program.
    template <class Command>
    void run(Command&& command);

    std::unique_ptr<WindowCommands> m_commands;

    QLabel* m_question = nullptr;
    std::array<QRadioButton*, 4> m_answers{};
    std::array<QLabel*, 4> m_letters{};
    QButtonGroup* m_answerGroup = nullptr;
    LogoBox* m_logo = nullptr;
    QLabel* m_logoText = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_mark = nullptr;
    QLabel* m_passMark = nullptr;
    Announcer* m_announcer = nullptr;
    bool m_announcementDue = false;  // the last announcement is still to be said
    bool m_altAlone = false;         // Alt is down, and no other key since
    bool m_painted = false;          // the window has painted once
    std::array<QAction*, menus::kItemCount> m_items{};
    // What the widgets show now.
    WindowState m_drawn;
};

}  // namespace kestrelon
