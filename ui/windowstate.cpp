#include "windowstate.h"

#include "about.h"
#include "accessibility.h"
#include "captionpolicy.h"
#include "windowmeasure.h"
#include "textdirection.h"

#include <algorithm>

namespace kestrelon {

WindowState::WindowState()
    : title(ThisApplication().title), shownTitle(title), windowName(accessibility::WindowName(title)),
      question(Tr(layout::kIntro)), shownQuestion(question), questionName(accessibility::QuestionName(question))
{
    for (int i = 1; i <= 4; ++i)
        answers[static_cast<std::size_t>(i - 1)].name = accessibility::OptionName(i, {});
    for (const auto& entry : menus::kItems) {
        MenuItem& made = item(entry.item);
        made.caption = menus::caption(entry.caption);
        made.shown = made.caption;
        made.visible = entry.visibleAtStart;
    }
}

int WindowState::selectedAnswer() const
{
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i].selected)
            return static_cast<int>(i) + 1;
    return 0;
}

void WindowState::showOptions(bool shown)
{
    for (auto& answer : answers)
        answer.visible = shown;
    letters.fill(shown);
    logo = !shown;
    logoText = !shown;
}

void WindowState::selectAnswer(int option)
{
    for (std::size_t i = 0; i < answers.size(); ++i)
        answers[i].selected = static_cast<int>(i) + 1 == option;
}

void WindowState::showQuestion(const Text& text, Span yields)
{
    question = text;
    questionYields = yields;
    ++questionShows;
    announce({text});
}

void WindowState::announce(std::vector<Text> texts)
{
    announcement = std::move(texts);
    ++announcements;
}

namespace {

// A text without a strong character reads as the interface does.
bool ReadsRightToLeft(TextView text)
{
    const TextDirection direction = FirstStrongDirection(text);
    return direction == TextDirection::Neutral ? InterfaceLanguage().rightToLeft()
                                               : direction == TextDirection::RightToLeft;
}

captions::Measure MeasureIn(const WindowMeasure& window, layout::Id id)
{
    return [&window, id](TextView text) { return window.textWidth(id, text); };
}

// The width of a caption on one line as the caption policy measures it: its words
// and the blanks between them.
int LineWidth(TextView caption, const captions::Measure& measure)
{
    const int blank = measure(u" ");
    int width = 0;
    std::size_t pos = 0;
    for (;;) {
        const auto end = caption.find(u' ', pos);
        width += measure(caption.substr(pos, end == TextView::npos ? TextView::npos : end - pos));
        if (end == TextView::npos)
            return width;
        width += blank;
        pos = end + 1;
    }
}

// The pixels that growing an element of `twips` by `extra` twips adds, as a face
// rounds both.
int GrownPixels(int twips, int extra, int ppi)
{
    return layout::toPixels(twips + extra, ppi) - layout::toPixels(twips, ppi);
}

// The fewest twips by which an element of `twips` grows by at least `pixels`.
int TwipsFor(int pixels, int twips, int ppi)
{
    if (pixels <= 0)
        return 0;
    int extra = pixels * 1440 / ppi;
    while (GrownPixels(twips, extra, ppi) < pixels)
        ++extra;
    return extra;
}

// A caption's leading blanks, drawn as the indent of all its lines; a few at most,
// past which blanks are the caption's own text.
std::size_t IndentOf(TextView caption)
{
    constexpr std::size_t kMostIndent = 4;
    const auto text = caption.find_first_not_of(u' ');
    return text == TextView::npos ? 0 : std::min(text, kMostIndent);
}

// The question as its label shows it in width x lines: the hanging indent kept, and,
// where it does not fit, the span that yields shortened first (an ellipsis inside
// it, the rest of the sentence whole), else the end cut.
captions::Shown FitQuestion(const WindowState& state, int width, int lines, const captions::Measure& measure)
{
    const TextView whole = state.question;
    const std::size_t indent = IndentOf(whole);
    const int textWidth = std::max(1, width - measure(whole.substr(0, indent)));
    const auto fits = [&](TextView text) {
        return captions::LinesNeeded(text.substr(std::min(indent, text.size())), textWidth, lines, measure) <= lines;
    };
    const WindowState::Span yields = state.questionYields;
    if (yields.length > 0 && yields.start >= indent && yields.start + yields.length <= whole.size()
        && whole.size() - yields.length < captions::kQuestionChars) {
        if (whole.size() <= captions::kQuestionChars && fits(whole))
            return {Text(whole), {}};
        const TextView before = whole.substr(0, yields.start);
        const TextView span = whole.substr(yields.start, yields.length);
        const TextView after = whole.substr(yields.start + yields.length);
        // Cut after a word where one is left whole, never after a blank.
        const auto with = [&](std::size_t chars) {
            // Never inside a character.
            Text cut = captions::Shortened(span, chars);
            cut.pop_back();
            TextView start = cut;
            if (start.size() < span.size() && span[start.size()] != u' ') {
                if (const auto blank = start.find_last_of(u' '); blank != TextView::npos && blank > 0)
                    start = start.substr(0, blank);
            }
            while (!start.empty() && start.back() == u' ')
                start.remove_suffix(1);
            return Text(before) + Text(start) + captions::kEllipsis + Text(after);
        };
        // Fitting only grows harder as more of the span shows; no more of it than a
        // question label lays out.
        std::size_t low = 0;
        std::size_t high = std::min(span.size() - 1, captions::kQuestionChars - (whole.size() - span.size()));
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (fits(with(mid)))
                low = mid;
            else
                high = mid - 1;
        }
        if (low > 0 || fits(with(0)))
            return {with(low), captions::Shortened(whole, captions::kToolTipChars)};
    }
    const auto shown = captions::Fitted(whole.substr(indent), captions::kQuestionChars - indent, textWidth, lines,
                                        measure);
    return {Text(whole.substr(0, indent)) + shown.text,
            shown.toolTip.empty() ? Text() : captions::Shortened(whole, captions::kToolTipChars)};
}

