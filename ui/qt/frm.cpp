#include "frm.h"

#include "about.h"
#include "assets.h"
#include "layout.h"
#include "platform.h"
#include "qttext.h"
#include "random.h"
#include "windowcommands.h"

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
#include <QStyle>

#include <exception>

namespace kestrelon {

namespace {

QString tableText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString tableName(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// "MS Sans Serif" is a Windows bitmap font; elsewhere Liberation Sans has its
// metrics.
void installFontSubstitutes()
{
    const QString window = tableText(layout::kWindowFamily);
    if (QFont::substitutes(window).isEmpty())
        QFont::insertSubstitutions(window, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

// The decorative face of the logo text comes from fonts-cabinsketch, whose bold cut
// registers under the family name without the blank. It draws only the table's own
// logo text, every letter of which the face has: no fallback faces, whose lookup in
// fontconfig costs start-up about 1.4 million instructions for nothing.
QFont tableFont(const layout::Font& spec)
{
    QFont font(spec.face == layout::Face::Window
                   ? QStringList{tableText(layout::kWindowFamily)}
                   : QStringList{tableText(layout::kDisplayFamilyAlias),
                                 tableText(layout::kDisplayFamily)});
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    if (spec.face == layout::Face::Display)
        font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// The layout's places are twips; Qt scales its pixels itself, so they are taken at
// 96 dpi.
QRect pixels(const layout::Place& place)
{
    using layout::toPixels;
    return {toPixels(place.left, 96), toPixels(place.top, 96), toPixels(place.width, 96),
            toPixels(place.height, 96)};
}

QColor fixedColour(const layout::Colour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// A label that keeps its place and size: it wraps at word boundaries and cuts off
// what falls below its lower edge.
QLabel* fixedLabel(QWidget* parent, const layout::Element& element)
{
    auto* label = new QLabel(tableText(element.text), parent);
    label->setObjectName(tableName(element.name));
    const QRect geometry = pixels(element.place);
    label->setGeometry(geometry);
    label->setFixedSize(geometry.size());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Toolkits read "&" as an access-key mark; the program's captions never mean one.
// What the fixed-size window can show of a caption, in characters. A quiz file can
// hold fields of thousands of characters, and laying out or measuring them would
// stall the window; a longer caption is cut, with an ellipsis, and shows whole (up
// to kToolTipChars) in its tool tip.
constexpr std::size_t kTitleChars = 200;
constexpr std::size_t kMenuChars = 100;
constexpr std::size_t kAnswerChars = 300;
constexpr std::size_t kQuestionChars = 1000;
constexpr std::size_t kToolTipChars = 4000;

// text cut to at most chars characters and the ellipsis, never inside a pair of
// surrogates.
QString shortened(const Text& text, std::size_t chars)
{
    if (text.size() <= chars)
        return toQString(text);
    std::size_t cut = chars;
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
        --cut;
    return toQString(text.substr(0, cut)) + QChar(0x2026);
}

// The tool tip of a caption cut to chars: the text as far as it may go, or none
// when the caption shows whole.
QString toolTipFor(const Text& text, std::size_t chars)
{
    return text.size() <= chars ? QString() : shortened(text, kToolTipChars);
}

QString literalCaption(const Text& caption, std::size_t chars)
{
    return shortened(caption, chars).replace(u'&', QStringLiteral("&&"));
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

// Colours and font of an element as the table gives them; the system's colour
// roles are the palette's defaults already.
void applyLook(QWidget* widget, const layout::Element& element)
{
    widget->setFont(tableFont(element.font));
    if (element.foreground.kind == layout::Colour::Fixed)
        setTextColour(widget, fixedColour(element.foreground));
    // Labels are transparent unless the table gives them a background.
    if (element.kind == layout::Kind::Label && element.background.kind != layout::Colour::Transparent)
        widget->setAutoFillBackground(true);
}

QString arrayName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

}  // namespace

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

Frm::Frm(Platform& platform, RandomSource& random, QWidget* parent)
    : QMainWindow(parent), m_platform(platform)
{
    installFontSubstitutes();
    setObjectName(QStringLiteral("Frm"));
    setWindowTitle(toQString(ThisApplication().title));
    setWindowIcon(kestrelon::windowIcon());
    // Fixed single border, close button and system menu, no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(tableFont(layout::kWindowFont));

    createElements();
    createMenus();
    setTabOrder();
    // The client area is fixed; the window's outer size follows from it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_commands = std::make_unique<WindowCommands>(*this, platform, random);
}

Frm::~Frm() = default;

void Frm::createElements()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(pixels(layout::kClientArea).size());
    setCentralWidget(client);

    const auto& question = layout::element(layout::Id::Question);
    m_question = fixedLabel(client, question);
    applyLook(m_question, question);

    m_answerGroup = new QButtonGroup(this);
    m_answerGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        const auto& letter = layout::element(layout::letter(i + 1));
        m_letters[i] = fixedLabel(client, letter);
        applyLook(m_letters[i], letter);

        const auto& option = layout::element(layout::answer(i + 1));
        auto* answer = new QRadioButton(tableText(option.text), client);
        answer->setObjectName(tableName(option.name));
        answer->setGeometry(pixels(option.place));
        applyLook(answer, option);
        answer->installEventFilter(this);
        m_answerGroup->addButton(answer, i + 1);
        m_answers[i] = answer;
    }
    connect(m_answerGroup, &QButtonGroup::idClicked, this,
            [this](int index) { run([&] { m_commands->answerClicked(index); }); });

    const auto& logo = layout::element(layout::Id::Logo);
    m_logo = new LogoBox(client, logoPicture());
    m_logo->setObjectName(tableName(logo.name));
    m_logo->setGeometry(pixels(logo.place));

    const auto& logoText = layout::element(layout::Id::LogoText);
    m_logoText = fixedLabel(client, logoText);
    applyLook(m_logoText, logoText);

    const auto& ok = layout::element(layout::Id::Ok);
    m_ok = new QPushButton(tableText(ok.text), client);
    m_ok->setObjectName(tableName(ok.name));
    m_ok->setGeometry(pixels(ok.place));
    applyLook(m_ok, ok);
    // Neither default nor cancel button: Enter reaches OK through the key handling.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    m_ok->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, [this] { run([&] { m_commands->ok(); }); });
}

void Frm::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    // Menus keep the system's menu font, not the window's.
    bar->setFont(QApplication::font("QMenuBar"));

    const auto addItem = [this](QMenu* menu, const char* name, const QString& caption, auto command) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, command] { run([&] { command(*m_commands); }); });
        return action;
    };
    const auto addSeparator = [](QMenu* menu, const char* name) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QLatin1String(name));
        return separator;
    };

