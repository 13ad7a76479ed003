/*
 * Reads and drives a live checker window through the toolkit-neutral CheckerFace interface. Each
 * query looks its widget up again by object name and converts the Qt strings to Text, so no state
 * is kept between calls and the answers follow the window as it changes. Key presses go to
 * whichever widget has the focus, so they depend on the window being active. A widget that is
 * missing or of another type ends the test run at once.
 */
#pragma once
// The Qt checker window as the tests see it: its elements found by their names
// and read back as the user and a screen reader see them.

#include "checkerwindow.h"
#include "face.h"
#include "qttext.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

namespace kestrelon::test {

class QtCheckerFace : public CheckerFace {
public:
    explicit QtCheckerFace(CheckerWindow& window) : m_window(window) {}

    Text caption() const override { return toText(m_window.windowTitle()); }
    Text file() const override { return toText(child<QLabel>("file")->text()); }
    Text summary() const override { return toText(child<QLabel>("summary")->text()); }
    std::vector<CheckerRow> rows() const override
    {
        std::vector<CheckerRow> rows;
        const QTreeWidget* list = findings();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            CheckerRow row{toText(item->text(0)), toText(item->text(1)), toText(item->text(2)), toText(item->text(3))};
            // The flag comes from the displayed word, so it holds only while the window shows
            // exactly "Error".
            row.error = row.kind == u"Error";
            rows.push_back(std::move(row));
        }
        return rows;
    }
    std::vector<Text> preview() const override
    {
        const QString text = child<QPlainTextEdit>("preview")->toPlainText();
        std::vector<Text> lines;
        // Splitting an empty string would give one empty line, so an empty preview is kept apart
        // as no lines. Blank lines inside the text stay.
        if (!text.isEmpty())
            for (const QString& line : text.split(u'\n'))
                lines.push_back(toText(line));
        return lines;
    }
    Text detail() const override { return toText(child<QLabel>("detail")->text()); }
    Text findingsName() const override { return toText(findings()->accessibleName()); }
    Text previewName() const override { return toText(child<QPlainTextEdit>("preview")->accessibleName()); }
    Focus focused() const override
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == findings())
            return Focus::Findings;
        if (focus == child<QPlainTextEdit>("preview"))
            return Focus::Preview;
        // The cast gives null for no focus as well as for other widgets, so both end as Other.
        return qobject_cast<QPushButton*>(focus) ? Focus::Button : Focus::Other;
    }
    void press(Key key) override
    {
        const Qt::Key code = key == Key::Tab    ? Qt::Key_Tab
                           : key == Key::Escape ? Qt::Key_Escape
                           : key == Key::Down   ? Qt::Key_Down
                                                : Qt::Key_Return;
        QWidget* focus = QApplication::focusWidget();
        // Without a focused widget the key goes to the window itself.
        QTest::keyClick(focus ? focus : &m_window, code);
    }
    bool open() const override { return m_window.isVisible(); }
    bool rowsShowWhole() const override
    {
        const QTreeWidget* list = findings();
        if (list->horizontalScrollBar()->isVisible())
            return false;
        // The text's room in a cell: its width without the margins the style keeps.
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        // Only columns 2 and 3 are measured, as wrapped text. With a style margin of 2, a column
        // 200 wide leaves 200 - 2 * (2 + 1) = 194 for the text; the height of 100000 leaves
        // wrapping free to grow downwards. An empty list passes.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            for (int column = 2; column < 4; ++column) {
                const QRect needed = list->fontMetrics().boundingRect(
                    QRect(0, 0, list->columnWidth(column) - margins, 100000), Qt::TextWordWrap, item->text(column));
                if (list->visualItemRect(item).height() < needed.height())
                    return false;
            }
        }
        return true;
    }
    bool recheckEnabled() const override { return child<QPushButton>("recheck")->isEnabled(); }

    QTreeWidget* findings() const { return child<QTreeWidget>("findings"); }
    template <class T>
    T* child(const char* name) const
    {
        // Searches all descendants for both type and name. qFatal aborts on a miss, which is why
        // callers use the result without a null check.
        T* found = m_window.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no element %s in the checker window", name);
        return found;
    }

private:
    // Not owned; the window must outlive this object.
    CheckerWindow& m_window;
};

}  // namespace kestrelon::test