// The window's growth for the question and the options state shows, within the
// screen's work area, and the captions as they show in it.
void LayTexts(WindowState& state, const WindowState& before, const WindowMeasure& window)
{
    using layout::Id;
    const int ppi = std::max(1, window.pixelsPerInch());
    const WindowMeasure::Extent work = window.workArea();
    const int roomWider = std::max(0, work.width - layout::toPixels(layout::kClientArea.width, ppi));
    const int roomTaller = std::max(0, work.height - layout::toPixels(layout::kClientArea.height, ppi));
    const int optionTwips = layout::element(layout::answer(1)).place.width;
    const int questionTwips = layout::element(Id::Question).place.width;
    const int questionHeightTwips = layout::element(Id::Question).place.height;

    // As wide as the widest option that shows needs.
    int widerPixels = 0;
    for (int i = 1; i <= 4; ++i) {
        const auto& option = state.answers[static_cast<std::size_t>(i - 1)];
        if (!option.visible)
            continue;
        const TextView caption = TextView(option.caption).substr(0, captions::kAnswerChars);
        widerPixels = std::max(widerPixels, LineWidth(caption, MeasureIn(window, layout::answer(i)))
                                                - window.room(layout::answer(i)).width);
    }
    state.growth.wider = TwipsFor(std::min(widerPixels, roomWider), optionTwips, ppi);

    // As tall as the question needs in that width.
    const captions::Room question = window.room(Id::Question);
    const int lineHeight = std::max(1, question.lineHeight);
    const int questionWidth = question.width + GrownPixels(questionTwips, state.growth.wider, ppi);
    const auto measure = MeasureIn(window, Id::Question);
    const int ownLines = captions::Lines(question);
    const int mostLines = ownLines + roomTaller / lineHeight;
    const TextView whole = TextView(state.question).substr(0, captions::kQuestionChars);
    const std::size_t indent = IndentOf(whole);
    const int needed = captions::LinesNeeded(whole.substr(indent),
                                             std::max(1, questionWidth - measure(whole.substr(0, indent))), mostLines,
                                             measure);
    const int tallerPixels = std::clamp(std::min(needed, mostLines) * lineHeight - question.height, 0, roomTaller);
    state.growth.taller = TwipsFor(tallerPixels, questionHeightTwips, ppi);

    const int questionHeight = question.height + GrownPixels(questionHeightTwips, state.growth.taller, ppi);
    const auto shownQuestion = FitQuestion(state, questionWidth, std::max(1, questionHeight / lineHeight), measure);
    state.shownQuestion = shownQuestion.text;
    state.questionToolTip = shownQuestion.toolTip;
    state.questionName = accessibility::QuestionName(state.question);
    // The reading order is asked of a text once, when it comes.
    state.questionRightToLeft = state.question == before.question ? before.questionRightToLeft
                                                                  : ReadsRightToLeft(state.question);

    for (int i = 1; i <= 4; ++i) {
        auto& option = state.answers[static_cast<std::size_t>(i - 1)];
        if (option.caption.empty()) {
            // Nothing to fit: the first screen's hidden options are laid out without
            // their face being loaded.
            option.shown.clear();
            option.toolTip.clear();
        } else {
            const int width = window.room(layout::answer(i)).width + GrownPixels(optionTwips, state.growth.wider, ppi);
            // An option is one line.
            const auto shown = captions::Fitted(option.caption, captions::kAnswerChars, width, 1,
                                                MeasureIn(window, layout::answer(i)));
            option.shown = captions::Literal(shown.text);
            option.toolTip = shown.toolTip;
        }
        option.name = accessibility::OptionName(i, option.caption);
        const auto& was = before.answers[static_cast<std::size_t>(i - 1)];
        option.rightToLeft = option.caption == was.caption ? was.rightToLeft : ReadsRightToLeft(option.caption);
    }
}

