#pragma once
// Owners for the few Windows handles the window keeps: each is released once, when
// its owner goes, whatever way a function is left.

#include <windows.h>

#include <utility>

namespace kestrelon::win32 {

template <class Handle, auto Release>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : m_handle(handle) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    ~Owned() { reset(); }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Where a function that creates the handle puts it; the old one is released first.
    Handle* receive()
    {
        reset();
        return &m_handle;
    }
    void reset(Handle handle = nullptr)
    {
        if (m_handle)
            Release(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;
};

template <class Gdi>
void releaseGdiObject(Gdi object)
{
    DeleteObject(object);
}
inline void releaseKey(HKEY key)
{
    RegCloseKey(key);
}
inline void releaseIcon(HICON icon)
{
    DestroyIcon(icon);
}
inline void releaseFontMemory(HANDLE fonts)
{
    RemoveFontMemResourceEx(fonts);
}
inline void releaseAccelerators(HACCEL table)
{
    DestroyAcceleratorTable(table);
}

using Font = Owned<HFONT, releaseGdiObject<HFONT>>;
using Bitmap = Owned<HBITMAP, releaseGdiObject<HBITMAP>>;
using Key = Owned<HKEY, releaseKey>;
using Icon = Owned<HICON, releaseIcon>;
using FontMemory = Owned<HANDLE, releaseFontMemory>;
using Accelerators = Owned<HACCEL, releaseAccelerators>;

// A device context borrowed from a window, given back at the end of the scope.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// An object selected into a device context until the end of the scope.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() { SelectObject(m_dc, m_previous); }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace kestrelon::win32
