#pragma once
// The window's elements as Microsoft Active Accessibility sees them. Each control
// answers WM_GETOBJECT for its client area with an AccessibleElement: the role, name
// and state its window gives it, and the rest (place, parent, navigation, default
// action) from the system's own object for the control. UI Automation reads the
// same object through the system's MSAA proxy.

#include "text.h"

#include <windows.h>

namespace kestrelon::win32 {

// What a control tells assistive technology.
struct Description {
    long role = 0;  // ROLE_SYSTEM_...
    Text name;
    long state = 0;  // STATE_SYSTEM_...
    // What a reader adds when asked where the focus is (accDescription); empty for the
    // system's own.
    Text description;
};

// Sent to a control, on its window's thread, to fill in the Description that wParam
// points to of its object lParam (OBJID_CLIENT, or one of the window's own); a
// control that knows itself answers TRUE.
inline constexpr UINT kDescribeElement = WM_APP + 1;

// The answer to WM_GETOBJECT (wParam, objectId) for a control that answers
// kDescribeElement; 0 for any object but its client area, which the system then
// answers itself.
LRESULT AnswerGetObject(HWND control, WPARAM wParam, LPARAM objectId);

// The same for an object of the window's own, of the id `own` (above 0, which no
// system object has): objectId is answered only when it is that one. Its place and
// parent are the window's client area's.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM objectId, LONG own);

}  // namespace kestrelon::win32
