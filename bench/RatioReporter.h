/*
 * Passes results on to the console while keeping one time per benchmark name, then divides those
 * times pair by pair once everything has run. RunWithRatios is the entry point and gives the pairs
 * to the reporter. Names in a pair must match the reported ones exactly, arguments included.
 */
#pragma once
// Runs the registered benchmarks and then prints, for each pair, the time of a measurement
// against its reference run in the same process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zo {

using TRatioPairs = std::vector<std::pair<std::string, std::string>>;

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit TRatioReporter(TRatioPairs APairs) : FPairs(std::move(APairs)) {}

  void ReportRuns(const std::vector<Run>& ARuns) override {
    ConsoleReporter::ReportRuns(ARuns);
    // Aggregates such as means are left out, and a repeated name keeps its last time. Times come
    // in each benchmark's own unit, so both names of a pair need the same one.
    for (const Run& run : ARuns)
      if (run.run_type == Run::RT_Iteration) FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A pair prints nothing if a filter kept either benchmark from running.
    for (const auto& [name, reference] : FPairs) {
      const auto measured = FTimes.find(name);
      const auto base = FTimes.find(reference);
      if (measured != FTimes.end() && base != FTimes.end() && base->second > 0)
        std::printf("%s / %s = %.2f\n", name.c_str(), reference.c_str(), measured->second / base->second);
    }
  }

 private:
  TRatioPairs FPairs;
  std::map<std::string, double> FTimes;
};

inline int RunWithRatios(int argc, char** argv, TRatioPairs APairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter(std::move(APairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zo
