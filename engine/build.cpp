#include "build.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kestrelon {

namespace {

constexpr TextView kMagic = u"KESTRELON=VER10";
constexpr TextView kCategoryLine = u"CATEGORY ";
constexpr TextView kNoneOfTheAbove = u"None of the above";
// The longest text the format knows; a filled template stops there, so templates
// and values that keep bringing placeholders back cannot grow without bound.
constexpr std::size_t kMaxFilledLength = 32767;

// The text from 1-based position pos to the end; empty when the line is shorter.
Text From(const Text& line, std::size_t pos)
{
    return pos - 1 < line.size() ? line.substr(pos - 1) : Text();
}

// The first character of text, both halves of a pair beyond the Basic Multilingual
// Plane included.
Text FirstCharacter(const Text& text)
{
    const bool pair = text.size() >= 2 && IsHighSurrogate(text[0]);
    return text.substr(0, pair ? 2 : 1);
}

Text Trimmed(const Text& text)
{
    const auto first = text.find_first_not_of(u' ');
    return first == Text::npos ? Text() : text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

bool IsAll(TextView name)
{
    return name.size() == 3 && (name[0] == u'a' || name[0] == u'A')
        && (name[1] == u'l' || name[1] == u'L') && (name[2] == u'l' || name[2] == u'L');
}

void Increment(std::int32_t& counter)
{
    if (counter < std::numeric_limits<std::int32_t>::max())
        ++counter;
}

// Rounds to the nearest whole number, an exact half to the even one.
long long RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    auto result = static_cast<long long>(lower);
    if (diff > 0.5 || (diff == 0.5 && result % 2 != 0))
        ++result;
    return result;
}

const char* GradeText(long long percentage)
{
    struct Grade { long long atLeast; const char* text; };
    static constexpr Grade kGrades[] = {
        {98, "A+"}, {94, "Grade A"}, {90, "Grade A-"}, {86, "Grade B+"}, {83, "Grade B"},
        {79, "Grade B-"}, {75, "Grade C+"}, {70, "Grade C"}};
    if (percentage == 100)
        return "Perfect Score";
    for (const auto& grade : kGrades)
        if (percentage >= grade.atLeast)
            return grade.text;
    return "Practice more.";
}

// Fills placeholders left to right. A value is filled in its turn, but never with
// its own placeholder again, and a bracket that encloses no known tag stays as text:
// so every template ends, however its values look.
class PlaceholderFiller {
public:
    explicit PlaceholderFiller(std::array<TextView, 3> values) : m_values(values) {}

    Text run(TextView s)
    {
        fill(s, 0);
        return std::move(m_out);
    }

private:
    static constexpr std::array<TextView, 3> kTags = {u"OBJ", u"CAT", u"ANS"};

    bool append(TextView part)
    {
        std::size_t room = kMaxFilledLength - m_out.size();
        if (part.size() < room) {
            m_out.append(part);
            return true;
        }
        // The cut must not leave half of a pair at the end.
        if (room > 0 && IsHighSurrogate(part[room - 1]))
            --room;
        m_out.append(part.substr(0, room));
        return false;
    }

    bool fill(TextView s, unsigned active)
    {
        std::size_t pos = 0;
        for (;;) {
            const auto open = s.find(u'[', pos);
            const auto close = open == TextView::npos ? open : s.find(u']', open + 1);
            if (close == TextView::npos)
                return append(s.substr(pos));
            const auto tag = s.substr(open + 1, close - open - 1);
            const auto which = std::find(kTags.begin(), kTags.end(), tag) - kTags.begin();
            const unsigned bit = 1u << which;
            if (which == std::ssize(kTags) || (active & bit) != 0) {
                if (!append(s.substr(pos, open + 1 - pos)))
                    return false;
                pos = open + 1;
                continue;
            }
            if (!append(s.substr(pos, open - pos)) || !fill(m_values[which], active | bit))
                return false;
            pos = close + 1;
        }
    }

    std::array<TextView, 3> m_values;
    Text m_out;
};

}  // namespace

Build::Build(QuizWindow& window, RandomSource& random) : m_window(window), m_random(random) {}

Build::~Build() = default;

