/*
 * Reads a live checker window and turns what its controls hold into the values the tests compare.
 * Nothing is cached: each query sends its messages again, so a face made before a change reports
 * the state after it. Text controls go through one helper that copies the window text, while the
 * findings come cell by cell from a list view.
 */
#pragma once
// The Win32 checker window as the tests see it: its controls by their ids, read
// back through the Windows API, keys through its dialog manager.

#include "checkerwindow.h"
#include "face.h"
#include "mainwindowsupport.h"
#include "wintext.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

namespace kestrelon::test {

inline std::wstring controlText(HWND control)
{
    // The length leaves out the terminating null, so the buffer has one more character, which the
    // resize then drops: "Oslo" gives 4, a buffer of 5 and a string of 4.
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

class Win32CheckerFace : public CheckerFace {
public:
    explicit Win32CheckerFace(HWND window) : m_window(window) {}

    Text caption() const override { return toText(controlText(m_window)); }
    Text file() const override { return toText(controlText(control(win32::kCheckerFile))); }
    Text summary() const override { return toText(controlText(control(win32::kCheckerSummary))); }
    std::vector<CheckerRow> rows() const override
    {
        HWND list = findings();
        std::vector<CheckerRow> rows;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::array<Text, 4> texts;
            for (int column = 0; column < 4; ++column) {
                // The terminator counts toward the 4096, so a cell's text comes back with at most
                // 4095 characters; the message returns the length copied, which cuts off the rest
                // of the buffer.
                std::wstring buffer(4096, L'\0');
                LVITEMW item{};
                item.iSubItem = column;
                item.pszText = buffer.data();
                item.cchTextMax = static_cast<int>(buffer.size());
                const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                                                 reinterpret_cast<LPARAM>(&item));
                texts[static_cast<std::size_t>(column)] = toText(std::wstring_view(buffer.data(),
                                                                                   static_cast<std::size_t>(length)));
            }
            CheckerRow row{texts[0], texts[1], texts[2], texts[3]};
            // The flag is no column of its own: it follows from the kind's text, so a change to
            // that word in the window changes it here too.
            row.error = row.kind == u"Error";
            rows.push_back(std::move(row));
        }
        return rows;
    }
    std::vector<Text> preview() const override
    {
        const std::wstring text = controlText(control(win32::kCheckerPreview));
        std::vector<Text> lines;
        // Without this an empty control would give one empty line instead of none.
        if (text.empty())
            return lines;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find(L"\r\n", start);
            // On the last line end is npos, and substr clamps the huge count to what remains.
            // "a\r\nb" gives "a" and "b"; a closing line break gives a final empty line.
            lines.push_back(toText(std::wstring_view(text).substr(start, end - start)));
            if (end == std::wstring::npos)
                break;
            start = end + 2;
        }
        return lines;
    }
    Text detail() const override
    {
        std::wstring text = controlText(control(win32::kCheckerDetail));
        std::erase(text, L'\r');
        return toText(text);
    }
    // A screen reader names a control by the label just before it, without its
    // access key's mark.
    Text findingsName() const override { return labelBefore(findings()); }
    Text previewName() const override { return labelBefore(control(win32::kCheckerPreview)); }
    Focus focused() const override
    {
        // GetFocus sees only the calling thread's focus, so this has to run on the thread that
        // owns the window.
        HWND focus = GetFocus();
        if (focus == findings())
            return Focus::Findings;
        if (focus == control(win32::kCheckerPreview))
            return Focus::Preview;
        for (int id : {win32::kCheckerOpen, win32::kCheckerRecheck, win32::kCheckerClose})
            if (focus == control(static_cast<win32::CheckerId>(id)))
                return Focus::Button;
        return Focus::Other;
    }
    void press(Key key) override { pressInDialog(m_window, key); }
    bool open() const override { return IsWindowVisible(m_window) != FALSE; }
    bool rowsShowWhole() const override
    {
        HWND list = findings();
        // A horizontal scroll bar means the columns are wider than the list, so part of a row is
        // out of sight whatever its height.
        if ((GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) != 0)
            return false;
        HDC dc = GetDC(list);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        bool whole = true;
        const auto rows = this->rows();
        for (std::size_t i = 0; i < rows.size() && whole; ++i) {
            RECT row{};
            // LVM_GETITEMRECT takes the wanted part of the item in left on entry and overwrites it
            // with the rectangle.
            row.left = LVIR_BOUNDS;
            SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row));
            for (int column = 2; column < 4 && whole; ++column) {
                const std::wstring text = toWide(column == 2 ? rows[i].problem : rows[i].fix);
                const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
                // Two average characters are kept back as cell margins: a 200 pixel column with an
                // average of 6 leaves 188 for wrapping.
                RECT cell{0, 0, width - 2 * static_cast<int>(metrics.tmAveCharWidth), 0};
                // DT_CALCRECT draws nothing but grows the bottom to the wrapped height, which the
                // row must reach; the measurement holds only with the list's own font selected
                // above.
                DrawTextW(dc, text.c_str(), -1, &cell, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
                whole = row.bottom - row.top >= cell.bottom;
            }
        }
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        return whole;
    }
    bool recheckEnabled() const override { return IsWindowEnabled(control(win32::kCheckerRecheck)) != FALSE; }

    HWND control(win32::CheckerId id) const { return GetDlgItem(m_window, id); }
    HWND findings() const { return control(win32::kCheckerFindings); }

private:
    static Text labelBefore(HWND control)
    {
        // The previous sibling in z-order is taken as the label, so the result depends on the
        // order of the controls in the window.
        std::wstring text = controlText(GetWindow(control, GW_HWNDPREV));
        std::erase(text, L'&');
        return toText(text);
    }

    // Borrowed, never destroyed here.
    HWND m_window;
};

}  // namespace kestrelon::test
