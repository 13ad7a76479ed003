#include "score.h"

#include "numbers.h"

#include <cmath>
#include <limits>

namespace kestrelon {

namespace {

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

}  // namespace

void Score::countRight() { Increment(m_right); }

void Score::countWrong() { Increment(m_wrong); }

void Score::reset()
{
    m_right = 0;
    m_wrong = 0;
}

long long Score::percent() const
{
    if (m_wrong == 0)
        return 100;
    const double total = static_cast<double>(m_right) + m_wrong;
    return RoundHalfEven(m_right / total * 100);
}

Text Score::grade() const
{
    struct Grade { long long atLeast; const char* text; };
    static constexpr Grade kGrades[] = {
        {98, "A+"}, {94, "Grade A"}, {90, "Grade A-"}, {86, "Grade B+"}, {83, "Grade B"},
        {79, "Grade B-"}, {75, "Grade C+"}, {70, "Grade C"}};
    const long long share = percent();
    if (share == 100)
        return u"Perfect Score";
    for (const auto& grade : kGrades)
        if (share >= grade.atLeast)
            return FromAscii(grade.text);
    return u"Practice more.";
}

Text Score::counts() const
{
    return DecimalText(m_right) + u" right, and " + DecimalText(m_wrong) + u" wrong.  (" + DecimalText(percent())
         + u"%). " + grade();
}

Text Score::line() const
{
    return u" Test completed.  Score: " + counts();
}

Text Score::practiceLine() const
{
    return u" Practice pass.  Score: " + counts();
}

}  // namespace kestrelon
