#pragma once
// The window thread's single-threaded apartment, joined when COM is first needed (a
// screen reader's first WM_GETOBJECT, the Open and Save dialogs, the help), not at
// every start: ole32, oleaut32, oleacc and what they bring are then loaded only by
// the starts that use them. Screen readers' calls to the window's accessible
// objects arrive through its message loop, one at a time.

namespace kestrelon::win32 {

// Joins the calling thread to a single-threaded apartment, once; true when the
// thread is in one (joined now, before, or by its own caller).
bool JoinApartment();

// Leaves the apartment that JoinApartment joined on this thread, if it did: for the
// end of the thread's windows.
void LeaveApartment();

// Leaves the apartment when the window's thread is done with it.
struct ApartmentLeaver {
    ApartmentLeaver() = default;
    ApartmentLeaver(const ApartmentLeaver&) = delete;
    ApartmentLeaver& operator=(const ApartmentLeaver&) = delete;
    ~ApartmentLeaver() { LeaveApartment(); }
};

}  // namespace kestrelon::win32
