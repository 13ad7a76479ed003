#include "listdialog.h"

#include "captionpolicy.h"
#include "qttext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrelon {

namespace {

QLabel* plainLabel(const Text& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(toQString(text), parent);
    label->setObjectName(name);
    // Quiz text such as "<b>" must show as typed, not be taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QColor colourOf(accessibility::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

accessibility::Rgb rgbOf(const QColor& colour)
{
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// text wrapped into width, at word boundaries or, for a word wider than that,
// anywhere, so that nothing runs past the row; drawn at origin when painter is given.
// Returns the height it takes.
qreal wrapText(const Text& text, const QFont& font, qreal width, Qt::LayoutDirection direction,
               QPainter* painter = nullptr, QPointF origin = {})
{
    QString shown = toQString(text);
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 1));
        // Right to left, each line ends at the row's right edge.
        const qreal start = direction == Qt::RightToLeft ? std::max<qreal>(width - line.naturalTextWidth(), 0) : 0;
        line.setPosition(QPointF(start, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, origin);
    return height;
}

// A mark's icon: a disc in the mark's colour with a tick or a cross cut out of it.
void drawMark(QPainter& painter, ListMark mark, const QRectF& box, const QColor& colour, const QColor& glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(box);
    QPen pen(glyph, std::max<qreal>(1.5, box.width() / 7));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const qreal w = box.width();
    const QPointF at = box.topLeft();
    if (mark == ListMark::Right) {
        QPainterPath tick;
        tick.moveTo(at + QPointF(w * 0.27, w * 0.52));
        tick.lineTo(at + QPointF(w * 0.44, w * 0.69));
        tick.lineTo(at + QPointF(w * 0.74, w * 0.33));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.drawLine(at + QPointF(w * 0.32, w * 0.32), at + QPointF(w * 0.68, w * 0.68));
        painter.drawLine(at + QPointF(w * 0.68, w * 0.32), at + QPointF(w * 0.32, w * 0.68));
    }
    painter.restore();
}

// Draws a section's rows whole: each line wrapped to the list's width, a marked line
// after its icon in the mark's colour, the note below them indented behind a rule.
// Every row is as tall as its text; the list lays them out again when it is resized.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(std::vector<ListRow> rows, QListView* view)
        : QStyledItemDelegate(view), m_rows(std::move(rows)), m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = m_view->viewport()->width();
        return QSize(width, static_cast<int>(std::ceil(draw(nullptr, option, index, QRect(0, 0, width, 0)))));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws the row's background, its highlight and its focus frame.
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.text.clear();
        background.features &= ~QStyleOptionViewItem::HasDisplay;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        draw(painter, option, index, option.rect);
    }

private:
    // Lays the row out in rect, drawing it when painter is given; returns its height.
    qreal draw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, QRect rect) const
    {
        const ListRow& row = m_rows.at(static_cast<std::size_t>(index.row()));
        const QFontMetricsF metrics(option.font);
        const qreal margin = metrics.averageCharWidth();
        const qreal padding = std::round(metrics.height() / 3);
        const qreal icon = std::round(metrics.height() * 0.9);
        const qreal indent = icon + margin;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const accessibility::Rgb base = rgbOf(palette.color(QPalette::Base));
        const accessibility::Rgb plain = rgbOf(palette.color(QPalette::Text));
        qreal y = rect.top() + padding;
        const qreal left = rect.left() + margin;
        const qreal width = rect.width() - 2 * margin;
        if (painter)
            painter->save();
        for (const ListLine& line : row.lines) {
            const bool marked = line.mark != ListMark::None;
            const QColor colour = marked && !selected ? colourOf(MarkColour(line.mark, base, plain, false)) : text;
            const qreal x = marked ? left + indent : left;
            const qreal textWidth = width - (x - left);
            if (painter) {
                if (marked) {
                    const qreal top = y + (metrics.height() - icon) / 2;
                    drawMark(*painter, line.mark, visual(rect, option, QRectF(left, top, icon, icon)),
                             colourOf(MarkColour(line.mark, base, plain, false)), palette.color(QPalette::Base));
                }
                painter->setPen(colour);
            }
            y += wrapText(line.text, option.font, textWidth, option.direction, painter,
                          visual(rect, option, QRectF(x, y, textWidth, 0)).topLeft());
        }
        if (!row.note.empty()) {
            y += padding;
            const qreal height = wrapText(row.note, option.font, width - indent, option.direction);
            if (painter) {
                painter->fillRect(visual(rect, option, QRectF(left + icon / 2 - 1, y, 2, height)),
                                  palette.color(QPalette::Mid));
                painter->setPen(text);
                wrapText(row.note, option.font, width - indent, option.direction, painter,
                         visual(rect, option, QRectF(left + indent, y, width - indent, 0)).topLeft());
            }
            y += height;
        }
        y += padding;
        if (painter) {
            // A hairline between rows.
            painter->fillRect(QRectF(rect.left(), y - 1, rect.width(), 1), palette.color(QPalette::Midlight));
            painter->restore();
        }
        return y - rect.top();
    }

    // A place laid out left to right, where it shows in the row's direction.
    static QRectF visual(const QRect& row, const QStyleOptionViewItem& option, const QRectF& place)
    {
        if (option.direction != Qt::RightToLeft)
            return place;
        return QRectF(row.left() + row.right() + 1 - place.right(), place.top(), place.width(), place.height());
    }

    std::vector<ListRow> m_rows;
    QListView* m_view;
};

