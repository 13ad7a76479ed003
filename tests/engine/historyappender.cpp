// history_appender FOLDER LIMIT TITLE COUNT: one copy of the program adding COUNT
// records (titled TITLE, with "right" counting 1 to COUNT) to the score history in
// FOLDER through the real store, whose generations hold LIMIT bytes. It starts when
// its standard input ends, so that a test can let several copies go at one moment.
// Exit status 0 when every record went in without a problem, 1 otherwise.

#include "history.h"
#include "utf8.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

namespace {

std::uintmax_t Number(std::string_view text)
{
    std::uintmax_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace kestrelon;
    if (argc != 5) {
        std::cerr << "usage: history_appender FOLDER LIMIT TITLE COUNT\n";
        return 2;
    }
    const HistoryStore store(std::filesystem::path(argv[1]), Number(argv[2]));
    while (std::cin.get() != std::char_traits<char>::eof()) {
    }
    HistoryRecord record;
    record.time = u"2024-05-01T12:00:00Z";
    record.title = FromUtf8(argv[3]);
    record.file = u"/quizzes/together.txt";
    record.category = u"All";
    record.wrong = 1;
    record.percent = 50;
    record.grade = u"Practice more.";
    const auto count = static_cast<std::int32_t>(Number(argv[4]));
    for (std::int32_t i = 1; i <= count; ++i) {
        record.right = i;
        const auto appended = store.append(record);
        if (!appended.recorded || appended.problem) {
            std::cerr << argv[3] << " record " << i << ": " << ToUtf8(appended.problem.value_or(u"not recorded"))
                      << '\n';
            return 1;
        }
    }
    return 0;
}
