#include "accessibleobjects.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace kestrelon {

QRect ToScreenPixels(const QRect& rect, const QScreen& screen)
{
    const qreal ratio = screen.devicePixelRatio();
    if (ratio == 1.0 || rect.isNull())
        return rect;
    // Scaled about the screen's corner, which Qt keeps at the same place in both
    // kinds of pixel; rounded as Qt rounds a window's own geometry.
    const QPoint corner = screen.geometry().topLeft();
    return {corner + (rect.topLeft() - corner) * ratio, rect.size() * ratio};
}

QPoint FromScreenPixels(QPoint point)
{
    const QScreen* holder = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        if (QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio()).contains(point)) {
            holder = screen;
            break;
        }
    }
    if (!holder || holder->devicePixelRatio() == 1.0)
        return point;
    const qreal ratio = holder->devicePixelRatio();
    const QPoint corner = holder->geometry().topLeft();
    // The device pixel's own position inside the device-independent one it falls in.
    return corner
         + QPoint(int(std::floor((point.x() - corner.x()) / ratio)), int(std::floor((point.y() - corner.y()) / ratio)));
}

namespace {

// Above zero while the toolkit's code runs under a wrapper: it works in its own pixels
// and must see them from every wrapper it asks.
int g_inside = 0;

class Inside {
public:
    Inside() { ++g_inside; }
    ~Inside() { --g_inside; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
};

bool Outside()
{
    return g_inside == 0;
}

class Placed final : public QAccessibleInterface, public QAccessibleTextInterface, public QAccessibleImageInterface {
public:
    explicit Placed(QAccessibleInterface* made) : m_made(made), m_madeId(QAccessible::uniqueId(made)) {}

    ~Placed() override
    {
        // The toolkit's object stays in its cache under an id of its own; it goes with
        // its wrapper, unless the cache has already let it go.
        if (QAccessible::accessibleInterface(m_madeId) == m_made)
            QAccessible::deleteAccessibleInterface(m_madeId);
    }

    // The toolkit's own object under this one.
    QAccessibleInterface* made() const { return m_made; }

    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

    bool isValid() const override { return m_made->isValid(); }
    QObject* object() const override { return m_made->object(); }
    QWindow* window() const override { return m_made->window(); }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        const Inside inside;
        return m_made->relations(match);
    }

    QAccessibleInterface* focusChild() const override
    {
        const Inside inside;
        return m_made->focusChild();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint point = Outside() ? FromScreenPixels({x, y}) : QPoint(x, y);
        const Inside inside;
        return m_made->childAt(point.x(), point.y());
    }

    QAccessibleInterface* parent() const override
    {
        const Inside inside;
        return m_made->parent();
    }

    QAccessibleInterface* child(int index) const override
    {
        const Inside inside;
        return m_made->child(index);
    }

    int childCount() const override
    {
        const Inside inside;
        return m_made->childCount();
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const Inside inside;
        return m_made->indexOfChild(child);
    }

    QString text(QAccessible::Text t) const override
    {
        const Inside inside;
        return m_made->text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        const Inside inside;
        m_made->setText(t, text);
    }

    QRect rect() const override
    {
        const bool outside = Outside();
        const Inside inside;
        const QRect logical = m_made->rect();
        return outside ? onScreen(logical) : logical;
    }

    QAccessible::Role role() const override
    {
        if (const QObject* object = m_made->object()) {
            if (const QVariant role = object->property(kAccessibleRoleProperty); role.isValid())
                return static_cast<QAccessible::Role>(role.toInt());
        }
        const Inside inside;
        return m_made->role();
    }

    QAccessible::State state() const override
    {
        const Inside inside;
        return m_made->state();
    }

