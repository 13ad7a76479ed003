#pragma once
// The engine's text as QString and back, for the Qt window. Both are UTF-16, so
// nothing is lost either way.

#include "text.h"

#include <QString>

namespace kestrelon {

inline QString toQString(const Text& text)
{
    return QString::fromStdU16String(text);
}

inline Text toText(const QString& text)
{
    return text.toStdU16String();
}

}  // namespace kestrelon
