/*
 * Keeps a history of quiz passes as JSON, one record to a line, in a current file with one older
 * generation beside it. MakeHistoryRecord() shapes a pass into a record, append() writes it
 * through HistoryLine(), read() takes lines back through ParseHistoryLine(), and MostMissed()
 * counts over the records. Writer and parser must agree on names, types and ranges, because a line
 * that fails one test counts as damaged as a whole. Writers take turns through a lock file, while
 * reading takes no lock. When a record would push the current file past its limit, that file
 * becomes the older generation and replaces the one before.
 */
#include "history.h"

#include "json.h"
#include "numbers.h"
#include "regularfile.h"
#include "utf8.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace kestrelon {

// --- Records: their lines, their times ----------------------------------------------

namespace {

// The parser accepts any version from 1 up and passes over members it does not look for, so an
// added member leaves lines readable. A newly required member would make the lines already stored
// count as damaged.
constexpr int kVersion = 1;

void AppendJson(std::string& out, TextView text)
{
    out += JsonString(text);
}

// Puts a comma before the name unless the object has just been opened, so out must not be empty.
// The name is written without escaping and has to be plain.
void AppendField(std::string& out, std::string_view name)
{
    if (out.back() != '{')
        out += ',';
    out += '"';
    out += name;
    out += "\":";
}

// At most kMaxTextChars characters, never half of a surrogate pair.
Text Cut(TextView text)
{
    if (text.size() <= HistoryStore::kMaxTextChars)
        return Text(text);
    std::size_t end = HistoryStore::kMaxTextChars;
    // When the last unit kept is the first half of a pair, its second half lies past the cut, so
    // both go.
    if (IsHighSurrogate(text[end - 1]))
        --end;
    return Text(text.substr(0, end)) + u'\u2026';
}

bool ValidUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The loop moves by the length of each sequence, and ReadUtf8() is told how many bytes are
    // left, so a sequence cut off at the end is not read past it.
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = ReadUtf8(data + i, bytes.size() - i);
        if (!step.valid)
            return false;
        i += step.length;
    }
    return true;
}

std::optional<Text> TextOf(const Json* value)
{
    if (!value || value->kind != Json::Kind::String)
        return std::nullopt;
    return FromUtf8(value->text);
}

