// libFuzzer target: a hostile help topic, filtered as the help viewer filters it,
// then laid out as the viewer lays it out (a text browser of the viewer's pane,
// offscreen, to the end of the page, its first screen painted), against a file of a
// few images. What the filter's budgets bound must hold on the laid-out page: its
// tables' cells, columns and nesting, its lists' items and its longest unbreakable
// word. What they are for, that no page freezes the viewer, is the time limit per
// input: the layout may take at most 25 times what the program's own largest topic
// takes here, in this thread's processor time, so that a busy machine slows both
// alike; scripts/fuzz adds libFuzzer's own limit. That limit is for exploring: CI
// sets KESTRELON_LAYOUT_TIMES=50, so that only a page that stalls the window fails
// there, never one a slow or busy machine measures a little past the limit.

#include "helppagelayout.h"
#include "topicfilter.h"

#include <QApplication>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace kestrelon;

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_layout: invariant broken: %s\n", what);
    std::abort();
}

struct Image {
    std::uint32_t width;
    std::uint32_t height;
};

std::string Png(Image size)
{
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (const std::uint32_t value : {size.width, size.height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(value >> shift);
    return bytes + std::string(5, '\0');
}

// The objects of the help file, as fuzz_topic has them: images small, at the
// pixel budget, past it, and one that is no image.
const std::map<std::string, std::string>& Objects()
{
    // clang-format off
    static const std::map<std::string, std::string> objects = {
        {"/a.png", Png({16, 16})},
        {"/sub/b.png", Png({2048, 2048})},
        {"/big.png", Png({5000, 5000})},
        {"/t.png", "text"},
        {"/sub/page.html", "<p>x"},
        {"/style.css", "p { margin: 4px } td { padding: 2px }"},
    };
    // clang-format on
    return objects;
}

constexpr char kPrefix[] = "chm://f1";

// The window takes about twice the layout of the program's own largest topic
// before it shows that page, so a page whose layout takes 15 times as long shows
// in about 5 times its time: the goal for any page the filter admits, which
// bench/stress.sh measures. Under the sanitizers a layout's time against our
// topic's varies by up to twice from page to page, so the limit here is a wider
// tripwire, for pages that would stall the window.
double g_timesOurLargest = 25;
double g_limitMs = 0;
std::string g_largestPage;  // filtered

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What the viewer serves: each shown image once decoded, as a pixmap of its size;
// style sheets as their bytes.
QVariant Resource(int type, const QUrl& url)
{
    static std::map<std::string, QPixmap> pixmaps;
    if (url.scheme() != QLatin1String("chm"))
        return {};
    const std::string path = url.path().toStdString();
    const auto object = Objects().find(path);
    if (object == Objects().end())
        return {};
    if (type == QTextDocument::StyleSheetResource)
        return QByteArray::fromStdString(object->second);
    if (type != QTextDocument::ImageResource)
        return {};
    const std::optional<ImageSize> size = ReadImageSize(object->second);
    if (!size || std::uint64_t{size->width} * size->height > kTopicBudget.imagePixels)
        return {};
    auto& pixmap = pixmaps[path];
    if (pixmap.isNull()) {
        pixmap = QPixmap(static_cast<int>(size->width), static_cast<int>(size->height));
        pixmap.fill(Qt::darkCyan);
    }
    return pixmap;
}

FilteredTopic Filtered(std::string_view html)
{
    HelpImages images([](const std::string& stored) -> std::optional<std::string> {
        const auto hit = Objects().find(stored);
        return hit == Objects().end() ? std::nullopt : std::optional<std::string>(hit->second);
    });
    const FindObject find = [](std::string_view path) -> std::optional<std::string> {
        const auto hit = Objects().find(std::string(path));
        return hit == Objects().end() ? std::nullopt : std::optional<std::string>(hit->first);
    };
    return FilterTopic(html, "/sub/page.html", find, images, kPrefix);
}

double FastestLayoutMs(const std::string& page, int times)
{
    double fastest = 1e9;
    for (int i = 0; i < times; ++i) {
        const double start = ThreadMs();
        fuzz::LayOutHelpPage(page, Resource);
        fastest = std::min(fastest, ThreadMs() - start);
    }
    return fastest;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // Fonts are found and loaded on the first layout, once: not by an input.
    fuzz::LayOutHelpPage("<p>Kestrelon <b>help</b></p><table><tr><td>x</td></tr></table>");

    std::ifstream file(KESTRELON_LARGEST_TOPIC, std::ios::binary);
    const std::string largest((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Require(!largest.empty(), "the program's largest topic is there to compare with");
    if (const QByteArray times = qgetenv("KESTRELON_LAYOUT_TIMES"); !times.isEmpty())
        g_timesOurLargest = times.toDouble();
    Require(g_timesOurLargest >= 1, "KESTRELON_LAYOUT_TIMES is a number of times, at least 1");
    g_largestPage = Filtered(largest).html;
    g_limitMs = g_timesOurLargest * FastestLayoutMs(g_largestPage, 5);
    std::fprintf(stderr,
                 "fuzz_layout: the largest topic lays out in %.0f ms here; an input may take %.0f ms (%.0f times)\n",
                 g_limitMs / g_timesOurLargest, g_limitMs, g_timesOurLargest);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FilteredTopic page = Filtered(std::string_view(reinterpret_cast<const char*>(data), size));
    const TopicBudget& budget = kTopicBudget;

    const double start = ThreadMs();
    const fuzz::HelpPageLayout layout = fuzz::LayOutHelpPage(page.html, Resource);
    const double took = ThreadMs() - start;
    if (took > g_limitMs) {
        // One layout past the limit may be the machine's: the page and our largest
        // topic are timed again side by side, and the page fails on that ratio.
        const double again = FastestLayoutMs(page.html, 2);
        const double ours = FastestLayoutMs(g_largestPage, 3);
        std::fprintf(stderr, "fuzz_layout: %.0f ms, past %.0f ms; timed again, %.0f ms against %.0f ms\n", took,
                     g_limitMs, again, ours);
        Require(again <= g_timesOurLargest * ours, "the page lays out within its time of the program's largest topic");
    }
    Require(layout.cells <= static_cast<long long>(budget.cells), "the page's tables hold at most its cells");
    Require(layout.columns <= budget.rowColumns, "no table is wider than a row's columns");
    Require(layout.tableNesting <= budget.nesting, "tables nest at most as deep as the budget");
    Require(layout.listItems <= budget.listItems, "no list holds more items than the budget");
    // The browser counts UTF-16 units and finds no break between some characters
    // that the filter counts apart (a mark and the letter before it).
    Require(layout.longestWord <= 2 * budget.wordLength, "no word runs far past the word budget unbroken");
    return 0;
}
