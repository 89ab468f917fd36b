// The real program, run from this build folder as `molbane --measure` (a round played headless,
// every measured frame drawn by the desktop painter on a software renderer). Targets:
//  - process start to the first lobby frame drawn: under 40 ms (counter "startup_ms", the
//    median of the runs; run with `--measure --frames 1`, which stops after that frame);
//  - peak resident memory while playing: under 50 MB (counter "peak_mb", whole measure runs).
// Skipped when the program is not beside the benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Program() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path program = self.parent_path() / "molbane";
  return std::filesystem::exists(program, ec) ? program.string() : std::string();
}

// Runs the program with `args` and returns the number after `label` in what it prints; -1 when
// it printed none.
double RunAndRead(const std::string& program, const std::string& args, const std::string& label) {
  const std::string command = "'" + program + "' " + args + " 2>/dev/null";
  std::FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  double value = -1;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    const std::string text = line;
    if (const size_t at = text.find(label); at != std::string::npos) value = std::stod(text.substr(at + label.size()));
  }
  pclose(out);
  return value;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ProgramStartToFirstLobbyFrame(benchmark::State& state) {
  const std::string program = Program();
  if (program.empty()) return state.SkipWithError("molbane is not beside the benchmark");
  std::vector<double> startup;
  for (auto _ : state) {
    const double ms = RunAndRead(program, "--measure --frames 1", "first lobby frame drawn:");
    if (ms < 0) return state.SkipWithError("molbane --measure printed no start-up figure");
    startup.push_back(ms);
  }
  state.counters["startup_ms"] = Median(startup);
}
BENCHMARK(BM_ProgramStartToFirstLobbyFrame)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_ProgramPeakMemoryWhilePlaying(benchmark::State& state) {
  const std::string program = Program();
  if (program.empty()) return state.SkipWithError("molbane is not beside the benchmark");
  std::vector<double> peak;
  for (auto _ : state) {
    const double mb = RunAndRead(program, "--measure", "peak resident memory:");
    if (mb < 0) return state.SkipWithError("molbane --measure printed no memory figure");
    peak.push_back(mb);
  }
  state.counters["peak_mb"] = Median(peak);
}
BENCHMARK(BM_ProgramPeakMemoryWhilePlaying)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
