/*
 * Checks a quiz file and turns the result into the texts of the checker window: a summary, a row
 * for each finding and a preview of how the file is read. open and poll both lead to recheck,
 * which takes the file's stamp and then has check rebuild m_contents from nothing. For a file that
 * loads, check ends with addSamples, which plays the start of a pass through a QuizSession of its
 * own. Text from the quiz passes through ShownField or ShownText on its way into the preview, so
 * that odd characters can be seen and right-to-left text does not disturb the line.
 */
#include "checkerview.h"

#include "about.h"
#include "captionpolicy.h"
#include "grammar.h"
#include "layout.h"
#include "numbers.h"
#include "paths.h"
#include "random.h"
#include "session.h"
#include "utf8.h"

#include <algorithm>
#include <exception>

namespace kestrelon {

namespace {

// Whether text holds a letter of a script written from right to left, which would
// take the neutral characters around it (brackets, blanks, digits) its way.
bool HoldsRightToLeft(TextView text)
{
    // The last two ranges are first halves of surrogate pairs, standing for U+10800 to U+10FFF and
    // U+1E800 to U+1EFFF. The third range stops at U+FEFE because U+FEFF is the byte order mark,
    // not a letter.
    for (const char16_t c : text)
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)
            || (c >= 0xD802 && c <= 0xD803) || (c >= 0xD83A && c <= 0xD83B))
            return true;
    return false;
}

// Text written from right to left, isolated from the line around it: the line
// keeps its order, and the text its own.
Text Isolated(Text text)
{
    // U+2068 opens an isolate that takes its direction from the first strong letter inside, and
    // U+2069 closes it. Text without right-to-left letters gets neither, so no invisible
    // characters are added to it.
    return HoldsRightToLeft(text) ? u'\u2068' + std::move(text) + u'\u2069' : std::move(text);
}

