/*
 * Holds the state behind the quiz-from-table window, and the commands that write a quiz or its
 * table to disk. Opening or pasting goes through take(), which stores the table and a suggested
 * plan; the setters then change that plan and, where the quiz depends on the change, call
 * update(), which makes the quiz in memory again and rebuilds the sample lines. save() writes
 * exactly the bytes the last update() made. TableCommands runs the dialogs around this, and what
 * the commands save goes through WriteFileWhole.
 */
#include "tablemaker.h"

#include "checkerview.h"
#include "numbers.h"
#include "paths.h"
#include "platform.h"
#include "utf8.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace kestrelon {
namespace {

// A cell as the table view shows it: long ones cut.
Text ShownCell(const std::string& cell)
{
    // The limit counts the ellipsis: a cell of 30 characters shows its first 23 and the ellipsis,
    // and one of exactly 24 stays whole. Only the display is cut; the table keeps the full cell.
    constexpr std::size_t kCellChars = 24;
    Text text = FromUtf8(cell);
    if (text.size() > kCellChars)
        text = text.substr(0, kCellChars - 1) + u"\u2026";
    return text;
}

std::string Utf8(TextView text)
{
    return ToUtf8(text);
}

// A file of the sample quiz's own, removed when done.
class TemporaryFile {
public:
    TemporaryFile()
    {
        // A random number in the name makes it unlikely that two running programs share a sample
        // file.
        std::random_device device;
        m_path = std::filesystem::temp_directory_path() / ("kestrelon-sample-" + std::to_string(device()) + ".txt");
    }
    ~TemporaryFile()
    {
        // The error code keeps remove from throwing in a destructor, and a file that was never
        // created is no trouble either.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    // A copy would remove the file while the other object still uses it.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    bool write(std::string_view bytes) const
    {
        // Binary, so that line breaks reach the file as the bytes the maker chose, with no
        // translation on Windows.
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }
    Text path() const { return m_path.u16string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace

bool TableMaker::openFile(const Text& path)
{
    const auto file = ToPath(path);
    if (!file) {
        m_error = Format(Tr(u"The name {file} cannot be a file name here."), {{u"file", path}});
        return false;
    }
    return take(table::ReadTableFile(*file));
}

bool TableMaker::openPasted(TextView text)
{
    return take(table::ReadPasted(ToUtf8(text)));
}

bool TableMaker::take(table::TableReading reading)
{
    // A failed reading changes only the error text: a table opened before stays, with its plan and
    // samples.
    if (!reading.table) {
        m_error = FromUtf8(reading.error);
        return false;
    }
    m_error.clear();
    m_table = std::move(reading.table);
    // Choices made for an earlier table do not carry over; the plan starts again from what this
    // table suggests, and the edited category from the first.
    m_plan = table::SuggestPlan(*m_table);
    m_edited = 0;
    m_tableLines.clear();
    const std::size_t columns = m_table->columnCount();
    for (std::size_t r = 0; r < m_table->rows.size() && r < kTableLines; ++r) {
        Text line = DecimalText(static_cast<long long>(r + 1)) + u": ";
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0)
                line += u" | ";
            // Rows may be shorter than the widest one; missing cells are shown empty so that the
            // bars still count the columns. With three columns, a third row holding a and b reads
            // "3: a | b | ".
            line += c < m_table->rows[r].size() ? ShownCell(m_table->rows[r][c]) : Text();
        }
        m_tableLines.push_back(std::move(line));
    }
    // A table of 25 rows shows 20 and then says that 5 more follow.
    if (m_table->rows.size() > kTableLines)
        m_tableLines.push_back(
            Format(TrN(u"\u2026 and {count} row more", u"\u2026 and {count} rows more",
                       static_cast<long long>(m_table->rows.size() - kTableLines)),
                   {{u"count", DecimalText(static_cast<long long>(m_table->rows.size() - kTableLines))}}));
    for (const auto& note : m_table->notes)
        m_tableLines.push_back(Format(Tr(u"Note: {note}"), {{u"note", FromUtf8(note.text)}}));
    // Comes last because the samples are made from the table and plan set above.
    update();
    return true;
}

void TableMaker::setTitle(TextView title)
{
    m_plan.title = Utf8(title);
    update();
}

void TableMaker::setSubjectColumn(std::size_t column)
{
    m_plan.subjectColumn = column;
    // A column cannot be both the subject and something asked about; setCategory refuses the same
    // pairing from the other side.
    std::erase(m_plan.categoryColumns, column);
    update();
}

void TableMaker::setFirstRowNames(bool names)
{
    m_plan.firstRowNames = names;
    update();
}

void TableMaker::setCategory(std::size_t column, bool asked)
{
    auto& columns = m_plan.categoryColumns;
    const auto at = std::find(columns.begin(), columns.end(), column);
    // Leaves without a change when the column already is as asked, when the limit of categories is
    // reached, or when the column is the subject. A box ticked in vain must therefore be set again
    // from isCategory().
    if (asked == (at != columns.end())
        || (asked && (columns.size() >= table::kMaxValueColumns || column == m_plan.subjectColumn)))
        return;
    // Categories keep the table's order; each keeps its own templates.
    const auto place = [&] { return static_cast<std::size_t>(at - columns.begin()); };
    const auto resize = [&](std::size_t size) {
        m_plan.questions.resize(std::max(m_plan.questions.size(), size));
        m_plan.explanations.resize(std::max(m_plan.explanations.size(), size));
    };
    // The template lists may be shorter than the list of categories. They are filled up with empty
    // entries first, so that the insert or erase below hits a position that exists in all three
    // lists.
    resize(columns.size());
    if (asked) {
        // Relies on the columns standing in ascending order. Adding column 3 to 1 and 4 finds the
        // place before 4, index 1, and the templates of column 4 move to index 2 along with it.
        const auto before = std::upper_bound(columns.begin(), columns.end(), column);
        // Taken before the insert, which may move the vector's storage and make the iterator
        // invalid.
        const auto index = before - columns.begin();
        columns.insert(before, column);
        // An empty template stands for the default one, which question() shows in its place.
        m_plan.questions.insert(m_plan.questions.begin() + index, std::string());
        m_plan.explanations.insert(m_plan.explanations.begin() + index, std::string());
    } else {
        // Worked out while the iterator is still valid; the erase on the next line ends that.
        const auto index = static_cast<std::ptrdiff_t>(place());
        columns.erase(at);
        m_plan.questions.erase(m_plan.questions.begin() + index);
        m_plan.explanations.erase(m_plan.explanations.begin() + index);
    }
    // Keeps the edited category within the list: with the last of three edited (2), removing one
    // gives 1, and with none left it is 0.
    m_edited = std::min(m_edited, columns.empty() ? 0 : columns.size() - 1);
    update();
}

void TableMaker::setEditedCategory(std::size_t category)
{
    // An index out of range is ignored. The samples are not made again, since which category is
    // being edited is no part of the plan.
    if (category < m_plan.categoryColumns.size())
        m_edited = category;
}

void TableMaker::setQuestion(TextView text)
{
    if (m_plan.categoryColumns.empty())
        return;
    // Grows the list just far enough to hold the edited category and never shortens it. Storing an
    // empty text brings the default question back, because question() reads empty as "use the
    // default".
    m_plan.questions.resize(std::max(m_plan.questions.size(), m_edited + 1));
    m_plan.questions[m_edited] = Utf8(text);
    update();
}

void TableMaker::setExplanation(TextView text)
{
    if (m_plan.categoryColumns.empty())
        return;
    m_plan.explanations.resize(std::max(m_plan.explanations.size(), m_edited + 1));
    m_plan.explanations[m_edited] = Utf8(text);
    update();
}

void TableMaker::setNoneOfTheAbove(bool on)
{
    m_plan.noneOfTheAbove = on;
    update();
}

void TableMaker::setDefaultCategory(std::size_t index)
{
    // The plan stores the category's name, not its index. Index 0 and any index past the end mean
    // all categories; index 2 stores the name of the second category.
    const std::vector<Text> choices = defaultChoices();
    m_plan.defaultCategory = index < choices.size() && index > 0 ? Utf8(choices[index])
                                                                 : std::string(table::kAllCategories);
    update();
}

void TableMaker::setPassLength(int questions)
{
    // A pass has at least one question: 0 or a negative number becomes 1.
    m_plan.passLength = std::max(questions, 1);
    update();
}

std::vector<Text> TableMaker::columnNames() const
{
    std::vector<Text> names;
    if (!m_table)
        return names;
    const std::size_t columns = m_table->columnCount();
    for (std::size_t c = 0; c < columns; ++c) {
        Text name = DecimalText(static_cast<long long>(c + 1)) + u": ";
        // Without names in the first row, or where that row is too short, only the number is
        // shown, as in "3: ".
        if (m_plan.firstRowNames && !m_table->rows.empty() && c < m_table->rows[0].size())
            name += ShownCell(m_table->rows[0][c]);
        names.push_back(std::move(name));
    }
    return names;
}

bool TableMaker::isCategory(std::size_t column) const
{
    return std::find(m_plan.categoryColumns.begin(), m_plan.categoryColumns.end(), column)
        != m_plan.categoryColumns.end();
}

std::vector<Text> TableMaker::categoryNames() const
{
    std::vector<Text> names;
    if (m_table)
        for (std::size_t i = 0; i < m_plan.categoryColumns.size(); ++i)
            names.push_back(FromUtf8(table::CategoryName(*m_table, m_plan, i)));
    return names;
}

Text TableMaker::question() const
{
    const std::string text = m_edited < m_plan.questions.size() ? m_plan.questions[m_edited] : std::string();
    // Shows the default text for a category whose template is empty or not yet stored, so the box
    // shows the template in use.
    return FromUtf8(text.empty() ? table::kDefaultQuestion : text);
}

Text TableMaker::explanation() const
{
    const std::string text = m_edited < m_plan.explanations.size() ? m_plan.explanations[m_edited] : std::string();
    return FromUtf8(text.empty() ? table::kDefaultExplanation : text);
}

std::vector<Text> TableMaker::defaultChoices() const
{
    std::vector<Text> choices{FromUtf8(table::kAllCategories)};
    const std::vector<Text> names = categoryNames();
    choices.insert(choices.end(), names.begin(), names.end());
    return choices;
}

std::size_t TableMaker::defaultIndex() const
{
    const std::vector<Text> choices = defaultChoices();
    // The search skips the first entry, which stands for all categories. A name not found gives 0,
    // that same entry. With two categories, the name of the second gives 2.
    const auto at = std::find(choices.begin() + 1, choices.end(), FromUtf8(m_plan.defaultCategory));
    return at == choices.end() ? 0 : static_cast<std::size_t>(at - choices.begin());
}

void TableMaker::update()
{
    // Cleared before the early return, so old samples never stand beside a plan they were not made
    // from.
    m_sampleLines.clear();
    if (!m_table)
        return;
    // Replaces the whole earlier result, error included; canSave() and save() look only at this.
    m_made = table::MakeQuiz(*m_table, m_plan);
    if (!m_made.error.empty()) {
        m_sampleLines.push_back(Format(Tr(u"No quiz can be made yet: {reason}."),
                                       {{u"reason", FromUtf8(m_made.error)}}));
        return;
    }
    // The questions are drawn by the player's own engine from the file as saved.
    TemporaryFile sample;
    // The samples are an extra: if the temporary file cannot be written they are left out, and the
    // summary and changes below still appear. The file lasts until this function returns, so it is
    // there while the questions are drawn.
    if (sample.write(m_made.bytes)) {
        m_sampleLines.push_back(Tr(u"The first questions of a pass, as the player asks them:"));
        const std::vector<Text> samples = CheckerView::SampleQuestions(sample.path());
        m_sampleLines.insert(m_sampleLines.end(), samples.begin(), samples.end());
    }
    m_sampleLines.push_back(Format(
        TrN(u"The quiz holds {count} row, in {encoding}.", u"The quiz holds {count} rows, in {encoding}.",
            static_cast<long long>(m_made.rows)),
        {{u"count", DecimalText(static_cast<long long>(m_made.rows))}, {u"encoding", FromUtf8(m_made.encoding)}}));
    for (const auto& note : m_made.notes)
        m_sampleLines.push_back(Format(Tr(u"Changed: {note}"), {{u"note", FromUtf8(note.text)}}));
}

std::optional<Text> TableMaker::save(const Text& path) const
{
    // Without a table update() never gets as far as making a quiz, so the error is empty and the
    // reason has to be given here.
    if (!canSave())
        return m_made.error.empty() ? Tr(u"No table is open.") : FromUtf8(m_made.error);
    return WriteFileWhole(path, m_made.bytes);
}

namespace {

// The file name of path without its folder and its extension.
Text Stem(const Text& path)
{
    // For a path ending in lands.csv this gives "lands"; a name that cannot be a path gives an
    // empty text.
    const auto file = ToPath(path);
    return file ? file->stem().u16string() : Text();
}

}  // namespace

Text TableCommands::newFromTable(const Text& folder)
{
    const Text chosen = m_platform.openFileDialog(Tr(TableMaker::kTableDialogTitle), Tr(TableMaker::kTableFilter),
                                                  folder);
    // An empty path from the dialog means no file was chosen; the caller gets an empty path in
    // turn, as it does after a failed reading.
    if (chosen.empty())
        return {};
    TableMaker maker;
    if (!maker.openFile(chosen)) {
        m_platform.showMessage(Format(Tr(u"No quiz can be made from {file}."), {{u"file", chosen}}),
                               MessageIcon::Warning, maker.error());
        return {};
    }
    // Suggests the table's own name for the quiz: lands.csv leads to lands.txt.
    return make(maker, folder, Stem(chosen) + u".txt");
}

Text TableCommands::newFromPasted(const Text& folder)
{
    const Text pasted = m_face.clipboardText();
    TableMaker maker;
    if (pasted.empty() || !maker.openPasted(pasted)) {
        m_platform.showMessage(Tr(u"The clipboard holds no table. Copy the cells in the spreadsheet first."),
                               MessageIcon::Warning, {});
        return {};
    }
    return make(maker, folder, u"Quiz.txt");
}

Text TableCommands::make(TableMaker& maker, const Text& folder, const Text& name)
{
    // Ends in two ways: the maker window is closed without saving, which returns an empty path, or
    // a save succeeds. After a cancelled file dialog or a failed write the same maker is shown
    // again, so its choices are kept.
    while (m_face.showMaker(maker)) {
        const Text path = m_platform.saveFileDialog(Tr(TableMaker::kSaveDialogTitle), Tr(TableMaker::kQuizFilter),
                                                    folder, name);
        if (path.empty())
            continue;  // back to the maker, as the teacher left it
        if (const auto error = maker.save(path)) {
            m_platform.showMessage(Tr(u"The quiz was not saved."), MessageIcon::Warning, *error);
            continue;
        }
        return path;
    }
    return {};
}

void TableCommands::saveTableAsCsv(const Text& quiz)
{
    const auto file = ToPath(quiz);
    // The dialog starts in the quiz's own folder; if the name is no path, the folder is left
    // empty.
    const Text folder = file ? file->parent_path().u16string() : Text();
    const Text path = m_platform.saveFileDialog(Tr(TableMaker::kCsvDialogTitle), Tr(TableMaker::kCsvFilter), folder,
                                                Stem(quiz) + u".csv");
    if (path.empty())
        return;
    if (const auto error = SaveQuizTableAsCsv(quiz, path))
        m_platform.showMessage(Tr(u"The table was not saved."), MessageIcon::Warning, *error);
}

bool TableCommands::replaceTable(const Text& quiz)
{
    const auto file = ToPath(quiz);
    const Text folder = file ? file->parent_path().u16string() : Text();
    const Text table = m_platform.openFileDialog(Tr(kReplaceDialogTitle), Tr(TableMaker::kTableFilter), folder);
    if (table.empty())
        return false;
    // Filled by ReplaceQuizTable. It tells a table that was already the quiz's own from a real
    // change, both of which return no error.
    std::size_t changed = 0;
    if (const auto error = ReplaceQuizTable(quiz, table, &changed)) {
        m_platform.showMessage(Tr(u"The quiz was not changed."), MessageIcon::Warning, *error);
        return false;
    }
    m_platform.showMessage(changed == 0
                               ? Tr(u"The table is the quiz's own: nothing changed.")
                               : Format(TrN(u"The table is in the quiz: {count} line changed, every other line is "
                                            "kept as it was.",
                                            u"The table is in the quiz: {count} lines changed, every other line is "
                                            "kept as it was.",
                                            static_cast<long long>(changed)),
                                        {{u"count", DecimalText(static_cast<long long>(changed))}}),
                           MessageIcon::None, {});
    // True only when the quiz file was rewritten, so the caller can tell whether what it shows is
    // out of date.
    return changed > 0;
}

std::optional<Text> WriteFileWhole(const Text& path, std::string_view bytes)
{
    const auto file = ToPath(path);
    if (!file)
        return Format(Tr(u"The name {file} cannot be a file name here."), {{u"file", path}});
    std::filesystem::path partial = *file;
    // The suffix is added to the full name, so quiz.txt is written as quiz.txt.partial. It lies in
    // the same folder, which lets the rename below put it in place without copying.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check, because buffered bytes may fail to reach the disk only at this
        // point. The file must also be closed before it is renamed, which Windows may otherwise
        // refuse.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return Format(Tr(u"{file} cannot be written."), {{u"file", path}});
        }
    }
    std::error_code error;
    // The target is touched only here, once all bytes are written; until then the old file is
    // whole.
    std::filesystem::rename(partial, *file, error);
    if (error) {
        // The error code is reused just to keep remove from throwing; the message does not depend
        // on it.
        std::filesystem::remove(partial, error);
        return Format(Tr(u"{file} cannot be written."), {{u"file", path}});
    }
    return std::nullopt;
}

