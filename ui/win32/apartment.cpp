#include "apartment.h"

#include "systemfunction.h"

#include <windows.h>

namespace kestrelon::win32 {

namespace {

using OleInitializeFunction = HRESULT(WINAPI*)(LPVOID);
using OleUninitializeFunction = void(WINAPI*)();

// Whether JoinApartment asked on this thread, and whether it must leave again.
thread_local bool asked = false;
thread_local bool inApartment = false;
thread_local bool mustLeave = false;

}  // namespace

bool JoinApartment()
{
    if (asked)
        return inApartment;
    asked = true;
    static const auto initialize = SystemFunction<OleInitializeFunction>(L"ole32.dll", "OleInitialize");
    if (!initialize)
        return false;
    // S_FALSE: the thread was in its apartment already, and each success is undone once.
    const HRESULT result = initialize(nullptr);
    inApartment = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    mustLeave = SUCCEEDED(result);
    return inApartment;
}

void LeaveApartment()
{
    if (!mustLeave)
        return;
    static const auto uninitialize = SystemFunction<OleUninitializeFunction>(L"ole32.dll", "OleUninitialize");
    if (uninitialize)
        uninitialize();
    mustLeave = false;
    inApartment = false;
    asked = false;
}

}  // namespace kestrelon::win32
