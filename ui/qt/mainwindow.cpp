#include "mainwindow.h"

#include "about.h"
#include "accessibility.h"
#include "assets.h"
#include "captionpolicy.h"
#include "elementlook.h"
#include "layout.h"
#include "logotext.h"
#include "outlinestyle.h"
#include "platform.h"
#include "qttext.h"
#include "random.h"
#include "windowcommands.h"

#include "accessibleobjects.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTextOption>
#include <QToolTip>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <optional>
#include <utility>

namespace kestrelon {

namespace {

// "MS Sans Serif" is a Windows bitmap font; elsewhere Liberation Sans has its
// metrics.
void installFontSubstitutes()
{
    const QString window = tableText(layout::kWindowFamily);
    if (QFont::substitutes(window).isEmpty())
        QFont::insertSubstitutions(window, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

accessibility::Rgb rgbOf(const QColor& colour)
{
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// A fixed colour as the element's text colour; any other kind is the palette's own,
// which the element then inherits.
void setTextColour(QWidget* widget, const layout::Colour& colour)
{
    if (colour.kind != layout::Colour::Fixed) {
        widget->setPalette(QPalette());
        return;
    }
    QPalette palette = widget->palette();
    const QColor fixed(colour.red, colour.green, colour.blue);
    palette.setColor(QPalette::WindowText, fixed);
    palette.setColor(QPalette::ButtonText, fixed);
    widget->setPalette(palette);
}

QKeySequence keyOf(menus::Shortcut shortcut)
{
    return shortcut == menus::Shortcut::F1 ? QKeySequence(Qt::Key_F1) : QKeySequence();
}

std::optional<WindowCommands::Arrow> arrowOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return WindowCommands::Arrow::Up;
    case Qt::Key_Down:
        return WindowCommands::Arrow::Down;
    case Qt::Key_Left:
        return WindowCommands::Arrow::Left;
    case Qt::Key_Right:
        return WindowCommands::Arrow::Right;
    default:
        return std::nullopt;
    }
}

QLabel* fixedLabel(QWidget* parent, const layout::Element& element)
{
    auto* label = new QLabel(parent);
    placeLabel(label, element);
    return label;
}

// A check mark, and no empty box while there is none: the item is checkable only
// while it is checked.
void setMarked(QAction* action, bool checked)
{
    if (checked)
        action->setCheckable(true);
    action->setChecked(checked);
    if (!checked)
        action->setCheckable(false);
}

}  // namespace

// The question label: wraps at blanks and, where a word is wider than the label,
// inside it, as the caption policy measured it before the caption got here. Its
// leading blanks indent every line, so that wrapped lines start under the first
// line's text, and its lines stand in the middle of the label's height.
class QuestionLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.setLayoutDirection(layoutDirection());
        const QString caption = text();
        qsizetype blanks = 0;
        while (blanks < caption.size() && blanks < 4 && caption.at(blanks) == u' ')
            ++blanks;
        QRectF room(contentsRect());
        const int indent = fontMetrics().horizontalAdvance(caption.left(blanks));
        if (layoutDirection() == Qt::RightToLeft)
            room.setRight(room.right() - indent);
        else
            room.setLeft(room.left() + indent);
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The question's own direction (set from the window's state), not the window's.
        option.setTextDirection(layoutDirection());
        // Lines that fill the label start at its top; fewer stand in its middle.
        const QRectF lines = painter.boundingRect(room, caption.mid(blanks), option);
        if (lines.height() < room.height())
            room.translate(0, (room.height() - lines.height()) / 2);
        painter.drawText(room, caption.mid(blanks), option);
    }
};

// The picture box: the logo bitmap at its own size from the inner top-left corner,
// cut off by the border, never scaled.
class LogoBox : public QFrame {
public:
    LogoBox(QWidget* parent, QPixmap picture) : QFrame(parent), m_picture(std::move(picture))
    {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setBackgroundRole(QPalette::Base);
        setForegroundRole(QPalette::Text);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setClipRect(contentsRect());
        painter.drawPixmap(contentsRect().topLeft(), m_picture);
    }

private:
    QPixmap m_picture;
};

// What a screen reader is to say of a change in place: a notification in a status
// bar, neither of which is drawn. Orca speaks the name of a notification each time
// one shows, wherever the focus is, and in a status bar without the word
// "notification"; it speaks neither the name change of a label nor, under Qt 6.4,
// that of the focused option (whose event carries no text).
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Announcer"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        m_notice = new QWidget(this);
        m_notice->setObjectName(QStringLiteral("Announcement"));
        m_notice->setFocusPolicy(Qt::NoFocus);
        m_notice->setGeometry(0, 0, 0, 0);
    }

    void say(const QString& text)
    {
        SetAccessibleNameTold(*m_notice, text);
        // Shown anew, so that a text that reads as the last is said again.
        m_notice->hide();
        m_notice->show();
    }

    bool isNotice(const QObject* object) const { return object == m_notice; }

