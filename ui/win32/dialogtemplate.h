#pragma once
// Dialogs built in memory rather than from resources, in the system's dialog font:
// the list dialog and the checker window.

#include "text.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace kestrelon::win32 {

// A dialog template in memory: the header, then one item after another.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, const Text& title, DWORD exStyle = 0)
    {
        dword(style | DS_SETFONT | DS_FIXEDSYS);
        dword(exStyle);
        m_count = m_words.size();
        word(0);  // the item count, set as items are added
        for (int i = 0; i < 4; ++i)
            word(0);  // the place and size, set by size()
        word(0);      // no menu
        word(0);      // the dialog class
        text(title);
        word(8);
        text(u"MS Shell Dlg");
    }

    void size(short width, short height)
    {
        m_words[m_count + 3] = static_cast<WORD>(width);
        m_words[m_count + 4] = static_cast<WORD>(height);
    }

    void item(WORD windowClass, DWORD style, DWORD exStyle, short x, short y, short cx, short cy, int id,
              const Text& caption)
    {
        if (m_words.size() % 2 != 0)
            word(0);  // each item starts on a DWORD
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(exStyle);
        for (short value : {x, y, cx, cy})
            word(static_cast<WORD>(value));
        word(static_cast<WORD>(id));
        word(0xFFFF);
        word(windowClass);
        text(caption);
        word(0);  // no creation data
        ++m_words[m_count];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void word(WORD value) { m_words.push_back(value); }
    void dword(DWORD value)
    {
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(const Text& value)
    {
        for (char16_t c : value)
            word(c);
        word(0);
    }

    // WORDs from new[], which any DWORD may start on.
    std::vector<WORD> m_words;
    std::size_t m_count = 0;
};

}  // namespace kestrelon::win32
