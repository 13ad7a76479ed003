#include "htmlhelpviewer.h"

#include <windows.h>

#include <stdexcept>

namespace kestrelon {

namespace {

using HtmlHelpWFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

HtmlHelpWFunction HtmlHelpEntry()
{
    // Never freed: the viewer's window lives on in this process after the call.
    static HtmlHelpWFunction entry = nullptr;
    if (!entry)
        if (HMODULE library = LoadLibraryW(L"hhctrl.ocx"))
            entry = reinterpret_cast<HtmlHelpWFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")));
    return entry;
}

}  // namespace

void HtmlHelpViewer::display(const Text& fileText, int command, std::int32_t data)
{
    const HtmlHelpWFunction htmlHelp = HtmlHelpEntry();
    if (!htmlHelp)
        throw std::runtime_error("hhctrl.ocx could not be loaded");
    // Wide, as the path may hold characters that the ANSI code page has not.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    htmlHelp(nullptr, reinterpret_cast<const wchar_t*>(fileText.c_str()), static_cast<UINT>(command),
             static_cast<DWORD_PTR>(static_cast<DWORD>(data)));
}

}  // namespace kestrelon
