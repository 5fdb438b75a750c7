#pragma once
// Rating points of the leaderboard. Read-only once made.

namespace Shadehold::GameData {

struct RatingCalculationConfigDef {
    int perKill = 0;     // points per kill of the player's hunter
    int firstPlace = 0;  // points of the first place of the survivors' ranking
    int secondPlace = 0;
    int thirdPlace = 0;  // any later place scores 0
};

class RatingCalculationConfig {
public:
    explicit RatingCalculationConfig(const RatingCalculationConfigDef& def = {})
        : _perKill(def.perKill),
          _firstPlace(def.firstPlace),
          _secondPlace(def.secondPlace),
          _thirdPlace(def.thirdPlace) {}
    RatingCalculationConfig(const RatingCalculationConfig&) = delete;
    RatingCalculationConfig& operator=(const RatingCalculationConfig&) = delete;

    int PerKill() const { return _perKill; }
    int FirstPlace() const { return _firstPlace; }
    int SecondPlace() const { return _secondPlace; }
    int ThirdPlace() const { return _thirdPlace; }

private:
    int _perKill;
    int _firstPlace;
    int _secondPlace;
    int _thirdPlace;
};

}  // namespace Shadehold::GameData
