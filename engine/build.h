#pragma once
// The quiz object: everything about one opened quiz file. It reads the file's header
// with load(), keeps the data lines in memory, reads the question section one block
// at a time (from memory: the file is closed once loaded), builds the questions,
// scores the answers and writes all of it straight into the window's elements.
//
// The window's commands drive it through load(), SetCatLoc(), DisplayQuestion(),
// ResetScore() and vDefault; the rest of the public face lets tests look at what it
// holds and check the parsing and filling on their own.
//
// Failures are results, never exceptions or dialogs: load() returns false, and a
// question that cannot be read ends the pass. The only box the engine opens is the
// explanation of a wrong answer.

#include "quizwindow.h"
#include "linetable.h"
#include "loaderror.h"
#include "loadobserver.h"
#include "random.h"
#include "text.h"
#include "textstream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrelon {

class Build {
public:
    // The most data lines a quiz may hold; a file with more is not a valid quiz.
    static constexpr std::size_t kMaxDataLines = 32767;
    // A column with at most this many different values has its wrong options drawn
    // directly from its lines, value by value.
    static constexpr std::size_t kFewValues = 4;

    // window and random must outlive the object.
    Build(QuizWindow& window, RandomSource& random);
    ~Build();

    // The category asked about: a category name as in the File menu, or "all" in any
    // letter case. Set by the file's first "DEFAULT=" line while empty, and by the
    // category commands; survives reloads.
    Text vDefault;

    // Opens the quiz file and reads it up to and including its "QUESTIONS" line,
    // setting the window's title and category items. False when the file is missing,
    // unreadable or not a valid quiz; what was read before the failure stays.
    bool load(const Text& Filename);

    // Why the last load() failed and at which line; empty after a success.
    const LoadError& loadError() const { return m_error; }
    // How the file of the last load() was read.
    TextEncoding encoding() const { return m_encoding; }

    // Told of every line read from now on, with what it was taken for; null for
    // none. observer must outlive its use.
    void setObserver(LoadObserver* observer) { m_observer = observer; }

    // How the next question block ended when it was read.
    enum class BlockEnd { Block, EndOfFile, EmptyLine, Scores };
    // Reads the next question block: its templates and its numbers. Anything but
    // Block ends the question section; the score line is the caller's to show.
    BlockEnd readBlock();

    // Selects the category column from a name: "all" (any case) for all categories,
    // otherwise the first category item whose caption equals vcat. An empty name or
    // one that matches nothing leaves the selection as it was.
    void SetCatLoc(const Text& vcat);

    // One step of the question cycle: scores the question on screen unless same is
    // true, then asks the next question (same: the current one again), or shows the
    // score line and reloads the file at the end of a pass.
    void DisplayQuestion(bool same);

    void ResetScore();

    // Parts of the cycle that tests check on their own. Question-line parsing:
    // writes the block's first and last numbers where they can be read (others keep
    // their values) and returns the text after the first blank, or the whole line
    // when there is none.
    Text GetQuestion(const Text& s, std::int16_t& start, std::int16_t& finish) const;
    // The column of the current question; seed draws a new one in all-categories
    // mode. Never below 2: with no category selected the quiz asks as for all.
    std::int16_t CatLoc(bool seed);
    // Fills [OBJ], [CAT] and [ANS]; always ends (see build.cpp).
    static Text AddFields(const Text& s, const Text& vobj, const Text& vcat, const Text& vans);

    // What the quiz holds, for front ends and tests to look at.
    std::int32_t rightCount() const { return RightCount; }
    std::int32_t wrongCount() const { return WrongCount; }
    std::int16_t correctPosition() const { return CorrectPosition; }
    std::int16_t questionNumber() const { return QuestionNumber; }
    std::int16_t catLocation() const { return CatLocation; }
    std::int16_t catCount() const { return CatCount; }
    const Text& delimiter() const { return Delimiter; }
    const Text& noneOfAbove() const { return NoneOfAbove; }
    const Text& answerTemplate(int index) const { return AnswerTemplates.at(index); }
    std::vector<Text> allLines() const { return AllLines.lines(); }
    std::vector<Text> unaskedLines() const;
    const Text& currentLine() const { return CurrentLine; }
    bool isLoaded() const { return m_loaded; }

private:
    // The steps of DisplayQuestion. LoadQuestion is true when a question was
    // written to the window.
    bool LoadQuestion(bool same);
    void DisplayAnswer();
    void ShowAnswers(bool b);
    void DisplayScores();
    std::int16_t GetQuestionData();
    void GetAnswerData();
    // A template filled from the current line in column c.
    Text fillFromCurrentLine(const Text& templ, std::int16_t c) const;

