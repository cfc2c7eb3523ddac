#pragma once
// A fuzz target: a named function that takes any bytes and aborts (through Check) when a property
// fails. With MC_FUZZ each target is a libFuzzer program; in every build the tests replay the
// regression inputs under tests/fuzz through every target.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

using Target = void (*)(std::string_view input);

// Every target linked into the program, by name.
std::map<std::string, Target>& Targets();

struct Registration {
  Registration(const char* name, Target target) { Targets()[name] = target; }
};

// Aborts with `what` on stderr when `holds` is false: the fuzzer keeps the input that did it.
void Check(bool holds, const char* what);

// Quiet log, an in-memory store, a fixed clock and seed, a private data folder: the same start for
// every input.
void PrepareProcess();

}  // namespace fuzz

#define MC_FUZZ_TARGET(name)                                              \
  static void name##Run(std::string_view input);                          \
  static const ::fuzz::Registration name##Registration(#name, name##Run); \
  static void name##Run(std::string_view input)
