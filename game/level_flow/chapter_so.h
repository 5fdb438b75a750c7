#pragma once
// A chapter of the catalogue: its levels in lobby order, its price in keys, whether it starts
// locked, the hunter skin of its levels and its looks in the lobby.

#include <string>
#include <vector>

#include "game/game_data/identified_so.h"

namespace Shadehold::LevelOrganization {

class LevelSO;

struct ChapterDef {
    std::string id;
    std::string name;             // title shown in the lobby
    std::string levelIcon;        // sprite of an open level card
    std::string levelIconLocked;  // sprite of a locked level card
    std::string background;       // lobby background while the chapter is shown
    int monsterSkinIndex = 0;     // the hunter skin of every level of the chapter
    bool lockedByDefault = false;
    int price = 0;  // keys needed to unlock
};

class ChapterSO final : public Base::IdentifiedSO {
public:
    // `levels` belong to the catalogue and live as long as it.
    ChapterSO(ChapterDef def, std::vector<const LevelSO*> levels)
        : IdentifiedSO(std::move(def.id)), _def(std::move(def)), _levels(std::move(levels)) {}

    const std::string& Name() const { return _def.name; }
    const std::string& LevelIcon() const { return _def.levelIcon; }
    const std::string& LevelIconLocked() const { return _def.levelIconLocked; }
    const std::string& Background() const { return _def.background; }
    int MonsterSkinIndex() const { return _def.monsterSkinIndex; }
    bool LockedByDefault() const { return _def.lockedByDefault; }
    int Price() const { return _def.price; }
    const std::vector<const LevelSO*>& Levels() const { return _levels; }

private:
    ChapterDef _def;
    std::vector<const LevelSO*> _levels;
};

}  // namespace Shadehold::LevelOrganization
