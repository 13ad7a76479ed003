// OK to the next question painted, in the quiz player's own window: the worst
// shapes against the common one, paired. Each pair times one OK of a worst shape in
// a window of its own, fresh from its load, and one common OK (the next question of
// the largest quiz, every column already drawn from) in a window kept for all
// pairs, alternating which goes first. A timed OK is the click's command and the
// window painted at once (repaint), in wall-clock time.
//
//   window_ok [--pairs N]      prints each shape's pairs, then "result ..." lines
//
// The worst shapes, each on the largest quiz (32,767 data lines):
//   first-of-column   the first question of a column after a load (all categories)
//   after-long-block  the question after a block of 300,000 CATEGORY lines
//   reloading-ok      the OK on the last question: the score line and the reload
//
// Settings, data and cache go to a temporary folder of the program's own.

#include "benchquiz.h"
#include "grammar.h"
#include "mainwindow.h"
#include "qtplatform.h"
#include "qttext.h"
#include "windowcommands.h"
#include "random.h"
#include "startarguments.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kestrelon {
namespace {

constexpr int kLargest = static_cast<int>(grammar::kMaxDataLines);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A window of its own on a quiz, loaded and painted.
struct Window {
    RandomSource random;
    QtPlatform platform;
    MainWindow window{platform, random};

    explicit Window(const std::filesystem::path& quiz) : random(1)
    {
        platform.setWindow(&window);
        StartArguments arguments;
        arguments.file = quiz.u16string();
        if (!window.load(arguments))
            std::abort();
        window.show();
        QApplication::processEvents();
        window.repaint();
    }

    // One OK with the right answer chosen (a wrong one would explain itself in a
    // message box first), timed to the window painted, in ms.
    double ok()
    {
        WindowCommands& commands = window.commands();
        if (const int right = commands.session().correctOption(); right > 0)
            commands.answerClicked(right);
        const auto start = std::chrono::steady_clock::now();
        commands.ok();
        window.repaint();
        const auto end = std::chrono::steady_clock::now();
        QApplication::processEvents();
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

    // The category the question on screen asks about, from its caption ("What is
    // the [CAT] of [OBJ]?").
    std::string askedCategory() const
    {
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            const std::string text = label->text().toStdString();
            const auto at = text.find("What is the ");
            if (at != std::string::npos)
                return text.substr(at + 12, text.find(" of ", at) - at - 12);
        }
        return {};
    }
};

struct Shape {
    const char* name;
    std::filesystem::path quiz;
    // Readies a fresh window and times its worst OK.
    std::function<double(Window&)> worst;
};

int Run(int pairs)
{
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    const std::filesystem::path dir = temp.path().toStdString();
    const auto write = [&](const char* name, int blocks, int perBlock, Section section) {
        const auto path = dir / name;
        if (!WriteQuiz(path, kLargest, Values::Distinct, blocks, perBlock, section))
            std::abort();
        // Written before it is played, as a quiz is: the reload trusts no stamp of a
        // file written moments before.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        return path;
    };
    const auto largest = write("largest.txt", 1, 30000, {});
    // One question, then 300,000 CATEGORY lines before the rest.
    const auto longBlock = write("long-block.txt", 1, 30000, {300000, true});
    const auto oneQuestion = write("one-question.txt", 1, 1, {});

    const std::vector<Shape> shapes{
        {"first-of-column", largest,
         [](Window& w) {
             std::set<std::string> seen{w.askedCategory()};
             for (;;) {
                 const double ms = w.ok();
                 if (seen.insert(w.askedCategory()).second)
                     return ms;
             }
         }},
        {"after-long-block", longBlock, [](Window& w) { return w.ok(); }},
        {"reloading-ok", oneQuestion, [](Window& w) { return w.ok(); }},
    };

    Window common(largest);
    for (int i = 0; i < 50; ++i)  // every column drawn from
        common.ok();

    for (const Shape& shape : shapes) {
        std::vector<double> ratios, worsts, commons;
        for (int p = 0; p < pairs; ++p) {
            double worst = 0;
            double ordinary = 0;
            auto window = std::make_unique<Window>(shape.quiz);
            if (p % 2 == 0) {
                worst = shape.worst(*window);
                ordinary = common.ok();
            } else {
                ordinary = common.ok();
                worst = shape.worst(*window);
            }
            ratios.push_back(worst / ordinary);
            worsts.push_back(worst);
            commons.push_back(ordinary);
        }
        std::printf("%s against the common OK, %d pairs: ratio min %.2f median %.2f max %.2f "
                    "(medians %.3f ms against %.3f ms)\n",
                    shape.name, pairs, *std::min_element(ratios.begin(), ratios.end()), Median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()), Median(worsts), Median(commons));
        std::printf("result shape=%s pairs=%d ratio_min=%.3f ratio_median=%.3f ratio_max=%.3f worst_ms=%.3f "
                    "common_ms=%.3f\n",
                    shape.name, pairs, *std::min_element(ratios.begin(), ratios.end()), Median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()), Median(worsts), Median(commons));
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace
}  // namespace kestrelon

int main(int argc, char* argv[])
{
    int pairs = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--pairs") == 0)
            pairs = std::max(1, std::atoi(argv[i + 1]));
    // Settings, data and cache of the bench's own, empty.
    QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + "/" + name).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrelon"));
    QApplication::setOrganizationName(QStringLiteral("Kestrelon"));
    return kestrelon::Run(pairs);
}
