// Digit-string arithmetic on amounts of growing length (multiplication is quadratic, division
// subtracts up to nine times per quotient digit).
#include <benchmark/benchmark.h>

#include <string>

#include "rewards/string_operation.h"

namespace {

using Velnora::ToolUtil::StringOperation;

// A number of `digits` digits, no leading zero.
std::string Digits(int digits, char seed) {
  std::string s;
  for (int i = 0; i < digits; ++i) s += static_cast<char>('1' + (seed + i * 7) % 9);
  return s;
}

void BM_Add(benchmark::State& state) {
  const std::string a = Digits(static_cast<int>(state.range(0)), 3),
                    b = Digits(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) benchmark::DoNotOptimize(StringOperation::Add(a, b));
}
BENCHMARK(BM_Add)->Arg(6)->Arg(18)->Arg(100);

void BM_Mut(benchmark::State& state) {
  const std::string a = Digits(static_cast<int>(state.range(0)), 3),
                    b = Digits(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) benchmark::DoNotOptimize(StringOperation::Mut(a, b));
}
BENCHMARK(BM_Mut)->Arg(6)->Arg(18)->Arg(100);

void BM_Des(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string a = Digits(n, 3), b = Digits(n / 2 > 0 ? n / 2 : 1, 5);
  for (auto _ : state) benchmark::DoNotOptimize(StringOperation::Des(a, b));
}
BENCHMARK(BM_Des)->Arg(6)->Arg(18)->Arg(100);

}  // namespace