bool Build::fail(LoadFailure failure, std::size_t line, Text detail)
{
    // Reading stopped at a limit: that is why the rest of the file seemed missing.
    if (failure != LoadFailure::Missing && failure != LoadFailure::Unreadable && QuizStream) {
        if (QuizStream->limit() == StreamLimit::LineTooLong) {
            failure = LoadFailure::LineTooLong;
            line = QuizStream->limitLine();
            detail.clear();
        } else if (QuizStream->limit() == StreamLimit::FileTooLarge) {
            failure = LoadFailure::FileTooLarge;
            line = 0;
            detail.clear();
        }
    }
    m_error = {failure, line, std::move(detail)};
    QuizStream.reset();  // a failed load keeps the file open no longer
    return false;
}

bool Build::load(const Text& Filename)
{
    m_loaded = false;
    m_error = {};
    m_suspect = {};
    m_random.seedFromClock();
    if (!FileExists(Filename)) {
        std::error_code error;
        const auto path = ToPath(Filename);
        if (path && !path->empty() && std::filesystem::is_directory(*path, error))
            return fail(LoadFailure::Unreadable, 0, u"it is a folder");
        return fail(LoadFailure::Missing, 0);
    }
    // The file read last goes before this one is read, or a reload at the end of a
    // pass of the largest quiz would hold it twice. A failed load asks nothing of it.
    QuizStream.reset();
    AllLines.clear();
    UnaskedLines.clear();
    m_columns = {};
    m_columnIds = {};
    auto stream = std::make_unique<TextStream>(*ToPath(Filename));
    if (!stream->isOpen())
        return fail(LoadFailure::Unreadable, 0, FromUtf8(stream->openError()));
    QuizStream = std::move(stream);
    m_encoding = QuizStream->encoding();
    if (QuizStream->limit() == StreamLimit::FileTooLarge)
        return fail(LoadFailure::FileTooLarge, 0);

    if (QuizStream->AtEndOfStream())
        return fail(LoadFailure::Empty, 0);
    Text line;
    for (;;) {
        if (QuizStream->AtEndOfStream())
            return fail(LoadFailure::CommentsOnly, lineNumber());
        line = QuizStream->ReadLine();
        if (!line.starts_with(u'\''))
            break;
        note(LineRole::Comment, line);
    }
    if (!line.starts_with(kMagic))
        return fail(LoadFailure::NoMagic, lineNumber(), line);
    note(LineRole::Magic, line);

    m_loaded = readHeader();
    // The questions are read from memory, so that an author can save the file while
    // the quiz runs; the end of the pass reads it anew.
    if (m_loaded) {
        m_delimiterBytes = ByteDelimiter(Delimiter, m_encoding);
        QuizStream->CheckRest();
        if (QuizStream->limit() != StreamLimit::None) {
            m_loaded = false;
            return fail(LoadFailure::NoQuestionsLine, 0);  // stands for the limit reached
        }
    } else {
        QuizStream.reset();
    }
    return m_loaded;
}

bool Build::readHeader()
{
    while (!QuizStream->AtEndOfStream()) {
        const Text line = QuizStream->ReadLine();
        if (line.starts_with(u"DELIMITER=")) {
            note(LineRole::Delimiter, line);
            Delimiter = From(line, 11);
            StripQuotes(Delimiter);
        } else if (line.starts_with(u"NONEOFABOVE=")) {
            note(LineRole::NoneOfAbove, line);
            NoneOfAbove = FirstCharacter(From(line, 13));
        } else if (line == u"ANSWER") {
            note(LineRole::Answer, line);
            if (!readAnswerBlock())
                return false;
        } else if (line.starts_with(u"DEFAULT=") && vDefault.empty()) {
            note(LineRole::Default, line);
            vDefault = From(line, 9);
        } else if (line.starts_with(u"SECTION ")) {
            note(LineRole::Section, line);
            Section = From(line, 9);
        } else if (line.starts_with(u"DATA=")) {
            note(LineRole::Data, line);
            DataObject = From(line, 6);
            if (DataObject != u"OBJECT" && Trimmed(DataObject) == u"OBJECT" && !m_suspect)
                m_suspect = {LoadFailure::DataKeyWithBlank, lineNumber(), line};
            if (!readDataBlock())
                return false;
        } else if (line.starts_with(u"QUESTIONS")) {
            note(LineRole::Questions, line);
            // A quiz without data lines can ask nothing: it is not a valid quiz.
            if (AllLines.empty()) {
                if (m_suspect.failure == LoadFailure::DataKeyWithBlank)
                    return fail(m_suspect.failure, m_suspect.line, m_suspect.detail);
                return fail(LoadFailure::NoDataLines, lineNumber());
            }
            SetCatLoc(vDefault);
            if (CatLocation <= 1)
                m_window.setAllChecked(true);
            else
                m_window.setCategoryChecked(CatLocation - 1, true);
            return true;
        } else {
            note(LineRole::Ignored, line);
        }
    }
    if (m_suspect.failure == LoadFailure::QuestionsSwallowed)
        return fail(m_suspect.failure, m_suspect.line, m_suspect.detail);
    return fail(LoadFailure::NoQuestionsLine, lineNumber());
}

