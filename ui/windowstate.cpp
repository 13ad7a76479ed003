#include "windowstate.h"

#include "about.h"
#include "accessibility.h"
#include "captionpolicy.h"
#include "quizwindow.h"
#include "textdirection.h"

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

void WindowState::showQuestion(const Text& text)
{
    question = text;
    ++questionShows;
    announce({text});
}

void WindowState::announce(std::vector<Text> texts)
{
    announcement = std::move(texts);
    ++announcements;
}

namespace {

captions::Shown Fit(const QuizWindow& window, layout::Id id, TextView caption, std::size_t chars, int lines)
{
    const captions::Room room = window.room(id);
    return captions::Fitted(caption, chars, room.width, lines < 0 ? captions::Lines(room) : lines,
                            [&window, id](TextView text) { return window.textWidth(id, text); });
}

}  // namespace

namespace {

// A text without a strong character reads as the interface does.
bool ReadsRightToLeft(TextView text)
{
    const TextDirection direction = FirstStrongDirection(text);
    return direction == TextDirection::Neutral ? InterfaceLanguage().rightToLeft()
                                               : direction == TextDirection::RightToLeft;
}

}  // namespace

void Lay(WindowState& state, const WindowState& before, const QuizWindow& window)
{
    if (state.title != before.title) {
        state.shownTitle = captions::Limited(state.title, captions::kTitleChars).text;
        state.windowName = accessibility::WindowName(state.title);
    } else {
        state.shownTitle = before.shownTitle;
        state.windowName = before.windowName;
    }
    if (state.question != before.question) {
        const auto shown = Fit(window, layout::Id::Question, state.question, captions::kQuestionChars, -1);
        state.shownQuestion = shown.text;
        state.questionToolTip = shown.toolTip;
        state.questionName = accessibility::QuestionName(state.question);
        state.questionRightToLeft = ReadsRightToLeft(state.question);
    } else {
        state.shownQuestion = before.shownQuestion;
        state.questionToolTip = before.questionToolTip;
        state.questionName = before.questionName;
        state.questionRightToLeft = before.questionRightToLeft;
    }
    for (int i = 1; i <= 4; ++i) {
        auto& option = state.answers[static_cast<std::size_t>(i - 1)];
        const auto& was = before.answers[static_cast<std::size_t>(i - 1)];
        if (option.caption == was.caption) {
            option.shown = was.shown;
            option.toolTip = was.toolTip;
            option.name = was.name;
            option.rightToLeft = was.rightToLeft;
            continue;
        }
        // An option is one line.
        const auto shown = Fit(window, layout::answer(i), option.caption, captions::kAnswerChars, 1);
        option.shown = captions::Literal(shown.text);
        option.toolTip = shown.toolTip;
        option.name = accessibility::OptionName(i, option.caption);
        option.rightToLeft = ReadsRightToLeft(option.caption);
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
        if (element.kind == layout::Kind::Button ? state.ok
                                                 : state.answers[static_cast<std::size_t>(
                                                                     static_cast<int>(id)
                                                                     - static_cast<int>(layout::Id::Answer1))]
                                                       .visible)
            return id;
    }
    return layout::Id::Ok;
}

}  // namespace kestrelon
