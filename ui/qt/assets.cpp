#include "assets.h"

#include <QFile>
#include <QtEndian>

namespace kestrelon {

namespace {

quint32 read32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 read16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A 24-bit, uncompressed icon image at `image`, or a null image.
QImage readTrueColourIcon(const QByteArray& ico, qsizetype image)
{
    constexpr qsizetype kInfoHeader = 40;
    if (image < 0 || image + kInfoHeader > ico.size() || read32(ico, image) != kInfoHeader)
        return {};
    const auto width = qint32(read32(ico, image + 4));
    const auto height = qint32(read32(ico, image + 8)) / 2;  // colour rows, then mask rows
    const quint16 bits = read16(ico, image + 14);
    const quint32 compression = read32(ico, image + 16);
    const quint32 colours = read32(ico, image + 32);
    if (bits != 24 || compression != 0 || width <= 0 || width > 256 || height <= 0 || height > 256
        || colours > 256)
        return {};

    const qsizetype pixels = image + kInfoHeader + qsizetype(colours) * 4;
    const qsizetype pixelRow = (qsizetype(width) * 3 + 3) / 4 * 4;
    const qsizetype mask = pixels + pixelRow * height;
    const qsizetype maskRow = (qsizetype(width) + 31) / 32 * 4;
    if (mask + maskRow * height > ico.size())
        return {};

    QImage result(width, height, QImage::Format_ARGB32);
    const auto* bytes = reinterpret_cast<const uchar*>(ico.constData());
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const uchar* row = bytes + pixels + pixelRow * (height - 1 - y);
        const uchar* maskBits = bytes + mask + maskRow * (height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool transparent = maskBits[x / 8] & (0x80 >> (x % 8));
            line[x] = transparent ? qRgba(0, 0, 0, 0) : qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        }
    }
    return result;
}

}  // namespace

QImage readIcon(const QByteArray& ico)
{
    if (ico.size() >= 22 && read16(ico, 0) == 0 && read16(ico, 2) == 1 && read16(ico, 4) >= 1) {
        const QImage image = readTrueColourIcon(ico, read32(ico, 6 + 12));
        if (!image.isNull())
            return image;
    }
    return QImage::fromData(ico, "ICO");
}

QIcon windowIcon()
{
    QFile file(QStringLiteral(":/kestrelon/kestrelon.ico"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QIcon(QPixmap::fromImage(readIcon(file.readAll())));
}

QPixmap logoPicture()
{
    return QPixmap(QStringLiteral(":/kestrelon/logo.bmp"));
}

}  // namespace kestrelon