private:
    QWidget* m_notice = nullptr;
};

namespace {

// The logo picture as assistive technology sees it: an image, not a frame; the
// announcer a notification.
QAccessibleInterface* accessibleElement(const QString&, QObject* object)
{
    if (auto* logo = dynamic_cast<LogoBox*>(object))
        return new QAccessibleWidget(logo, QAccessible::Graphic);
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::StatusBar);
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (const auto* announcer = dynamic_cast<const Announcer*>(widget->parentWidget());
            announcer && announcer->isNotice(widget))
            return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

MainWindow::MainWindow(Platform& platform, RandomSource& random, QWidget* parent) : QMainWindow(parent)
{
    static const bool elementFactory = (QAccessible::installFactory(&accessibleElement), true);
    (void)elementFactory;
    AdjustAccessibleObjects();
    installFontSubstitutes();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(toQString(ThisApplication().title));
    // Fixed single border, close button and system menu, no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(tableFont(layout::kWindowFont));

    createElements();
    createMenus();
    setTabOrder();
    applyColours();
    // The client area is fixed; the window's outer size follows from it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_commands = std::make_unique<WindowCommands>(*this, platform, random);
}

MainWindow::~MainWindow() = default;

void MainWindow::createElements()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixels(layout::kClientArea).size());
    setCentralWidget(client);

    const auto& question = layout::element(layout::Id::Question);
    m_question = new QuestionLabel(client);
    placeLabel(m_question, question);
    applyLook(m_question, question);

    m_answerGroup = new QButtonGroup(this);
    m_answerGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        const auto& letter = layout::element(layout::letter(i + 1));
        m_letters[i] = fixedLabel(client, letter);
        applyLook(m_letters[i], letter);

        const auto& option = layout::element(layout::answer(i + 1));
        auto* answer = new QRadioButton(toQString(layout::shownText(option)), client);
        answer->setObjectName(tableName(option.name));
        answer->setGeometry(pixels(option.place));
        answer->setAccessibleName(toQString(accessibility::OptionName(i + 1, {})));
        applyLook(answer, option);
        answer->setStyle(OutlineStyle::shared());
        // The letter is no label of its option for assistive technology: the option's
        // name starts with it, and a screen reader would say it twice.
        answer->installEventFilter(this);
        m_answerGroup->addButton(answer, i + 1);
        m_answers[i] = answer;
    }
    connect(m_answerGroup, &QButtonGroup::idClicked, this,
            [this](int index) { run([&] { m_commands->answerClicked(index); }); });

    const auto& logo = layout::element(layout::Id::Logo);
    m_logo = new LogoBox(client, logoPicture());
    m_logo->setObjectName(tableName(logo.name));
    m_logo->setAccessibleName(toQString(accessibility::LogoName()));
    m_logo->setGeometry(pixels(logo.place));

    m_logoText = createLogoTextLabel(client);

    for (const layout::Id id : {layout::Id::Mark, layout::Id::PassMark}) {
        const auto& mark = layout::element(id);
        QLabel* label = fixedLabel(client, mark);
        label->setWordWrap(false);
        applyLook(label, mark);
        (id == layout::Id::Mark ? m_mark : m_passMark) = label;
    }

    const auto& ok = layout::element(layout::Id::Ok);
    m_ok = new QPushButton(toQString(layout::shownText(ok)), client);
    m_ok->setObjectName(tableName(ok.name));
    m_ok->setGeometry(pixels(ok.place));
    applyLook(m_ok, ok);
    // Neither default nor cancel button: Enter reaches OK through the key handling.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    m_ok->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, [this] { run([&] { m_commands->ok(); }); });

    m_announcer = new Announcer(client);
}

void MainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setStyle(OutlineStyle::shared());
    // Menus keep the system's menu font, not the window's.
    bar->setFont(QApplication::font("QMenuBar"));
    std::array<QMenu*, menus::kMenus.size()> barMenus{};
    for (const auto& entry : menus::kMenus) {
        QMenu* menu = bar->addMenu(toQString(menus::caption(entry.caption)));
        menu->setObjectName(tableName(entry.name));
        menu->setFont(QApplication::font("QMenu"));
        menu->setToolTipsVisible(true);  // the whole of a long category name
        barMenus[static_cast<std::size_t>(entry.menu)] = menu;
    }
    for (const auto& entry : menus::kItems) {
        QMenu* menu = barMenus[static_cast<std::size_t>(entry.menu)];
        QAction* action = entry.kind == menus::Kind::Separator
                            ? menu->addSeparator()
                            : menu->addAction(toQString(menus::caption(entry.caption)));
        action->setObjectName(tableName(entry.name));
        action->setVisible(entry.visibleAtStart);
        action->setShortcut(keyOf(entry.shortcut));
        // Queued: the menu, or a screen reader that invoked the item, is answered
        // before a box the command opens waits for the user.
        if (entry.kind != menus::Kind::Separator)
            connect(
                action, &QAction::triggered, this,
                [this, item = entry.item] { run([&] { m_commands->choose(item); }); }, Qt::QueuedConnection);
        m_items[static_cast<std::size_t>(entry.item)] = action;
    }
    // F10 opens the first menu, as it does in the desktop's other programs; so does
    // Alt pressed and released alone (eventFilter).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &MainWindow::openFirstMenu);
}

void MainWindow::openFirstMenu()
{
    if (!menuBar()->activeAction())
        menuBar()->setActiveAction(menuBar()->actions().constFirst());
}

void MainWindow::applyColours()
{
    // The window's background as the palette has it: the scheme the colours answer.
    const accessibility::Scheme scheme{rgbOf(palette().color(QPalette::Window))};
    const auto apply = [&](QWidget* widget, layout::Id id) {
        setTextColour(widget, accessibility::TextColour(layout::element(id), scheme));
    };
    apply(m_question, layout::Id::Question);
    for (int i = 1; i <= 4; ++i) {
        apply(m_letters.at(static_cast<std::size_t>(i - 1)), layout::letter(i));
        apply(m_answers.at(static_cast<std::size_t>(i - 1)), layout::answer(i));
    }
    apply(m_logoText, layout::Id::LogoText);
    apply(m_ok, layout::Id::Ok);
    apply(m_mark, layout::Id::Mark);
    apply(m_passMark, layout::Id::PassMark);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    // The focus frame shows from the start, not only once Tab has been pressed: the
    // keyboard is how many users find where they are. Activation clears the mark
    // that shows it; it is set again here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // What changed while a box or the window's opening had the screen reader's ear.
        if (m_announcementDue)
            sayAnnouncement();
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focus = focusWidget())
            focus->update();
    }
}

std::array<QWidget*, 5> MainWindow::tabStops() const
{
    // The table's tab order with the labels and the picture left out: they take no
    // focus.
    std::array<QWidget*, 5> stops{};
    std::size_t next = 0;
    for (layout::Id id : layout::tabOrder()) {
        const auto& element = layout::element(id);
        if (!element.tabStop)
            continue;
        stops.at(next++) = element.kind == layout::Kind::Button
                             ? static_cast<QWidget*>(m_ok)
                             : m_answers.at(static_cast<int>(id) - static_cast<int>(layout::Id::Answer1));
    }
    return stops;
}

void MainWindow::setTabOrder()
{
    const auto stops = tabStops();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        QWidget::setTabOrder(stops[i], stops[i + 1]);
    m_logo->setFocusPolicy(Qt::NoFocus);
}

void MainWindow::focusFirst()
{
    widget(FirstFocus(m_drawn))->setFocus(Qt::TabFocusReason);
}

template <class Command>
void MainWindow::run(Command&& command)
{
    command();
    if (m_commands->ended())
        close();
}

bool MainWindow::load(const StartArguments& arguments)
{
    run([&] { m_commands->startUp(arguments); });
    if (!m_commands->ended())
        focusFirst();
    return !m_commands->ended();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An option cut to the screen shows its whole caption when the keyboard reaches
    // it, not only under the mouse.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Once the focus has moved: the toolkit closes every tool tip as it moves.
        if (auto* answer = qobject_cast<QRadioButton*>(watched); answer && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(
                this, [this, answer] { showFocusToolTip(answer->hasFocus() ? answer : nullptr); },
                Qt::QueuedConnection);
    }
    // Alt pressed and released with no key between opens the menus. Its press may
    // come as a shortcut override only; any other key between is a shortcut or a key.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        m_altAlone = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt;
    if (event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && std::exchange(m_altAlone, false))
            openFirstMenu();
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt with a letter belongs to the menus, as on every face.
    if (key->modifiers() & Qt::AltModifier)
        return false;
    if (const auto arrow = arrowOf(key->key())) {
        int on = 0;
        for (int i = 1; i <= 4; ++i)
            if (watched == m_answers.at(static_cast<std::size_t>(i - 1)))
                on = i;
        bool taken = true;
        run([&] { taken = m_commands->keyPress(*arrow, on); });
        return taken;
    }
    int code = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        code = WindowCommands::kEnter;
    else if (key->text().size() == 1)
        code = key->text().front().unicode();
    else
        return false;  // no character: Tab stays the toolkit's
    // A key the commands took must not reach the button as well (OK would run twice
    // on Enter); the rest goes on, so the space bar still presses a focused OK.
    bool taken = true;
    run([&] { taken = m_commands->keyPress(code); });
    return taken;
}

