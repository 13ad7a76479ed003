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
    // 87.5 has floor 87, which is odd, so it becomes 88; 62.5 has floor 62, which is even, and
    // stays.
    const double lower = std::floor(value);
    const double diff = value - lower;
    auto result = static_cast<long long>(lower);
    if (diff > 0.5 || (diff == 0.5 && result % 2 != 0))
        ++result;
    return result;
}

}  // namespace

void Score::countRight()
{
    Increment(m_right);
}

void Score::countWrong()
{
    Increment(m_wrong);
}

void Score::reset()
{
    m_right = 0;
    m_wrong = 0;
}

long long Score::percent() const
{
    // Also keeps a score with no answers yet from dividing by zero.
    if (m_wrong == 0)
        return 100;
    // Added as doubles, since two counters near their maximum would overflow 32 bits.
    const double total = static_cast<double>(m_right) + m_wrong;
    return RoundHalfEven(m_right / total * 100);
}

Text Score::grade(const Language& language) const
{
    struct Grade {
        long long atLeast;
        TextView text;
    };
    static constexpr Grade kGrades[] = {{98, N_(u"A+")},       {94, N_(u"Grade A")}, {90, N_(u"Grade A-")},
                                        {86, N_(u"Grade B+")}, {83, N_(u"Grade B")}, {79, N_(u"Grade B-")},
                                        {75, N_(u"Grade C+")}, {70, N_(u"Grade C")}};
    const long long share = percent();
    if (share == 100)
        return TrIn(language, u"Perfect Score");
    for (const auto& grade : kGrades)
        if (share >= grade.atLeast)
            return TrIn(language, grade.text);
    return TrIn(language, u"Practice more.");
}

Text Score::counts(const Language& language) const
{
    // TRANSLATORS: the counts of a pass; {grade} is one of the grades ("Grade B+").
    return Format(TrIn(language, u"{right} right, and {wrong} wrong.  ({percent}%). {grade}"),
                  {{u"right", DecimalText(m_right)},
                   {u"wrong", DecimalText(m_wrong)},
                   {u"percent", DecimalText(percent())},
                   {u"grade", grade(language)}});
}

Text Score::line(const Language& language) const
{
    // TRANSLATORS: the score line at the end of a pass, among the quiz's own texts.
    // The leading blank sets it off from the window's edge.
    return Format(TrIn(language, u" Test completed.  Score: {right} right, and {wrong} wrong.  ({percent}%). {grade}"),
                  {{u"right", DecimalText(m_right)},
                   {u"wrong", DecimalText(m_wrong)},
                   {u"percent", DecimalText(percent())},
                   {u"grade", grade(language)}});
}

Text Score::practiceLine(const Language& language) const
{
    // TRANSLATORS: the score line of a practice pass over the questions last missed.
    return Format(TrIn(language, u" Practice pass.  Score: {right} right, and {wrong} wrong.  ({percent}%). {grade}"),
                  {{u"right", DecimalText(m_right)},
                   {u"wrong", DecimalText(m_wrong)},
                   {u"percent", DecimalText(percent())},
                   {u"grade", grade(language)}});
}

}  // namespace kestrelon
