#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

// How a case times the project's work beside its yardstick.
namespace bench_measure {
inline double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sums of the project's and the yardstick's times over the iterations.
struct Measured {
    double work = 0;
    double reference = 0;
    void add(benchmark::State& state, double w, double r) {
        state.SetIterationTime(w);
        work += w;
        reference += r;
    }
    void report(benchmark::State& state) const {
        const double n = double(state.iterations());
        state.counters["reference_ms"] = reference / n * 1e3;
        state.counters["ratio"] = reference > 0 ? work / reference : 0;
    }
};
}  // namespace bench_measure
