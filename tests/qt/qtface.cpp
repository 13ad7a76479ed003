// The Qt window as the shared window cases see it, on the offscreen platform: acts
// as the toolkit's own mouse and key events, what the widgets and actions show read
// back from them. The program runs the shared cases under GoogleTest.

#include "mainwindowsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>
#include <QScreen>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

namespace kestrelon::test {
namespace {

// Drives one quiz window with synthetic input and reads its state back, so that cases written
// against Face run on this toolkit. QtFace forwards each act to its session; strokes pass through
// strike, which picks the receiving widget afresh each time, and queued calls are delivered before
// the next stroke. Reading goes the other way: widgets are found by object name, their text is
// converted with toText, and grabbed pixels become Picture values. List dialogs and checker
// windows are reached through callbacks stored in the platform, which wrap them in a face of their
// own. The application's palette is shared by all faces, so a changed one must be restored.
Text Unescaped(QString text)
{
    return toText(text.replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// A key press and release where the keyboard goes: an open menu, else the
// element with the focus.
void strike(const Stroke& stroke, QWidget* window)
{
    // An open popup takes the keyboard although focusWidget() still names a widget in the window,
    // so it has to be asked for first.
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    // The window is the last resort, which keeps target from being null when nothing has the
    // focus.
    if (!target)
        target = window;
    Qt::Key code = Qt::Key_unknown;
    QString text;
    Qt::KeyboardModifiers modifiers = stroke.alt ? Qt::AltModifier : Qt::NoModifier;
    const char16_t character = stroke.character;
    switch (stroke.key) {
    case Key::Character: {
        // Qt's codes for Latin letters and digits are those of the capitals and digits themselves:
        // 'a' becomes 'A', 0x41, which is Qt::Key_A. The text keeps the case that was given. Other
        // characters keep Key_unknown and travel by their text alone.
        const QChar upper = QChar(character).toUpper();
        code = upper.isLetterOrNumber() ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        text = QChar(character);
        break;
    }
    case Key::Return:
        code = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case Key::KeypadEnter:
        code = Qt::Key_Enter;
        text = QStringLiteral("\r");
        // This replaces the modifiers instead of adding to them, so Alt on the stroke does not
        // count for this key.
        modifiers = Qt::KeypadModifier;
        break;
    case Key::Space:
        code = Qt::Key_Space;
        text = QStringLiteral(" ");
        break;
    case Key::Escape:
        code = Qt::Key_Escape;
        text = QStringLiteral("\x1b");
        break;
    case Key::Tab:
        code = Qt::Key_Tab;
        text = QStringLiteral("\t");
        break;
    // The arrows and function keys leave text empty, as they type nothing.
    case Key::Up:
        code = Qt::Key_Up;
        break;
    case Key::Down:
        code = Qt::Key_Down;
        break;
    case Key::Left:
        code = Qt::Key_Left;
        break;
    case Key::Right:
        code = Qt::Key_Right;
        break;
    case Key::F1:
        code = Qt::Key_F1;
        break;
    case Key::F10:
        code = Qt::Key_F10;
        break;
    case Key::Alt:
        code = Qt::Key_Alt;
        // The Alt key carries its own modifier on press and release, whatever stroke.alt says.
        modifiers = Qt::AltModifier;
        break;
    }
    // The press can close a menu, move the focus or destroy the target. Afterwards target is
    // therefore compared only as an address until it is found to hold the keyboard still. If the
    // window was the last resort, no release follows unless the press gave it the focus.
    QTest::sendKeyEvent(QTest::Press, target, code, text, modifiers);
    // The release goes where the press left the keyboard, if it is still there.
    if (QApplication::activePopupWidget() == target
        || (!QApplication::activePopupWidget() && QApplication::focusWidget() == target))
        QTest::sendKeyEvent(QTest::Release, target, code, text, modifiers);
}

// The palettes a Linux desktop gives for a dark look and for high contrast.
QPalette PaletteOf(Scheme scheme)
{
    // Starting from the style's own palette, not the application's present one, keeps colours of
    // an earlier scheme from leaking into this one.
    QPalette palette = QApplication::style()->standardPalette();
    if (scheme == Scheme::Normal)
        return palette;
    // A scheme that is neither Normal nor HighContrastBlack gets the dark colours.
    const bool black = scheme == Scheme::HighContrastBlack;
    const QColor window = black ? QColor(0, 0, 0) : QColor(53, 53, 53);
    const QColor base = black ? QColor(0, 0, 0) : QColor(35, 35, 35);
    const QColor text = QColor(255, 255, 255);
    // Without a colour group, setColor sets the active, inactive and disabled colours together.
    // That is why the disabled text has to be set after the general text colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Midlight,
                                     QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, window);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        palette.setColor(role, base);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText, QPalette::ToolTipText})
        palette.setColor(role, text);
    // Highlight and HighlightedText are chosen as a pair: black on light cyan for high contrast,
    // white on blue for dark.
    palette.setColor(QPalette::Highlight, black ? QColor(26, 235, 255) : QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, black ? QColor(0, 0, 0) : QColor(255, 255, 255));
    // Disabled text stays apart from enabled text, as desktops' schemes keep it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, black ? QColor(0, 255, 0) : QColor(127, 127, 127));
    // These replace the flat 53 that the first loop gave: 75 lies above it, 35 and 20 below. High
    // contrast keeps its edges plain black. Moving this block before the loop would lose the
    // shading.
    if (!black) {
        // A dark theme's shading, a little lighter and darker than its window.
        palette.setColor(QPalette::Light, QColor(75, 75, 75));
        palette.setColor(QPalette::Dark, QColor(35, 35, 35));
        palette.setColor(QPalette::Shadow, QColor(20, 20, 20));
    }
    return palette;
}

// The pixels of place in image.
Picture PictureOf(const QImage& image, const QRect& place)
{
    // The place counts image pixels, not widget units, so a caller cutting from a scaled grab
    // multiplies by the pixel ratio first. The fixed format makes pictures comparable whatever
    // format the grab came in.
    const QImage part = image.copy(place).convertToFormat(QImage::Format_RGB32);
    // Pixels are stored row by row from the top, so pixel (x, y) is at y * width + x: in a picture
    // 10 wide, (2, 1) is at index 12.
    Picture picture{part.width(), part.height(), {}};
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb pixel = part.pixel(x, y);
            picture.pixels.push_back({static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                                      static_cast<std::uint8_t>(qBlue(pixel))});
        }
    return picture;
}

