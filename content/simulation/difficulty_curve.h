#pragma once
// The win rates the levels are tuned to, per chapter and pilot skill: a new player (0.5)
// wins most rounds of the first chapter and fewer of each later one, a practised player (1)
// wins most rounds everywhere, and someone who barely tries (0) wins few. The report draws
// these bands behind its bars; the balance tests hold the shipped levels to them.

#include <optional>

namespace Shadehold::Simulation {

struct WinRateBand {
    double low = 0;   // fractions of the runs played
    double high = 1;
};

// `chapter` counts from 1; nullopt for a skill or chapter without a goal.
std::optional<WinRateBand> GoalBand(int chapter, double skill);

}  // namespace Shadehold::Simulation
