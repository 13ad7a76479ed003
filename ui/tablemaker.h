#pragma once
// The window that makes a quiz from a table, described once for every face: the
// teacher opens a table (or pastes one), sees it as read, picks the title, the
// subject column, the columns that become categories (named from the first row,
// which may hold names or data), a question and an explanation template for each
// category, None of the above, the default category and the pass length, and sees
// three questions as the player would draw them, with what the maker changed, as
// they type. Save writes the quiz; the checker window then opens it.
//
// The faces lay these texts and lists out and pass each edit here; they decide
// nothing. The same model holds the checker window's two table commands: the
// quiz's table saved as CSV, and a table put back into the quiz.

#include "quizmaker.h"
#include "tablereader.h"
#include "text.h"
#include "translate.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrelon {

class Platform;

class TableMaker {
public:
    // Reads the table file at path; false with error() when it holds no table.
    bool openFile(const Text& path);
    // Takes text pasted from a spreadsheet (tab-separated rows).
    bool openPasted(TextView text);
    const Text& error() const { return m_error; }
    bool hasTable() const { return m_table.has_value(); }

    // What the teacher picks; each change makes the samples anew.
    const table::QuizPlan& plan() const { return m_plan; }
    void setTitle(TextView title);
    void setSubjectColumn(std::size_t column);
    void setFirstRowNames(bool names);
    // Whether column (from 0) is one the quiz asks about; at most ten are.
    void setCategory(std::size_t column, bool asked);
    // The category whose templates the two template boxes show (from 0, in the
    // order of the plan's categories).
    void setEditedCategory(std::size_t category);
    std::size_t editedCategory() const { return m_edited; }
    void setQuestion(TextView text);
    void setExplanation(TextView text);
    void setNoneOfTheAbove(bool on);
    // index into defaultChoices().
    void setDefaultCategory(std::size_t index);
    void setPassLength(int questions);

    // The table's columns as the lists show them: "1: Country".
    std::vector<Text> columnNames() const;
    bool isCategory(std::size_t column) const;
    // The names of the categories picked, for the box that chooses which
    // category's templates are edited.
    std::vector<Text> categoryNames() const;
    Text question() const;     // of the edited category
    Text explanation() const;  // of the edited category
    // "All", then each category's name; and which is chosen.
    std::vector<Text> defaultChoices() const;
    std::size_t defaultIndex() const;

    // The table as read: its first rows, cells between bars, with its notes.
    const std::vector<Text>& tableLines() const { return m_tableLines; }
    // The sample questions, then what the maker changed, or why no quiz can be made.
    const std::vector<Text>& sampleLines() const { return m_sampleLines; }
    bool canSave() const { return m_made.error.empty() && !m_made.bytes.empty(); }

    // Writes the quiz to path; the error's text when it cannot be.
    std::optional<Text> save(const Text& path) const;

    // The texts of the window's own elements, the same in every face.
    static constexpr std::u16string_view kCaption = N_(u"New Quiz from Table");
    static constexpr std::u16string_view kTableLabel = N_(u"The &table as read");
    static constexpr std::u16string_view kTitleLabel = N_(u"T&itle:");
    static constexpr std::u16string_view kSubjectLabel = N_(u"S&ubject column:");
    static constexpr std::u16string_view kFirstRowLabel = N_(u"&First row names the columns");
    static constexpr std::u16string_view kCategoriesLabel = N_(u"C&olumns asked about (at most ten):");
    static constexpr std::u16string_view kEditedLabel = N_(u"Te&mplates of:");
    static constexpr std::u16string_view kQuestionLabel = N_(u"&Question:");
    static constexpr std::u16string_view kExplanationLabel = N_(u"E&xplanation:");
    static constexpr std::u16string_view kNoneLabel = N_(u"&None of the above");
    static constexpr std::u16string_view kDefaultLabel = N_(u"&Default category:");
    static constexpr std::u16string_view kPassLabel = N_(u"Questions a &pass:");
    static constexpr std::u16string_view kSamplesLabel = N_(u"Sample questions and what was changed");
    static constexpr std::u16string_view kSaveButton = N_(u"&Save Quiz\u2026");
    static constexpr std::u16string_view kCancelButton = N_(u"Cancel");
    static constexpr std::u16string_view kTableDialogTitle = N_(u"Select Table");
    static constexpr std::u16string_view kTableFilter =
        N_(u"Tables (*.csv;*.tsv;*.txt;*.kvtml)|*.csv;*.tsv;*.txt;*.kvtml|All Files (*.*)|*.*");
    static constexpr std::u16string_view kSaveDialogTitle = N_(u"Save Quiz As");
    static constexpr std::u16string_view kQuizFilter = N_(u"Quiz Files (*.txt)|*.txt");
    static constexpr std::u16string_view kCsvDialogTitle = N_(u"Save Table As CSV");
    static constexpr std::u16string_view kCsvFilter = N_(u"CSV Files (*.csv)|*.csv");
    static constexpr std::size_t kTableLines = 20;

private:
    bool take(table::TableReading reading);
    void update();

    std::optional<table::Table> m_table;
    table::QuizPlan m_plan;
    std::size_t m_edited = 0;
    table::MadeQuiz m_made;
    Text m_error;
    std::vector<Text> m_tableLines;
    std::vector<Text> m_sampleLines;
};

// What a face gives the table commands: its clipboard and its maker window.
class TableFace {
public:
    virtual ~TableFace() = default;
    // The text on the clipboard; empty when it holds none.
    virtual Text clipboardText() = 0;
    // The maker window on maker, modal; true when the teacher chose to save.
    virtual bool showMaker(TableMaker& maker) = 0;
};

// The checker window's table buttons, the same in every face.
class TableCommands {
public:
    TableCommands(Platform& platform, TableFace& face) : m_platform(platform), m_face(face) {}

    // New Quiz from Table…, and Paste Table: the path of the quiz saved, which the
    // checker window then opens; empty when none was. folder: where dialogs start.
    Text newFromTable(const Text& folder);
    Text newFromPasted(const Text& folder);
    // Save Table As CSV… of the quiz file at quiz.
    void saveTableAsCsv(const Text& quiz);
    // Replace Table from…: true when the quiz changed.
    bool replaceTable(const Text& quiz);

    static constexpr std::u16string_view kNewButton = N_(u"New Quiz from &Table\u2026");
    static constexpr std::u16string_view kPasteButton = N_(u"&Paste Table");
    static constexpr std::u16string_view kCsvButton = N_(u"Save Table as CS&V\u2026");
    static constexpr std::u16string_view kReplaceButton = N_(u"R&eplace Table from\u2026");
    static constexpr std::u16string_view kReplaceDialogTitle = N_(u"Replace Table from");

private:
    Text make(TableMaker& maker, const Text& folder, const Text& name);

    Platform& m_platform;
    TableFace& m_face;
};

// The checker window's table commands on the quiz file at quiz. Each returns the
// error's text, or nothing when the file was written.
std::optional<Text> SaveQuizTableAsCsv(const Text& quiz, const Text& csv);
// Puts the table of the file at table into the quiz; every other line keeps its
// bytes. changed, when not null, hears how many lines changed.
std::optional<Text> ReplaceQuizTable(const Text& quiz, const Text& table, std::size_t* changed = nullptr);

// Writes bytes to path through a file beside it, so that a failed write leaves
// what was there; the error's text when it fails.
std::optional<Text> WriteFileWhole(const Text& path, std::string_view bytes);

}  // namespace kestrelon
