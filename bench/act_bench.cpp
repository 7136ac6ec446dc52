// Speed of the ACT chip on a microcode loop that mixes whole-word
// arithmetic, tests, jumps, pointer and data-register instructions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "actasm/assembler.h"
#include "processor/act.h"

namespace {

constexpr const char* loopSource = R"(
  top:  a = a + 1 [w]
        c = a + c [w]
        c -> data register 3
        if a >= c [x] goto skip
        shift right b [w]
  skip: data register 3 -> c
        b exchange c [m]
        p = p + 1
        a = a - c [ms]
        if nc goto top
        load constant 5
        if p != 5 goto top
        c = 0 [w]
        goto top
)";

brambling::ACT makeChip() {
  const auto assembly = brambling::actasm::assemble(loopSource);
  if (!assembly.ok()) {
    for (const auto& error : assembly.errors)
      std::cerr << "line " << error.line << ": " << error.message << "\n";
    std::abort();
  }
  return brambling::ACT(assembly.rom, 48);
}

void executeCycle(benchmark::State& state) {
  auto chip = makeChip();
  constexpr int burst = 3200;  // one second of the fastest model
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) chip.executeCycle();
    benchmark::DoNotOptimize(chip.a);
  }
  state.counters["cycles/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * burst, benchmark::Counter::kIsRate);
}
BENCHMARK(executeCycle);

}  // namespace
