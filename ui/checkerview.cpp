#include "checkerview.h"

#include "about.h"
#include "captionpolicy.h"
#include "grammar.h"
#include "random.h"
#include "session.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace kestrelon {

namespace {

Text Count(std::size_t count, TextView one, TextView many)
{
    return DecimalText(static_cast<long long>(count)) + u' ' + Text(count == 1 ? one : many);
}

Text Hex(char16_t c)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    Text text = u"<U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += kDigits[(c >> shift) & 0xF];
    return text + u'>';
}

// The file's name without its folder.
Text FileName(const Text& path)
{
    const auto cut = path.find_last_of(u"/\\");
    return cut == Text::npos ? path : path.substr(cut + 1);
}

}  // namespace

CheckerView::CheckerView(TextRoom room, std::uint32_t seed) : m_room(room), m_seed(seed)
{
    open({});
}

Text CheckerView::Caption(const Text& path)
{
    const Text window = ThisApplication().title + u" Quiz Checker";
    return path.empty() ? window : FileName(path) + u" - " + window;
}

Text CheckerView::ShownField(TextView field)
{
    // A long field shows its two ends, where a stray blank would be.
    if (field.size() > kFieldChars) {
        const std::size_t half = kFieldChars / 2;
        std::size_t from = field.size() - half;
        if (field[from] >= 0xDC00 && field[from] <= 0xDFFF)
            ++from;  // not the second half of a pair
        Text head = ShownField(captions::Shortened(field.substr(0, half + 1), half));
        head.pop_back();
        return head + ShownField(field.substr(from)).substr(1);
    }
    std::size_t first = 0;
    while (first < field.size() && field[first] == u' ')
        ++first;
    std::size_t last = field.size();
    while (last > first && field[last - 1] == u' ')
        --last;
    Text shown = u"[" + Text(first, kBlankMark);
    for (std::size_t i = first; i < last; ++i) {
        const grammar::OddCharacter* odd = grammar::OddCharacterOf(field[i]);
        if (odd && (ShowsAsBlank(*odd) || ShowsAsNothing(*odd)))
            shown += Hex(field[i]);
        else
            shown += field[i];
    }
    return shown + Text(field.size() - last, kBlankMark) + u']';
}

CheckerRow CheckerView::Row(const Finding& finding)
{
    CheckerRow row;
    row.error = finding.kind == Finding::Kind::Error;
    row.kind = row.error ? u"Error" : u"Warning";
    if (finding.line != 0)
        row.line = DecimalText(static_cast<long long>(finding.line));
    const Text& text = finding.text;
    std::size_t cut = Text::npos;
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'`')
            quoted = !quoted;
        else if (!quoted && (text[i] == u';' || text[i] == u':') && text[i + 1] == u' ')
            cut = i;
    }
    if (cut == Text::npos) {
        row.problem = text;
    } else {
        row.problem = text.substr(0, cut);
        row.fix = text.substr(cut + 2);
        if (!row.fix.empty() && row.fix[0] >= u'a' && row.fix[0] <= u'z')
            row.fix[0] = static_cast<char16_t>(row.fix[0] - u'a' + u'A');
    }
    return row;
}

Text CheckerView::Detail(const CheckerRow& row)
{
    Text detail = row.line.empty() ? row.kind : u"Line " + row.line + u", " + row.kind;
    // No full stop of our own: a fix may end in the text to write.
    detail += u": " + row.problem;
    if (!row.fix.empty())
        detail += u"\nFix: " + row.fix;
    return detail;
}

CheckerView::Stamp CheckerView::StampOf(const Text& path)
{
    Stamp stamp;
    const auto file = ToPath(path);
    if (!file)
        return stamp;
    std::error_code error;
    const auto status = std::filesystem::status(*file, error);
    stamp.exists = !error && std::filesystem::exists(status);
    if (!stamp.exists)
        return stamp;
    if (std::filesystem::is_regular_file(status)) {
        stamp.size = std::filesystem::file_size(*file, error);
        if (error)
            stamp.size = 0;
    }
    stamp.written = std::filesystem::last_write_time(*file, error);
    if (error)
        stamp.written = {};
    return stamp;
}

void CheckerView::open(const Text& path)
{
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
        m_contents.summary = u"The quiz file could not be checked: " + FromUtf8(error.what());
    }
}

bool CheckerView::poll()
{
    if (m_path.empty() || StampOf(m_path) == m_stamp)
        return false;
    recheck();
    return true;
}

