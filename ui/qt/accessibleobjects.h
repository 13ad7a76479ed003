// What assistive technology is told of the Qt face's objects where the toolkit's own
// accessible objects tell it wrong: their places on the screen, and a role.
#pragma once

#include <QAccessible>
#include <QPoint>
#include <QRect>

class QScreen;
class QString;
class QWidget;

namespace kestrelon {

// A dynamic property holding a QAccessible::Role: the role an object is given in
// place of the toolkit's.
inline constexpr char kAccessibleRoleProperty[] = "kestrelonAccessibleRole";

// From then on every accessible object says where it is in the screen's pixels, as
// the X server and a magnifier count them. Qt 6's AT-SPI bridge passes on
// QAccessibleInterface::rect() and the text's character rectangles as they are, in
// device-independent pixels, which at a scale factor of 2 are half the real figures.
// Each object the toolkit makes is wrapped: the wrapper answers in device pixels
// when asked from outside, and in the toolkit's own pixels while the toolkit's code
// runs under it (its hit tests compare children's rectangles with a point), so both
// sides see one consistent set of figures. Call it after any other factory is
// installed: the wrapper must be asked first. Calling it again is harmless.
void AdjustAccessibleObjects();

// Gives a widget a new accessible name and tells assistive technology the name
// itself. Qt 6's AT-SPI bridge tells a name change with a reference to the object
// where the new name belongs, which Orca refuses ("bad content sent to speak()")
// for the object it is on, and after which a reader must ask for the name again;
// this change goes out with the name, as AT-SPI has it, on the bridge's own
// connection, and Qt's own is held back (Qt's is left where that connection is not
// there to be found).
void SetAccessibleNameTold(QWidget& widget, const QString& name);
// The same for its accessible description, which Qt's bridge tells the same way.
void SetAccessibleDescriptionTold(QWidget& widget, const QString& description);

// While one lives, the toolkit tells assistive technology of no change: around a
// change whose telling is done otherwise (a button's text under a name of its own,
// which is no change of its name at all).
class UntoldChanges {
public:
    UntoldChanges();
    ~UntoldChanges();
    UntoldChanges(const UntoldChanges&) = delete;
    UntoldChanges& operator=(const UntoldChanges&) = delete;

private:
    QAccessible::UpdateHandler m_was;
};

// The conversions the wrapper makes, between Qt's device-independent pixels and the
// screen's, for a rectangle on the given screen and for a point on whichever screen
// holds it.
QRect ToScreenPixels(const QRect& rect, const QScreen& screen);
QPoint FromScreenPixels(QPoint point);

}  // namespace kestrelon
