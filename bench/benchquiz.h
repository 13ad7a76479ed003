#pragma once
// The quizzes the benchmarks load, written at run time: lineCount data lines in five
// categories, then `blocks` question blocks of questionsPerBlock questions and
// SCORES. With distinct values every column has at least seven different values;
// with all the same, every data line holds one value in every column, which once
// made each distractor pick run to its limit of tries.

#include <filesystem>
#include <fstream>

namespace kestrelon {

enum class Values { Distinct, AllSame };

// The question section of the worst shapes: `categoryLines` CATEGORY lines before
// the question blocks (a long block), after a first question of its own when
// questionBefore; with one question of one block, the OK after it reloads.
struct Section {
    int categoryLines = 0;
    bool questionBefore = false;
};

inline bool WriteQuiz(const std::filesystem::path& path, int lineCount, Values values, int blocks = 1,
                      int questionsPerBlock = 30000, Section section = {})
{
    std::ofstream out(path, std::ios::binary);
    out << "' Generated for the benchmarks\r\nKESTRELON=VER10\r\nDELIMITER=\";\"\r\nNONEOFABOVE=Y\r\n"
        << "DEFAULT=all\r\nDATA=OBJECT\r\nGenerated Elements;Symbol;Atomic number;Group;Period;State\r\n";
    static const char* const kStates[] = {"Solid", "Liquid", "Gas", "Plasma", "Gel", "Foam", "Glass"};
    for (int i = 1; i <= lineCount; ++i) {
        if (values == Values::AllSame)
            out << "Element " << i << ";Xx;1;1;1;Solid\r\n";
        else
            out << "Element " << i << ";E" << i << ';' << i << ';' << (i % 18 + 1) << ';' << (i % 7 + 1) << ';'
                << kStates[i % 7] << "\r\n";
    }
    out << "\r\nANSWER\r\nCATEGORY 1 The chemical symbol of [OBJ] is [ANS].\r\nThe [CAT] of [OBJ] is [ANS].\r\n"
        << "QUESTIONS\r\n";
    const int first = section.questionBefore ? 2 : 1;
    if (section.questionBefore)
        out << "1 The first question, about [OBJ]?\r\n";
    for (int i = 0; i < section.categoryLines; ++i)
        out << "CATEGORY " << i % 5 + 1 << " Which is the [CAT] of [OBJ], template " << i << "?\r\n";
    for (int b = 0; b < blocks; ++b)
        out << b * questionsPerBlock + first << '-' << (b + 1) * questionsPerBlock + first - 1
            << " What is the [CAT] of [OBJ]?\r\n";
    out << "SCORES\r\n";
    return static_cast<bool>(out.flush());
}

}  // namespace kestrelon
