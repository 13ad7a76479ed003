#pragma once
// The application's style with the outlines a keyboard or low-vision user needs on
// the main window: an option's circle that stands out from the window at 3:1 or more
// (drawn from the palette's text colour where the style's own does not), a solid
// focus frame round an option's text in its text colour, and the menu bar's title
// highlighted while the keyboard is on it (Fusion highlights a title only while its
// menu is open, so after Alt alone or Escape out of a menu nothing showed where the
// keyboard was). Which colour stands out is decided in ui/accessibility.h.

#include <QProxyStyle>

#include <vector>

namespace kestrelon {

class OutlineStyle : public QProxyStyle {
public:
    // One for the application, made on first use; the application owns it.
    static OutlineStyle* shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    OutlineStyle() = default;

    // The colour the circle is drawn in under option's palette and size: the style's
    // own (invalid: let the style draw it) or the one that takes its place.
    QColor circleColour(const QStyleOption& option, const QWidget* widget) const;
    void drawCircle(const QStyleOption& option, QPainter* painter, const QColor& outline) const;

    // The style's circle measured once per palette and size.
    struct Measured {
        QRgb window;
        QRgb base;
        QRgb text;
        QSize size;
        qreal ratio;
        QColor colour;
    };
    mutable std::vector<Measured> m_measured;
};

}  // namespace kestrelon
