#include "listwindow.h"

#include "captionpolicy.h"
#include "numbers.h"

namespace kestrelon {

namespace {

// A line as long as a list shows one: quiz fields may hold thousands of characters.
Text Line(TextView text)
{
    return captions::Shortened(text, captions::kToolTipChars);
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
    window.title = u"Review Mistakes";
    window.summary.push_back(Line(Text(pass.practice ? u"The last practice pass of " : u"The last pass of ") + pass.title
                                  + u": " + pass.score.counts()));
    window.summary.push_back(Counted(pass.misses.size(), u"question missed", u"questions missed")
                             + (pass.misses.size() == 1 ? u", with the answer chosen and the right one."
                                                        : u", each with the answer chosen and the right one."));
    ListSection missed{u"Questions missed", {}};
    for (const Miss& miss : pass.misses) {
        missed.lines.push_back(Line(miss.question.text));
        for (int option = 1; option <= grammar::kOptionCount; ++option) {
            Text line = Text(kIndent) + static_cast<char16_t>(u'a' + option - 1) + u". "
                      + miss.question.options[static_cast<std::size_t>(option - 1)];
            line = Line(line);
            if (option == miss.question.correct)
                line += u"  (right answer)";
            if (option == miss.chosen)
                line += u"  (your answer)";
            missed.lines.push_back(std::move(line));
        }
        if (miss.chosen == 0)
            missed.lines.push_back(Text(kIndent) + u"No answer was chosen.");
        missed.lines.push_back(Line(Text(kIndent) + miss.explanation));
    }
    window.sections.push_back(std::move(missed));
    window.buttons = {u"Practise Mistakes", u"Close"};
    return window;
}

ListWindow HistoryWindow(const Text& title, const Text& file, const HistoryStore::Reading& reading,
                         const Text& historyFile)
{
    ListWindow window;
    window.title = u"Score History";
    ListSection passes{u"Passes, latest first", {}};
    for (auto record = reading.records.rbegin(); record != reading.records.rend(); ++record) {
        if (record->file != file)
            continue;
        passes.lines.push_back(Line(ShownTime(record->time) + u"  "
                                    + (record->practice ? Text(u"Practice pass") : record->category) + u": "
                                    + DecimalText(record->right) + u" right, and " + DecimalText(record->wrong)
                                    + u" wrong.  (" + DecimalText(record->percent) + u"%). " + record->grade));
    }
    ListSection missed{u"Missed most often, in full passes", {}};
    for (const MissCount& count : MostMissed(reading.records, file)) {
        if (missed.lines.size() == kMostMissedShown)
            break;
        missed.lines.push_back(Line(count.subject + u", " + count.category + u": missed "
                                    + (count.count == 1 ? Text(u"once") : DecimalText(count.count) + u" times")));
    }

    window.summary.push_back(Line(u"Quiz: " + title));
    window.summary.push_back(Line(u"File: " + file));
    window.summary.push_back(passes.lines.empty() ? Text(u"No pass of this quiz has been recorded yet.")
                                                  : Counted(passes.lines.size(), u"pass", u"passes") + u" recorded.");
    if (reading.damaged > 0)
        window.summary.push_back(
            Counted(static_cast<std::size_t>(reading.damaged), u"damaged line", u"damaged lines")
            + u" of the history file skipped.");
    for (const HistoryStore::Unread& unread : reading.unread)
        window.summary.push_back(
            Line(FileNameOf(unread.file) + u" could not be read: " + unread.reason + u"."));
    if (reading.olderNotRead)
        window.summary.push_back(Text(kOlderRecordsNotRead));
    window.summary.push_back(historyFile.empty() ? Text(u"No score history is kept here.")
                                                 : Line(u"History file: " + historyFile));
    if (passes.lines.empty())
        passes.lines.push_back(u"None yet.");
    if (missed.lines.empty())
        missed.lines.push_back(u"None yet.");
    window.sections.push_back(std::move(passes));
    window.sections.push_back(std::move(missed));
    window.buttons = {u"Close"};
    return window;
}

}  // namespace kestrelon