// Combining marks that stack above or below their letter (accents, points,
// vowel signs written over or under a letter).
bool IsStackingMark(char16_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF
        || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A)
        || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4)
        || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A)
        || (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
        || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Appends text as a preview line shows it: a direction mark by its code (and,
// with oddByCode, every character that shows as a blank or as nothing), and of a
// run of stacking marks only the first few, with how many more there are.
void AppendShown(Text& out, TextView text, bool oddByCode)
{
    // marks counts the marks of the current run already written out, more those held back. Both
    // start again at each character that is not a stacking mark.
    std::size_t marks = 0;
    std::size_t more = 0;
    const auto flush = [&] {
        if (more > 0)
            out += Format(TrN(u"<{count} more combining mark>", u"<{count} more combining marks>",
                              static_cast<long long>(more)),
                          {{u"count", DecimalText(static_cast<long long>(more))}});
        marks = more = 0;
    };
    for (const char16_t c : text) {
        if (IsStackingMark(c)) {
            if (marks < CheckerView::kMarksShown) {
                ++marks;
                out += c;
            } else {
                ++more;
            }
            continue;
        }
        // Has to run before the character is added, so that the note stands right after the run it
        // counts: two marks over the limit give "<2 more combining marks>", then the next letter.
        flush();
        const grammar::OddCharacter* odd = grammar::OddCharacterOf(c);
        if (grammar::IsDirectionMark(c) || (oddByCode && odd && (ShowsAsBlank(*odd) || ShowsAsNothing(*odd))))
            out += grammar::CodeText(c);
        else
            out += c;
    }
    // A run that reaches the end of the text has no later character to write its note.
    flush();
}

// A field's inside as ShownField shows it, without its brackets.
Text FieldInside(TextView field)
{
    // A long field shows its two ends, where a stray blank would be.
    if (field.size() > CheckerView::kFieldChars) {
        const std::size_t half = CheckerView::kFieldChars / 2;
        // The tail starts half a kFieldChars from the end; if that falls on the second half of a
        // surrogate pair it moves on by one, leaving the whole pair out.
        std::size_t from = field.size() - half;
        if (field[from] >= 0xDC00 && field[from] <= 0xDFFF)
            ++from;  // not the second half of a pair
        // The head is passed with one character more than half, so that Shortened sees it as too
        // long, adds the ellipsis and can tell whether the cut would split a character. Both
        // pieces are then short enough not to be cut again.
        return FieldInside(captions::Shortened(field.substr(0, half + 1), half)) + FieldInside(field.substr(from));
    }
    std::size_t first = 0;
    while (first < field.size() && field[first] == u' ')
        ++first;
    // Stopping at first keeps a field of nothing but blanks from being counted twice: three blanks
    // give first = last = 3 and three marks, while " ab  " gives one mark, "ab" and two marks.
    std::size_t last = field.size();
    while (last > first && field[last - 1] == u' ')
        --last;
    Text shown(first, CheckerView::kBlankMark);
    AppendShown(shown, field.substr(first, last - first), true);
    return shown + Text(field.size() - last, CheckerView::kBlankMark);
}

// The file's name without its folder.
Text FileName(const Text& path)
{
    // Both separators count on every platform; a path with neither is a file name already.
    const auto cut = path.find_last_of(u"/\\");
    return cut == Text::npos ? path : path.substr(cut + 1);
}

}  // namespace

CheckerView::CheckerView(TextRoom room, std::uint32_t seed) : m_room(room), m_seed(seed)
{
    // Fills the contents with the texts for no open file, so that a face has something to draw
    // before the first quiz is chosen.
    open({});
}

Text CheckerView::Caption(const Text& path)
{
    const Text window = Format(Tr(u"{program} Quiz Checker"), {{u"program", ThisApplication().title}});
    // TRANSLATORS: the checker window's title: the file's name, then the window's.
    return path.empty() ? window : Format(Tr(u"{file} - {window}"), {{u"file", FileName(path)}, {u"window", window}});
}

Text CheckerView::ShownField(TextView field)
{
    // The brackets stay outside the isolate, so they keep the line's direction whatever script the
    // field is written in.
    return u'[' + Isolated(FieldInside(field)) + u']';
}

Text CheckerView::ShownText(TextView text)
{
    Text shown;
    AppendShown(shown, text, false);
    return Isolated(std::move(shown));
}

CheckerRow CheckerView::Row(const Finding& finding)
{
    CheckerRow row;
    row.error = finding.kind == Finding::Kind::Error;
    row.kind = row.error ? Tr(u"Error") : Tr(u"Warning");
    if (finding.line != 0)
        row.line = DecimalText(static_cast<long long>(finding.line));
    const Text& text = finding.text;
    const std::size_t fix = FixStart(text);
    if (fix == Text::npos) {
        row.problem = text;
    } else {
        // The two characters before the fix separate it from the problem and go into neither cell:
        // with fix at 20, the problem is characters 0 to 17.
        row.problem = text.substr(0, fix - 2);
        row.fix = text.substr(fix);
        // The fix now starts a cell of its own, hence the capital; only a to z are changed, and a
        // first letter from another alphabet stays as it is.
        if (row.fix[0] >= u'a' && row.fix[0] <= u'z')
            row.fix[0] = static_cast<char16_t>(row.fix[0] - u'a' + u'A');
    }
    return row;
}

Text CheckerView::Detail(const CheckerRow& row)
{
    // No full stop of our own: a fix may end in the text to write.
    Text detail = row.line.empty() ? Format(Tr(u"{kind}: {problem}"), {{u"kind", row.kind}, {u"problem", row.problem}})
                                   : Format(Tr(u"Line {line}, {kind}: {problem}"),
                                            {{u"line", row.line}, {u"kind", row.kind}, {u"problem", row.problem}});
    // The line break is a bare u'\n' here; CheckerController::detail replaces it with the one its
    // face asks for.
    if (!row.fix.empty())
        detail += u'\n' + Format(Tr(u"Fix: {fix}"), {{u"fix", row.fix}});
    return detail;
}

FileStamp CheckerView::StampOf(const Text& path)
{
    const auto file = ToPath(path);
    // The qualified name is needed because this member hides the free function. A path that cannot
    // be converted gets the default stamp, which equals itself at each poll and so sets off no
    // check.
    return file ? kestrelon::StampOf(*file) : FileStamp{};
}

void CheckerView::open(const Text& path)
{
    // Set before recheck, which reads the path from here for both the stamp and the check.
    m_path = path;
    recheck();
}

void CheckerView::recheck()
{
    // The stamp first: a save between the two is then seen by the next poll.
    m_stamp = StampOf(m_path);
    try {
        check();
    } catch (const std::exception& error) {
        // Out of memory, say: the window says so and stays, as after any check.
        m_contents = {};
        m_contents.caption = Caption(m_path);
        m_contents.file = m_path;
        m_contents.canRecheck = !m_path.empty();
        m_contents.summary = Format(Tr(u"The quiz file could not be checked: {reason}"),
                                    {{u"reason", FromUtf8(error.what())}});
    }
}

bool CheckerView::poll()
{
    // Any difference in the stamp counts, not just a newer one. recheck stores the stamp it finds,
    // so one save is reported once.
    if (m_path.empty() || StampOf(m_path) == m_stamp)
        return false;
    recheck();
    return true;
}

void CheckerView::check()
{
    // Starting from empty contents matters because the early returns below leave fields unset,
    // which would otherwise still show the file checked before.
    m_contents = {};
    m_contents.caption = Caption(m_path);
    if (m_path.empty()) {
        m_contents.file = Tr(u"No quiz file is open.");
        m_contents.summary = Tr(u"Choose one with Open\u2026, or drop it on this window.");
        return;
    }
    m_contents.file = m_path;
    m_contents.canRecheck = true;
    const CheckResult result = CheckQuiz(m_path, m_room);
    std::size_t warnings = 0;
    std::size_t errors = 0;
    for (const Finding& finding : result.findings) {
        m_contents.rows.push_back(Row(finding));
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // reaches it.
        ++(finding.kind == Finding::Kind::Warning ? warnings : errors);
    }
    auto& preview = m_contents.preview;
    if (!result.loaded) {
        m_contents.summary = Tr(errors > 1 ? kRejectedForErrors : kRejectedForError);
        // A file that could not be opened has nothing to show.
        if (!result.findings.empty() && result.findings.front().line == 0) {
            preview.push_back(Tr(u"Nothing was read."));
            return;
        }
    } else if (warnings == 0) {
        m_contents.summary = Tr(u"The quiz file loads, with nothing to warn about.");
    } else {
        m_contents.summary = Format(TrN(u"The quiz file loads, with {count} warning: it plays wrongly where they say.",
                                        u"The quiz file loads, with {count} warnings: it plays wrongly where they say.",
                                        static_cast<long long>(warnings)),
                                    {{u"count", DecimalText(static_cast<long long>(warnings))}});
    }

    // From here on a rejected file is previewed too, but only with its title, encoding and
    // category names; values, data lines and samples need a quiz that loaded.
    preview.push_back(Format(Tr(u"Title: {title}"),
                             {{u"title", result.title.empty()
                                             ? Tr(u"(none)")
                                             : ShownText(captions::Shortened(result.title, captions::kTitleChars))}}));
    preview.push_back(Format(Tr(u"Read as {encoding}."), {{u"encoding", result.encoding}}));
    if (!result.categories.empty()) {
        preview.push_back({});
        // Numbered as CATEGORY lines number them.
        preview.push_back(Tr(u"Categories (number: name, different values, the first values):"));
        for (std::size_t c = 0; c < result.categories.size(); ++c) {
            const CategorySummary& category = result.categories[c];
            Text line = u"  " + DecimalText(static_cast<long long>(c + 1)) + u": "
                      + (category.name.empty() ? Tr(u"(no name)")
                                               : ShownText(captions::Shortened(category.name, captions::kMenuChars)));
            if (result.loaded) {
                line += Format(TrN(u", {count} different value", u", {count} different values",
                                   static_cast<long long>(category.distinctValues)),
                               {{u"count", DecimalText(static_cast<long long>(category.distinctValues))}});
                std::vector<Text> values;
                // Field 0 of a data line is the subject, so category c has its value in field c +
                // 1; a line too short to have one is passed over. Each value is kept once, in the
                // order the lines bring them.
                for (const auto& fields : result.firstDataLines)
                    if (c + 1 < fields.size() && std::find(values.begin(), values.end(), fields[c + 1]) == values.end())
                        values.push_back(fields[c + 1]);
                // At most five values are listed: of seven found, five are shown and the ellipsis
                // stands for the other two.
                for (std::size_t v = 0; v < values.size() && v < 5; ++v)
                    line += (v == 0 ? u": " : u" ") + ShownField(values[v]);
                if (values.size() > 5)
                    line += u" \u2026";
            }
            preview.push_back(std::move(line));
        }
    }
    if (!result.loaded)
        return;

    preview.push_back({});
    preview.push_back(Format(TrN(u"{count} data line, the first ones cut into their fields as the player cuts them",
                                 u"{count} data lines, the first ones cut into their fields as the player cuts them",
                                 static_cast<long long>(result.dataLineCount)),
                             {{u"count", DecimalText(static_cast<long long>(result.dataLineCount))}}));
    preview.push_back(Tr(u"(the subject, then a value a category; \u00B7 marks a blank at a field's end):"));
    for (std::size_t i = 0; i < result.firstDataLines.size(); ++i) {
        Text line = Format(Tr(u"  line {line}:"),
                           {{u"line", DecimalText(static_cast<long long>(result.firstDataLine + i))}});
        for (const Text& field : result.firstDataLines[i])
            line += u' ' + ShownField(field);
        preview.push_back(std::move(line));
    }
    // The test also protects the unsigned subtraction below from wrapping round. With 120 data
    // lines and 10 shown, the note says 110 more.
    if (result.dataLineCount > result.firstDataLines.size())
        preview.push_back(Format(
            TrN(u"  \u2026 and {count} line more", u"  \u2026 and {count} lines more",
                static_cast<long long>(result.dataLineCount - result.firstDataLines.size())),
            {{u"count", DecimalText(static_cast<long long>(result.dataLineCount - result.firstDataLines.size()))}}));
    addSamples();
}

void CheckerView::addSamples()
{
    // Reads the file a second time, from disk. If it no longer loads by then, the list comes back
    // empty and the heading is left out as well.
    std::vector<Text> samples = SampleQuestions(m_path, m_seed);
    if (samples.empty())
        return;
    auto& preview = m_contents.preview;
    preview.push_back({});
    preview.push_back(Tr(u"The first questions of a pass, as the player asks them (each answered wrongly, to show "
                         "its explanation):"));
    preview.insert(preview.end(), std::make_move_iterator(samples.begin()), std::make_move_iterator(samples.end()));
}

std::vector<Text> CheckerView::SampleQuestions(const Text& path, std::uint32_t seed)
{
    std::vector<Text> lines;
    // Declared before the session that is built on it, so it is destroyed after it. Each call
    // seeds its own source, and no draws carry over from an earlier check.
    RandomSource random(seed);
    QuizSession session(random);
    if (!session.load(path).loaded)
        return lines;
    Step step = session.askAgain();
    // Stops at kSampleQuestions or when the pass runs out of questions, whichever comes first.
    for (std::size_t asked = 0; asked < kSampleQuestions && step.shows == Step::Shows::Question; ++asked) {
        // A reference into step, not a copy: once step is assigned below, it names the next
        // question, so everything about this one must be read before that.
        const Question& question = step.question;
        lines.push_back(u"  " + ShownText(captions::Shortened(question.text, captions::kQuestionChars)));
        for (int option = 1; option <= grammar::kOptionCount; ++option) {
            Text line = u"      " + layout::shownText(layout::element(layout::letter(option))) + u' '
                      + ShownText(captions::Shortened(question.options[static_cast<std::size_t>(option - 1)],
                                                      captions::kAnswerChars));
            if (option == question.correct)
                line += Tr(u"   (right)");
            lines.push_back(std::move(line));
        }
        // Picks the option after the right one, going round at the end: with four options, right
        // answer 2 gives 3, and 4 gives 4 % 4 + 1 = 1. It is never the right one as long as there
        // are at least two options.
        step = session.answer(question.correct % grammar::kOptionCount + 1);
        // step already holds what comes next, but its explanation belongs to the question just
        // answered, so it goes under the options listed above.
        if (step.explanation)
            lines.push_back(
                u"      "
                + Format(Tr(u"Explanation: {explanation}"),
                         {{u"explanation", ShownText(captions::Shortened(*step.explanation, captions::kBoxChars))}}));
    }
    // Reached only when the quiz is short enough for the pass to end within the samples; otherwise
    // the list stops after the last question without a score.
    if (step.shows == Step::Shows::Score)
        lines.push_back(u"  " + step.scoreLine);
    return lines;
}

}  // namespace kestrelon
