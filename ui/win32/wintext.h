#pragma once
// The one place where the engine's text meets the wide strings of the Windows API.
// Both are UTF-16, so nothing is lost either way.

#include "text.h"

#include <string>

namespace kestrelon {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");

inline std::wstring toWide(TextView text)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline Text toText(std::wstring_view wide)
{
    return Text(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
}

}  // namespace kestrelon
