#include "elementlook.h"

#include "qttext.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStringList>

namespace kestrelon {

QString tableText(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString tableName(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The decorative face of the logo text comes from fonts-cabinsketch, whose bold cut
// registers under the family name without the blank. It draws only the table's own
// logo text, every letter of which the face has: no fallback faces, whose lookup in
// fontconfig costs about 1.4 million instructions for nothing.
QFont tableFont(const layout::Font& spec)
{
    QFont font(spec.face == layout::Face::Window
                   ? QStringList{tableText(layout::kWindowFamily)}
                   : QStringList{tableText(layout::kDisplayFamilyAlias), tableText(layout::kDisplayFamily)});
    font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    if (spec.face == layout::Face::Display)
        font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QRect pixels(const layout::Place& place)
{
    using layout::toPixels;
    QRect placed{toPixels(place.left, 96), toPixels(place.top, 96), toPixels(place.width, 96),
                 toPixels(place.height, 96)};
    // Right to left the window mirrors, as a mirrored Win32 window does by itself: Qt
    // mirrors what its layouts place, not a place given.
    if (QGuiApplication::isRightToLeft())
        placed.moveLeft(toPixels(layout::kClientArea.width, 96) - placed.left() - placed.width());
    return placed;
}

void placeLabel(QLabel* label, const layout::Element& element)
{
    label->setText(toQString(layout::shownText(element)));
    label->setObjectName(tableName(element.name));
    const QRect geometry = pixels(element.place);
    label->setGeometry(geometry);
    label->setFixedSize(geometry.size());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A letter and a mark stand on the text line of their row, centred in it as an
    // option's text is.
    const bool rowText = element.id != layout::Id::Question && element.id != layout::Id::LogoText;
    label->setAlignment(Qt::AlignLeft | (rowText ? Qt::AlignVCenter : Qt::AlignTop));
}

void applyLook(QWidget* widget, const layout::Element& element)
{
    widget->setFont(tableFont(element.font));
    // Labels are transparent unless the table gives them a background.
    if (element.kind == layout::Kind::Label && element.background.kind != layout::Colour::Transparent)
        widget->setAutoFillBackground(true);
}

}  // namespace kestrelon
