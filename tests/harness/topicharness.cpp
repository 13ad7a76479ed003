#include "topicharness.h"

#include "topicfilter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace kestrelon::fuzz {

namespace {

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "topic: invariant broken: %s\n", what);
    std::abort();
}

std::string Png(std::uint32_t width, std::uint32_t height)
{
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(value >> shift);
    return bytes + std::string(5, '\0');
}

const std::map<std::string, std::string>& Objects()
{
    // clang-format off
    static const std::map<std::string, std::string> objects = {
        {"/a.png", Png(16, 16)},
        {"/sub/b.png", Png(2048, 2048)},
        {"/big.png", Png(5000, 5000)},
        {"/t.png", "text"},
        {"/sub/page.html", "<p>x"},
        {"/style.css", "p{}"},
    };
    // clang-format on
    return objects;
}

}  // namespace

void FilterTopicTwice(std::string_view html)
{
    std::map<std::string, int> reads;
    HelpImages images([&](const std::string& stored) -> std::optional<std::string> {
        ++reads[stored];
        const auto hit = Objects().find(stored);
        return hit == Objects().end() ? std::nullopt : std::optional<std::string>(hit->second);
    });
    const FindObject find = [](std::string_view path) -> std::optional<std::string> {
        const auto hit = Objects().find(std::string(path));
        return hit == Objects().end() ? std::nullopt : std::optional<std::string>(hit->first);
    };

    const FilteredTopic first = FilterTopic(html, "/sub/page.html", find, images, "chm://f1");
    const TopicBudget& budget = images.budget();
    Require(first.html.size() <= 12 * budget.topicBytes, "the output stays within a bound of the size budget");
    Require(first.notice.find('\n') == std::string::npos, "the notice is one line");
    const bool anythingCut = first.cut || first.flattened > 0 || first.deepElements > 0 || first.tablesCut
                          || first.runOn || first.rowCellsMoved > 0 || first.spansCut > 0 || first.itemsMoved > 0
                          || first.wordsBroken > 0 || first.imagesLeftOut > 0;
    Require(first.notice.empty() == !anythingCut, "a notice exactly when something was cut");
    Require(first.images.size() <= budget.images, "at most the budget's number of images");
    Require(images.pageBytes() <= budget.pageImageBytes, "the images within the page's bytes");
    for (const auto& [name, count] : reads)
        Require(count == 1, "every object read once");

    const FilteredTopic second = FilterTopic(first.html, "/sub/page.html", find, images, "chm://f1");
    Require(second.flattened == 0, "filtered output holds no nesting past the budget");
    Require(second.deepElements == 0, "filtered output holds no element nested past the budget");
    Require(second.rowCellsMoved == 0 && second.spansCut == 0, "filtered output holds no row or span past the budget");
    Require(second.itemsMoved == 0, "filtered output holds no list past the budget");
    Require(second.wordsBroken == 0, "filtered output holds no word past the budget");
    Require(second.imagesLeftOut == 0, "filtered output holds no image past the budget");
    // The filter's own output is a fixed point: filtered again it comes back as it
    // went in, byte for byte. Only where rewritten links, breaks and the notice took
    // it past the size budget does the second pass cut it; even then it keeps to
    // the budgets above and shows no image the first did not.
    if (first.html.size() <= budget.topicBytes)
        Require(second.html == first.html && second.notice.empty(), "filtered output filtered again is the same");
    // Rewritten links can take the output past the size budget, and then the second
    // pass cuts images off its end; it can show no image the first did not.
    if (second.cut)
        for (const std::string& image : second.images)
            Require(std::find(first.images.begin(), first.images.end(), image) != first.images.end(),
                    "filtered output cut again shows only images it showed");
    else
        Require(second.images == first.images, "filtered output shows the same images");
}

}  // namespace kestrelon::fuzz
