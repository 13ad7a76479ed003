#pragma once
// A function of a system DLL that the program loads when it first needs it: as an
// import, the DLL and all it pulls in would be loaded at every start for something
// most starts never use (the Open dialog, the shell's folders, a dropped file).

#include <windows.h>

namespace kestrelon::win32 {

// The function, or null when the DLL or the function cannot be had. Each call loads
// the DLL once more: callers keep the result.
template <class Function>
Function SystemFunction(const wchar_t* dll, const char* name)
{
    HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace kestrelon::win32
