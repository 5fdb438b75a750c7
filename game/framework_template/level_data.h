#pragma once
// The framework's per-level data asset (not the game's saved level record).

namespace Brightkit {

struct LevelDataDef {
    bool showTutorial = false;
    int moneyToEarn = 0;
};

class LevelData {
public:
    explicit LevelData(LevelDataDef def = {})
        : _showTutorial(def.showTutorial), _moneyToEarn(def.moneyToEarn) {}

    bool ShowTutorial() const { return _showTutorial; }
    int MoneyToEarn() const { return _moneyToEarn; }

private:
    bool _showTutorial;
    int _moneyToEarn;
};

}  // namespace Brightkit
