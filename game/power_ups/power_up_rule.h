#pragma once
// One line of a side's power-up rules: the power-ups that become available once the chapter
// is open (not locked by default, or unlocked in the saved chapter data).

#include <vector>

namespace Shadehold::LevelOrganization {
class ChapterSO;
}

namespace Shadehold::PowerUps {

class PowerUp;

struct PowerUpRule {
    // Both belong to the loaded assets and the catalogue, which outlive every user of a rule.
    const LevelOrganization::ChapterSO* chapter = nullptr;
    std::vector<PowerUp*> powerUps;
};

}  // namespace Shadehold::PowerUps
