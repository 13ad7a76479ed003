// drawlogotext OUTDIR: draws the window's logo text for each scale the program
// knows, white on transparent, as logotext-Nx.png in OUTDIR, for the build to embed.
// It runs on the offscreen platform at 96 dpi and lays the text out with the
// window's own label, so the images are what the label would draw.

#include "layout.h"
#include "logotext.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QPalette>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawlogotext OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    auto* label = kestrelon::createLogoTextLabel(nullptr);
    label->setUsesDrawnImages(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // The text alone: the window fills the background behind it.
    label->setAutoFillBackground(false);

    // An image of another face, or at another resolution, would show a logo the
    // label never draws.
    const QString family = QFontInfo(label->font()).family().remove(u' ');
    if (family != QStringLiteral("CabinSketch")) {
        std::fprintf(stderr, "drawlogotext: the display face Cabin Sketch is not installed (found %s)\n",
                     qPrintable(family));
        return 1;
    }
    if (label->logicalDpiX() != kestrelon::kLogoTextDpi || label->logicalDpiY() != kestrelon::kLogoTextDpi) {
        std::fprintf(stderr, "drawlogotext: the display is at %d x %d dpi, not %d\n", label->logicalDpiX(),
                     label->logicalDpiY(), kestrelon::kLogoTextDpi);
        return 1;
    }

    for (const int scale : kestrelon::kLogoTextScales) {
        QImage image(label->size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        const QString path = out.filePath(kestrelon::logoTextImageName(scale));
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "drawlogotext: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    delete label;
    return 0;
}
