#pragma once
// The random source of the option draw: a uniform single-precision value in [0, 1),
// and the whole numbers drawn from it.

#include <cstdint>
#include <optional>
#include <random>

namespace kestrelon {

class RandomSource {
public:
    // With a fixed seed the sequence is reproducible: seedFromClock() then leaves
    // the sequence running instead of restarting it, so a whole session is one
    // sequence from the seed.
    explicit RandomSource(std::optional<std::uint32_t> fixedSeed = std::nullopt);

    // Starts a new sequence from the current time (no effect with a fixed seed).
    void seedFromClock();

    // The next value r, 0 <= r < 1, from 24 random bits, so the same seed gives the
    // same values on every platform.
    float next();

private:
    std::mt19937 m_engine;
    bool m_fixed;
};

// low + floor((high - low + 1) * r) for the next r of random; low when high = low - 1.
int RandomInt(RandomSource& random, int low, int high);

}  // namespace kestrelon