// The last passes' percentages as bars on a 0-100 scale, each with its figure above
// it; a screen reader reads the figures from the accessible name.
class ChartWidget : public QWidget {
public:
    ChartWidget(ListChart chart, QWidget* parent) : QWidget(parent), m_chart(std::move(chart))
    {
        setObjectName(QStringLiteral("chart"));
        setAccessibleName(toQString(m_chart.description));
        setMinimumHeight(fontMetrics().height() * 6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 6}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int line = metrics.height();
        const QRect area = rect().adjusted(0, line, -1, -line / 2);
        const int places = static_cast<int>(kChartPasses);
        const int slot = std::max(1, area.width() / places);
        const int bar = std::max(2, slot * 3 / 5);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        for (std::size_t i = 0; i < m_chart.percents.size(); ++i) {
            const long long percent = std::clamp<long long>(m_chart.percents[i], 0, 100);
            const int height = static_cast<int>(percent * area.height() / 100);
            const int x = area.left() + static_cast<int>(i) * slot + (slot - bar) / 2;
            painter.fillRect(QRect(x, area.bottom() - height, bar, height), palette().color(QPalette::Highlight));
            painter.drawText(QRect(x - slot / 2, area.bottom() - height - line, bar + slot, line), Qt::AlignCenter,
                             QStringLiteral("%1%").arg(m_chart.percents[i]));
        }
    }

private:
    ListChart m_chart;
};

}  // namespace

ListDialog::ListDialog(const ListWindow& window, QWidget* parent) : QDialog(parent), m_pressed(window.closeButton())
{
    setWindowTitle(toQString(window.title));
    auto* layout = new QVBoxLayout(this);
    int number = 0;
    for (const Text& line : window.summary)
        layout->addWidget(plainLabel(line, QStringLiteral("summary(%1)").arg(++number), this));
    if (window.chart) {
        QLabel* heading = plainLabel(window.chart->heading, QStringLiteral("chartHeading"), this);
        layout->addSpacing(heading->fontMetrics().height() / 2);
        layout->addWidget(heading);
        layout->addWidget(new ChartWidget(*window.chart, this));
    }

    QListWidget* first = nullptr;
    number = 0;
    for (const ListSection& section : window.sections) {
        ++number;
        QLabel* heading = plainLabel(section.heading, QStringLiteral("heading(%1)").arg(number), this);
        layout->addSpacing(heading->fontMetrics().height() / 2);
        layout->addWidget(heading);
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("list(%1)").arg(number));
        // What a screen reader names the list by: the heading above it.
        list->setAccessibleName(toQString(section.heading));
        list->setItemDelegate(new RowDelegate(section.rows, list));
        list->setUniformItemSizes(false);
        list->setWordWrap(true);
        list->setResizeMode(QListView::Adjust);
        // A row taller than the list scrolls into view a pixel at a time, never cut.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (const ListRow& row : section.rows) {
            auto* item = new QListWidgetItem(toQString(RowText(row)), list);
            item->setData(Qt::AccessibleTextRole, toQString(RowText(row)));
        }
        // The focus on the first row, which nothing highlights until the user moves.
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        layout->addWidget(list, 1);
        if (!first)
            first = list;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (std::size_t i = 0; i < window.buttons.size(); ++i) {
        auto* button = new QPushButton(toQString(captions::Literal(window.buttons[i])), this);
        button->setObjectName(QStringLiteral("button(%1)").arg(i + 1));
        const bool last = i + 1 == window.buttons.size();
        button->setDefault(last);
        connect(button, &QPushButton::clicked, this, [this, i, last] {
            m_pressed = i;
            if (last)
                reject();
            else
                accept();
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // Room for a few rows without scrolling; the rows wrap to whatever width it has.
    resize(fontMetrics().averageCharWidth() * 80, fontMetrics().height() * (window.chart ? 40 : 32));
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

}  // namespace kestrelon
