// Our per-frame distance against the reference geodesic solver, on the kind
// of pairs the park produces: a target and a device within 2 km of each other.
#include "location/geodesy.h"

#include <benchmark/benchmark.h>
#include <GeographicLib/Geodesic.hpp>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <random>

namespace {

// Raised by the replaced operator new at the end of the file, so it counts for the whole process;
// a benchmark must compare two readings.
std::atomic<std::size_t> gAllocations{0};

struct Pair {
    double lat1, lon1, lat2, lon2;
};

constexpr std::size_t kPairs = 4096;  // power of two: the index wraps with a mask

// Built on the first call from a fixed seed, so both benchmarks time the same pairs in the same
// order.
const std::array<Pair, kPairs>& pairs() {
    static const std::array<Pair, kPairs> all = [] {
        constexpr double kLat = 35.19, kLon = 129.04, kMetresPerDegree = 110940.0;
        // A degree of longitude shrinks with the cosine of the latitude: at 35.19 that is about
        // 0.817, so 110940 m becomes roughly 90.7 km.
        const double lonScale = std::cos(kLat * std::numbers::pi / 180);
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> radius(0, 2000), turn(0, 2 * std::numbers::pi);
        auto point = [&](double& lat, double& lon) {
            // The radius is measured from the centre, so two points on opposite sides can lie up
            // to 4 km apart.
            const double r = radius(rng), t = turn(rng);
            lat = kLat + r * std::cos(t) / kMetresPerDegree;
            lon = kLon + r * std::sin(t) / (kMetresPerDegree * lonScale);
        };
        std::array<Pair, kPairs> out{};
        for (auto& p : out) {
            point(p.lat1, p.lon1);
            point(p.lat2, p.lon2);
        }
        return out;
    }();
    return all;
}

void BM_ours(benchmark::State& state) {
    const auto& ps = pairs();
    std::size_t i = 0;
    // Read after pairs() has built its table, which keeps that setup out of the difference.
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        const Pair& p = ps[i++ & (kPairs - 1)];
        benchmark::DoNotOptimize(geo::distance(p.lat1, p.lon1, p.lat2, p.lon2));
    }
    state.counters["allocations"] = double(gAllocations.load() - before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ours);

void BM_geographiclib(benchmark::State& state) {
    // Uses the same ellipsoid as geo::distance and is built before the loop, so its setup is not
    // timed.
    const GeographicLib::Geodesic g(geo::kSemiMajorAxis, geo::kFlattening);
    const auto& ps = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = ps[i++ & (kPairs - 1)];
        double s12;
        g.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
        benchmark::DoNotOptimize(s12);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_geographiclib);

}  // namespace

// Counting replacements: the distance runs every frame and must never allocate.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for running out of memory, so zero bytes
    // become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
