/*
 * Matches the skill to 0, 1 or 0.5 within 1e-9, so 0.7 has no goal; just the 0.5 band varies by
 * chapter.
 */
#include "content/simulation/difficulty_curve.h"

#include <cmath>

namespace Shadehold::Simulation {

std::optional<WinRateBand> GoalBand(int chapter, double skill) {
    if (chapter < 1 || chapter > 3) return std::nullopt;
    const auto near = [skill](double value) { return std::abs(skill - value) < 1e-9; };
    if (near(0)) return WinRateBand{0, 0.20};
    if (near(1)) return WinRateBand{0.70, 0.95};
    if (near(0.5)) {
        static constexpr WinRateBand NewPlayer[] = {{0.50, 0.75}, {0.35, 0.60}, {0.20, 0.45}};
        // Chapter 2 reads index 1, 0.35 to 0.60.
        return NewPlayer[chapter - 1];
    }
    return std::nullopt;
}

}  // namespace Shadehold::Simulation
