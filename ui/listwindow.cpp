/*
 * Builds the review of a pass and the score history as ListWindow values, with texts already
 * translated and filled in, so that a face only has to draw them. ReviewWindow works from a single
 * PassRecord; HistoryWindow picks one quiz file's records out of the history and derives the
 * passes, the questions missed most often and the chart from them. Quiz fields in the rows are
 * shortened on the way in. RowText and MarkColour serve the face afterwards, when it names a row
 * or draws a mark.
 */
#include "listwindow.h"

#include "captionpolicy.h"
#include "layout.h"
#include "translate.h"
#include "numbers.h"

namespace kestrelon {

namespace {

// The windows' own texts; {name} marks what is filled in.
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
constexpr TextView kChartOne = N_(u"Chart of the last full pass: {figures}.");
constexpr TextView kNoHistoryKept = N_(u"No score history is kept here.");
constexpr TextView kNoneYet = N_(u"None yet.");

// text, translated, with each {name} of fills replaced by its value.
Text Filled(TextView text, std::initializer_list<FormatArgument> fills)
{
    // Tr runs here, when a window is built: the constants above are fixed at compile time, before
    // a language is chosen, and so hold the untranslated text.
    return Format(Tr(text), fills);
}

// A line as long as a list shows one: quiz fields may hold thousands of characters.
Text Line(TextView text)
{
    return captions::Shortened(text, captions::kToolTipChars);
}

ListRow OneLine(TextView text)
{
    return ListRow{{ListLine{Line(text), ListMark::None}}, {}};
}

// "2024-05-01T12:00:00+02:00" as "2024-05-01 12:00".
Text ShownTime(const Text& time)
{
    // Characters 0 to 9 are the date and 11 to 15 the hour and minute. The offset is cut off, not
    // applied, so the time shows as it was recorded. time needs at least 11 characters, or the
    // second substr throws.
    return time.substr(0, 10) + u' ' + time.substr(11, 5);
}

// The last part of a path: a pupil knows the quiz by its name, not by its folder.
Text FileNameOf(const Text& path)
{
    // Either separator ends a folder, on every platform: "quizzes\birds.txt" gives "birds.txt",
    // and a bare name comes back whole.
    const auto cut = path.find_last_of(u"/\\");
    return cut == Text::npos ? path : path.substr(cut + 1);
}

Text Answer(const Question& question, int option)
{
    // option counts from 1 while options counts from 0: option 2 is the letter "b." followed by
    // options[1]. A 0, meaning no answer, must be caught by the caller.
    return layout::shownText(layout::element(layout::letter(option))) + u' '
         + question.options[static_cast<std::size_t>(option - 1)];
}

// The caption's leading blank is the label's margin, not part of the question.
TextView WithoutLeadingBlanks(TextView text)
{
    const auto first = text.find_first_not_of(u' ');
    // A text of blanks alone has no first character to start from; substr at npos would throw, so
    // it becomes empty.
    return first == TextView::npos ? TextView() : text.substr(first);
}

// The chart of the latest full passes of file, at most kChartPasses of them, or nothing when there
// is none. Practice passes are left out, since they ask only about earlier mistakes and their
// percentages would not compare.
std::optional<ListChart> LastPassesChart(const std::vector<HistoryRecord>& records, const Text& file)
{
    ListChart chart;
    chart.heading = Tr(kChartHeading);
    // Reads from the newest record back so that the limit keeps the latest passes, and inserts at
    // the front so that the oldest ends up on the left: records of 60, 70 and 80 are met as 80,
    // 70, 60 and stored as 60, 70, 80.
    for (auto record = records.rbegin(); record != records.rend() && chart.percents.size() < kChartPasses; ++record)
        if (record->file == file && !record->practice)
            chart.percents.insert(chart.percents.begin(), record->percent);
    if (chart.percents.empty())
        return std::nullopt;
    Text figures;
    // Each round wraps the list so far in a translated pattern, which leaves the separator to the
    // catalog: "60%", then "60%, 70%". The first round has nothing to wrap and uses the pattern
    // without {figures}.
    for (const long long percent : chart.percents)
        figures = Format(figures.empty() ? Tr(u"{percent}%") : Tr(u"{figures}, {percent}%"),
                         {{u"figures", figures}, {u"percent", DecimalText(percent)}});
    // A single pass has its own sentence, as a count and "oldest first" would say nothing of it.
    chart.description = chart.percents.size() == 1
                          ? Filled(kChartOne, {{u"figures", figures}})
                          : Format(TrN(u"Chart of the last {count} full pass, oldest first: {figures}.",
                                       u"Chart of the last {count} full passes, oldest first: {figures}.",
                                       static_cast<long long>(chart.percents.size())),
                                   {{u"count", DecimalText(static_cast<long long>(chart.percents.size()))},
                                    {u"figures", figures}});
    return chart;
}

}  // namespace

Text RowText(const ListRow& row)
{
    // The line break goes in only once there is text before it, so a row with a note and no lines
    // reads as the note alone.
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
    // TRANSLATORS: {counts} is "7 right, and 1 wrong.  (88%). Grade B+".
    const Text lastPass = pass.practice ? Tr(u"The last practice pass of {quiz}: {counts}")
                                        : Tr(u"The last pass of {quiz}: {counts}");
    // Shortened after filling in, so the limit holds for the whole line and a very long title can
    // push the counts out of it.
    window.summary.push_back(
        Line(Format(lastPass, {{u"quiz", pass.title}, {u"counts", pass.score.counts(InterfaceLanguage())}})));
    const auto misses = static_cast<long long>(pass.misses.size());
    window.summary.push_back(Format(TrN(u"{count} question missed, with the answer chosen and the right one.",
                                        u"{count} questions missed, each with the answer chosen and the right one.",
                                        misses),
                                    {{u"count", DecimalText(misses)}}));
    ListSection missed{Tr(kMissedHeading), {}};
    for (const Miss& miss : pass.misses) {
        ListRow row;
        // The blanks go before shortening, so they use up none of the line's length.
        row.lines.push_back({Line(WithoutLeadingBlanks(miss.question.text)), ListMark::None});
        // 0 means that no option was chosen. It has to be handled here, because Answer would index
        // before the first option.
        if (miss.chosen == 0)
            row.lines.push_back({Tr(kNoAnswer), ListMark::Wrong});
        else
            row.lines.push_back({Line(Format(Tr(kYourAnswer), {{u"answer", Answer(miss.question, miss.chosen)}})),
                                 ListMark::Wrong});
        row.lines.push_back(
            {Line(Format(Tr(kRightAnswer), {{u"answer", Answer(miss.question, miss.question.correct)}})),
             ListMark::Right});
        row.note = Line(miss.explanation);
        missed.rows.push_back(std::move(row));
    }
    window.sections.push_back(std::move(missed));
    // The order is fixed by the header: kPractiseButton is index 0, and closeButton() takes the
    // last.
    window.buttons = {Tr(u"Practise Mistakes"), Tr(u"Close")};
    return window;
}

// The lists are filled first, because the summary needs the number of passes; the sections are
// moved into the window at the end.
ListWindow HistoryWindow(const Text& title, const Text& file, const HistoryStore::Reading& reading, bool historyKept)
{
    ListWindow window;
    window.title = Tr(kHistoryTitle);
    ListSection passes{Tr(kPassesHeading), {}};
    // Records are stored oldest first, so walking backwards puts the latest pass on top.
    for (auto record = reading.records.rbegin(); record != reading.records.rend(); ++record) {
        // Paths are compared exactly: the same quiz opened from another folder has a history of
        // its own.
        if (record->file != file)
            continue;
        // The history keeps the grade and the name of all categories in English, the
        // catalog's own keys.
        const Text category = record->practice                       ? Tr(u"Practice pass")
                            : record->category == kAllCategoriesName ? Tr(kAllCategoriesName)
                                                                     : record->category;
        // TRANSLATORS: a pass of the score history: its time, category, counts and grade.
        const Text passLine = Tr(u"{time}  {category}: {right} right, and {wrong} wrong.  ({percent}%). {grade}");
        passes.rows.push_back(OneLine(Format(passLine, {{u"time", ShownTime(record->time)},
                                                        {u"category", category},
                                                        {u"right", DecimalText(record->right)},
                                                        {u"wrong", DecimalText(record->wrong)},
                                                        {u"percent", DecimalText(record->percent)},
                                                        {u"grade", Tr(record->grade)}})));
    }
    ListSection missed{Tr(kMostMissedHeading), {}};
    // Keeps the order MostMissed returns and stops after kMostMissedShown entries.
    for (const MissCount& count : MostMissed(reading.records, file)) {
        if (missed.rows.size() == kMostMissedShown)
            break;
        missed.rows.push_back(OneLine(Format(
            TrN(u"{subject}, {category}: missed once", u"{subject}, {category}: missed {count} times", count.count),
            {{u"subject", count.subject}, {u"category", count.category}, {u"count", DecimalText(count.count)}})));
    }

    window.summary.push_back(Line(Filled(kQuizLine, {{u"title", title}})));
    window.summary.push_back(Line(Filled(kFileLine, {{u"name", FileNameOf(file)}})));
    // Counted before the "None yet." row is added below, which would otherwise pass for a recorded
    // one.
    const auto recorded = static_cast<long long>(passes.rows.size());
    window.summary.push_back(passes.rows.empty()
                                 ? Tr(u"No pass of this quiz has been recorded yet.")
                                 : Format(TrN(u"{count} pass recorded.", u"{count} passes recorded.", recorded),
                                          {{u"count", DecimalText(recorded)}}));
    // What could not be read is told only when there is something to tell; an intact history adds
    // no line here.
    if (reading.damaged > 0)
        window.summary.push_back(Format(TrN(u"{count} damaged line of the history file skipped.",
                                            u"{count} damaged lines of the history file skipped.", reading.damaged),
                                        {{u"count", DecimalText(reading.damaged)}}));
    for (const HistoryStore::Unread& unread : reading.unread)
        window.summary.push_back(Line(Format(Tr(u"{file} could not be read: {reason}."),
                                             {{u"file", FileNameOf(unread.file)}, {u"reason", unread.reason}})));
    if (reading.olderNotRead)
        window.summary.push_back(Tr(kOlderRecordsNotRead));
    window.summary.push_back(Tr(historyKept ? kHistoryFileInHelp : kNoHistoryKept));
    window.chart = LastPassesChart(reading.records, file);
    // A placeholder gives each list at least one row, so the first list has a row to take the
    // focus.
    if (passes.rows.empty())
        passes.rows.push_back(OneLine(Tr(kNoneYet)));
    if (missed.rows.empty())
        missed.rows.push_back(OneLine(Tr(kNoneYet)));
    window.sections.push_back(std::move(passes));
    window.sections.push_back(std::move(missed));
    window.buttons = {Tr(u"Close")};
    return window;
}

accessibility::Rgb MarkColour(ListMark mark, accessibility::Rgb background, accessibility::Rgb text, bool highContrast)
{
    using accessibility::Rgb;
    // In high contrast the user's own colours win, even over a mark that would be readable.
    if (mark == ListMark::None || highContrast)
        return text;
    const bool dark = accessibility::IsDark(background);
    // The lighter shade of each pair is for dark backgrounds, the deeper one for light
    // backgrounds.
    const Rgb colour = mark == ListMark::Right ? (dark ? Rgb{0x6f, 0xdd, 0x8b} : Rgb{0x11, 0x6b, 0x2e})
                                               : (dark ? Rgb{0xff, 0x8a, 0x80} : Rgb{0xb3, 0x26, 0x1e});
    // A background of middling brightness can leave the chosen shade below 4.5:1; the line then
    // falls back to the list's text colour, and the icon and words carry the meaning.
    return accessibility::ContrastRatio(colour, background) >= 4.5 ? colour : text;
}

}  // namespace kestrelon
