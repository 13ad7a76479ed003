#pragma once
// The score history: one record for each pass that ended, kept for the user in a
// JSON Lines file (one JSON object a line, UTF-8) in the program's data folder. The
// Score History window reads it, and so can a teacher's own tools.
//
// Records are only ever appended, each with one write at the end of the file; the
// file is never rewritten. Its size is bounded by generations: when a record would
// take history.jsonl past the limit, the file becomes history.1.jsonl (deleting the
// one there, which holds the oldest records) and a new history.jsonl begins. So the
// history holds the latest records, between one and two limits' worth. Copies of
// the program of one user (two windows, a window and quizdriver) take turns through
// a lock file beside the history, so that a generation is set aside once, not once
// by each of them. Reading is tolerant: a line that is not a record is skipped and
// counted, never fatal; and bounded: a history that someone joined into one large
// file is read only in its latest part. Every file is opened the one safe way
// (regularfile.h): a named pipe or a folder in its place is told, never waited on.

#include "passrecord.h"
#include "text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

struct HistoryMiss {
    std::int32_t row = 0;  // the data line's place in the data block, from 1
    Text subject;          // its first field
    Text category;         // the category asked about, by name

    bool operator==(const HistoryMiss&) const = default;
};

struct HistoryRecord {
    Text time;  // the local time with its offset from UTC: "2024-05-01T12:00:00+02:00"
    Text title;
    Text file;      // the quiz file's path
    Text category;  // by name, or "All"
    bool practice = false;
    std::int32_t right = 0;  // of that pass alone
    std::int32_t wrong = 0;
    long long percent = 100;
    Text grade;
    // In the order asked; at most HistoryStore::kMaxMissed, though `wrong` counts all.
    std::vector<HistoryMiss> missed;

    bool operator==(const HistoryRecord&) const = default;
};

// The record of a pass of the quiz file at file that ended at time; long texts are
// cut (HistoryStore::kMaxTextChars), the path never.
HistoryRecord MakeHistoryRecord(const PassRecord& pass, const Text& file, const Text& time);

// A record as its line of the file, without the line end, and back. A line that is
// not a whole record of this shape gives nothing.
std::string HistoryLine(const HistoryRecord& record);
std::optional<HistoryRecord> ParseHistoryLine(std::string_view line);

// "YYYY-MM-DDTHH:MM:SS" and "Z" or an offset "+HH:MM" / "-HH:MM".
bool IsHistoryTime(TextView time);
// Now, in that form, as the system's clock and time zone have it.
Text LocalHistoryTime();

// How often each question (a subject in a category) was missed in the full passes
// of a quiz file, most often first; ties by the most recent miss.
struct MissCount {
    Text subject;
    Text category;
    int count = 0;

    bool operator==(const MissCount&) const = default;
};
std::vector<MissCount> MostMissed(const std::vector<HistoryRecord>& records, const Text& file);

class HistoryStore {
public:
    // A generation's size, in bytes: some thousands of passes.
    static constexpr std::uintmax_t kFileLimit = 1024 * 1024;
    static constexpr std::size_t kMaxMissed = 100;
    static constexpr std::size_t kMaxTextChars = 200;
    // A line longer than this is no record: it is skipped unread.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;
    // What the history reads at most, newest first: a few generations' worth.
    static constexpr std::uintmax_t kReadLimit = 4 * 1024 * 1024;
    static constexpr std::string_view kFileName = "history.jsonl";
    static constexpr std::string_view kOlderFileName = "history.1.jsonl";
    static constexpr std::string_view kLockFileName = "history.lock";

    // folder need not exist yet: the first append makes it.
    explicit HistoryStore(std::filesystem::path folder, std::uintmax_t limit = kFileLimit,
                          std::uintmax_t readLimit = kReadLimit);

    struct Appended {
        bool recorded = false;  // the record is in the file
        // What failed, as the file or folder and the system's reason: why the record
        // could not be written, or, when it was, why the older generation could not
        // be set aside (then the file grows past its limit rather than lose it).
        std::optional<Text> problem;
    };
    Appended append(const HistoryRecord& record) const;

    struct Unread {
        Text file;  // its path
        Text reason;

        bool operator==(const Unread&) const = default;
    };
    struct Reading {
        std::vector<HistoryRecord> records;  // oldest first
        int damaged = 0;                     // lines skipped
        bool olderNotRead = false;           // records before the latest kReadLimit bytes
        std::vector<Unread> unread;          // files there that could not be read
    };
    Reading read() const;

    std::filesystem::path file() const { return m_folder / kFileName; }
    std::filesystem::path olderFile() const { return m_folder / kOlderFileName; }
    std::filesystem::path lockFile() const { return m_folder / kLockFileName; }

private:
    std::optional<Text> setOlderAside() const;

    std::filesystem::path m_folder;
    std::uintmax_t m_limit;
    std::uintmax_t m_readLimit;
};

}  // namespace kestrelon
