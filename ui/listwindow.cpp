#include "listwindow.h"

#include "captionpolicy.h"
#include "translate.h"
#include "numbers.h"

namespace kestrelon {

namespace {

// The windows' own texts, translated where they are shown; {name} marks what is
// filled in.
constexpr TextView kReviewTitle = N_(u"Review Mistakes");
constexpr TextView kMissedHeading = N_(u"Questions missed");
constexpr TextView kYourAnswer = N_(u"Your answer (wrong): {answer}");
constexpr TextView kRightAnswer = N_(u"Right answer: {answer}");
constexpr TextView kNoAnswer = N_(u"No answer was chosen (wrong).");
constexpr TextView kHistoryTitle = N_(u"Score History");
constexpr TextView kPassesHeading = N_(u"Passes, latest first");
constexpr TextView kMostMissedHeading = N_(u"Missed most often, in full passes");
constexpr TextView kQuizLine = N_(u"Quiz: {title}");
constexpr TextView kFileLine = N_(u"File: {name}");
constexpr TextView kChartHeading = N_(u"Your last full passes, in percent");
constexpr TextView kNoHistoryKept = N_(u"No score history is kept here.");
constexpr TextView kNoneYet = N_(u"None yet.");

// A line as long as a list shows one: quiz fields may hold thousands of characters.
Text Line(TextView text)
{
    return captions::Shortened(text, captions::kToolTipChars);
}

ListRow OneLine(TextView text)
{
    return ListRow{{ListLine{Line(text), ListMark::None}}, {}};
}

Text Counted(std::size_t count, TextView one, TextView many)
{
    return DecimalText(static_cast<long long>(count)) + u' ' + Text(count == 1 ? one : many);
}

// "2024-05-01T12:00:00+02:00" as "2024-05-01 12:00".
Text ShownTime(const Text& time)
{
    return time.substr(0, 10) + u' ' + time.substr(11, 5);
}

// The last part of a path: a pupil knows the quiz by its name, not by its folder.
Text FileNameOf(const Text& path)
{
    const auto cut = path.find_last_of(u"/\\");
    return cut == Text::npos ? path : path.substr(cut + 1);
}

Text Answer(const Question& question, int option)
{
    return static_cast<char16_t>(u'a' + option - 1) + Text(u". ")
         + question.options[static_cast<std::size_t>(option - 1)];
}

// The caption's leading blank is the label's margin, not part of the question.
TextView WithoutLeadingBlanks(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == TextView::npos ? TextView() : text.substr(first);
}

std::optional<ListChart> LastPassesChart(const std::vector<HistoryRecord>& records, const Text& file)
{
    ListChart chart;
    chart.heading = Tr(kChartHeading);
    for (auto record = records.rbegin(); record != records.rend() && chart.percents.size() < kChartPasses;
         ++record)
        if (record->file == file && !record->practice)
            chart.percents.insert(chart.percents.begin(), record->percent);
    if (chart.percents.empty())
        return std::nullopt;
    Text figures;
    for (const long long percent : chart.percents)
        figures += (figures.empty() ? Text() : Text(u", ")) + DecimalText(percent) + u'%';
    const auto count = static_cast<long long>(chart.percents.size());
    chart.description = Format(TrN(u"Chart of the last full pass: {figures}.",
                                   u"Chart of the last {count} full passes, oldest first: {figures}.", count),
                               {{u"count", DecimalText(count)}, {u"figures", figures}});
    return chart;
}

}  // namespace

Text RowText(const ListRow& row)
{
    Text text;
    for (const ListLine& line : row.lines)
        text += (text.empty() ? Text() : Text(u"\n")) + line.text;
    if (!row.note.empty())
        text += (text.empty() ? Text() : Text(u"\n")) + row.note;
    return text;
}

ListWindow ReviewWindow(const PassRecord& pass)
{
    ListWindow window;
    window.title = Tr(kReviewTitle);
    window.summary.push_back(Line(Text(pass.practice ? u"The last practice pass of " : u"The last pass of ") + pass.title
                                  + u": " + pass.score.counts()));
    window.summary.push_back(Counted(pass.misses.size(), u"question missed", u"questions missed")
                             + (pass.misses.size() == 1 ? u", with the answer chosen and the right one."
                                                        : u", each with the answer chosen and the right one."));
    ListSection missed{Tr(kMissedHeading), {}};
    for (const Miss& miss : pass.misses) {
        ListRow row;
        row.lines.push_back({Line(WithoutLeadingBlanks(miss.question.text)), ListMark::None});
        if (miss.chosen == 0)
            row.lines.push_back({Tr(kNoAnswer), ListMark::Wrong});
        else
            row.lines.push_back({Line(Format(Tr(kYourAnswer), {{u"answer", Answer(miss.question, miss.chosen)}})),
                                 ListMark::Wrong});
        row.lines.push_back({Line(Format(Tr(kRightAnswer), {{u"answer", Answer(miss.question, miss.question.correct)}})),
                             ListMark::Right});
        row.note = Line(miss.explanation);
        missed.rows.push_back(std::move(row));
    }
    window.sections.push_back(std::move(missed));
    window.buttons = {u"Practise Mistakes", u"Close"};
    return window;
}

ListWindow HistoryWindow(const Text& title, const Text& file, const HistoryStore::Reading& reading, bool historyKept)
{
    ListWindow window;
    window.title = Tr(kHistoryTitle);
    ListSection passes{Tr(kPassesHeading), {}};
    for (auto record = reading.records.rbegin(); record != reading.records.rend(); ++record) {
        if (record->file != file)
            continue;
        passes.rows.push_back(OneLine(ShownTime(record->time) + u"  "
                                      + (record->practice ? Text(u"Practice pass") : record->category) + u": "
                                      + DecimalText(record->right) + u" right, and " + DecimalText(record->wrong)
                                      + u" wrong.  (" + DecimalText(record->percent) + u"%). " + record->grade));
    }
    ListSection missed{Tr(kMostMissedHeading), {}};
    for (const MissCount& count : MostMissed(reading.records, file)) {
        if (missed.rows.size() == kMostMissedShown)
            break;
        missed.rows.push_back(OneLine(count.subject + u", " + count.category + u": missed "
                                      + (count.count == 1 ? Text(u"once") : DecimalText(count.count) + u" times")));
    }

    window.summary.push_back(Line(Format(Tr(kQuizLine), {{u"title", title}})));
    window.summary.push_back(Line(Format(Tr(kFileLine), {{u"name", FileNameOf(file)}})));
    window.summary.push_back(passes.rows.empty() ? Text(u"No pass of this quiz has been recorded yet.")
                                                 : Counted(passes.rows.size(), u"pass", u"passes") + u" recorded.");
    if (reading.damaged > 0)
        window.summary.push_back(
            Counted(static_cast<std::size_t>(reading.damaged), u"damaged line", u"damaged lines")
            + u" of the history file skipped.");
    for (const HistoryStore::Unread& unread : reading.unread)
        window.summary.push_back(
            Line(FileNameOf(unread.file) + u" could not be read: " + unread.reason + u"."));
    if (reading.olderNotRead)
        window.summary.push_back(Text(kOlderRecordsNotRead));
    window.summary.push_back(Tr(historyKept ? kHistoryFileInHelp : kNoHistoryKept));
    window.chart = LastPassesChart(reading.records, file);
    if (passes.rows.empty())
        passes.rows.push_back(OneLine(Tr(kNoneYet)));
    if (missed.rows.empty())
        missed.rows.push_back(OneLine(Tr(kNoneYet)));
    window.sections.push_back(std::move(passes));
    window.sections.push_back(std::move(missed));
    window.buttons = {u"Close"};
    return window;
}

accessibility::Rgb MarkColour(ListMark mark, accessibility::Rgb background, accessibility::Rgb text,
                              bool highContrast)
{
    using accessibility::Rgb;
    if (mark == ListMark::None || highContrast)
        return text;
    const bool dark = accessibility::IsDark(background);
    const Rgb colour = mark == ListMark::Right ? (dark ? Rgb{0x6f, 0xdd, 0x8b} : Rgb{0x11, 0x6b, 0x2e})
                                               : (dark ? Rgb{0xff, 0x8a, 0x80} : Rgb{0xb3, 0x26, 0x1e});
    return accessibility::ContrastRatio(colour, background) >= 4.5 ? colour : text;
}

}  // namespace kestrelon
