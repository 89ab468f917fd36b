// Benchmark entry: quiet log, game component types registered.
#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "game/game_components.h"

int main(int argc, char** argv) {
  RegisterGameComponents();
  engine::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
