/*
 * Draws floats from a Mersenne Twister, seeded by the caller or from the clock, and scales them to
 * whole numbers.
 */
#include "random.h"

#include <chrono>
#include <cmath>

namespace kestrelon {

RandomSource::RandomSource(std::optional<std::uint32_t> fixedSeed)
    : m_engine(fixedSeed.value_or(0)), m_fixed(fixedSeed.has_value())
{
    seedFromClock();
}

void RandomSource::seedFromClock()
{
    if (m_fixed)
        return;
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    m_engine.seed(seed);
}

float RandomSource::next()
{
    // Dropping 8 of 32 bits leaves 24, which a float holds exactly, so the result cannot round up
    // to 1.
    return static_cast<float>(m_engine() >> 8) * 0x1p-24f;
}

int RandomInt(RandomSource& random, int low, int high)
{
    // Computed in double so that a wide range cannot overflow int.
    const double span = static_cast<double>(high) - low + 1;
    return low + static_cast<int>(std::floor(span * random.next()));
}

}  // namespace kestrelon
