#pragma once
// A quiz session with quiz files of the test's own, and the quiz reader on its own.

#include "quiz.h"
#include "quizfiles.h"
#include "session.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelon {

// What the question label shows after a step: the question or the score line, and
// nothing new (empty) after any other step.
inline Text Caption(const Step& step)
{
    switch (step.shows) {
    case Step::Shows::Question:
        return step.question.text;
    case Step::Shows::Score:
        return step.scoreLine;
    default:
        return {};
    }
}

// The data lines of a quiz as text, in the file's order.
inline std::vector<Text> DataLines(const Quiz& quiz)
{
    return quiz.dataLines().lines();
}

// A quiz of eight lines "sN,vN,oN" in the categories Value and Other, after the
// header lines given, and one block of count questions (none when count is 0);
// the question section ends as end says.
inline std::string EightLineQuiz(int count, const std::string& header, const std::string& end)
{
    std::string bytes = "KESTRELON=VER10\r\nDELIMITER=,\r\n" + header + "DATA=OBJECT\r\nT,Value,Other\r\n";
    for (int i = 1; i <= 8; ++i)
        bytes += "s" + std::to_string(i) + ",v" + std::to_string(i) + ",o" + std::to_string(i) + "\r\n";
    bytes += "\r\nANSWER\r\nThe [CAT] of [OBJ] is [ANS].\r\nQUESTIONS\r\n";
    if (count > 0)
        bytes += "1-" + std::to_string(count) + " What is the [CAT] of [OBJ]?\r\n";
    return bytes + end;
}

class QuizTest : public testing::Test {
protected:
    // Writes the lines as a quiz file and loads it into the session; report keeps
    // what the load said.
    bool load(std::initializer_list<std::string_view> lines, const std::string& name = "quiz.txt")
    {
        return loadFile(files.write(name, lines));
    }

    bool loadFile(const Text& path)
    {
        report = session.load(path);
        return report.loaded;
    }

    // Writes the lines as a quiz file and reads it with the reader alone.
    QuizReading read(std::initializer_list<std::string_view> lines, const std::string& name = "read.txt")
    {
        return ReadQuiz(files.write(name, lines));
    }

    // The quiz the session now takes; the test stops when there is none.
    const Quiz& quiz() const
    {
        if (!session.quiz())
            throw std::logic_error("no quiz loaded");
        return *session.quiz();
    }

    // OK with option index selected (0: none). Every explanation is kept, in order.
    Step answer(int index) { return keep(session.answer(index != 0 ? std::optional<int>(index) : std::nullopt)); }
    Step answerRight() { return answer(session.correctOption()); }
    Step answerWrong() { return answer(session.correctOption() % 4 + 1); }
    // The question on screen asked again, as a category change asks it.
    Step askAgain() { return keep(session.askAgain()); }

    // The data lines of count questions asked again in a row: each draws its line
    // anew from the lines not yet asked (the first asks question 1 when none is on
    // screen).
    std::vector<Text> linesAskedAgain(int count)
    {
        std::vector<Text> lines;
        for (int i = 0; i < count; ++i) {
            const Step step = askAgain();
            if (step.shows != Step::Shows::Question) {
                ADD_FAILURE() << "asking again asked no question";
                break;
            }
            lines.push_back(quiz().lineText(static_cast<std::size_t>(step.question.line)));
        }
        return lines;
    }

    std::int32_t rightCount() const { return session.score().right(); }
    std::int32_t wrongCount() const { return session.score().wrong(); }

    QuizFiles files;
    RandomSource random{1};
    QuizSession session{random};
    LoadReport report;
    std::vector<Text> explanations;

private:
    Step keep(Step step)
    {
        if (step.explanation)
            explanations.push_back(*step.explanation);
        return step;
    }
};

}  // namespace kestrelon