    m_fileMenu = bar->addMenu(QStringLiteral("File"));
    m_fileMenu->setObjectName(QStringLiteral("mFile"));
    m_fileMenu->setFont(QApplication::font("QMenu"));
    m_fileMenu->setToolTipsVisible(true);  // the whole of a long category name
    addItem(m_fileMenu, "mOpen", QStringLiteral("Open"), [](WindowCommands& c) { c.open(); });
    addSeparator(m_fileMenu, "SeparatorOpen");
    addItem(m_fileMenu, "mResetScore", QStringLiteral("Reset Score"),
            [](WindowCommands& c) { c.resetScore(); });
    addSeparator(m_fileMenu, "mSepClearScore");
    m_all = addItem(m_fileMenu, "mAll", QStringLiteral("All"), [](WindowCommands& c) { c.allCategories(); });
    for (int i = 1; i <= 10; ++i) {
        QAction* item = m_fileMenu->addAction(QString());
        item->setObjectName(arrayName("mcategory", i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { run([&] { m_commands->category(i); }); });
        m_categories[i - 1] = item;
    }
    m_categorySeparator = addSeparator(m_fileMenu, "mSepCategory");
    addItem(m_fileMenu, "mExit", QStringLiteral("Exit"), [](WindowCommands& c) { c.exit(); });

    m_helpMenu = bar->addMenu(QStringLiteral("Help"));
    m_helpMenu->setObjectName(QStringLiteral("mHelp"));
    m_helpMenu->setFont(QApplication::font("QMenu"));
    addItem(m_helpMenu, "mHelpTopics", QStringLiteral("Help Topics"),
            [](WindowCommands& c) { c.helpTopics(); });
    addItem(m_helpMenu, "mAbout", QStringLiteral("About"), [](WindowCommands& c) { c.about(); });

    // Hidden until a quiz file names its categories.
    m_all->setVisible(false);
    m_categorySeparator->setVisible(false);
}

std::array<QWidget*, 5> Frm::tabStops() const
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

void Frm::setTabOrder()
{
    const auto stops = tabStops();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        QWidget::setTabOrder(stops[i], stops[i + 1]);
    m_logo->setFocusPolicy(Qt::NoFocus);
}

void Frm::focusFirst()
{
    for (QWidget* widget : tabStops()) {
        if (!widget->isHidden() && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

template <class Command>
void Frm::run(Command&& command)
{
    try {
        command();
    } catch (const std::exception&) {
        // A command that fails on a malformed quiz leaves the window as it is.
    }
    if (m_commands->ended())
        close();
}

bool Frm::load()
{
    run([&] { m_commands->startUp(); });
    if (m_commands->ended())
        return false;
    focusFirst();
    return true;
}

bool Frm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        code = WindowCommands::kEnter;
    else if (key->text().size() == 1)
        code = key->text().front().unicode();
    else
        return false;  // no character: Tab and the arrows stay the toolkit's
    // A key the commands took must not reach the button as well (OK would run twice
    // on Enter); the rest goes on, so the space bar still presses a focused OK. A
    // command that failed has still used its key.
    bool taken = true;
    run([&] { taken = m_commands->keyPress(code); });
    return taken;
}

void Frm::setTitle(const Text& title)
{
    // "[*]" is Qt's placeholder for the modified mark; doubled it stands for itself.
    setWindowTitle(shortened(title, kTitleChars).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void Frm::setAllVisible(bool visible) { m_all->setVisible(visible); }

void Frm::setAllChecked(bool checked) { setMarked(m_all, checked); }

Text Frm::allCaption() const { return toText(m_all->text()); }

void Frm::setCategoryCaption(int index, const Text& caption)
{
    QAction* item = m_categories.at(index - 1);
    item->setText(literalCaption(caption, kMenuChars));
    item->setToolTip(toolTipFor(caption, kMenuChars));
    m_categoryCaptions.at(index - 1) = caption;
}

Text Frm::categoryCaption(int index) const { return m_categoryCaptions.at(index - 1); }

void Frm::setCategoryVisible(int index, bool visible) { m_categories.at(index - 1)->setVisible(visible); }

void Frm::setCategoryChecked(int index, bool checked) { setMarked(m_categories.at(index - 1), checked); }

void Frm::setCategorySeparatorVisible(bool visible) { m_categorySeparator->setVisible(visible); }

void Frm::setQuestion(const Text& caption)
{
    const QString text = shortened(caption, kQuestionChars);
    m_question->setText(text);
    // What the fixed label cuts off below its edge, or a caption cut short, can still
    // be read as a tool tip.
    const QRect needed = m_question->fontMetrics().boundingRect(
        QRect(0, 0, m_question->width(), QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    m_question->setToolTip(caption.size() > kQuestionChars || needed.height() > m_question->height()
                               ? shortened(caption, kToolTipChars)
                               : QString());
}

void Frm::setAnswerCaption(int index, const Text& caption)
{
    QRadioButton* answer = m_answers.at(index - 1);
    const QString text = shortened(caption, kAnswerChars);
    answer->setText(literalCaption(caption, kAnswerChars));
    // The option is one line: the room right of its circle.
    const int room = answer->width() - answer->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, answer)
                   - answer->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, answer);
    answer->setToolTip(caption.size() > kAnswerChars || answer->fontMetrics().horizontalAdvance(text) > room
                           ? shortened(caption, kToolTipChars)
                           : QString());
}

void Frm::setAnswerVisible(int index, bool visible) { m_answers.at(index - 1)->setVisible(visible); }

// Visibility as the element's own setting, which holds before the window is shown.
bool Frm::answerVisible(int index) const { return !m_answers.at(index - 1)->isHidden(); }

void Frm::setAnswerSelected(int index, bool selected)
{
    QRadioButton* answer = m_answers.at(index - 1);
    if (selected) {
        answer->setChecked(true);
    } else if (answer->isChecked()) {
        // An exclusive group keeps one button checked; for a moment it is not one.
        m_answerGroup->setExclusive(false);
        answer->setChecked(false);
        m_answerGroup->setExclusive(true);
    }
}

bool Frm::answerSelected(int index) const { return m_answers.at(index - 1)->isChecked(); }

void Frm::setLetterVisible(int index, bool visible) { m_letters.at(index - 1)->setVisible(visible); }

void Frm::setLogoVisible(bool visible) { m_logo->setVisible(visible); }

void Frm::setLogoTextVisible(bool visible) { m_logoText->setVisible(visible); }

void Frm::setOkEnabled(bool enabled) { m_ok->setEnabled(enabled); }

void Frm::showExplanation(const Text& text) { m_platform.showMessage(text, MessageIcon::None, {}); }

Text Frm::filename() const { return m_commands ? m_commands->filename() : Text(); }

}  // namespace kestrelon