// Gives the number when it is whole and within low and high, both included; a missing member,
// another kind or a number out of range gives nothing.
std::optional<long long> WholeOf(const Json* value, long long low, long long high)
{
    if (!value || value->kind != Json::Kind::Number)
        return std::nullopt;
    long long number = 0;
    const std::string& text = value->text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "1.5" and "1e3" stop early at the point and the e, and are
    // refused. A number too large for long long comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

// The largest value of std::int32_t, so the casts of rows and counts below cannot overflow.
constexpr long long kCountMax = 2147483647;

std::optional<HistoryMiss> MissOf(const Json& value)
{
    if (value.kind != Json::Kind::Object)
        return std::nullopt;
    const auto row = WholeOf(value.member("row"), 1, kCountMax);
    auto subject = TextOf(value.member("subject"));
    auto category = TextOf(value.member("category"));
    if (!row || !subject || !category)
        return std::nullopt;
    return HistoryMiss{static_cast<std::int32_t>(*row), std::move(*subject), std::move(*category)};
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, unsigned month, unsigned day)
{
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    year -= month <= 2;
    // An era is 400 years, or 146097 days. Taking off 399 makes negative years round down rather
    // than toward zero: year -1 falls in era -1.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
    // April, 61 for May.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year becomes 1969, which gives era 4, year of era 369, day of year 306
    // and day of era 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// Reads the fields as they stand, without regard to zone or summer time. That is what lets
// LocalHistoryTime() subtract two of these to get the offset.
long long SecondsOf(const std::tm& time)
{
    return DaysFromCivil(time.tm_year + 1900LL, static_cast<unsigned>(time.tm_mon + 1),
                         static_cast<unsigned>(time.tm_mday))
             * 86400
         + time.tm_hour * 3600LL + time.tm_min * 60LL + time.tm_sec;
}

Text TwoDigits(long long value)
{
    return (value < 10 ? u"0" : u"") + DecimalText(value);
}

}  // namespace

// --- The store's files ------------------------------------------------------------

namespace {

Text PathText(const std::filesystem::path& path)
{
    return path.u16string();
}

Text Problem(const std::filesystem::path& path, const RegularFile& file)
{
    return PathText(path) + u": " + FromUtf8(file.reason());
}

// The turn of this copy of the program at the history. Another copy holds it for one
// record's write at a time, so a turn that does not come means a stuck holder: then
// the record is told as not written rather than the program waiting for ever.
bool TakeTurn(RegularFile& lock)
{
    // 1000 tries with 5 milliseconds between them make a wait of about five seconds.
    constexpr int kTries = 1000;
    for (int i = 0; i < kTries; ++i) {
        if (lock.tryLock())
            return true;
        // The lock file itself has failed, so waiting longer would not help; append() tells this
        // case from a busy lock by testing the file again.
        if (!lock)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Each line of what is left of file from offset from, given to take as it is read; a
// line longer than the limit is given as nothing. Reading starting within a line
// passes over the rest of that line. Bytes added after the file was opened are left
// for the next reading, so a file that grows while it is read still ends.
template <class Take>
void ReadLines(RegularFile& file, std::uintmax_t from, Take&& take)
{
    if (from >= file.size())
        return;
    // The byte before from tells whether from starts a line.
    bool passing = from > 0;
    // Reading starts one byte early. In "ab\ncd\n" a start at 3 reads the newline at 2 first, and
    // "cd" is given whole; a start at 4 passes over "d" and its newline, and nothing is given.
    if (passing && !file.seek(from - 1))
        return;
    std::uintmax_t left = file.size() - from + (passing ? 1 : 0);
    std::string line;
    bool tooLong = false;
    std::vector<char> chunk(64 * 1024);
    // The view points into line, which is cleared right after, so take must not keep it.
    const auto end = [&] {
        if (tooLong)
            take(std::nullopt);
        else
            take(std::optional<std::string_view>(line));
        line.clear();
        tooLong = false;
    };
    while (left > 0) {
        const std::size_t count = file.read(chunk.data(),
                                            static_cast<std::size_t>(std::min<std::uintmax_t>(chunk.size(), left)));
        // The file ended sooner than its size said, or reading failed; the caller can ask the file
        // which it was.
        if (count == 0)
            break;
        left -= count;
        std::size_t at = 0;
        if (passing) {
            const auto* newline = static_cast<const char*>(std::memchr(chunk.data(), '\n', count));
            if (!newline)
                continue;
            passing = false;
            at = static_cast<std::size_t>(newline - chunk.data()) + 1;
        }
        while (at < count) {
            const char* start = chunk.data() + at;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', count - at));
            const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : count - at;
            if (!tooLong) {
                // A line of exactly the limit is kept. Past it the text is dropped, and the rest
                // is skipped without being stored, so a huge line does not fill the memory.
                if (line.size() + length > HistoryStore::kMaxLineBytes) {
                    tooLong = true;
                    line.clear();
                } else {
                    line.append(start, length);
                }
            }
            at += length;
            if (newline) {
                ++at;
                end();
            }
        }
    }
    // The last line may lack its newline and is still given.
    if (tooLong || !line.empty())
        end();
}

}  // namespace

HistoryRecord MakeHistoryRecord(const PassRecord& pass, const Text& file, const Text& time)
{
    HistoryRecord record;
    record.time = time;
    record.title = Cut(pass.title);
    // The file is stored uncut, since MostMissed() compares it whole; a shortened one would no
    // longer match.
    record.file = file;
    record.category = Cut(pass.category);
    record.practice = pass.practice;
    record.right = pass.score.right();
    record.wrong = pass.score.wrong();
    record.percent = pass.score.percent();
    record.grade = pass.score.grade();
    for (const Miss& miss : pass.misses) {
        if (record.missed.size() == HistoryStore::kMaxMissed)
            break;
        record.missed.push_back({miss.question.line + 1, Cut(miss.subject), Cut(miss.categoryName)});
    }
    return record;
}

// The result must hold no raw newline: append() ends the record with one, and ReadLines() splits
// there.
std::string HistoryLine(const HistoryRecord& record)
{
    std::string out = "{";
    AppendField(out, "v");
    out += std::to_string(kVersion);
    AppendField(out, "time");
    AppendJson(out, record.time);
    AppendField(out, "title");
    AppendJson(out, record.title);
    AppendField(out, "file");
    AppendJson(out, record.file);
    AppendField(out, "category");
    AppendJson(out, record.category);
    AppendField(out, "practice");
    out += record.practice ? "true" : "false";
    AppendField(out, "right");
    out += std::to_string(record.right);
    AppendField(out, "wrong");
    out += std::to_string(record.wrong);
    AppendField(out, "percent");
    out += std::to_string(record.percent);
    AppendField(out, "grade");
    AppendJson(out, record.grade);
    AppendField(out, "missed");
    out += '[';
    for (const HistoryMiss& miss : record.missed) {
        if (out.back() != '[')
            out += ',';
        out += '{';
        AppendField(out, "row");
        out += std::to_string(miss.row);
        AppendField(out, "subject");
        AppendJson(out, miss.subject);
        AppendField(out, "category");
        AppendJson(out, miss.category);
        out += '}';
    }
    out += "]}";
    return out;
}

std::optional<HistoryRecord> ParseHistoryLine(std::string_view line)
{
    // Tested before parsing, so that a line with broken bytes counts as damaged rather than
    // yielding altered texts.
    if (!ValidUtf8(line))
        return std::nullopt;
    const auto document = ParseJson(line);
    if (!document || document->kind != Json::Kind::Object)
        return std::nullopt;
    const Json& json = *document;
    HistoryRecord record;
    const auto version = WholeOf(json.member("v"), 1, kCountMax);
    auto time = TextOf(json.member("time"));
    auto title = TextOf(json.member("title"));
    auto file = TextOf(json.member("file"));
    auto category = TextOf(json.member("category"));
    const Json* practice = json.member("practice");
    const auto right = WholeOf(json.member("right"), 0, kCountMax);
    const auto wrong = WholeOf(json.member("wrong"), 0, kCountMax);
    const auto percent = WholeOf(json.member("percent"), 0, 100);
    auto grade = TextOf(json.member("grade"));
    const Json* missed = json.member("missed");
    // Every member is required. Texts may be empty except for the file, without which the record
    // could not be matched to a quiz.
    if (!version || !time || !IsHistoryTime(*time) || !title || !file || file->empty() || !category || !practice
        || practice->kind != Json::Kind::Boolean || !right || !wrong || !percent || !grade || !missed
        || missed->kind != Json::Kind::Array)
        return std::nullopt;
    record.time = std::move(*time);
    record.title = std::move(*title);
    record.file = std::move(*file);
    record.category = std::move(*category);
    record.practice = practice->boolean;
    record.right = static_cast<std::int32_t>(*right);
    record.wrong = static_cast<std::int32_t>(*wrong);
    record.percent = *percent;
    record.grade = std::move(*grade);
    // One bad entry refuses the whole record, so that a shortened list is not taken for the full
    // one.
    for (const Json& item : missed->items) {
        auto miss = MissOf(item);
        if (!miss)
            return std::nullopt;
        record.missed.push_back(std::move(*miss));
    }
    return record;
}

bool IsHistoryTime(TextView time)
{
    // "YYYY-MM-DDTHH:MM:SS" then "Z" or "+HH:MM".
    static constexpr std::u16string_view kShape = u"dddd-dd-ddTdd:dd:dd";
    // In the shape a d stands for any digit, and other characters stand for themselves. Ranges are
    // not looked at, so a month of 13 passes.
    const auto matches = [](TextView text, TextView shape) {
        if (text.size() != shape.size())
            return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const bool digit = text[i] >= u'0' && text[i] <= u'9';
            if (shape[i] == u'd' ? !digit : text[i] != shape[i])
                return false;
        }
        return true;
    };
    // The length test also guards the substr() below, which throws when it starts past the end.
    if (time.size() < kShape.size() || !matches(time.substr(0, kShape.size()), kShape))
        return false;
    const TextView zone = time.substr(kShape.size());
    return zone == u"Z" || matches(zone, u"+dd:dd") || matches(zone, u"-dd:dd");
}

Text LocalHistoryTime()
{
    const std::time_t now = std::time(nullptr);
    // Both results are copied at once, because localtime() and gmtime() may share one buffer and
    // the second call would overwrite the first.
    const std::tm local = *std::localtime(&now);
    const std::tm utc = *std::gmtime(&now);
    // Whole dates are compared, so midnight between the two does no harm: 00:30 local against
    // 23:30 UTC the day before gives 60 minutes.
    const long long offset = (SecondsOf(local) - SecondsOf(utc)) / 60;
    // The sign is split off so that division and remainder work on a positive number: -210 minutes
    // become 3 and 30, written "-03:30".
    const long long size = offset < 0 ? -offset : offset;
    return DecimalText(local.tm_year + 1900) + u'-' + TwoDigits(local.tm_mon + 1) + u'-' + TwoDigits(local.tm_mday)
         + u'T' + TwoDigits(local.tm_hour) + u':' + TwoDigits(local.tm_min) + u':' + TwoDigits(local.tm_sec)
         + (offset < 0 ? u'-' : u'+') + TwoDigits(size / 60) + u':' + TwoDigits(size % 60);
}

// Counts how often each pair of subject and category was missed in the passes of one file,
// practice passes left out. The records must run from oldest to newest, as read() gives them, for
// the tie rule to hold.
std::vector<MissCount> MostMissed(const std::vector<HistoryRecord>& records, const Text& file)
{
    struct Tally {
        int count = 0;
        std::size_t last = 0;  // the latest record that missed it
    };
    std::map<std::pair<Text, Text>, Tally> tallies;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HistoryRecord& record = records[i];
        if (record.practice || record.file != file)
            continue;
        for (const HistoryMiss& miss : record.missed) {
            Tally& tally = tallies[{miss.subject, miss.category}];
            ++tally.count;
            tally.last = i;
        }
    }
    std::vector<std::pair<MissCount, std::size_t>> sorted;
    for (const auto& [question, tally] : tallies)
        sorted.push_back({{question.first, question.second, tally.count}, tally.last});
    // The higher count comes first, and among equals the one missed latest: two misses ending in
    // record 4 go before two ending in record 3. Pairs still equal keep the map's order by subject
    // and category.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first.count != b.first.count ? a.first.count > b.first.count : a.second > b.second;
    });
    std::vector<MissCount> counts;
    for (auto& entry : sorted)
        counts.push_back(std::move(entry.first));
    return counts;
}