bool Build::readAnswerBlock()
{
    const std::size_t start = lineNumber();
    for (int k = 1; k <= CatCount; ++k)
        AnswerTemplates[k].clear();
    if (QuizStream->AtEndOfStream())
        return fail(LoadFailure::AnswerBlockRunsOut, start);
    Text line = QuizStream->ReadLine();
    while (line.starts_with(kCategoryLine)) {
        note(LineRole::AnswerCategory, line);
        if (const auto n = categoryNumber(line))
            AnswerTemplates[*n] = From(line, 12);
        if (QuizStream->AtEndOfStream())
            return fail(LoadFailure::AnswerBlockRunsOut, start);
        line = QuizStream->ReadLine();
    }
    note(LineRole::AnswerDefault, line);
    if (line.starts_with(u"QUESTIONS") && !m_suspect)
        m_suspect = {LoadFailure::QuestionsSwallowed, lineNumber(), line};
    for (int k = 1; k <= CatCount; ++k)
        if (AnswerTemplates[k].empty())
            AnswerTemplates[k] = line;
    return true;
}

bool Build::readDataBlock()
{
    const std::size_t start = lineNumber();
    if (QuizStream->AtEndOfStream())
        return fail(LoadFailure::NoFieldNames, start);
    FieldNames = QuizStream->ReadLine();
    note(LineRole::FieldNames, FieldNames);
    if (DataObject != u"OBJECT")
        return true;

    setCategoryMenu();
    // A later data block starts the table anew: no index of the last may outlive it.
    UnaskedLines.clear();
    // The data lines stay the file's bytes, decoded only when a question shows
    // them; every one takes at least two bytes, a character and its break.
    const auto bytes = QuizStream->bytes();
    const std::size_t first = QuizStream->position();
    AllLines.start(bytes, first, std::min<std::size_t>(kMaxDataLines, (bytes->size - first) / 2 + 1));
    for (;;) {
        if (QuizStream->AtEndOfStream())
            return fail(LoadFailure::DataRunsOut, start);
        const std::string_view line = QuizStream->ReadLineBytes();
        const bool blank = line.find_first_not_of(' ') == std::string_view::npos;  // empty once its blanks go
        if (QuizStream->AtEndOfStream())
            return blank ? fail(LoadFailure::NoQuestionsLine, lineNumber())
                         : fail(LoadFailure::DataRunsOut, start);
        if (blank) {
            note(LineRole::DataEnd, line);
            break;
        }
        if (AllLines.size() == kMaxDataLines)
            return fail(LoadFailure::TooManyDataLines, lineNumber());
        note(LineRole::DataLine, line);
        AllLines.push_back(QuizStream->position());
    }
    fillUnasked();
    return true;
}

void Build::fillUnasked()
{
    UnaskedLines.resize(AllLines.size());
    std::iota(UnaskedLines.begin(), UnaskedLines.end(), std::int16_t{0});
}

std::vector<Text> Build::unaskedLines() const
{
    std::vector<Text> lines;
    lines.reserve(UnaskedLines.size());
    for (const auto index : UnaskedLines)
        lines.push_back(AllLines.text(static_cast<std::size_t>(index)));
    return lines;
}

void Build::setCategoryMenu()
{
    m_window.setTitle(LTrimSpaces(GetField(FieldNames, 1, Delimiter)));
    for (std::int16_t i = 1; i <= 10; ++i) {
        const Text caption = LTrimSpaces(GetField(FieldNames, static_cast<std::int16_t>(i + 1), Delimiter));
        m_window.setCategoryCaption(i, caption);
        m_window.setCategoryVisible(i, !caption.empty());
        if (!caption.empty())
            CatCount = i;
    }
    m_window.setAllVisible(CatCount >= 2);
    m_window.setCategorySeparatorVisible(CatCount >= 1);
}

