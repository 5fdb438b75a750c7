#pragma once
// The base of every figure in a level: the survivors (bots and the player's) and the hunter.
// It holds the name label, the player flag and the active flag, and gives the bodies a
// per-frame step that runs only while the character is active.
//
// Frame order: a character's driver (its brain or the player's control) is added to the
// template before its body, so the driver's OnUpdate, which moves the body, runs before the
// body's own step in the same frame.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class TextLabel3D;
}

namespace Shadehold::Characters {

// Float noise allowed at the edges of the aimed cones (the survivor's power-ups, the tongue):
// a target the game's own rotation and distance maths place exactly on an edge measures a few
// millionths past it, and must still count.
inline constexpr float ConeAngleTolerance = 1e-4f;  // degrees
inline constexpr float ConeRangeTolerance = 1e-5f;  // fraction of the range

// Whether a target at `distance` and `angle` (degrees) lies within `range` and `maxAngle`,
// edges included.
constexpr bool IsWithinCone(float distance, float angle, float range, float maxAngle) {
    return angle <= maxAngle + ConeAngleTolerance && distance <= range * (1 + ConeRangeTolerance);
}

struct CharacterDef {
    bool thisIsPlayerCharacter = false;
    Engine::TextLabel3D* nameText = nullptr;  // the floating name above the head; may be null
};

class Character : public Engine::Component {
public:
    explicit Character(CharacterDef def = {});

    bool IsActive = false;

    const std::string& CharacterName() const { return _characterName; }
    bool IsPlayer() const { return _thisIsPlayerCharacter; }

    // Stores the name and shows it on the label.
    void SetName(std::string characterName);
    // Hides the label's object.
    void HideName();

    virtual void Activate() { IsActive = true; }
    virtual void Deactivate() { IsActive = false; }

    // Runs OnActiveUpdate while IsActive.
    void OnUpdate() final;

protected:
    // The body's per-frame step, only while active.
    virtual void OnActiveUpdate() {}

private:
    bool _thisIsPlayerCharacter;
    Engine::Ref<Engine::TextLabel3D> _nameText;
    std::string _characterName;
};

}  // namespace Shadehold::Characters
