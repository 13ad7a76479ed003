#pragma once
// The logo text. Its display face is costly to load and shape (many-pointed outlines
// hinted by their own bytecode), so the build draws the text once for each scale in
// kLogoTextScales (drawlogotext.cpp) and the window shows those images, tinted with
// the label's text colour; at any other scale or resolution the label draws the
// text in the face itself, as it always could.

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QString>

#include <array>

namespace kestrelon {

// The device pixel ratios the build draws the logo text for, at 96 dpi.
inline constexpr std::array<int, 2> kLogoTextScales{1, 2};
inline constexpr int kLogoTextDpi = 96;

// The file name of the image for scale, as the build writes it and the program
// embeds it.
QString logoTextImageName(int scale);

class LogoTextLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Off, the label draws its text in the face: for the build's own drawing.
    void setUsesDrawnImages(bool uses) { m_usesImages = uses; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_usesImages = true;
    // The build's image in the last colour drawn, at the last ratio.
    QImage m_tinted;
    QColor m_tint;
    qreal m_ratio = 0;
};

// The label as the window places it, in its face.
LogoTextLabel* createLogoTextLabel(QWidget* parent);

}  // namespace kestrelon