    QColor foregroundColor() const override { return m_made->foregroundColor(); }
    QColor backgroundColor() const override { return m_made->backgroundColor(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        void* made = m_made->interface_cast(type);
        if (!made)
            return nullptr;
        // The two that give places are answered here; the rest are the toolkit's.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return made;
    }

    // The text: places converted, the rest passed on.
    void selection(int index, int* start, int* end) const override { madeText()->selection(index, start, end); }
    int selectionCount() const override { return madeText()->selectionCount(); }
    void addSelection(int start, int end) override { madeText()->addSelection(start, end); }
    void removeSelection(int index) override { madeText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { madeText()->setSelection(index, start, end); }
    int cursorPosition() const override { return madeText()->cursorPosition(); }
    void setCursorPosition(int position) override { madeText()->setCursorPosition(position); }
    QString text(int start, int end) const override { return madeText()->text(start, end); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return madeText()->textBeforeOffset(offset, boundary, start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return madeText()->textAfterOffset(offset, boundary, start, end);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return madeText()->textAtOffset(offset, boundary, start, end);
    }

    int characterCount() const override { return madeText()->characterCount(); }

    QRect characterRect(int offset) const override
    {
        const bool outside = Outside();
        const Inside inside;
        const QRect logical = m_made->textInterface()->characterRect(offset);
        return outside ? onScreen(logical) : logical;
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint logical = Outside() ? FromScreenPixels(point) : point;
        const Inside inside;
        return m_made->textInterface()->offsetAtPoint(logical);
    }

    void scrollToSubstring(int start, int end) override { madeText()->scrollToSubstring(start, end); }

    QString attributes(int offset, int* start, int* end) const override
    {
        return madeText()->attributes(offset, start, end);
    }

    // The image.
    QString imageDescription() const override { return madeImage()->imageDescription(); }
    QSize imageSize() const override { return madeImage()->imageSize(); }

    QPoint imagePosition() const override
    {
        const bool outside = Outside();
        const Inside inside;
        const QPoint logical = m_made->imageInterface()->imagePosition();
        return outside ? onScreen(QRect(logical, QSize(1, 1))).topLeft() : logical;
    }

private:
    // Every call into the toolkit's text or image runs inside.
    struct TextCall {
        QAccessibleTextInterface* made;
        Inside inside;
        QAccessibleTextInterface* operator->() const { return made; }
    };

    struct ImageCall {
        QAccessibleImageInterface* made;
        Inside inside;
        QAccessibleImageInterface* operator->() const { return made; }
    };

    TextCall madeText() const { return {m_made->textInterface(), {}}; }
    ImageCall madeImage() const
    {
        return {static_cast<QAccessibleImageInterface*>(m_made->interface_cast(QAccessible::ImageInterface)), {}};
    }

    QRect onScreen(const QRect& logical) const
    {
        const QScreen* screen = nullptr;
        if (const QWindow* window = m_made->window())
            screen = window->screen();
        if (!screen)
            screen = QGuiApplication::screenAt(logical.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? ToScreenPixels(logical, *screen) : logical;
    }

    QAccessibleInterface* m_made;
    QAccessible::Id m_madeId;
};

bool g_making = false;

// A menu's or the menu bar's item: no factory makes it. Qt's menu asks for the
// action's object and, given none, makes its own and registers it; here the menu
// that holds the action is asked for that child, so that it is made the same way.
QAccessibleInterface* madeMenuItem(QAction& action)
{
    for (QObject* holder : action.associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(holder);
        if (!widget || !(qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)))
            continue;
        const auto index = widget->actions().indexOf(&action);
        const auto* menu = dynamic_cast<Placed*>(QAccessible::queryAccessibleInterface(widget));
        if (index < 0 || !menu)
            continue;
        g_making = true;
        QAccessibleInterface* made = menu->made()->child(int(index));
        g_making = false;
        return made && made->object() == &action ? made : nullptr;
    }
    return nullptr;
}

// Asked first for every object: the toolkit's own object for it (from the factories
// after this one, and the toolkit's) is made and wrapped.
QAccessibleInterface* placedElement(const QString&, QObject* object)
{
    if (g_making || !object)
        return nullptr;
    if (auto* action = qobject_cast<QAction*>(object)) {
        QAccessibleInterface* item = madeMenuItem(*action);
        return item ? new Placed(item) : nullptr;
    }
    g_making = true;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
    g_making = false;
    return made ? new Placed(made) : nullptr;
}

}  // namespace

UntoldChanges::UntoldChanges() : m_was(QAccessible::installUpdateHandler([](QAccessibleEvent*) {})) {}

UntoldChanges::~UntoldChanges()
{
    QAccessible::installUpdateHandler(m_was);
}

namespace {

// Sets a text of the widget's (set) and tells its change as AT-SPI has it, with the
// new text (property: "accessible-name", "accessible-description"). Without the
// bridge's connection Qt's own telling is left as it is: a change told badly is
// better than one not told, after which a reader keeps the old text.
template <typename Set>
void SetTold(QWidget& widget, const QString& property, const QString& text, Set set)
{
    // Qt's bridge keeps its connection to the accessibility bus under this name; the
    // change must come from it, and from the path the bridge gives the object.
    const QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* told = QAccessible::isActive() ? QAccessible::queryAccessibleInterface(&widget) : nullptr;
    if (!told || !bus.isConnected()) {
        set();
        return;
    }
    {
        const UntoldChanges untold;
        set();
    }
    QDBusMessage change =
        QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(told)),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    change << property << 0 << 0 << QVariant::fromValue(QDBusVariant(text)) << QVariantMap();
    bus.send(change);
}

}  // namespace

void SetAccessibleNameTold(QWidget& widget, const QString& name)
{
    SetTold(widget, QStringLiteral("accessible-name"), name, [&] { widget.setAccessibleName(name); });
}

void SetAccessibleDescriptionTold(QWidget& widget, const QString& description)
{
    SetTold(widget, QStringLiteral("accessible-description"), description,
            [&] { widget.setAccessibleDescription(description); });
}

void AdjustAccessibleObjects()
{
    // Last installed is asked first.
    QAccessible::removeFactory(&placedElement);
    QAccessible::installFactory(&placedElement);
}

}  // namespace kestrelon
