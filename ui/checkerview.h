#pragma once
// The checker window, described once for every face: a quiz author opens a quiz
// file and sees each finding of the checker (quizcheck.h, the findings
// kestrelon-check prints) as a row, and below them what the player read: the
// title, the categories with their columns, the first data lines cut into their
// fields, and a few questions as the player asks them. A face lays these texts
// out as they come (a list of rows, a read-only text) and decides nothing.
//
// The file is watched by its stamp (filestamp.h: whether it is there, which file
// it is, its size and its times of writing and of change): a face calls poll()
// once every kPollMilliseconds, and the file is checked again when the stamp
// changed, so the window follows an editor's saves, also one that replaces the
// file by another of the same size and time.
// A file that vanishes or stops loading is shown as such, like any other; a check
// that fails outright (out of memory) is told in the summary, never thrown.

#include "filestamp.h"
#include "quizcheck.h"
#include "text.h"
#include "translate.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrelon {

struct CheckerRow {
    Text line;     // the file's line, empty when the finding concerns none
    Text kind;     // "Error" or "Warning"
    Text problem;  // what is wrong
    Text fix;      // how to mend it; empty when the finding names no fix
    bool error = false;

    bool operator==(const CheckerRow&) const = default;
};

// What the window shows, all of it text.
struct CheckerContents {
    Text caption;  // the window's title
    Text file;     // the file checked, or how to choose one
    Text summary;  // the file as a whole: rejected, loads with warnings, or clean
    std::vector<CheckerRow> rows;
    std::vector<Text> preview;  // the lines of what was read
    // Check Again has a file to check.
    bool canRecheck = false;
};

class CheckerView {
public:
    // room is what the player's window holds (layout::textRoom()); seed fixes the
    // sample questions, so that checking a file again shows the same ones.
    explicit CheckerView(TextRoom room, std::uint32_t seed = kSampleSeed);

    // Checks the quiz file at path (a full path; empty: none) and watches it.
    void open(const Text& path);
    // Checks the file again now.
    void recheck();
    // Checks the file again when its stamp changed since it was last checked; true
    // when it did.
    bool poll();

    const Text& path() const { return m_path; }
    const CheckerContents& contents() const { return m_contents; }

    // The texts of the window's own elements, the same in every face; & marks an
    // access key.
    static constexpr std::u16string_view kFindingsLabel = N_(u"&Findings");
    static constexpr std::u16string_view kPreviewLabel = N_(u"&What the player reads");
    static constexpr std::u16string_view kFindingsName = N_(u"Findings");
    static constexpr std::u16string_view kPreviewName = N_(u"What the player reads");
    static constexpr std::u16string_view kOpenButton = N_(u"&Open\u2026");
    static constexpr std::u16string_view kRecheckButton = N_(u"Check &Again");
    static constexpr std::u16string_view kCloseButton = N_(u"&Close");
    static constexpr std::u16string_view kColumns[] = {N_(u"Line"), N_(u"Kind"), N_(u"Problem"), N_(u"Fix")};
    // Relative widths of the columns, in average characters: Line and Kind keep
    // theirs, Problem and Fix share what is left of the list's width in this ratio.
    static constexpr int kColumnChars[] = {6, 14, 60, 40};
    // A face whose rows all take one height makes them as tall as the tallest
    // finding wrapped in its cells, up to this many lines; the row selected shows
    // whole below the list.
    static constexpr int kMostRowLines = 5;
    static constexpr std::u16string_view kDialogTitle = N_(u"Select Quiz File");
    static constexpr std::u16string_view kDialogFilter = N_(u"Quiz Files (*.txt)|*.txt|All Files (*.*)|*.*");

    // The summary of a file the player rejects.
    static constexpr std::u16string_view kRejectedForError =
        N_(u"Not a valid quiz file: the player rejects it for the error below.");
    static constexpr std::u16string_view kRejectedForErrors =
        N_(u"Not a valid quiz file: the player rejects it for the errors below.");

    static constexpr int kPollMilliseconds = 1000;
    static constexpr std::size_t kSampleQuestions = 3;
    static constexpr std::uint32_t kSampleSeed = 1;
    // The characters of a field the preview shows: a longer one shows its first and
    // last kFieldChars / 2, an ellipsis between them.
    static constexpr std::size_t kFieldChars = 200;
    // A blank at either end of a field, shown so that it is seen.
    static constexpr char16_t kBlankMark = u'\u00B7';

    // Of a run of combining marks on one letter, the preview shows this many and
    // says how many more there are: a longer run would draw over the lines around.
    static constexpr std::size_t kMarksShown = 3;

    // The caption of the window for the file at path (empty: none).
    static Text Caption(const Text& path);
    // A field as the preview shows it: in brackets, a blank at its ends as
    // kBlankMark, a character that shows as a blank or as nothing by its code, a
    // long one cut in its middle. Texts the player shows are cut as it cuts them.
    // Like ShownText, it cannot reorder the line it stands in.
    static Text ShownField(TextView field);
    // A text of the file in a preview line (the title, a question): a direction
    // mark by its code, a run of combining marks cut after kMarksShown, and text
    // written from right to left in an isolate (U+2068 to U+2069), so that the
    // line around it keeps its order.
    static Text ShownText(TextView text);
    // A row whole, as the window shows the row selected below the list, whose
    // columns cut long texts short.
    static Text Detail(const CheckerRow& row);
    // A finding's text cut into what is wrong and how to mend it (FixStart): the
    // fix column holds a fix or nothing, never a reason.
    static CheckerRow Row(const Finding& finding);
    // The first kSampleQuestions questions of a pass of the quiz at path, each with
    // its options and answered wrongly to show its explanation, as preview lines;
    // none when it does not load.
    static std::vector<Text> SampleQuestions(const Text& path, std::uint32_t seed = kSampleSeed);

private:
    static FileStamp StampOf(const Text& path);

    void check();
    void addSamples();

    TextRoom m_room;
    std::uint32_t m_seed;
    Text m_path;
    FileStamp m_stamp;
    CheckerContents m_contents;
};

}  // namespace kestrelon
