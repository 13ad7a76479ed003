#include "logotext.h"

#include "elementlook.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace kestrelon {

QString logoTextImageName(int scale)
{
    return QStringLiteral("logotext-%1x.png").arg(scale);
}

namespace {

// The build's image for ratio, white text on transparent; null where there is none.
QImage drawnImage(qreal ratio)
{
    const auto* scale = std::find(kLogoTextScales.begin(), kLogoTextScales.end(), ratio);
    if (scale == kLogoTextScales.end())
        return {};
    return QImage(QStringLiteral(":/kestrelon/") + logoTextImageName(*scale));
}

}  // namespace

LogoTextLabel* createLogoTextLabel(QWidget* parent)
{
    const auto& logoText = layout::element(layout::Id::LogoText);
    auto* label = new LogoTextLabel(parent);
    placeLabel(label, logoText);
    applyLook(label, logoText);
    return label;
}

void LogoTextLabel::paintEvent(QPaintEvent* event)
{
    // The images hold the text as the label lays it out at 96 dpi, enabled, left to
    // right.
    if (!m_usesImages || !isEnabled() || logicalDpiX() != kLogoTextDpi || logicalDpiY() != kLogoTextDpi
        || layoutDirection() != Qt::LeftToRight) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The ratio of what is painted on: the window's, or an image's when rendered.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QColor tint = palette().brush(foregroundRole()).color();
    if (ratio != m_ratio || tint != m_tint) {
        m_tinted = drawnImage(ratio).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!m_tinted.isNull()) {
            // The text's coverage kept, its colour the label's.
            QPainter tinting(&m_tinted);
            tinting.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tinting.fillRect(m_tinted.rect(), tint);
            m_tinted.setDevicePixelRatio(ratio);
        }
        m_ratio = ratio;
        m_tint = tint;
    }
    if (m_tinted.isNull()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    painter.drawImage(QPoint(0, 0), m_tinted);
}

}  // namespace kestrelon
