#pragma once
// A quiz session: one quiz file taken pass after pass. It reads the file, keeps the
// chosen category and the score, asks the questions of the file's question section
// in turn and scores the answers; at the end of every pass it reads the file again,
// so the data lines become unasked again while the score and the category stay.
//
// It answers with values: each step says what to show next (a question, the score
// line, the introduction, or nothing new) and whether a wrong answer needs its
// explanation first. Whoever shows them (the window's commands, the checker's
// preview) never tells the session anything back but the user's choices.

#include "grammar.h"
#include "loaderror.h"
#include "loadobserver.h"
#include "optiondraw.h"
#include "quiz.h"
#include "random.h"
#include "score.h"
#include "text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kestrelon {

// A question as asked.
struct Question {
    std::int16_t number = 0;
    // The question label's caption: the number, ". " and the filled template.
    Text text;
    std::array<Text, grammar::kOptionCount> options;
    int correct = 0;  // the option of the right answer, 1 to 4
    // The fourth option was replaced by "None of the above".
    bool noneOfTheAbove = false;
    std::int16_t line = 0;  // the data line asked about, from 0
    int category = 0;       // the category asked about, 1 to 10
};

// What a load made of a file: whether it is a quiz, why not, and the title and
// categories of its data block as far as it was read.
struct LoadReport {
    bool loaded = false;
    LoadError error;
    std::optional<QuizHeader> header;
};

// What a step of the session shows.
struct Step {
    enum class Shows {
        Unchanged,     // nothing new: the end of a pass without a score line, or a file that stays broken
        Question,      // question
        Score,         // scoreLine, with the options' place given to the logo
        Introduction,  // the file no longer loads: back to the introduction
    };
    // A wrong answer's explanation, to show before anything else.
    std::optional<Text> explanation;
    // The file was read again, at the end of a pass or after it had failed.
    std::optional<LoadReport> reload;
    Shows shows = Shows::Unchanged;
    Question question;
    Text scoreLine;
    // Whether the options take their place after the step (false: the logo).
    bool optionsShown = false;
};

class QuizSession {
public:
    // random must outlive the session; observer, when not null, hears of every line
    // the session reads from its files.
    explicit QuizSession(RandomSource& random, LoadObserver* observer = nullptr);
    ~QuizSession();

    // Reads the quiz file at path; the session's quiz until the next load. A file
    // that does not load leaves the session with none, asking nothing.
    LoadReport load(const Text& path);
    bool isLoaded() const { return m_quiz != nullptr; }
    const LoadError& loadError() const { return m_error; }
    // The quiz now taken; null while the file does not load.
    const Quiz* quiz() const { return m_quiz.get(); }
    // The title and categories as last read, also from a file that then failed.
    const QuizHeader& header() const { return m_header; }

    // Chooses the category asked about by its name as the File menu shows it, or
    // "all" in any letter case. The name stays over reloads; one that matches no
    // category leaves the choice as it was.
    void chooseCategory(const Text& name);
    const Text& categoryName() const { return m_categoryName; }
    // 1 to 10, or 0 for all categories (also while none was chosen).
    int category() const { return m_category; }

    // OK: scores the question on screen with the option chosen (none: wrong), then
    // asks the next question, or shows the score line and reads the file again.
    Step answer(std::optional<int> choice);
    // The question on screen asked again in the category now chosen, scoring nothing;
    // the first question when none is on screen yet.
    Step askAgain();

    void resetScore() { m_score.reset(); }
    const Score& score() const { return m_score; }
    std::int16_t questionNumber() const { return m_questionNumber; }
    // The option of the right answer on screen, 1 to 4; 0 before the first question.
    int correctOption() const { return m_question.correct; }

private:
    Step step(bool same, std::optional<int> choice);
    void scoreAnswer(std::optional<int> choice, Step& step);
    // The next question (same: the current number again), or false at the end of the
    // section, with the score line in step when the section ends at SCORES.
    bool nextQuestion(bool same, Step& step);
    // The column of the current question; draw picks a new one in all-categories mode.
    int column(bool draw);
    std::int16_t drawLine();
    void select(const Text& name);

    RandomSource& m_random;
    LoadObserver* m_observer;
    Text m_path;
    std::unique_ptr<Quiz> m_quiz;
    std::unique_ptr<OptionDraw> m_draw;
    LoadError m_error;
    QuizHeader m_header;

    Text m_categoryName;
    int m_category = 0;
    int m_randomColumn = 0;

    Score m_score;
    std::int16_t m_questionNumber = 0;
    Question m_question;
    // What the placeholders of the question on screen stand for, kept for its
    // explanation: the quiz may have been read anew before it is scored.
    Text m_subject;
    Text m_categoryText;
    Text m_answerText;
    // The lines not yet asked in this pass.
    std::vector<std::int16_t> m_unasked;
    // Whether the options show, and whether the question among them still waits to
    // be scored. A pass that ends without a score line leaves the last question
    // showing, already scored. A new session may take over from one whose question
    // still shows: until it shows something of its own it counts the options as
    // showing, so that a file that does not load puts the introduction in their
    // place.
    bool m_optionsShown = true;
    bool m_awaitingAnswer = false;
};

}  // namespace kestrelon
