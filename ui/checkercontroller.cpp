/*
 * Passes a checker window's events on to a CheckerView and hands the resulting contents back to
 * the screen. Opening a file displays it from the top; Check Again, a poll that found a change and
 * a replaced table display it with the user's place kept. The table buttons go through
 * TableCommands, and a quiz saved there is opened like any other.
 */
#include "checkercontroller.h"

#include "layout.h"
#include "paths.h"

#include <filesystem>

namespace kestrelon {

namespace {

Text Joined(const std::vector<Text>& lines, TextView newline)
{
    Text text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += newline;
        text += lines[i];
    }
    return text;
}

}  // namespace

CheckerController::CheckerController(CheckerScreen& screen, Platform& platform)
    : m_screen(screen), m_platform(platform), m_view(layout::textRoom()), m_tables(platform, screen)
{
}

Text CheckerController::folder() const
{
    if (const auto path = ToPath(m_view.path()); path && path->has_parent_path())
        return path->parent_path().u16string();
    return {};
}

void CheckerController::openFile(const Text& path)
{
    // The view keeps the absolute path, which folder() and the table commands later read back from
    // it.
    m_view.open(FullPath(path));
    m_screen.display(m_view.contents(), false);
}

void CheckerController::dropped(const std::vector<Text>& files)
{
    // Empty names are passed over, so the first file with a name is the one opened.
    for (const Text& file : files) {
        if (!file.empty()) {
            openFile(file);
            return;
        }
    }
}

void CheckerController::chooseFile()
{
    const Text chosen = m_platform.openFileDialog(Tr(CheckerView::kDialogTitle), Tr(CheckerView::kDialogFilter),
                                                  folder());
    if (!chosen.empty())
        openFile(chosen);
}

void CheckerController::poll()
{
    if (m_view.poll())
        m_screen.display(m_view.contents(), true);
}

void CheckerController::recheck()
{
    m_view.recheck();
    m_screen.display(m_view.contents(), true);
}

std::array<Text, 4> CheckerController::Cells(const CheckerRow& row)
{
    return {row.line, row.kind, row.problem, row.fix};
}

Text CheckerController::detail(int row, TextView newline) const
{
    const auto& rows = m_view.contents().rows;
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return {};
    Text text;
    for (const char16_t c : CheckerView::Detail(rows[static_cast<std::size_t>(row)])) {
        if (c == u'\n')
            text += newline;
        else
            text += c;
    }
    return text;
}

Text CheckerController::preview(TextView newline) const
{
    return Joined(m_view.contents().preview, newline);
}

void CheckerController::openSaved(const Text& quiz)
{
    if (!quiz.empty())
        openFile(quiz);
}

void CheckerController::newFromTable()
{
    openSaved(m_tables.newFromTable(folder()));
}

void CheckerController::newFromPasted()
{
    openSaved(m_tables.newFromPasted(folder()));
}

void CheckerController::saveTableAsCsv()
{
    if (!m_view.path().empty())
        m_tables.saveTableAsCsv(m_view.path());
}

void CheckerController::replaceTable()
{
    // Checking at once also renews the view's stamp, so the next poll does not report this same
    // change again.
    if (!m_view.path().empty() && m_tables.replaceTable(m_view.path()))
        recheck();
}

}  // namespace kestrelon