    bool fail(LoadFailure failure, std::size_t line, Text detail = {});
    std::size_t lineNumber() const { return QuizStream->lineNumber(); }
    void note(LineRole role, const Text& line) const
    {
        if (m_observer)
            m_observer->line(lineNumber(), role, line);
    }
    void note(LineRole role, std::string_view line) const
    {
        if (m_observer)
            m_observer->line(lineNumber(), role, Decode(line, m_encoding));
    }
    bool readHeader();
    bool readAnswerBlock();
    bool readDataBlock();
    void fillUnasked();
    // Field c of data line index, as the file's bytes, without its leading blanks.
    std::string_view valueOf(std::size_t index, std::int16_t c) const
    {
        return LTrimBytes(m_delimiterBytes.field(AllLines[index], c));
    }
    // The different values of a column and the lines that hold each, when there are
    // few; counted once per load, on the column's first question.
    // With many, every line's value as a number instead (ColumnIds), the same for
    // the same value: a draw compares numbers, not fields cut anew from their lines.
    struct ColumnValues {
        // Declared, so that clang finds it constructible inside Build's definition.
        ColumnValues() {}
        bool many = false;
        std::vector<std::string_view> values;  // as the file's bytes
        std::vector<std::vector<std::int16_t>> lines;  // indices into AllLines, by value
    };
    struct ColumnIds {
        std::vector<std::int32_t> ids;                   // by line
        std::unordered_map<std::string_view, std::int32_t> idOf;
    };
    const ColumnValues& columnValues(std::int16_t c);
    // One wrong option's line: a value other than the answer and the earlier picks
    // where the column has one, else other than the answer, else the answer.
    std::int16_t drawPick(std::int16_t c, std::string_view answer, std::span<const std::string_view> earlier);
    void setCategoryMenu();
    // Reads the category number of a "CATEGORY " line (characters 10 and 11);
    // nothing when it is not a number from 0 to 20.
    static std::optional<int> categoryNumber(const Text& line);
    // The text of the question number: a blank, or a minus for negative numbers.
    static Text numberText(std::int16_t number);

    QuizWindow& m_window;
    RandomSource& m_random;

    std::unique_ptr<TextStream> QuizStream;
    Text NoneOfAbove;
    Text Delimiter;
    std::int16_t CatCount = 0;
    std::int16_t CatLocation = 0;
    std::array<Text, 21> AnswerTemplates;
    Text Section;
    Text DataObject;
    std::array<Text, 21> QuestionTemplates;
    Text FieldNames;
    Text CurrentLine;  // decoded, for the placeholders
    std::int16_t m_currentIndex = 0;  // into AllLines
    // The data lines of the four options, as indices into AllLines.
    std::array<std::int16_t, 5> DistractorLines{};
    std::int16_t QuestionNumber = 0;
    std::int16_t CorrectPosition = 0;
    // Counts are wider than the positions: they run on past 32,767 answers and stop
    // at their maximum instead of wrapping.
    std::int32_t RightCount = 0;
    std::int32_t WrongCount = 0;
    std::int16_t RangeStart = 0;
    std::int16_t RangeFinish = 0;
    LineTable AllLines;
    ByteDelimiter m_delimiterBytes;  // Delimiter as the data lines hold it
    // The lines not yet asked in this pass, as indices into AllLines: a copy of
    // every line made each load twice as slow.
    std::vector<std::int16_t> UnaskedLines;
    std::int16_t RandomCat = 0;
    std::array<std::optional<ColumnValues>, 12> m_columns;
    std::array<ColumnIds, 12> m_columnIds;  // of the columns of many values
    std::size_t m_pickCount = 4;
    // The four captions of the question on screen: an option showing the right
    // answer's caption is right wherever it stands.
    std::array<Text, 5> m_captions;

    // Whether the last load() succeeded: a failed object asks nothing from what it
    // read before the failure.
    bool m_loaded = false;
    LoadError m_error;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    LoadObserver* m_observer = nullptr;
    // A line that explains a later failure better than the failure itself: a
    // DATA= line with blanks around OBJECT, a QUESTIONS line an ANSWER block took.
    LoadError m_suspect;
    // Whether the question on screen still waits to be scored. A pass that ends
    // without a score line leaves the last question showing, already scored.
    bool m_awaitingAnswer = false;
};

}  // namespace kestrelon