QWidget* MainWindow::widget(layout::Id id) const
{
    if (id == layout::Id::Question)
        return m_question;
    if (id == layout::Id::Ok)
        return m_ok;
    if (id == layout::Id::Logo)
        return m_logo;
    if (id == layout::Id::LogoText)
        return m_logoText;
    if (id == layout::Id::Mark)
        return m_mark;
    if (id == layout::Id::PassMark)
        return m_passMark;
    const int index = static_cast<int>(id);
    if (index >= static_cast<int>(layout::Id::Answer1) && index <= static_cast<int>(layout::Id::Answer4))
        return m_answers.at(static_cast<std::size_t>(index - static_cast<int>(layout::Id::Answer1)));
    return m_letters.at(static_cast<std::size_t>(index - static_cast<int>(layout::Id::Letter1)));
}

bool MainWindow::event(QEvent* event)
{
    // The first screen hides the options, so their face is loaded once it has
    // painted, not before it shows, and not by the first OK either.
    if (event->type() == QEvent::Paint && !std::exchange(m_painted, true)) {
        QTimer::singleShot(0, this, [this] { (void)QFontMetricsF(m_answers.front()->font()).lineSpacing(); });
    }
    return QMainWindow::event(event);
}

captions::Room MainWindow::room(layout::Id element) const
{
    const QWidget* shown = widget(element);
    const QRect own = pixels(layout::element(element).place);
    int width = own.width();
    if (layout::element(element).kind == layout::Kind::Option) {
        // The room right of the circle.
        width -= shown->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, shown)
               + shown->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, shown);
    }
    // A line as the label lays it out, rounded up: a whole number of pixels rounded
    // down would promise a line more than the label holds.
    return {width, own.height(), static_cast<int>(std::ceil(QFontMetricsF(shown->font()).lineSpacing()))};
}

void MainWindow::showFocusToolTip(QRadioButton* answer)
{
    if (answer && !answer->toolTip().isEmpty())
        QToolTip::showText(answer->mapToGlobal(QPoint(0, answer->height())), answer->toolTip(), answer);
    else
        QToolTip::hideText();
}

WindowMeasure::Extent MainWindow::workArea() const
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return WindowMeasure::workArea();
    const QRect area = shownOn->availableGeometry();
    // The frame as the window system draws it, once it has; until then a guess.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty())
        frame = QSize(8, 30);
    const int menu = menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
    return {area.width() - frame.width(), area.height() - frame.height() - menu};
}

void MainWindow::placeElements(layout::Growth growth)
{
    centralWidget()->setFixedSize(pixels(layout::clientArea(growth)).size());
    for (const layout::Element& e : layout::kElements) {
        QWidget* shown = widget(e.id);
        const QRect place = pixels(layout::placed(e.id, growth));
        shown->setGeometry(place);
        if (e.kind == layout::Kind::Label)
            shown->setFixedSize(place.size());
    }
    // The window grows from where it stands, and stays on the screen.
    if (const QScreen* shownOn = screen(); shownOn && isVisible()) {
        adjustSize();
        const QRect area = shownOn->availableGeometry();
        QRect frame = frameGeometry();
        const QPoint inside(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)),
                            std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
        if (inside != frame.topLeft())
            move(pos() + (inside - frame.topLeft()));
    }
}

int MainWindow::textWidth(layout::Id element, TextView text) const
{
    // Rounded up: pieces measured apart never add up to less than the line drawn.
    const QFontMetricsF metrics(widget(element)->font());
    return static_cast<int>(
        std::ceil(metrics.horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())))));
}