std::optional<Text> SaveQuizTableAsCsv(const Text& quiz, const Text& csv)
{
    const table::QuizTable read = table::ReadQuizTable(quiz);
    // Leaves before writing, so a quiz that cannot be read never replaces an existing CSV file.
    if (!read.error.empty())
        return Format(Tr(u"The quiz's table cannot be read: {reason}"), {{u"reason", FromUtf8(read.error)}});
    return WriteFileWhole(csv, table::WriteCsv(read.rows));
}

std::optional<Text> ReplaceQuizTable(const Text& quiz, const Text& tablePath, std::size_t* changed)
{
    const auto file = ToPath(tablePath);
    if (!file)
        return Format(Tr(u"The name {file} cannot be a file name here."), {{u"file", tablePath}});
    const table::TableReading reading = table::ReadTableFile(*file);
    if (!reading.table)
        return Format(Tr(u"The table cannot be read: {reason}"), {{u"reason", FromUtf8(reading.error)}});
    // Works out the new quiz in memory; the file itself is written only at the end.
    const table::ReplacedQuiz replaced = table::ReplaceTable(quiz, reading.table->rows);
    if (!replaced.error.empty())
        return Format(Tr(u"The table is not put into the quiz: {reason}"), {{u"reason", FromUtf8(replaced.error)}});
    // Set before the write, so the count means lines written only when no error is returned.
    if (changed)
        *changed = replaced.changedLines;
    // Nothing differs, so the quiz file is not written at all. This counts as success, and the
    // caller learns of it through changed.
    if (replaced.changedLines == 0)
        return std::nullopt;
    return WriteFileWhole(quiz, replaced.bytes);
}

}  // namespace kestrelon
