#pragma once
// A quiz session: one quiz file taken pass after pass. It reads the file, keeps the
// chosen category and the score, asks the questions of the file's question section
// in turn and scores the answers; at the end of every pass it reads the file again,
// so the data lines become unasked again while the score and the category stay.
//
// It answers with values: each step says what to show next (a question, the score
// line, the introduction, or nothing new), a wrong answer's explanation to show
// first, the file read again, the pass that ended, and what the session is after it.
// Whoever shows them (the window's commands, the checker's preview) never tells the
// session anything back but the user's choices.
//
// It keeps what the last pass was (passrecord.h) and can ask the questions that
// pass missed once more, as a practice pass scored on its own: the counts of the
// score line never see it, and the pass it interrupted goes on after it.

#include "grammar.h"
#include "loaderror.h"
#include "loadobserver.h"
#include "optiondraw.h"
#include "passrecord.h"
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

// What a load made of a file: whether it is a quiz, why not, and the title and
// categories of its data block as far as it was read.
struct LoadReport {
    bool loaded = false;
    LoadError error;
    std::optional<QuizHeader> header;
    // The category asked about after the load, 1 to 10, or 0 for all.
    int category = 0;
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
    // A pass ended with this step, full or practice, and what it was. A pass in
    // which nothing was answered gives none.
    std::optional<PassRecord> finished;
    // The session after the step: whether its file loads (and why not), the
    // category it asks about (1 to 10, 0 for all), whether the last pass missed
    // a question, so that there is something to review and practise, and whether a
    // practice pass runs.
    bool loaded = false;
    LoadError error;
    int category = 0;
    bool mistakes = false;
    bool practising = false;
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
    // The language of the texts the session puts among the quiz's own (None of the
    // above, the score lines): the quiz's, when its file names one the program has
    // a catalog for, else the interface's.
    const Language& language() const;

    // Chooses the category asked about by its name as the File menu shows it, or
    // "all" in any letter case. The name stays over reloads; one that matches no
    // category leaves the choice as it was.
    void chooseCategory(const Text& name);
    // Chooses the category of File menu item index (1 to 10, 0 for all; one named
    // "all" is all of them, an unused one changes nothing) and asks the question on
    // screen again in it (askAgain). Its name stays over reloads as above.
    Step chooseCategory(int index);
    const Text& categoryName() const { return m_categoryName; }
    // 1 to 10, or 0 for all categories (also while none was chosen).
    int category() const { return m_category; }

    // OK: scores the question on screen with the option chosen (none: wrong), then
    // asks the next question, or shows the score line and reads the file again.
    Step answer(std::optional<int> choice);
    // The question on screen asked again in the category now chosen, scoring nothing;
    // the first question when none is on screen yet.
    Step askAgain();

    // The last pass that ended with something answered, full or practice; null
    // before the first.
    const PassRecord* lastPass() const { return m_lastPass ? &*m_lastPass : nullptr; }
    // The last pass missed a question: there is something to review and practise.
    bool hasMistakes() const { return m_lastPass && !m_lastPass->misses.empty(); }
    // Starts a practice pass: the questions the last pass missed, in their order,
    // each on its own data line and category again with options drawn anew. It ends
    // with its own score line, after which OK goes on with the pass it interrupted
    // (its question again, when one waited for an answer). A practice already
    // running starts again. Unchanged when there is nothing to practise or none of
    // the missed lines is left in the file.
    Step practise();
    // A practice pass is running; a category choice (askAgain) ends it unscored.
    bool practising() const { return m_practice.has_value(); }

    // The counts of the score line; practice passes never count here.
    void resetScore() { m_score.reset(); }
    const Score& score() const { return m_score; }
    std::int16_t questionNumber() const { return m_questionNumber; }
    // The option of the right answer on screen, 1 to 4; 0 before the first question.
    int correctOption() const { return m_asked.question.correct; }

private:
    // The question on screen and what its placeholders stood for when it was asked.
    struct Asked {
        Question question;
        Text subject;
        Text categoryText;
        Text answerText;
        Text questionTemplate;
    };
    // A practice pass, and the quiz's own cycle where it took over.
    struct Practice {
        std::vector<Miss> questions;  // to ask again, their lines as now read
        std::size_t next = 0;
        PassRecord record;
        std::int16_t interruptedNumber = 0;
        Asked interrupted;
        bool interruptedAwaiting = false;
    };

    // step with what the session is after it.
    Step settled(Step step) const;
    Step practiseStep();
    // The file read again at the end of a pass. A file whose stamp is the one it had
    // when it was read is the same file: its quiz is kept and its question section
    // read again from the start, without a word to an observer, who hears every
    // line a reading meets, so with one the file is always read anew.
    LoadReport reload();
    Step step(bool same, std::optional<int> choice);
    Step practiceStep(std::optional<int> choice);
    // Back to the quiz's own cycle, where the practice pass took it over.
    void endPractice();
    void scoreAnswer(std::optional<int> choice, Step& step);
    // Ends the pass now running: what it was becomes the last pass and the step's.
    void finishPass(Step& step);
    // Asks about line in column with the template given, as question m_questionNumber.
    void ask(std::int16_t line, int column, const Text& questionTemplate, Step& step);
    // The data line of a missed question in the quiz as now read: where it was when
    // its subject is still there, else the first line of that subject.
    std::optional<std::int16_t> lineNow(const Miss& miss) const;
    Text categoryNow() const;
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
    // The question on screen, kept for its explanation: the quiz may have been read
    // anew before it is scored.
    Asked m_asked;
    PassRecord m_pass;  // the pass now running
    std::optional<PassRecord> m_lastPass;
    std::optional<Practice> m_practice;
    // After a practice pass: the question it interrupted shows again at the next OK.
    bool m_showInterrupted = false;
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