Frame frameOf(const QRect& rect)
{
    // The size is passed instead of the far corner because QRect::right() is left + width - 1: a
    // rectangle at 10 that is 5 wide has its right at 14.
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// The list dialog's elements by their names.
class QtListFace : public ListFace {
public:
    // Only a reference is kept, so the dialog must outlive the face. QtFace::whenListOpens makes
    // the face just for the length of one callback.
    explicit QtListFace(ListDialog& dialog) : m_dialog(dialog) {}

    Text caption() const override { return toText(m_dialog.windowTitle()); }
    std::vector<Text> summary() const override
    {
        std::vector<Text> lines;
        // The number of lines found so far picks the next name, from summary(1) on. The search
        // ends at the first number without a label, so the names must run without a gap.
        while (auto* label = m_dialog.findChild<QLabel*>(QStringLiteral("summary(%1)").arg(lines.size() + 1)))
            lines.push_back(toText(label->text()));
        return lines;
    }
    std::vector<Section> sections() const override
    {
        std::vector<Section> sections;
        // Each list(n) must come with a heading(n), whose text is read without a check. The index
        // counts from 0 here and from 1 in the object names.
        while (QListWidget* list = this->list(sections.size())) {
            Section section;
            section.heading =
                toText(m_dialog.findChild<QLabel*>(QStringLiteral("heading(%1)").arg(sections.size() + 1))->text());
            // Each row as a screen reader names it.
            for (int row = 0; row < list->count(); ++row)
                section.rows.push_back(toText(list->item(row)->data(Qt::AccessibleTextRole).toString()));
            // A screen reader names the list by its heading.
            EXPECT_EQ(toText(list->accessibleName()), section.heading);
            // Adding the section also moves the loop on, since sections.size() picks the next
            // list.
            sections.push_back(std::move(section));
        }
        return sections;
    }
    std::vector<Text> buttons() const override
    {
        std::vector<Text> captions;
        // Unescaped turns only a doubled ampersand into a single one: "A && B" reads "A & B",
        // while the single mark of an access key stays in the caption.
        while (QPushButton* button = this->button(captions.size()))
            captions.push_back(Unescaped(button->text()));
        return captions;
    }
    int focused() const override
    {
        // A list gives its index and a button gives kButtonFocus plus its index. The loops compare
        // only with widgets that exist, so no focus at all gives -1, just as focus elsewhere does.
        QWidget* focus = QApplication::focusWidget();
        for (std::size_t i = 0; list(i); ++i)
            if (focus == list(i))
                return static_cast<int>(i);
        for (std::size_t i = 0; button(i); ++i)
            if (focus == button(i))
                return kButtonFocus + static_cast<int>(i);
        return -1;
    }
    int currentRow(std::size_t index) const override { return list(index)->currentRow(); }
    int highlightedRows(std::size_t index) const override
    {
        // Qt keeps the selection apart from the current row, so a list can have a current row and
        // yet none highlighted.
        return static_cast<int>(list(index)->selectedItems().size());
    }
    int rowHeight(std::size_t index, std::size_t row) const override
    {
        QListWidget* shown = list(index);
        return shown->visualItemRect(shown->item(static_cast<int>(row))).height();
    }
    int lineHeight(std::size_t index) const override { return list(index)->fontMetrics().height(); }
    accessibility::Rgb listBackground(std::size_t index) const override
    {
        return rgb(list(index)->palette().color(QPalette::Base));
    }
    accessibility::Rgb listText(std::size_t index) const override
    {
        return rgb(list(index)->palette().color(QPalette::Text));
    }
    bool rowShows(std::size_t index, std::size_t row, accessibility::Rgb colour) const override
    {
        QListWidget* shown = list(index);
        const QRect place = shown->visualItemRect(shown->item(static_cast<int>(row)));
        // visualItemRect() is in the viewport's coordinates, so the viewport is grabbed and not
        // the list, whose frame would shift the place.
        const QImage image = shown->viewport()->grab(place).toImage();
        // The loops take their bounds from the image, since on a scaled screen the grab has more
        // pixels than the place has units. One pixel of exactly this colour is enough; blended
        // edges of letters do not match.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (rgb(image.pixelColor(x, y)) == colour)
                    return true;
        return false;
    }
    Text chartName() const override
    {
        const QWidget* chart = m_dialog.findChild<QWidget*>(QStringLiteral("chart"));
        return chart ? toText(chart->accessibleName()) : Text();
    }
    bool chartShown() const override
    {
        const QWidget* chart = m_dialog.findChild<QWidget*>(QStringLiteral("chart"));
        // A chart squeezed to a sliver does not count as shown. With a line height of 15 it must
        // be at least 46 high, and its width at least 101.
        return chart && chart->isVisible() && chart->width() > 100
            && chart->height() > chart->fontMetrics().height() * 3;
    }
    Frame frame() const override { return frameOf(m_dialog.frameGeometry()); }
    // The dialog is only the fallback target, as strike prefers a popup or the focused widget.
    // Unlike QtFace::type, this does not deliver queued calls afterwards.
    void press(Key key) override { strike({key}, &m_dialog); }
    void clickButton(std::size_t index) override { QTest::mouseClick(button(index), Qt::LeftButton); }
    bool open() const override { return m_dialog.isVisible(); }

private:
    static accessibility::Rgb rgb(const QColor& colour)
    {
        // QColor gives each channel as 0 to 255, so the casts lose nothing; the alpha is dropped.
        return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                static_cast<std::uint8_t>(colour.blue())};
    }
    QListWidget* list(std::size_t index) const
    {
        // The result is null when no list has that number, which is what ends the loops above. The
        // methods that take an index expect the list to exist.
        return m_dialog.findChild<QListWidget*>(QStringLiteral("list(%1)").arg(index + 1));
    }
    QPushButton* button(std::size_t index) const
    {
        return m_dialog.findChild<QPushButton*>(QStringLiteral("button(%1)").arg(index + 1));
    }

    ListDialog& m_dialog;
};

