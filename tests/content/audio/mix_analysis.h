#pragma once
// Measures of a mix for the sound tests: peak, RMS in dBFS, and energy in a frequency band
// through RBJ biquad filters (two in a row at each edge, so a band's skirt falls at 24 dB an
// octave). Mono or interleaved stereo; a stereo mix is measured on the mean of its sides.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace Shadehold::Testing {

class Biquad {
public:
    static Biquad LowPass(double hz, int rate) { return Make(hz, rate, true); }
    static Biquad HighPass(double hz, int rate) { return Make(hz, rate, false); }

    double operator()(double x) {
        const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    static Biquad Make(double hz, int rate, bool low) {
        const double w = 2 * std::numbers::pi * hz / rate;
        const double alpha = std::sin(w) / (2 * std::numbers::sqrt2 / 2 * 2);  // Q = 1/sqrt(2)
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        Biquad f;
        f._b0 = (low ? (1 - c) / 2 : (1 + c) / 2) / a0;
        f._b1 = (low ? 1 - c : -(1 + c)) / a0;
        f._b2 = f._b0;
        f._a1 = -2 * c / a0;
        f._a2 = (1 - alpha) / a0;
        return f;
    }

    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// The mean of the two sides of interleaved stereo.
inline std::vector<float> MonoOf(std::span<const float> stereo) {
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    return mono;
}

inline float Peak(std::span<const float> x) {
    float peak = 0;
    for (const float v : x) peak = std::max(peak, std::abs(v));
    return peak;
}

inline double Energy(std::span<const float> x) {
    double sum = 0;
    for (const float v : x) sum += double(v) * v;
    return sum;
}

// RMS in dB of full scale; -inf for silence.
inline double RmsDbfs(std::span<const float> x) {
    if (x.empty()) return -INFINITY;
    return 10 * std::log10(Energy(x) / double(x.size()));
}

// The energy of `mono` between `lowHz` and `highHz` (0: no lower edge).
inline double BandEnergy(std::span<const float> mono, int rate, double lowHz, double highHz) {
    Biquad high1 = Biquad::HighPass(std::max(lowHz, 1.0), rate);
    Biquad high2 = Biquad::HighPass(std::max(lowHz, 1.0), rate);
    Biquad low1 = Biquad::LowPass(highHz, rate);
    Biquad low2 = Biquad::LowPass(highHz, rate);
    double sum = 0;
    for (const float v : mono) {
        double y = low2(low1(v));
        if (lowHz > 0) y = high2(high1(y));
        sum += y * y;
    }
    return sum;
}

// The share of the energy below `hz`.
inline double ShareBelow(std::span<const float> mono, int rate, double hz) {
    const double total = Energy(mono);
    return total > 0 ? BandEnergy(mono, rate, 0, hz) / total : 0;
}

inline double Db(double energyRatio) {
    return 10 * std::log10(std::max(energyRatio, 1e-30));
}

}  // namespace Shadehold::Testing
