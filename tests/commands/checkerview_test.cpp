// The checker window's model: the findings as rows, the preview of what the player
// reads, the sample questions, and the file watched on disk.

#include "checkerview.h"
#include "grammar.h"
#include "layout.h"
#include "namedcases.h"
#include "numbers.h"
#include "quizfiles.h"
#include "random.h"
#include "session.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kestrelon {
namespace {

const Text kData = FromUtf8(KESTRELON_TEST_DATA);

Text DataFile(const char* name)
{
    return kData + u'/' + FromUtf8(name);
}

// The preview lines that contain what.
std::vector<Text> LinesWith(const CheckerContents& contents, TextView what)
{
    std::vector<Text> found;
    for (const Text& line : contents.preview)
        if (line.find(what) != Text::npos)
            found.push_back(line);
    return found;
}

bool Shows(const CheckerContents& contents, TextView what)
{
    return !LinesWith(contents, what).empty();
}

CheckerContents Checked(const Text& path)
{
    CheckerView view(layout::textRoom());
    view.open(path);
    return view.contents();
}

// The rows are the checker's own findings, the same kestrelon-check prints, each cut
// into its problem and its fix.
TEST(CheckerRows, AreTheCheckersFindings)
{
    for (const char* name : {"check/mistakes.txt", "check/values.txt", "check/wrong-delimiter.txt", "broken.txt",
                             "check/magic-lookalike.txt", "missing.txt"}) {
        SCOPED_TRACE(name);
        const CheckResult result = CheckQuiz(DataFile(name), layout::textRoom());
        const CheckerContents contents = Checked(DataFile(name));
        ASSERT_EQ(contents.rows.size(), result.findings.size());
        for (std::size_t i = 0; i < result.findings.size(); ++i) {
            const Finding& finding = result.findings[i];
            const CheckerRow& row = contents.rows[i];
            EXPECT_EQ(row.line, finding.line ? DecimalText(static_cast<long long>(finding.line)) : Text());
            EXPECT_EQ(row.error, finding.kind == Finding::Kind::Error);
            EXPECT_EQ(row.kind, row.error ? u"Error" : u"Warning");
            // Nothing of the text is lost in the cut.
            Text fix = row.fix;
            if (!fix.empty())
                fix[0] = finding.text[row.problem.size() + 2];
            EXPECT_EQ(row.problem + (fix.empty() ? Text() : finding.text.substr(row.problem.size(), 2) + fix),
                      finding.text);
        }
    }
}

struct RowCase {
    const char* name;
    const char16_t* text;
    const char16_t* problem;
    const char16_t* fix;
};

class CheckerRowText : public testing::TestWithParam<RowCase> {};

TEST_P(CheckerRowText, CutsTheFixFromTheProblem)
{
    const RowCase& c = GetParam();
    const CheckerRow row = CheckerView::Row({Finding::Kind::Warning, 3, c.text});
    EXPECT_EQ(row.problem, c.problem);
    EXPECT_EQ(row.fix, c.fix);
    EXPECT_EQ(row.line, u"3");
    EXPECT_EQ(CheckerView::Detail(row),
              u"Line 3, Warning: " + Text(c.problem) + (*c.fix ? u"\nFix: " + Text(c.fix) : Text()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, CheckerRowText,
    testing::Values(
        RowCase{"AfterSemicolon", u"the questions end without a SCORES line: the score is never shown; add SCORES",
                u"the questions end without a SCORES line: the score is never shown", u"Add SCORES"},
        RowCase{"AfterColon", u"the data block runs to the end of the file: end it with an empty line",
                u"the data block runs to the end of the file", u"End it with an empty line"},
        RowCase{"NotInsideQuotes", u"\u201Ca; b\u201D is odd: write \u201Cc: d\u201D", u"\u201Ca; b\u201D is odd", u"Write \u201Cc: d\u201D"},
        RowCase{"DelimiterAtTheEnd", u"no line holds \u201C,\u201D; most hold \u201C;\u201D (4 of 4): write DELIMITER=;",
                u"no line holds \u201C,\u201D; most hold \u201C;\u201D (4 of 4)", u"Write DELIMITER=;"},
        RowCase{"NoFix", u"the file does not exist", u"the file does not exist", u""},
        // A last part that says why, or what follows, is no fix: the row keeps it.
        RowCase{"ReasonAfterTheColon", u"category 12 has no name in the header: this line is never used",
                u"category 12 has no name in the header: this line is never used", u""},
        RowCase{"ReasonAfterTheLastColon",
                u"4 more warnings like the one on line 6, from this line on, are not shown: the checker shows the "
                u"first 10 of a kind",
                u"4 more warnings like the one on line 6, from this line on, are not shown: the checker shows the "
                u"first 10 of a kind",
                u""},
        RowCase{"SystemReason", u"the file cannot be read: Permission denied", u"the file cannot be read: Permission denied",
                u""},
        RowCase{"VerbOnlyAsAWhole", u"a line is odd: writes nothing", u"a line is odd: writes nothing", u""}),
    CaseName());
// clang-format on

// A wrong delimiter shows at a glance: the header record is read whole as the
// title, naming no category, and each data line is one field.
TEST(CheckerPreview, ShowsAWrongDelimiterAsWholeLines)
{
    const CheckerContents contents = Checked(DataFile("check/wrong-delimiter.txt"));
    EXPECT_EQ(contents.summary, u"The quiz file loads, with 1 warning: it plays wrongly where they say.");
    EXPECT_EQ(contents.caption, u"wrong-delimiter.txt - Kestrelon Quiz Checker");
    EXPECT_TRUE(Shows(contents, u"Title: Capitals;Capital;Currency"));
    EXPECT_FALSE(Shows(contents, u"Categories"));
    EXPECT_EQ(LinesWith(contents, u"  line "),
              (std::vector<Text>{u"  line 7: [France;Paris;Euro]", u"  line 8: [Norway;Oslo;Krone]",
                                 u"  line 9: [Poland;Warsaw;Zloty]", u"  line 10: [Sweden;Stockholm;Krona]"}));
    EXPECT_TRUE(Shows(contents, u"4 data lines"));
    ASSERT_EQ(contents.rows.size(), 1u);
    EXPECT_EQ(contents.rows[0].line, u"3");
    EXPECT_EQ(contents.rows[0].fix, u"Write DELIMITER=;");
}

TEST(CheckerPreview, ShowsATrailingBlank)
{
    const CheckerContents contents = Checked(DataFile("check/trailing-blank.txt"));
    EXPECT_TRUE(Shows(contents, u"  line 8: [Norway] [Oslo\u00B7] [Krone]"));
    // Categories numbered as CATEGORY lines and the help number them.
    EXPECT_TRUE(Shows(contents, u"  1: Capital, 5 different values: [Paris] [Oslo\u00B7] [Warsaw]"));
    EXPECT_TRUE(Shows(contents, u"Title: Capitals"));
    EXPECT_TRUE(Shows(contents, u"Read as ASCII."));
    // Its question shows the blank as the player does, before the full stop.
    EXPECT_TRUE(Shows(contents, u"Explanation: The Capital of Norway is Oslo ."));
    // A value beside its look-alike without the blank is a finding on its line.
    ASSERT_EQ(contents.rows.size(), 1u);
    EXPECT_EQ(contents.rows[0].line, u"11");
    EXPECT_NE(contents.rows[0].problem.find(u"\u201CKrone \u201D"), Text::npos);
}

struct FieldCase {
    const char* name;
    const char16_t* field;
    const char16_t* shown;
};

class ShownField : public testing::TestWithParam<FieldCase> {};

TEST_P(ShownField, MarksWhatCannotBeSeen)
{
    EXPECT_EQ(CheckerView::ShownField(GetParam().field), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fields, ShownField,
    testing::Values(FieldCase{"Plain", u"Oslo", u"[Oslo]"}, FieldCase{"Empty", u"", u"[]"},
                    FieldCase{"BlanksAtBothEnds", u" New York  ", u"[\u00B7New York\u00B7\u00B7]"},
                    FieldCase{"OnlyBlanks", u"  ", u"[\u00B7\u00B7]"},
                    FieldCase{"NoBreakSpace", u"Euro\u00A0", u"[Euro<U+00A0>]"},
                    FieldCase{"ZeroWidthInside", u"Eu\u200Bro", u"[Eu<U+200B>ro]"},
                    FieldCase{"Tab", u"a\tb", u"[a<U+0009>b]"},
                    FieldCase{"LeftToRightMark", u"Krone\u200E", u"[Krone<U+200E>]"},
                    FieldCase{"RightToLeftOverride", u"\u202EWarsaw", u"[<U+202E>Warsaw]"},
                    FieldCase{"IsolateLeftOpen", u"\u2067Oslo", u"[<U+2067>Oslo]"},
                    FieldCase{"ArabicLetterMark", u"1\u061C2", u"[1<U+061C>2]"},
                    // Written from right to left: in an isolate, inside the brackets.
                    FieldCase{"Hebrew", u"\u05D9\u05E8\u05D5", u"[\u2068\u05D9\u05E8\u05D5\u2069]"},
                    FieldCase{"ArabicWithABlankAtTheEnd", u"\u0645\u0635\u0631 ",
                              u"[\u2068\u0645\u0635\u0631\u00B7\u2069]"},
                    FieldCase{"TwoAccentsOnALetter", u"Vi\u00EA\u0323t e\u0302\u0301", u"[Vi\u00EA\u0323t e\u0302\u0301]"},
                    FieldCase{"RunOfMarks", u"Fo\u0336\u0336\u0336\u0336\u0336\u0336rint",
                              u"[Fo\u0336\u0336\u0336<3 more combining marks>rint]"},
                    FieldCase{"RunsOnTwoLetters", u"a\u0301\u0301\u0301\u0301b\u0316\u0316\u0316\u0316\u0316",
                              u"[a\u0301\u0301\u0301<1 more combining mark>b\u0316\u0316\u0316<2 more combining marks>]"}),
    CaseName());
// clang-format on

// Texts shown as the player shows them (the title, a question, an option): only
// what could reorder the line or draw over the next is changed.
class ShownText : public testing::TestWithParam<FieldCase> {};

TEST_P(ShownText, KeepsTheLineInOrder)
{
    EXPECT_EQ(CheckerView::ShownText(GetParam().field), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, ShownText,
    testing::Values(FieldCase{"Plain", u" 1. What is the Capital of Norway?", u" 1. What is the Capital of Norway?"},
                    FieldCase{"ZeroWidthSpaceAsThePlayerShowsIt", u"Eu\u200Bro ", u"Eu\u200Bro "},
                    FieldCase{"OverrideByItsCode", u" 2. Where\u202E is it?", u" 2. Where<U+202E> is it?"},
                    FieldCase{"PopByItsCode", u"a\u2069b\u202Cc", u"a<U+2069>b<U+202C>c"},
                    FieldCase{"Hebrew", u" 3. \u05DE\u05D4?", u"\u2068 3. \u05DE\u05D4?\u2069"},
                    FieldCase{"RunOfMarks", u"Z\u0300\u0301\u0302\u0303\u0304", u"Z\u0300\u0301\u0302<2 more combining marks>"}),
    CaseName());
// clang-format on

// A data line with direction marks, text from right to left and a run of marks:
// the preview holds no mark that could reorder a line but its own isolates, each
// closed on its line, and no run of marks longer than it shows.
TEST(CheckerPreview, KeepsEachLineInOrder)
{
    const CheckerContents contents = Checked(DataFile("check/direction-marks.txt"));
    EXPECT_EQ(LinesWith(contents, u"  line 8: "),
              std::vector<Text>{u"  line 8: [Denmark] [Copenhagen] [Krone<U+200E>]"});
    EXPECT_EQ(LinesWith(contents, u"  line 9: "),
              std::vector<Text>{
                  u"  line 9: [Israel] [\u2068\u05D9\u05E8\u05D5\u05E9\u05DC\u05D9\u05DD\u2069] [Shekel]"});
    EXPECT_EQ(LinesWith(contents, u"  line 10: "), std::vector<Text>{u"  line 10: [Poland] [<U+202E>Warsaw] [Zloty]"});
    EXPECT_EQ(LinesWith(contents, u"  line 11: "),
              std::vector<Text>{u"  line 11: [Hungary] [Budapest] [Fo\u0336\u0336\u0336<9 more combining marks>rint]"});
    for (const Text& line : contents.preview) {
        int open = 0;
        std::size_t marks = 0;
        for (const char16_t c : line) {
            if (c == u'\u2068') {
                EXPECT_EQ(open++, 0) << Show(line);
            } else if (c == u'\u2069') {
                EXPECT_EQ(--open, 0) << Show(line);
            } else {
                EXPECT_FALSE(grammar::IsDirectionMark(c)) << Show(line);
            }
            marks = c == u'\u0336' ? marks + 1 : 0;
            EXPECT_LE(marks, CheckerView::kMarksShown) << Show(line);
        }
        EXPECT_EQ(open, 0) << Show(line);
    }
}

// A long field shows its two ends, so that a blank at its end still shows.
TEST(ShownLongField, KeepsBothEnds)
{
    const Text field = Text(150, u'a') + Text(150, u'b') + u' ';
    EXPECT_EQ(CheckerView::ShownField(field), u'[' + Text(CheckerView::kFieldChars / 2, u'a') + u'\u2026'
                                                  + Text(CheckerView::kFieldChars / 2 - 1, u'b')
                                                  + CheckerView::kBlankMark + u']');
}

// The samples are drawn by the session, seeded: checking again shows the same ones,
// each question with its four options and the explanation of a wrong answer.
TEST(CheckerSamples, AreTheSessionsQuestionsAndStayTheSame)
{
    const Text file = DataFile("elements.txt");
    const CheckerContents first = Checked(file);
    const std::vector<Text> questions = LinesWith(first, u"?");
    ASSERT_EQ(questions.size(), CheckerView::kSampleQuestions);
    EXPECT_EQ(LinesWith(first, u"Explanation: ").size(), CheckerView::kSampleQuestions);
    EXPECT_EQ(LinesWith(first, u"   (right)").size(), CheckerView::kSampleQuestions);
    for (const char16_t* letter : {u"      a. ", u"      b. ", u"      c. ", u"      d. "})
        EXPECT_EQ(LinesWith(first, letter).size(), CheckerView::kSampleQuestions);
    EXPECT_EQ(Checked(file).preview, first.preview);

    // What the player would ask first with the same seed.
    RandomSource random(CheckerView::kSampleSeed);
    QuizSession session(random);
    ASSERT_TRUE(session.load(file).loaded);
    EXPECT_EQ(questions[0], u"  " + session.askAgain().question.text);
}

TEST(CheckerSummary, SaysWhatTheFileIs)
{
    EXPECT_EQ(Checked(DataFile("elements.txt")).summary, u"The quiz file loads, with nothing to warn about.");
    const CheckerContents broken = Checked(DataFile("broken.txt"));
    EXPECT_EQ(broken.summary, u"Not a valid quiz file: the player rejects it for the error below.");
    ASSERT_EQ(broken.rows.size(), 1u);
    EXPECT_EQ(broken.rows[0].line, u"3");
    // The header as far as it was read.
    EXPECT_FALSE(LinesWith(broken, u"Title: ").empty());
    EXPECT_FALSE(Shows(broken, u"data line"));
    EXPECT_TRUE(broken.canRecheck);

    // Read on past the first mistake: every one of them is a row.
    const CheckerContents three = Checked(DataFile("check/three-mistakes.txt"));
    EXPECT_EQ(three.summary, u"Not a valid quiz file: the player rejects it for the errors below.");
    std::vector<Text> kinds;
    for (const CheckerRow& row : three.rows)
        kinds.push_back(row.line + u' ' + row.kind);
    EXPECT_EQ(kinds, (std::vector<Text>{u"2 Warning", u"3 Error", u"13 Error"}));

    const CheckerContents none = Checked({});
    EXPECT_EQ(none.caption, u"Kestrelon Quiz Checker");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.preview.empty());
    // Nothing to check again.
    EXPECT_FALSE(none.canRecheck);
}

// A file changed on disk is checked again at the next poll, and only then; one that
// vanishes shows that it is gone, and one that comes back is checked again.
TEST(CheckerWatch, ChecksAgainWhenTheFileChanges)
{
    QuizFiles files;
    const std::string good = "KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;Capital\r\nFrance;Paris\r\n"
                             "Norway;Oslo\r\nPoland;Warsaw\r\nSpain;Madrid\r\n\r\nQUESTIONS\r\n"
                             "1-4 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    const auto rowOnLine = [](const CheckerView& checker, TextView line) {
        const auto& rows = checker.contents().rows;
        return std::any_of(rows.begin(), rows.end(), [&](const CheckerRow& row) { return row.line == line; });
    };
    const Text path = files.writeBytes("quiz.txt", good);
    CheckerView view(layout::textRoom());
    view.open(path);
    const std::size_t before = view.contents().rows.size();
    EXPECT_FALSE(rowOnLine(view, u"6"));
    EXPECT_FALSE(view.poll());

    // The same length, so that only the time of writing tells: set it apart.
    std::string mended = good;
    mended.replace(mended.find("Oslo"), 4, "Os;o");
    files.writeBytes("quiz.txt", mended);
    const auto file = std::filesystem::path(path);
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_TRUE(view.poll());
    EXPECT_TRUE(rowOnLine(view, u"6"));
    EXPECT_FALSE(view.poll());

    std::filesystem::remove(file);
    EXPECT_TRUE(view.poll());
    ASSERT_EQ(view.contents().rows.size(), 1u);
    EXPECT_TRUE(view.contents().rows[0].error);
    EXPECT_EQ(view.contents().rows[0].line, u"");
    EXPECT_EQ(view.contents().preview, std::vector<Text>{u"Nothing was read."});
    EXPECT_FALSE(view.poll());

    files.writeBytes("quiz.txt", good);
    EXPECT_TRUE(view.poll());
    EXPECT_EQ(view.contents().rows.size(), before);
    EXPECT_FALSE(rowOnLine(view, u"6"));
}

// An editor that saves through a new file renamed over the old, or a copy that
// keeps the time of writing, leaves the size and the time as they were: the file
// is another all the same.
TEST(CheckerWatch, ChecksAgainWhenAnotherFileOfTheSameSizeAndTimeTakesItsPlace)
{
    QuizFiles files;
    const std::string good =
        "KESTRELON=VER10\r\nDELIMITER=;\r\nDATA=OBJECT\r\nT;Capital\r\nFrance;Paris\r\n"
        "Norway;Oslo\r\nPoland;Warsaw\r\nSpain;Madrid\r\n\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\n"
        "QUESTIONS\r\n1-4 What is the [CAT] of [OBJ]?\r\nSCORES\r\n";
    std::string mended = good;
    mended.replace(mended.find("Oslo"), 4, "Os;o");
    const auto path = std::filesystem::path(files.writeBytes("quiz.txt", good));
    const auto other = std::filesystem::path(files.writeBytes("saved.txt", mended));
    std::filesystem::last_write_time(other, std::filesystem::last_write_time(path));
    CheckerView view(layout::textRoom());
    view.open(path.u16string());
    ASSERT_TRUE(view.contents().rows.empty());

    // The old file stays, under another name, so that the new one cannot be given
    // its place on the disk.
    std::filesystem::rename(path, files.path("old.txt"));
    std::filesystem::rename(other, path);
    ASSERT_EQ(std::filesystem::file_size(path), good.size());
    EXPECT_TRUE(view.poll());
    ASSERT_EQ(view.contents().rows.size(), 1u);
    EXPECT_EQ(view.contents().rows[0].line, u"6");
    EXPECT_FALSE(view.poll());
}

TEST(CheckerWatch, AFolderOrAFileThatTurnsIntoOneIsNoQuiz)
{
    QuizFiles files;
    CheckerView view(layout::textRoom());
    view.open(files.dirText());
    ASSERT_EQ(view.contents().rows.size(), 1u);
    EXPECT_TRUE(view.contents().rows[0].error);
    EXPECT_FALSE(view.poll());
}

}  // namespace
}  // namespace kestrelon