bool SameTexts(const WindowState& state, const WindowState& before)
{
    if (state.question != before.question || state.questionYields != before.questionYields)
        return false;
    for (std::size_t i = 0; i < state.answers.size(); ++i)
        if (state.answers[i].caption != before.answers[i].caption
            || state.answers[i].visible != before.answers[i].visible)
            return false;
    return true;
}

}  // namespace

void Lay(WindowState& state, const WindowState& before, const WindowMeasure& window)
{
    if (state.title != before.title) {
        state.shownTitle = captions::Limited(state.title, captions::kTitleChars).text;
        state.windowName = accessibility::WindowName(state.title);
    } else {
        state.shownTitle = before.shownTitle;
        state.windowName = before.windowName;
    }
    if (SameTexts(state, before)) {
        state.growth = before.growth;
        state.shownQuestion = before.shownQuestion;
        state.questionToolTip = before.questionToolTip;
        state.questionName = before.questionName;
        state.questionRightToLeft = before.questionRightToLeft;
        for (std::size_t i = 0; i < state.answers.size(); ++i) {
            state.answers[i].shown = before.answers[i].shown;
            state.answers[i].toolTip = before.answers[i].toolTip;
            state.answers[i].name = before.answers[i].name;
            state.answers[i].rightToLeft = before.answers[i].rightToLeft;
        }
    } else {
        LayTexts(state, before, window);
    }
    for (const auto& entry : menus::kItems) {
        auto& item = state.item(entry.item);
        if (entry.kind != menus::Kind::Category) {
            // A fixed caption marks its access key and shows whole.
            item.shown = item.caption;
            continue;
        }
        const auto shown = captions::Limited(item.caption, captions::kMenuChars);
        item.shown = captions::Literal(shown.text);
        item.toolTip = shown.toolTip;
    }
}

layout::Id FirstFocus(const WindowState& state)
{
    for (layout::Id id : layout::tabOrder()) {
        const layout::Element& element = layout::element(id);
        if (!element.tabStop)
            continue;
        if (element.kind == layout::Kind::Button
                ? state.ok
                : state.answers[static_cast<std::size_t>(static_cast<int>(id) - static_cast<int>(layout::Id::Answer1))]
                      .visible)
            return id;
    }
    return layout::Id::Ok;
}

}  // namespace kestrelon
