#pragma once
// Runs one hostile quiz file through the window's real commands, with in-memory
// stand-ins for the window and the platform. The fuzz target calls it for every
// input; the regression tests replay the inputs that once failed.
//
// Input layout: the quiz file's bytes, optionally followed by kCommandSeparator and
// a command script (one byte per command, some with one argument byte). Without a
// separator the whole input is the quiz file and a fixed script runs on it, so every
// plain quiz file is a useful seed.
//
// A broken invariant prints what broke and aborts, which the fuzzer reports as a
// crash and a test as a failure.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kestrelon::fuzz {

inline constexpr std::string_view kCommandSeparator = "\n--commands--\n";

// Commands per input are bounded so that every run stays fast.
inline constexpr std::size_t kMaxCommands = 256;

// Quiz files are written into workDir (an existing directory owned by the caller);
// the random source uses a fixed seed so that every failure reproduces.
void RunQuizInput(std::span<const std::uint8_t> input, const std::filesystem::path& workDir);

}  // namespace kestrelon::fuzz
