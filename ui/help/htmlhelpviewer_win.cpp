/*
 * Shows a help file through HtmlHelpA, which is looked up in hhctrl.ocx at the first display and
 * kept for later ones. The file text is converted to the ANSI code page on the way, and a failed
 * lookup ends in an exception before anything is converted.
 */
#ifdef _WIN32

#include "htmlhelpviewer_win.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace kestrelon {

namespace {

using HtmlHelpAFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

HtmlHelpAFunction HtmlHelpEntry()
{
    // Never freed: the viewer's window lives on in this process after the call.
    static HtmlHelpAFunction entry = nullptr;
    // A failed lookup leaves entry null, so the next display tries again.
    if (!entry)
        if (HMODULE library = LoadLibraryA("hhctrl.ocx"))
            entry = reinterpret_cast<HtmlHelpAFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
    return entry;
}

std::string ToAnsi(const Text& text)
{
    if (text.empty())
        return {};
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
    const int length = static_cast<int>(text.size());
    // This call only measures. With an explicit length no terminating null is counted, and 0 on
    // failure leaves the result empty.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), size, nullptr, nullptr);
    return ansi;
}

}  // namespace

void HtmlHelpViewer::display(const Text& fileText, int command, std::int32_t data)
{
    const HtmlHelpAFunction htmlHelp = HtmlHelpEntry();
    if (!htmlHelp)
        throw std::runtime_error("hhctrl.ocx could not be loaded");
    const std::string file = ToAnsi(fileText);
    // Going through DWORD zero-extends a negative number on 64 bits: -1 arrives as 0xFFFFFFFF.
    htmlHelp(nullptr, file.c_str(), static_cast<UINT>(command),
             static_cast<DWORD_PTR>(static_cast<DWORD>(data)));
}

}  // namespace kestrelon

#endif