std::optional<int> Build::categoryNumber(const Text& line)
{
    const auto number = NumberFromText(TextView(line).substr(9, 2));
    if (!number || *number < 0 || *number > 20)
        return std::nullopt;
    return *number;
}

void Build::SetCatLoc(const Text& vcat)
{
    if (IsAll(vcat)) {
        CatLocation = 1;
        return;
    }
    // An empty name would match the captions of the unused items and ask about a
    // column that has no category.
    if (vcat.empty())
        return;
    for (std::int16_t k = 1; k <= 10; ++k) {
        if (m_window.categoryCaption(k) == vcat) {
            CatLocation = static_cast<std::int16_t>(k + 1);
            return;
        }
    }
}

void Build::DisplayQuestion(bool same)
{
    if (!m_loaded) {
        // The file failed to load: try it again rather than ask from a half-read
        // file, and leave the window as it is while it stays broken.
        QuestionNumber = 0;
        if (!load(m_window.filename()))
            return;
    }
    if (!m_window.answerVisible(1))
        ShowAnswers(true);
    else if (!same)
        DisplayAnswer();

    if (LoadQuestion(same)) {
        for (int i = 1; i <= 4; ++i)
            m_window.setAnswerSelected(i, false);
        m_window.setOkEnabled(false);
    } else {
        QuestionNumber = 0;
        load(m_window.filename());
    }
}

void Build::DisplayAnswer()
{
    if (!m_awaitingAnswer || CorrectPosition == 0)
        return;
    m_awaitingAnswer = false;
    bool right = false;
    for (int i = 1; i <= 4; ++i)
        right = right || (m_window.answerSelected(i) && m_captions[i] == m_captions[CorrectPosition]);
    if (right) {
        Increment(RightCount);
        return;
    }
    Increment(WrongCount);
    const std::int16_t c = CatLoc(false);
    m_window.showExplanation(fillFromCurrentLine(AnswerTemplates[c - 1], c));
}

void Build::ShowAnswers(bool b)
{
    m_window.setLogoVisible(!b);
    m_window.setLogoTextVisible(!b);
    for (int i = 1; i <= 4; ++i) {
        m_window.setAnswerVisible(i, b);
        m_window.setLetterVisible(i, b);
    }
}

void Build::DisplayScores()
{
    ShowAnswers(false);
    long long percentage = 100;
    if (WrongCount != 0) {
        const double total = static_cast<double>(RightCount) + WrongCount;
        percentage = RoundHalfEven(RightCount / total * 100);
    }
    m_window.setQuestion(FromAscii(" Test completed.  Score: ") + DecimalText(RightCount)
                         + FromAscii(" right, and ") + DecimalText(WrongCount)
                         + FromAscii(" wrong.  (") + DecimalText(percentage) + FromAscii("%). ")
                         + FromAscii(GradeText(percentage)));
    m_window.setOkEnabled(true);
}

void Build::ResetScore()
{
    RightCount = 0;
    WrongCount = 0;
}

bool Build::LoadQuestion(bool same)
{
    if (!m_loaded)
        return false;

    if (same && QuestionNumber != 0) {
        // The same number again, built anew in the column now selected.
    } else if (QuestionNumber != 0 && QuestionNumber < RangeFinish) {
        ++QuestionNumber;
    } else {
        switch (readBlock()) {
        case BlockEnd::Block:
            break;
        case BlockEnd::Scores:
            DisplayScores();
            QuestionNumber = 0;
            return false;
        case BlockEnd::EndOfFile:
        case BlockEnd::EmptyLine:
            return false;
        }
        QuestionNumber = RangeStart;
    }

    CatLoc(true);
    m_currentIndex = GetQuestionData();
    CurrentLine = AllLines.text(static_cast<std::size_t>(m_currentIndex));
    GetAnswerData();
    CorrectPosition = static_cast<std::int16_t>(RandomInt(m_random, 1, 4));
    if (m_pickCount == 3)
        for (int i = 4; i > CorrectPosition; --i)
            DistractorLines[i] = DistractorLines[i - 1];
    DistractorLines[CorrectPosition] = m_currentIndex;
    const std::int16_t c = CatLoc(false);
    m_window.setQuestion(numberText(QuestionNumber) + u". " + fillFromCurrentLine(QuestionTemplates[c - 1], c));
    for (int i = 1; i <= 4; ++i)
        m_captions[i] = Decode(valueOf(static_cast<std::size_t>(DistractorLines[i]), c), m_encoding);
    if (NoneOfAbove == u"Y" && RandomInt(m_random, 1, 5) <= 2)
        m_captions[4] = Text(kNoneOfTheAbove);
    for (int i = 1; i <= 4; ++i)
        m_window.setAnswerCaption(i, m_captions[i]);
    m_awaitingAnswer = true;
    return true;
}