void MainWindow::showQuestion(const WindowState& state)
{
    // The whole text as the label's name, set first, so that the change the new text
    // tells already names it. A new name tells a screen reader that a new question
    // (or the score) is on screen; one that reads as before is told again, since it
    // is new on screen all the same.
    const QString name = toQString(state.questionName);
    SetAccessibleNameTold(*m_question, name);
    m_question->setLayoutDirection(state.questionRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    m_question->setText(toQString(state.shownQuestion));
    m_question->setToolTip(toQString(state.questionToolTip));
    // The options' container is their group for a screen reader: Orca's where-am-I on
    // an option says the group's name, the question, before the option.
    SetAccessibleNameTold(*centralWidget(), name);
}

void MainWindow::draw(const WindowState& state)
{
    if (state.shownTitle != m_drawn.shownTitle) {
        // "[*]" is Qt's placeholder for the modified mark; doubled it stands for itself.
        setWindowTitle(toQString(state.shownTitle).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
        SetAccessibleNameTold(*this, toQString(state.windowName));
    }
    if (state.growth != m_drawn.growth)
        placeElements(state.growth);
    if (state.questionShows != m_drawn.questionShows || state.shownQuestion != m_drawn.shownQuestion)
        showQuestion(state);
    for (std::size_t i = 0; i < m_answers.size(); ++i) {
        const auto& option = state.answers[i];
        const auto& was = m_drawn.answers[i];
        QRadioButton* answer = m_answers[i];
        if (option.name != was.name)
            SetAccessibleNameTold(*answer, toQString(option.name));
        // Its button stays where the window puts it; the text reads its own way by
        // the bidirectional algorithm. The name is the button's own, which the text
        // leaves as it was.
        if (option.shown != was.shown) {
            const UntoldChanges untold;
            answer->setText(toQString(option.shown));
        }
        if (option.toolTip != was.toolTip)
            answer->setToolTip(toQString(option.toolTip));
        if (option.visible != was.visible)
            answer->setVisible(option.visible);
        if (state.letters[i] != m_drawn.letters[i])
            m_letters[i]->setVisible(state.letters[i]);
    }
    if (state.logo != m_drawn.logo)
        m_logo->setVisible(state.logo);
    if (state.logoText != m_drawn.logoText)
        m_logoText->setVisible(state.logoText);
    // The toolkit checks a clicked button and toggles a triggered item itself: these
    // are drawn against what the widgets show.
    if (const int selected = state.selectedAnswer(); selected != std::max(0, m_answerGroup->checkedId())) {
        if (selected != 0) {
            m_answers.at(static_cast<std::size_t>(selected - 1))->setChecked(true);
        } else if (QAbstractButton* checked = m_answerGroup->checkedButton()) {
            // An exclusive group keeps one button checked; for a moment it is not one.
            m_answerGroup->setExclusive(false);
            checked->setChecked(false);
            m_answerGroup->setExclusive(true);
        }
    }
    if (state.ok != m_drawn.ok)
        m_ok->setEnabled(state.ok);
    if (state.mark != m_drawn.mark)
        m_mark->setText(toQString(state.mark));
    if (state.passMark != m_drawn.passMark)
        m_passMark->setText(toQString(state.passMark));
    for (const auto& entry : menus::kItems) {
        const auto& item = state.item(entry.item);
        const auto& was = m_drawn.item(entry.item);
        QAction* action = m_items[static_cast<std::size_t>(entry.item)];
        if (item.shown != was.shown && entry.kind == menus::Kind::Category)
            action->setText(toQString(item.shown));
        if (item.toolTip != was.toolTip)
            action->setToolTip(toQString(item.toolTip));
        if (item.visible != was.visible)
            action->setVisible(item.visible);
        if (item.checked != action->isChecked())
            setMarked(action, item.checked);
        if (item.enabled != was.enabled)
            action->setEnabled(item.enabled);
    }
    if (state.focus != 0)
        m_answers.at(static_cast<std::size_t>(state.focus - 1))->setFocus(Qt::TabFocusReason);
    // The focused option's whole caption follows a new caption.
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        if (m_answers[i]->hasFocus() && state.answers[i].toolTip != m_drawn.answers[i].toolTip)
            showFocusToolTip(m_answers[i]);
    const bool announce = state.announcements != m_drawn.announcements;
    m_drawn = state;
    m_drawn.focus = 0;
    if (announce) {
        m_announcementDue = true;
        if (isActiveWindow())
            sayAnnouncement();
    }
}

void MainWindow::sayAnnouncement()
{
    // After the events of a focus move or of the window's activation have gone out: a
    // screen reader that speaks those first has what it says of them cut off by this,
    // which says the focused option again.
    QTimer::singleShot(0, this, [this] {
        if (!m_announcementDue || !isActiveWindow())
            return;
        m_announcementDue = false;
        int focused = 0;
        for (int i = 1; i <= 4; ++i)
            if (m_answers.at(static_cast<std::size_t>(i - 1))->hasFocus())
                focused = i;
        m_announcer->say(toQString(accessibility::Announcement(m_drawn, focused)));
    });
}

}  // namespace kestrelon
