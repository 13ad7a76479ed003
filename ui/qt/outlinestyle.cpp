/*
 * Adjusts how radio buttons and menu bar titles are painted, and passes everything else on to the
 * base style through QProxyStyle. When a radio circle is to be painted, drawPrimitive asks
 * circleColour for an outline; an invalid colour means the base style's own circle stays, a valid
 * one sends the work to drawCircle. circleColour finds its answer by painting the base style's
 * circle into an image and reading the pixels, and keeps it in m_measured for later paints.
 * drawControl handles the menu bar title separately and uses none of that state.
 */
#include "outlinestyle.h"

#include "accessibility.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace kestrelon {

namespace {

accessibility::Rgb rgbOf(QRgb colour)
{
    // The casts only narrow the int channels, which already lie within 0 to 255; alpha is dropped.
    return {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
            static_cast<std::uint8_t>(qBlue(colour))};
}

QColor colourOf(accessibility::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// An option stands on its parent's window colour: it fills no background itself.
QColor backgroundOf(const QStyleOption& option)
{
    return option.palette.color(QPalette::Window);
}

}  // namespace

// Made on the first call, which must come after the QApplication exists, since the parent is set
// only then. The application owns the style and deletes it, so callers must not.
OutlineStyle* OutlineStyle::shared()
{
    static OutlineStyle* style = [] {
        auto* made = new OutlineStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

// Returns an invalid colour when the base style's circle can stay as it is. That answer is cached
// like the others, so it costs no second measurement.
QColor OutlineStyle::circleColour(const QStyleOption& option, const QWidget* widget) const
{
    const QRgb window = backgroundOf(option).rgb();
    const QRgb base = option.palette.color(QPalette::Base).rgb();
    const QRgb text = option.palette.color(QPalette::Text).rgb();
    const QSize size = option.rect.size();
    const qreal ratio = widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
    for (const Measured& m : m_measured)
        if (m.window == window && m.base == base && m.text == text && m.size == size && m.ratio == ratio)
            return m.colour;

    // The style's unselected circle drawn on the window's colour, read back pixel by
    // pixel at the ratio it is shown at.
    QImage image(size * ratio, QImage::Format_RGB32);
    // The image is sized in device pixels, rounded: 13 x 13 at ratio 1.5 gives 20 x 20. Setting
    // the ratio lets the painter below still work in logical units.
    image.setDevicePixelRatio(ratio);
    image.fill(window);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        QStyleOption plain = option;
        plain.rect = QRect(QPoint(0, 0), size);
        plain.state &= ~(State_On | State_Sunken | State_MouseOver | State_HasFocus);
        plain.state |= State_Off;
        // Calls the base style directly: going through this class's drawPrimitive would come back
        // to circleColour without end.
        baseStyle()->drawPrimitive(PE_IndicatorRadioButton, &plain, &painter, widget);
    }
    std::vector<accessibility::Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(rgbOf(image.pixel(x, y)));
    const accessibility::Rgb background = rgbOf(window);
    const accessibility::Rgb drawn = accessibility::StrongestPixel(pixels, background);
    const accessibility::Rgb outline = accessibility::OutlineColour(drawn, rgbOf(text), background);
    const QColor colour = outline == drawn ? QColor() : colourOf(outline);
    // A handful of palettes at most: the normal one and whatever the user switches to.
    if (m_measured.size() > 8)
        m_measured.clear();
    // The size test above lets the list reach nine entries; the tenth new combination empties it
    // and starts again at one.
    m_measured.push_back({window, base, text, size, ratio, colour});
    return colour;
}

void OutlineStyle::drawCircle(const QStyleOption& option, QPainter* painter, const QColor& outline) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const qreal side = std::min(option.rect.width(), option.rect.height());
    // The largest square that fits, centred: in a 16 x 13 rectangle the side is 13 and the circle
    // starts 1.5 in from the left.
    const QRectF circle(option.rect.x() + (option.rect.width() - side) / 2.0,
                        option.rect.y() + (option.rect.height() - side) / 2.0, side, side);
    // A ring of one and a half pixels: solid at every scale, not an antialiased hairline.
    const qreal pen = 1.5;
    painter->setPen(QPen(outline, pen));
    painter->setBrush(option.palette.brush(QPalette::Base));
    // A pen straddles its path, so the path moves in by half the pen to keep the ring inside the
    // square: for a side of 13 the ellipse is 11.5 across and the ring's outer edge 13.
    painter->drawEllipse(circle.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    if (option.state & State_On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(outline);
        // Taking 0.3 off each edge leaves a dot 0.4 of the side wide: 8 for a side of 20.
        const qreal inset = side * 0.3;
        painter->drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}

void OutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_IndicatorRadioButton && option) {
        if (const QColor outline = circleColour(*option, widget); outline.isValid()) {
            drawCircle(*option, painter, outline);
            return;
        }
    }
    if (element == PE_FrameFocusRect && option && widget && widget->inherits("QRadioButton")) {
        // Shown while the window marks keyboard focus, as the style's own frame is.
        if (!(option->state & State_KeyboardFocusChange))
            return;
        const QColor text = option->palette.color(QPalette::WindowText);
        const accessibility::Rgb background = rgbOf(backgroundOf(*option).rgb());
        const QColor frame = colourOf(accessibility::OutlineColour(rgbOf(text.rgb()), rgbOf(text.rgb()), background));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(frame, 1));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so both
        // are cut by one to stay inside the option.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void OutlineStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // The title the keyboard is on, drawn as the style draws an open one.
    if (element == CE_MenuBarItem && option && widget && widget->hasFocus() && (option->state & State_Selected)
        && !(option->state & State_Sunken)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            // The option is const and belongs to the caller, so the state is changed on a copy.
            QStyleOptionMenuItem focused = *item;
            focused.state |= State_Sunken;
            QProxyStyle::drawControl(element, &focused, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

}  // namespace kestrelon