Build::BlockEnd Build::readBlock()
{
    if (!QuizStream || QuizStream->AtEndOfStream())
        return BlockEnd::EndOfFile;
    Text line = QuizStream->ReadLine();
    if (line.empty()) {
        note(LineRole::SectionEnd, line);
        return BlockEnd::EmptyLine;
    }
    for (int k = 1; k <= CatCount; ++k)
        QuestionTemplates[k].clear();
    if (line.starts_with(u"SCORES")) {
        note(LineRole::Scores, line);
        return BlockEnd::Scores;
    }
    while (line.starts_with(kCategoryLine)) {
        note(LineRole::QuestionCategory, line);
        if (const auto n = categoryNumber(line))
            QuestionTemplates[*n] = LTrimSpaces(From(line, 12));
        if (QuizStream->AtEndOfStream())
            return BlockEnd::EndOfFile;
        line = QuizStream->ReadLine();
    }
    note(LineRole::QuestionLine, line);
    const Text text = GetQuestion(line, RangeStart, RangeFinish);
    for (int k = 1; k <= CatCount; ++k)
        if (QuestionTemplates[k].empty())
            QuestionTemplates[k] = text;
    return BlockEnd::Block;
}

Text Build::GetQuestion(const Text& s, std::int16_t& start, std::int16_t& finish) const
{
    const auto blank = s.find(u' ');
    const auto dash = s.find(u'-');
    if (dash != Text::npos && dash > 0 && blank != Text::npos && dash < blank) {
        if (const auto first = NumberFromText(TextView(s).substr(0, dash)))
            start = *first;
        if (const auto last = NumberFromText(TextView(s).substr(dash + 1, blank - dash - 1)))
            finish = *last;
    } else {
        if (blank != Text::npos && blank > 0)
            if (const auto first = NumberFromText(TextView(s).substr(0, blank)))
                start = *first;
        finish = start;
    }
    return blank == Text::npos ? s : s.substr(blank + 1);
}

std::int16_t Build::GetQuestionData()
{
    if (UnaskedLines.empty())
        fillUnasked();
    const auto m = RandomInt(m_random, 1, static_cast<int>(UnaskedLines.size()));
    const auto it = UnaskedLines.begin() + (m - 1);
    const std::int16_t line = *it;
    UnaskedLines.erase(it);
    return line;
}

const Build::ColumnValues& Build::columnValues(std::int16_t c)
{
    auto& column = m_columns.at(static_cast<std::size_t>(c));
    if (column)
        return *column;
    column.emplace();
    // Stops at the fifth different value: then every pick can be drawn by trying.
    for (std::size_t i = 0; i < AllLines.size() && !column->many; ++i) {
        const std::string_view value = valueOf(i, c);
        const auto found = std::find(column->values.begin(), column->values.end(), value);
        if (found != column->values.end()) {
            column->lines[found - column->values.begin()].push_back(static_cast<std::int16_t>(i));
        } else if (column->values.size() == kFewValues) {
            column->many = true;
        } else {
            column->values.push_back(value);
            column->lines.push_back({static_cast<std::int16_t>(i)});
        }
    }
    if (column->many) {
        column->values.clear();
        column->lines.clear();
        // Each field cut once per load, here.
        ColumnIds& numbered = m_columnIds.at(static_cast<std::size_t>(c));
        numbered.ids.reserve(AllLines.size());
        for (std::size_t i = 0; i < AllLines.size(); ++i) {
            const std::string_view value = valueOf(i, c);
            const auto id = static_cast<std::int32_t>(numbered.idOf.size());
            numbered.ids.push_back(numbered.idOf.try_emplace(value, id).first->second);
        }
    }
    return *column;
}