// One run of the window with its session. The palette belongs to the whole application and not to
// this window, so the first useScheme call saves it and the destructor puts it back for whatever
// runs next.
class QtFace : public Face {
public:
    explicit QtFace(std::shared_ptr<Place> place = std::make_shared<Place>()) : m_session(std::move(place)) {}
    ~QtFace() override
    {
        // Empty unless useScheme was called. The body runs before the members are destroyed, so
        // the palette changes back while the session still exists.
        if (m_palette)
            QApplication::setPalette(*m_palette);
    }
    // A copy would put the palette back a second time, perhaps over one set since.
    QtFace(const QtFace&) = delete;
    QtFace& operator=(const QtFace&) = delete;

    RecordingPlatform& records() override { return m_session.platform->record; }
    Text programDir() const override { return toText(m_session.programDir()); }
    Text writeQuiz(const std::string& name, const std::string& bytes) override
    {
        return toText(m_session.writeQuiz(QString::fromStdString(name), QByteArray::fromStdString(bytes)));
    }
    void storeFilename(const Text& path) override { m_session.storeFilename(toQString(path)); }
    Text storedFilename() const override { return toText(m_session.storedFilename()); }
    Text dataDir() const override { return toText(m_session.dataDir()); }
    Text documentsDir() const override { return toText(m_session.documentsDir()); }
    void storePolicy(const Text& path) override { m_session.storeMachine(QStringLiteral("Policies"), toQString(path)); }
    void storePreset(const Text& path) override { m_session.storeMachine(QStringLiteral("Settings"), toQString(path)); }
    // Keep these names in step with the branches of spoilSettings: a name it does not know falls
    // through to the oversized file.
    std::vector<std::string> settingsSpoils() const override { return {"a named pipe", "a folder", "too large"}; }
    void spoilSettings(const std::string& how) override
    {
        const QString folder = m_session.settingsDir() + QStringLiteral("/Kestrelon");
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Kestrelon.conf");
        // A file left under this name would make mkfifo and mkpath fail.
        QFile::remove(file);
        if (how == "a named pipe") {
            // Opening a named pipe to read waits for a writer, so code that opens the settings
            // without first looking at what they are would hang. A failed ASSERT leaves only this
            // function, not the whole case.
            ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (how == "a folder") {
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            QFile large(file);
            ASSERT_TRUE(large.open(QIODevice::WriteOnly));
            large.write("[Settings]\nFilename=/home/pupil/mine.txt\n");
            // One byte past the limit is the smallest size over it. The cast comes before the
            // addition, so the sum is made in 64 bits. The entry written at the front would show
            // itself if the file were read all the same.
            ASSERT_TRUE(large.resize(qint64(QtPlatform::kMaxSettingsBytes) + 1));
        }
    }
    // The new face gets a window of its own on the same place, while this face and its window stay
    // as they are.
    std::unique_ptr<Face> nextRun() override { return std::make_unique<QtFace>(m_session.place()); }

    bool load() override { return m_session.window->load(); }
    void show() override
    {
        m_session.window->show();
        // Qt reports a focus widget only for an active window, so strokes and focus checks depend
        // on this wait. A timeout is recorded as a failure, but the case goes on.
        if (!QTest::qWaitForWindowActive(m_session.window.get()))
            ADD_FAILURE() << "the window did not become active";
    }
    bool shown() const override { return m_session.window->isVisible(); }
    void close() override { m_session.window->close(); }

    void clickOption(int option) override { click(m_session.answer(option)); }
    void clickOk() override { click(m_session.ok()); }
    void choose(menus::Item item) override
    {
        // This triggers the action without opening its menu. Queued signal connections arrive as
        // MetaCall events, so delivering those for all objects runs the command before choose
        // returns, while timers and paint events stay waiting.
        action(item)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    void focus(int element) override
    {
        QWidget* target = element == kOkFocus ? static_cast<QWidget*>(m_session.ok()) : m_session.answer(element);
        // The reason travels with the focus event, so a widget that reacts only to focus from the
        // keyboard does so here. The window must be active for the focus to take hold.
        target->setFocus(Qt::TabFocusReason);
        // What the focus brings (an option's tool tip) comes once the event loop gets to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    void press(Key key, char16_t character) override { type({{key, character}}); }
    void type(const std::vector<Stroke>& strokes) override
    {
        for (const Stroke& stroke : strokes) {
            // Queued calls are delivered after each stroke and not once at the end, because what
            // this stroke opens or closes decides where the next one goes.
            strike(stroke, m_session.window.get());
            // A menu item's command runs once the event loop gets to it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
    }

    Look look(layout::Id id) const override
    {
        const auto& name = layout::element(id).name;
        // The name in the layout table is also the widget's object name, which ties the shared
        // layout to this window.
        QWidget* element = m_session.element(QLatin1String(name.data(), qsizetype(name.size())));
        Look look;
        // Positions are relative to the parent widget, and the baseline below is put in the same
        // coordinates.
        look.left = element->x();
        look.top = element->y();
        look.width = element->width();
        look.height = element->height();
        if (auto* label = qobject_cast<QLabel*>(element))
            look.text = toText(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(element))
            look.text = Unescaped(button->text());
        look.points = element->font().pointSizeF();
        look.bold = element->font().bold();
        // isHidden() asks for the widget's own state; isVisible() would be false for every element
        // until the window is shown.
        look.shown = !element->isHidden();
        look.enabled = element->isEnabled();
        // For a radio button the search for ink starts right of the circle and the gap: with a
        // circle 13 wide and a gap of 6, at column 19.
        int textLeft = 0;
        if (qobject_cast<QRadioButton*>(element))
            textLeft = element->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, element)
                     + element->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, element);
        // Dark ink only: the focus frame and the circle are lighter than any text.
        const QImage drawn = element->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The rows are searched from the bottom up while the baseline is still negative, so the
        // lowest dark pixel decides, tails of letters such as g included. For an element at y 40
        // with its last ink in row 11, the result is 52, the row just below the ink. Without ink
        // the value stays negative.
        for (int y = drawn.height() - 1; y >= 0 && look.baseline < 0; --y)
            for (int x = textLeft; x < drawn.width(); ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                // The three channels are added up: a grey of 99 gives 297 and counts as ink, a
                // grey of 100 gives 300 and does not. This needs dark text on a light ground.
                if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 300) {
                    look.baseline = element->y() + y + 1;
                    break;
                }
            }
        return look;
    }
    std::pair<int, int> clientArea() const override
    {
        // The central widget leaves out the menu bar and the window's frame.
        const QWidget* client = m_session.window->centralWidget();
        return {client->width(), client->height()};
    }
    Frame frame() const override { return frameOf(m_session.window->frameGeometry()); }
    Frame workArea() const override { return frameOf(m_session.window->screen()->availableGeometry()); }
    // For a top-level window move() places the corner of the frame, so these values correspond to
    // the left and top of frame().
    void moveTo(int left, int top) override { m_session.window->move(left, top); }

    Text title() const override { return toText(m_session.window->windowTitle()); }
    Text question() const override { return toText(m_session.question()->text()); }
    Text questionToolTip() const override { return toText(m_session.question()->toolTip()); }
    Text optionCaption(int option) const override { return Unescaped(m_session.answer(option)->text()); }
    Text optionToolTip(int option) const override { return toText(m_session.answer(option)->toolTip()); }
    bool optionShown(int option) const override { return !m_session.answer(option)->isHidden(); }
    bool letterShown(int option) const override
    {
        return !m_session.element(QStringLiteral("Letter(%1)").arg(option))->isHidden();
    }
    bool logoShown() const override { return !m_session.element(QStringLiteral("Logo"))->isHidden(); }
    int selectedOption() const override { return m_session.selectedAnswer(); }
    int focused() const override
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == m_session.ok())
            return kOkFocus;
        // The options are numbered from 1 to 4. No focus, or focus in another widget such as the
        // menu bar, gives kOtherFocus.
        for (int i = 1; i <= 4; ++i)
            if (focus == m_session.answer(i))
                return i;
        return kOtherFocus;
    }
    // The widget drawn as it is, and drawn as after a mouse click alone: the focus
    // frame is what tells them apart.
    bool focusFrameShown() const override
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        QWidget* window = focus->window();
        // Styles look at this attribute of the window, not of the widget, to decide whether to
        // draw the focus frame. The old value is kept and put back, so asking changes nothing for
        // the next step.
        const bool keyboard = window->testAttribute(Qt::WA_KeyboardFocusChange);
        const QImage shown = focus->grab().toImage();
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage plain = focus->grab().toImage();
        window->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
        return shown != plain;
    }
    // The application's palette, as a desktop's colour scheme sets it.
    bool useScheme(Scheme scheme) override
    {
        // Only the first call saves the palette; a second scheme would otherwise be taken for the
        // application's own.
        if (!m_palette)
            m_palette = QApplication::palette();
        QApplication::setPalette(PaletteOf(scheme));
        // The windows take in the new palette and repaint here, before the case looks at their
        // colours.
        QCoreApplication::processEvents();
        return true;
    }
    Picture picture(layout::Id id) const override
    {
        const auto& name = layout::element(id).name;
        QWidget* element = m_session.element(QLatin1String(name.data(), qsizetype(name.size())));
        const QImage image = element->grab().toImage();
        // The image's own rectangle is already in image pixels, so no scaling by the pixel ratio
        // is needed, unlike in menuTitlesAfter.
        return PictureOf(image, image.rect());
    }
    std::vector<Picture> menuTitlesAfter(const std::vector<Stroke>& strokes, const std::string& shot) override
    {
        // The strokes stay in effect while the bar is grabbed, so an open menu or a marked title
        // is still in the pictures.
        type(strokes);
        if (!shot.empty())
            screenshot(shot);
        QMenuBar* bar = m_session.window->menuBar();
        const QImage image = bar->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        std::vector<Picture> titles;
        for (QAction* action : bar->actions()) {
            // The geometry is in widget units and the image in pixels. At a ratio of 2, a title at
            // (10, 0) sized 40 by 20 is cut from (20, 0) at 80 by 40.
            const QRect place = bar->actionGeometry(action);
            titles.push_back(PictureOf(image, QRect((QPointF(place.topLeft()) * ratio).toPoint(),
                                                    (QSizeF(place.size()) * ratio).toSize())));
        }
        // Leaves the menus again, one Escape at a time, until no popup is open and the bar has
        // lost the focus. The limit of three keeps a menu that will not close from looping
        // forever.
        for (int i = 0; i < 3 && (QApplication::activePopupWidget() || bar->hasFocus()); ++i)
            type({{Key::Escape}});
        return titles;
    }
    void screenshot(const std::string& name) override
    {
        const QString folder = qEnvironmentVariable("KESTRELON_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // The folder must exist already, since saving does not create it. A failed save is
        // recorded and the case continues.
        EXPECT_TRUE(m_session.window->grab().save(folder + u'/' + QString::fromStdString(name)
                                                  + QStringLiteral(".png")));
    }
    bool okEnabled() const override { return m_session.ok()->isEnabled(); }
    Text menuCaption(menus::Menu menu) const override
    {
        // The enum's value is the index, so the order of kMenus must match the order of
        // menus::Menu.
        const auto& name = menus::kMenus[static_cast<std::size_t>(menu)].name;
        return toText(m_session.element<QMenu>(QLatin1String(name.data(), qsizetype(name.size())))->title());
    }
    Text itemCaption(menus::Item item) const override { return Unescaped(action(item)->text()); }
    Text itemShortcut(menus::Item item) const override
    {
        // PortableText gives the same key names whatever the language of the desktop.
        return toText(action(item)->shortcut().toString(QKeySequence::PortableText));
    }
    // The item's own tool tip: QAction makes one of its text when it has none.
    Text itemToolTip(menus::Item item) const override
    {
        const QAction* found = action(item);
        // A tip that was set to exactly the caption reads as none too.
        const Text tip = toText(found->toolTip());
        return tip == Unescaped(found->text()) ? Text() : tip;
    }
    // The tool tip's own window, which outlives the toolkit's note of it when one tip
    // follows another at once.
    Text shownToolTip() const override
    {
        // The tip is a top-level label to which Qt itself gives this object name. With no visible
        // one the result is empty.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* tip = qobject_cast<QLabel*>(window);
                tip && tip->objectName() == QStringLiteral("qtooltip_label") && tip->isVisible())
                return toText(tip->text());
        return {};
    }
    bool itemShown(menus::Item item) const override { return action(item)->isVisible(); }
    bool itemChecked(menus::Item item) const override { return action(item)->isChecked(); }
    bool itemEnabled(menus::Item item) const override { return action(item)->isEnabled(); }
    void whenListOpens(std::function<void(ListFace&)> act) override
    {
        // The act is moved into the stored callback, so it outlives this call. The face lives only
        // while the act runs, so the act must not keep a reference to it.
        m_session.platform->whenListOpens = [act = std::move(act)](ListDialog& dialog) {
            QtListFace face(dialog);
            act(face);
        };
    }

    void whenCheckerOpens(std::function<void(CheckerFace&)> act) override
    {
        m_session.platform->whenCheckerOpens = [act = std::move(act)](CheckerWindow& window) {
            QtCheckerFace face(window);
            act(face);
        };
    }

    QuizWindow& window() override { return *m_session.window; }
    WindowCommands& commands() override { return m_session.window->commands(); }

private:
    QAction* action(menus::Item item) const
    {
        return m_session.action(QLatin1String(menus::entry(item).name.data(),
                                              qsizetype(menus::entry(item).name.size())));
    }

    // The mouse where the window is on screen; the button's own click before.
    void click(QAbstractButton* button)
    {
        // A radio button reacts only over its circle and text, and the middle of a wide one can
        // lie past a short text; hence a point near the left edge.
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 8));
        else
            button->click();
    }

    Session m_session;
    std::optional<QPalette> m_palette;  // the application's, put back at the end
};

}  // namespace

std::unique_ptr<Face> MakeFace()
{
    return std::make_unique<QtFace>();
}

}  // namespace kestrelon::test

int main(int argc, char* argv[])
{
    // Listing the tests starts the program too, with no display to ask for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication chooses its platform while it is constructed, so the variable has to be set
    // before this line; a value from outside wins. It must exist before any widget does and
    // outlive the tests. Qt and GoogleTest each take their own arguments out of argv.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
