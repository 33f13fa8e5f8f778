// Naming a place from its coordinate: the nearest town of the place-name
// data, asked for each end of every recorded trip and for the maps' labels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "bench/Measured.h"
#include "platform/maps/OfflineGeocoder.h"
#include "platform/maps/PlaceIndex.h"

using bench_measure::seconds;

namespace {
// Coordinates where people drive: within about 20 km of a town of the data,
// drawn from a fixed seed so every run asks the same.
std::vector<std::pair<double, double>> placesNearTowns(const PlaceIndex& index, std::size_t count) {
    std::mt19937 random(35);
    std::uniform_real_distribution<double> latitude(-60, 70), longitude(-180, 180), jitter(-0.2, 0.2);
    std::vector<std::pair<double, double>> places;
    while (places.size() < count) {
        const auto town = index.nearest(latitude(random), longitude(random));
        places.emplace_back(std::clamp(town->latitude + jitter(random), -90.0, 90.0),
                            std::clamp(town->longitude + jitter(random), -180.0, 180.0));
    }
    return places;
}

void NearestTown(benchmark::State& state) {
    std::string error;
    const auto index = PlaceIndex::load(OfflineGeocoder::defaultPlaceNamesFolder(), &error);
    if (!index) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto places = placesNearTowns(*index, 100000);
    double total = 0;
    for (auto _ : state) {
        const double w = seconds([&] {
            for (const auto& [latitude, longitude] : places) benchmark::DoNotOptimize(index->nearest(latitude, longitude));
        });
        state.SetIterationTime(w);
        total += w;
    }
    state.counters["towns"] = double(index->size());
    state.counters["us_per_lookup"] = total / double(state.iterations()) / double(places.size()) * 1e6;
}
BENCHMARK(NearestTown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
