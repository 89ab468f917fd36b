// Benchmark entry: quiet log, game component types registered.
#include <benchmark/benchmark.h>

#include "core/game_components.h"
#include "engine/log.h"

int main(int argc, char** argv) {
  RegisterGameComponents();
  engine::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
