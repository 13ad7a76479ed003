#pragma once
// Where the window's dialogs and boxes come up: centred over the window they
// belong to (none: the screen), kept whole inside the work area of its monitor.

#include <windows.h>

#include <algorithm>

namespace kestrelon::win32 {

inline void CentreOver(HWND box, HWND owner)
{
    RECT bounds{};
    GetWindowRect(box, &bounds);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : box, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT around = monitor.rcWork;
    if (owner)
        GetWindowRect(owner, &around);
    const RECT& area = monitor.rcWork;
    const LONG width = bounds.right - bounds.left;
    const LONG height = bounds.bottom - bounds.top;
    const LONG x = std::clamp<LONG>(around.left + (around.right - around.left - width) / 2, area.left,
                                    std::max(area.left, area.right - width));
    const LONG y = std::clamp<LONG>(around.top + (around.bottom - around.top - height) / 2, area.top,
                                    std::max(area.top, area.bottom - height));
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kestrelon::win32
