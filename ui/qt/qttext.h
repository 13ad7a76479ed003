#pragma once
// The one place where the engine's text meets QString. Both are UTF-16, one unit
// per character of the 8-bit quiz file, so nothing is lost either way.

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
