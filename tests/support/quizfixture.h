#pragma once
// A quiz object on a plain-state window, with quiz files of the test's own.

#include "build.h"
#include "quizfiles.h"
#include "statewindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrelon {

class QuizTest : public testing::Test {
protected:
    // The window as start-up leaves it: the intro, options hidden.
    QuizTest()
    {
        for (int i = 1; i <= 4; ++i) {
            window.setAnswerVisible(i, false);
            window.setLetterVisible(i, false);
        }
    }

    // Writes the lines as a quiz file and loads it into the quiz object; the window's
    // Filename follows, so reloads find the file.
    bool load(std::initializer_list<std::string_view> lines, const std::string& name = "quiz.txt")
    {
        window.currentFile = files.write(name, lines);
        return quiz->load(window.currentFile);
    }

    bool loadFile(const Text& path)
    {
        window.currentFile = path;
        return quiz->load(path);
    }

    // Selects option index (0: none), as a click would, and presses OK.
    void answer(int index)
    {
        for (int i = 1; i <= 4; ++i)
            window.setAnswerSelected(i, false);
        if (index != 0) {
            window.setAnswerSelected(index, true);
            window.setOkEnabled(true);
        }
        quiz->DisplayQuestion(false);
    }
    void answerRight() { answer(quiz->correctPosition()); }
    void answerWrong() { answer(quiz->correctPosition() % 4 + 1); }

    QuizFiles files;
    StateWindow window;
    RandomSource random{1};
    std::unique_ptr<Build> quiz = std::make_unique<Build>(window, random);
};

}  // namespace kestrelon
