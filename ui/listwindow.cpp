#include "listwindow.h"

#include "captionpolicy.h"
#include "layout.h"
#include "numbers.h"

namespace kestrelon {

namespace {

// A line as long as a list shows one: quiz fields may hold thousands of characters.
Text Line(TextView text)
{
    return captions::Shortened(text, captions::kToolTipChars);
}


// "2024-05-01T12:00:00+02:00" as "2024-05-01 12:00".
Text ShownTime(const Text& time)
{
    return time.substr(0, 10) + u' ' + time.substr(11, 5);
}

constexpr TextView kIndent = u"    ";

// The last part of a path, which the history's own line names the folder of.
Text FileNameOf(const Text& path)
{
    const auto cut = path.find_last_of(u"/\\");
    return cut == Text::npos ? path : path.substr(cut + 1);
}

}  // namespace

ListWindow ReviewWindow(const PassRecord& pass)
{
    ListWindow window;
    window.title = Tr(u"Review Mistakes");
    // TRANSLATORS: {counts} is "7 right, and 1 wrong.  (88%). Grade B+".
    window.summary.push_back(Line(Format(pass.practice ? Tr(u"The last practice pass of {quiz}: {counts}")
                                                       : Tr(u"The last pass of {quiz}: {counts}"),
                                         {{u"quiz", pass.title}, {u"counts", pass.score.counts(InterfaceLanguage())}})));
    const auto misses = static_cast<long long>(pass.misses.size());
    window.summary.push_back(Format(TrN(u"{count} question missed, with the answer chosen and the right one.",
                                        u"{count} questions missed, each with the answer chosen and the right one.",
                                        misses),
                                    {{u"count", DecimalText(misses)}}));
    ListSection missed{Tr(u"Questions missed"), {}};
    for (const Miss& miss : pass.misses) {
        missed.lines.push_back(Line(miss.question.text));
        for (int option = 1; option <= grammar::kOptionCount; ++option) {
            Text line = Text(kIndent) + layout::shownText(layout::element(layout::letter(option))) + u' '
                      + miss.question.options[static_cast<std::size_t>(option - 1)];
            line = Line(line);
            if (option == miss.question.correct)
                line += Tr(u"  (right answer)");
            if (option == miss.chosen)
                line += Tr(u"  (your answer)");
            missed.lines.push_back(std::move(line));
        }
        if (miss.chosen == 0)
            missed.lines.push_back(Text(kIndent) + Tr(u"No answer was chosen."));
        missed.lines.push_back(Line(Text(kIndent) + miss.explanation));
    }
    window.sections.push_back(std::move(missed));
    window.buttons = {Tr(u"Practise Mistakes"), Tr(u"Close")};
    return window;
}

ListWindow HistoryWindow(const Text& title, const Text& file, const HistoryStore::Reading& reading,
                         const Text& historyFile)
{
    ListWindow window;
    window.title = Tr(u"Score History");
    ListSection passes{Tr(u"Passes, latest first"), {}};
    for (auto record = reading.records.rbegin(); record != reading.records.rend(); ++record) {
        if (record->file != file)
            continue;
        // The history keeps the grade and the name of all categories in English, the
        // catalog's own keys.
        const Text category = record->practice              ? Tr(u"Practice pass")
                            : record->category == kAllCategoriesName ? Tr(kAllCategoriesName)
                                                                    : record->category;
        // TRANSLATORS: a pass of the score history: its time, category, counts and grade.
        passes.lines.push_back(Line(Format(Tr(u"{time}  {category}: {right} right, and {wrong} wrong.  ({percent}%). {grade}"),
                                           {{u"time", ShownTime(record->time)}, {u"category", category},
                                            {u"right", DecimalText(record->right)}, {u"wrong", DecimalText(record->wrong)},
                                            {u"percent", DecimalText(record->percent)}, {u"grade", Tr(record->grade)}})));
    }
    ListSection missed{Tr(u"Missed most often, in full passes"), {}};
    for (const MissCount& count : MostMissed(reading.records, file)) {
        if (missed.lines.size() == kMostMissedShown)
            break;
        missed.lines.push_back(Line(Format(TrN(u"{subject}, {category}: missed once", u"{subject}, {category}: missed {count} times",
                                               count.count),
                                           {{u"subject", count.subject}, {u"category", count.category},
                                            {u"count", DecimalText(count.count)}})));
    }

    window.summary.push_back(Line(Format(Tr(u"Quiz: {quiz}"), {{u"quiz", title}})));
    window.summary.push_back(Line(Format(Tr(u"File: {file}"), {{u"file", file}})));
    const auto recorded = static_cast<long long>(passes.lines.size());
    window.summary.push_back(passes.lines.empty()
                                 ? Tr(u"No pass of this quiz has been recorded yet.")
                                 : Format(TrN(u"{count} pass recorded.", u"{count} passes recorded.", recorded),
                                          {{u"count", DecimalText(recorded)}}));
    if (reading.damaged > 0)
        window.summary.push_back(
            Format(TrN(u"{count} damaged line of the history file skipped.",
                       u"{count} damaged lines of the history file skipped.", reading.damaged),
                   {{u"count", DecimalText(reading.damaged)}}));
    for (const HistoryStore::Unread& unread : reading.unread)
        window.summary.push_back(
            Line(Format(Tr(u"{file} could not be read: {reason}."), {{u"file", FileNameOf(unread.file)}, {u"reason", unread.reason}})));
    if (reading.olderNotRead)
        window.summary.push_back(Tr(kOlderRecordsNotRead));
    window.summary.push_back(historyFile.empty() ? Tr(u"No score history is kept here.")
                                                 : Line(Format(Tr(u"History file: {file}"), {{u"file", historyFile}})));
    if (passes.lines.empty())
        passes.lines.push_back(Tr(u"None yet."));
    if (missed.lines.empty())
        missed.lines.push_back(Tr(u"None yet."));
    window.sections.push_back(std::move(passes));
    window.sections.push_back(std::move(missed));
    window.buttons = {Tr(u"Close")};
    return window;
}

}  // namespace kestrelon