std::int16_t Build::drawPick(std::int16_t c, std::string_view answer, std::span<const std::string_view> earlier)
{
    const auto taken = [&](std::string_view value) {
        return std::find(earlier.begin(), earlier.end(), value) != earlier.end();
    };
    const ColumnValues& column = columnValues(c);
    const int lineCount = static_cast<int>(AllLines.size());
    if (column.many) {
        // At least four values besides the answer: trying always ends, and every
        // acceptable line is as likely as any other. Values compare as their ids.
        const ColumnIds& numbered = m_columnIds.at(static_cast<std::size_t>(c));
        const auto idOf = [&](std::string_view value) {
            const auto found = numbered.idOf.find(value);
            return found == numbered.idOf.end() ? std::int32_t{-1} : found->second;
        };
        const std::int32_t answerId = idOf(answer);
        std::array<std::int32_t, 4> earlierIds{};
        for (std::size_t i = 0; i < earlier.size() && i < earlierIds.size(); ++i)
            earlierIds[i] = idOf(earlier[i]);
        const auto earlierEnd = earlierIds.begin() + static_cast<std::ptrdiff_t>(std::min(earlier.size(), earlierIds.size()));
        for (;;) {
            const auto m = static_cast<std::int16_t>(RandomInt(m_random, 1, lineCount) - 1);
            const std::int32_t id = numbered.ids[static_cast<std::size_t>(m)];
            if (id != answerId && std::find(earlierIds.begin(), earlierEnd, id) == earlierEnd)
                return m;
        }
    }
    // Few values: draw among the lines of the acceptable values, each line alike.
    const auto draw = [&](auto accept) -> std::optional<std::int16_t> {
        int total = 0;
        for (std::size_t v = 0; v < column.values.size(); ++v)
            if (accept(column.values[v]))
                total += static_cast<int>(column.lines[v].size());
        if (total == 0)
            return std::nullopt;
        int m = RandomInt(m_random, 1, total) - 1;
        for (std::size_t v = 0;; ++v) {
            if (!accept(column.values[v]))
                continue;
            if (m < static_cast<int>(column.lines[v].size()))
                return column.lines[v][m];
            m -= static_cast<int>(column.lines[v].size());
        }
    };
    if (const auto pick = draw([&](std::string_view v) { return v != answer && !taken(v); }))
        return *pick;
    if (const auto pick = draw([&](std::string_view v) { return v != answer; }))
        return *pick;
    return *draw([](std::string_view) { return true; });
}

void Build::GetAnswerData()
{
    const std::int16_t c = CatLoc(false);
    // Values compare as the file's bytes: equal bytes are equal text.
    const std::string_view answer = valueOf(static_cast<std::size_t>(m_currentIndex), c);
    // With many values, four picks as ever, and the one at the right answer's place
    // is dropped; with few, three, which LoadQuestion puts around the right answer.
    m_pickCount = columnValues(c).many ? 4 : 3;
    std::array<std::string_view, 4> picks;  // views into AllLines, which no pick changes
    for (std::size_t i = 0; i < m_pickCount; ++i) {
        const std::int16_t m = drawPick(c, answer, std::span(picks.data(), i));
        DistractorLines[i + 1] = m;
        picks[i] = valueOf(static_cast<std::size_t>(m), c);
    }
}

std::int16_t Build::CatLoc(bool seed)
{
    // No category selected (0) asks as for all categories, as the menu shows.
    const bool allCategories = CatLocation <= 1;
    if (seed && allCategories)
        RandomCat = static_cast<std::int16_t>(RandomInt(m_random, 2, CatCount + 1));
    if (!allCategories)
        return CatLocation;
    return std::max<std::int16_t>(RandomCat, 2);
}

Text Build::AddFields(const Text& s, const Text& vobj, const Text& vcat, const Text& vans)
{
    return PlaceholderFiller({vobj, vcat, vans}).run(s);
}

Text Build::fillFromCurrentLine(const Text& templ, std::int16_t c) const
{
    const Text subject = LTrimSpaces(GetField(CurrentLine, 1, Delimiter));
    const Text category = LTrimSpaces(GetField(FieldNames, c, Delimiter));
    const Text answer = LTrimSpaces(GetField(CurrentLine, c, Delimiter));
    return AddFields(templ, subject, category, answer);
}

Text Build::numberText(std::int16_t number)
{
    return number < 0 ? DecimalText(number) : u' ' + DecimalText(number);
}

}  // namespace kestrelon