void CheckerView::check()
{
    m_contents = {};
    m_contents.caption = Caption(m_path);
    if (m_path.empty()) {
        m_contents.file = u"No quiz file is open.";
        m_contents.summary = u"Choose one with Open\u2026, or drop it on this window.";
        return;
    }
    m_contents.file = m_path;
    const CheckResult result = CheckQuiz(m_path, m_room);
    std::size_t warnings = 0;
    for (const Finding& finding : result.findings) {
        m_contents.rows.push_back(Row(finding));
        if (finding.kind == Finding::Kind::Warning)
            ++warnings;
    }
    auto& preview = m_contents.preview;
    if (!result.loaded) {
        m_contents.summary = u"Not a valid quiz file: the player rejects it for the error below.";
        // A file that could not be opened has nothing to show.
        if (!result.findings.empty() && result.findings.front().line == 0) {
            preview.push_back(u"Nothing was read.");
            return;
        }
    } else if (warnings == 0) {
        m_contents.summary = u"The quiz file loads, with nothing to warn about.";
    } else {
        m_contents.summary = u"The quiz file loads, with " + Count(warnings, u"warning", u"warnings")
                             + u": it plays wrongly where they say.";
    }

    preview.push_back(u"Title: "
                      + (result.title.empty() ? Text(u"(none)") : captions::Shortened(result.title, captions::kTitleChars)));
    preview.push_back(u"Read as " + result.encoding + u'.');
    if (!result.categories.empty()) {
        preview.push_back({});
        preview.push_back(u"Categories (column: name, different values, the first values):");
        for (std::size_t c = 0; c < result.categories.size(); ++c) {
            const CategorySummary& category = result.categories[c];
            Text line = u"  " + DecimalText(static_cast<long long>(c + 2)) + u": "
                        + (category.name.empty() ? Text(u"(no name)")
                                                 : captions::Shortened(category.name, captions::kMenuChars));
            if (result.loaded) {
                line += u", " + Count(category.distinctValues, u"different value", u"different values");
                std::vector<Text> values;
                for (const auto& fields : result.firstDataLines)
                    if (c + 1 < fields.size() && std::find(values.begin(), values.end(), fields[c + 1]) == values.end())
                        values.push_back(fields[c + 1]);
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
    preview.push_back(Count(result.dataLineCount, u"data line", u"data lines")
                      + u", the first ones cut into their fields as the player cuts them");
    preview.push_back(u"(the subject, then a value a category; \u00B7 marks a blank at a field's end):");
    for (std::size_t i = 0; i < result.firstDataLines.size(); ++i) {
        Text line = u"  line " + DecimalText(static_cast<long long>(result.firstDataLine + i)) + u':';
        for (const Text& field : result.firstDataLines[i])
            line += u' ' + ShownField(field);
        preview.push_back(std::move(line));
    }
    if (result.dataLineCount > result.firstDataLines.size())
        preview.push_back(u"  \u2026 and " + Count(result.dataLineCount - result.firstDataLines.size(),
                                                    u"line more", u"lines more"));
    addSamples();
}

void CheckerView::addSamples()
{
    std::vector<Text> samples = SampleQuestions(m_path, m_seed);
    if (samples.empty())
        return;
    auto& preview = m_contents.preview;
    preview.push_back({});
    preview.push_back(u"The first questions of a pass, as the player asks them (each answered wrongly, to show "
                      u"its explanation):");
    preview.insert(preview.end(), std::make_move_iterator(samples.begin()), std::make_move_iterator(samples.end()));
}

std::vector<Text> CheckerView::SampleQuestions(const Text& path, std::uint32_t seed)
{
    std::vector<Text> lines;
    RandomSource random(seed);
    QuizSession session(random);
    if (!session.load(path).loaded)
        return lines;
    Step step = session.askAgain();
    for (std::size_t asked = 0; asked < kSampleQuestions && step.shows == Step::Shows::Question; ++asked) {
        const Question& question = step.question;
        lines.push_back(u"  " + captions::Shortened(question.text, captions::kQuestionChars));
        for (int option = 1; option <= grammar::kOptionCount; ++option) {
            Text line = u"      " + Text(1, static_cast<char16_t>(u'a' + option - 1)) + u". "
                        + captions::Shortened(question.options[static_cast<std::size_t>(option - 1)],
                                              captions::kAnswerChars);
            if (option == question.correct)
                line += u"   (right)";
            lines.push_back(std::move(line));
        }
        step = session.answer(question.correct % grammar::kOptionCount + 1);
        if (step.explanation)
            lines.push_back(u"      Explanation: " + captions::Shortened(*step.explanation, captions::kBoxChars));
    }
    if (step.shows == Step::Shows::Score)
        lines.push_back(u"  " + step.scoreLine);
    return lines;
}

}  // namespace kestrelon
