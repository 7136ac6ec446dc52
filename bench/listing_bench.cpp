// Reading a large listing: about 10 MB of HP-29C programs that use every
// code, written by the listing writer and read back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "programs/program_library.h"

using namespace brambling;

namespace {

std::string largeListing(const ProgramMemory& memory, std::size_t targetBytes) {
  std::vector<CalculatorProgram> programs;
  std::string text;
  int code = 0;
  while (text.size() < targetBytes) {
    programs.clear();
    for (int n = 0; n < 100; ++n) {
      CalculatorProgram program{
          static_cast<int>(programs.size()) + 1, "Programm mit Namen", {}, {}};
      for (int step = 0; step < memory.steps; ++step) {
        program.steps.push_back(static_cast<StepCode>(code++ % 256));
      }
      programs.push_back(std::move(program));
    }
    text += ProgramLibrary::format(programs, memory);
  }
  return text;
}

void parseLargeListing(benchmark::State& state, const ProgramMemory& memory) {
  const std::string text = largeListing(memory, 10'000'000);
  std::size_t programs = 0;
  for (auto _ : state) {
    const auto result = ProgramLibrary::parse(text, memory, nullptr);
    programs = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["programs"] = static_cast<double>(programs);
  state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
}

void parseDocumentOfLargeListing(benchmark::State& state, const ProgramMemory& memory) {
  const std::string text = largeListing(memory, 10'000'000);
  for (auto _ : state) {
    const auto document = ProgramLibrary::parseDocument(text, memory, nullptr);
    benchmark::DoNotOptimize(document.blocks.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void formatLargeListing(benchmark::State& state, const ProgramMemory& memory) {
  const auto programs = ProgramLibrary::parse(largeListing(memory, 10'000'000), memory, nullptr);
  for (auto _ : state) {
    const std::string text = ProgramLibrary::format(programs, memory);
    benchmark::DoNotOptimize(text.data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(parseLargeListing, hp25, ProgramMemory::hp25())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseLargeListing, hp29, ProgramMemory::hp29())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseDocumentOfLargeListing, hp29, ProgramMemory::hp29())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(formatLargeListing, hp29, ProgramMemory::hp29())->Unit(benchmark::kMillisecond);
