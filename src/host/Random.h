#pragma once
// The one uniform random source of the game, in [0, 1); seedable for reproducible runs.
#include <cstdint>
#include <random>

namespace host {

class Random {
  public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}

    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform in [0, 1).
    double next() { return std::generate_canonical<double, 53>(engine_) * kBelowOne; }

  private:
    // generate_canonical may return exactly 1.0 on some libraries; keep the interval half-open.
    static constexpr double kBelowOne = 0.99999999999999989;
    std::mt19937_64 engine_;
};

}  // namespace host