// limit is the size at which append() starts a new generation; readLimit is how many bytes read()
// takes from both files together.
HistoryStore::HistoryStore(std::filesystem::path folder, std::uintmax_t limit, std::uintmax_t readLimit)
    : m_folder(std::move(folder)), m_limit(limit), m_readLimit(readLimit)
{
}

// Makes the file the older generation, or says why it cannot be; what is in the
// older one's place is replaced only when it is a file, never a folder or a pipe.
std::optional<Text> HistoryStore::setOlderAside() const
{
    {
        // The block closes this handle before the file is removed, as some platforms do not remove
        // or rename a file that is open.
        const RegularFile older(olderFile());
        if (older.fault() == FileFault::NotRegular)
            return Problem(olderFile(), older);
    }
    std::error_code error;
    std::filesystem::remove(olderFile(), error);
    // rename() sets the error anew, so a failed removal counts only if the rename fails too.
    std::filesystem::rename(file(), olderFile(), error);
    if (error)
        return PathText(file()) + u" could not become " + PathText(olderFile()) + u": " + FromUtf8(error.message());
    return std::nullopt;
}

HistoryStore::Appended HistoryStore::append(const HistoryRecord& record) const
{
    Appended appended;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) {
        appended.problem = PathText(m_folder) + u": " + FromUtf8(error.message());
        return appended;
    }
    // Held until the record is written: another copy that finds the file at its
    // limit too must see the new generation, not set aside this one's as well.
    RegularFile lock(lockFile(), RegularFile::Mode::Append);
    if (!TakeTurn(lock)) {
        appended.problem = lock ? PathText(lockFile()) + u": another copy of the program holds it"
                                : Problem(lockFile(), lock);
        return appended;
    }

    std::string line = HistoryLine(record) + '\n';
    auto current = std::make_unique<RegularFile>(file(), RegularFile::Mode::Append);
    // An empty file is not set aside, so a record larger than the limit still gets written. With a
    // limit of 1000 and 950 bytes in the file, a line of 50 fits and one of 51 starts a new
    // generation.
    if (*current && current->size() > 0 && current->size() + line.size() > m_limit) {
        // Closed first so that it can be renamed, then opened again by its name. If setting aside
        // failed, the record goes into the old file past its limit, and the caller gets both
        // recorded and a problem.
        current.reset();
        appended.problem = setOlderAside();
        current = std::make_unique<RegularFile>(file(), RegularFile::Mode::Append);
    }
    if (!*current) {
        appended.problem = Problem(file(), *current);
        return appended;
    }
    // A record cut short by a full disk must not swallow this one.
    char last = '\n';
    // If the last byte is no newline, one is put in front, so just the torn record is damaged.
    // When the byte cannot be read, last keeps its newline and nothing is added.
    if (current->size() > 0 && current->seek(current->size() - 1) && current->read(&last, 1) == 1 && last != '\n')
        line.insert(line.begin(), '\n');
    if (!current->append(line)) {
        appended.problem = Problem(file(), *current);
        return appended;
    }
    appended.recorded = true;
    return appended;
}

HistoryStore::Reading HistoryStore::read() const
{
    Reading reading;
    // Opened together, so that both are the generations of one moment as far as can be.
    RegularFile older(olderFile());
    RegularFile current(file());
    // The latest bytes, the current file's first.
    const std::uintmax_t currentPart = std::min(current.size(), m_readLimit);
    // The older file gets what the current one leaves. With a read limit of 1000, a current file
    // of 700 and an older one of 500, the last 300 bytes of the older are read and olderNotRead is
    // set.
    const std::uintmax_t olderPart = std::min(older.size(), m_readLimit - currentPart);
    reading.olderNotRead = currentPart < current.size() || olderPart < older.size();
    struct Generation {
        RegularFile& in;
        std::filesystem::path path;
        std::uintmax_t part;
    };
    // The older generation goes first, so the records come out from oldest to newest.
    for (const auto& [in, path, part] :
         {Generation{older, olderFile(), olderPart}, Generation{current, file(), currentPart}}) {
        ReadLines(in, in.size() - part, [&](std::optional<std::string_view> line) {
            if (line && !line->empty() && line->back() == '\r')
                line->remove_suffix(1);
            // Blank lines are neither records nor damage, while a line over the length limit
            // arrives as nothing and counts as damaged below.
            if (line && line->empty())
                return;
            if (auto record = line ? ParseHistoryLine(*line) : std::nullopt)
                reading.records.push_back(std::move(*record));
            else
                ++reading.damaged;
        });
        // Tested after reading, so a failure halfway is reported too, and the records read before
        // it stay. A missing file is normal and goes unreported.
        if (!in && in.fault() != FileFault::Missing)
            reading.unread.push_back({PathText(path), FromUtf8(in.reason())});
    }
    return reading;
}

}  // namespace kestrelon
