#pragma once
// The autopilot: plays a level run as the player would, from the level's first frame to the
// finish page, through scripted fingers on the real widgets only (the offer's skip, the
// tutorial, the joystick, the swipe area, the power-up buttons, the leaderboard's close, the
// finish page's skip). It knows only what its perception gives a person: the camera's
// picture, the mix as heard, the HUD (see perception.h); it never calls game logic.
//
// Deterministic: the same game seed, autopilot seed and skill play the same run.

#include <cstdint>
#include <memory>

#include "content/autopilot/perception.h"
#include "content/autopilot/pilot_skill.h"

namespace Engine {
class ScriptedInput;
}

namespace Shadehold::Autopilot {

struct AutopilotDef {
    float skill = 1;  // 0 (plays badly) .. 1 (plays well)
    uint64_t seed = 1;
    PerceivedAir air{};  // the level's light and fog, as the screen draws them
};

class Autopilot {
public:
    // `hand` and the game's registered single instances (interface, launcher) outlive the
    // autopilot.
    Autopilot(Engine::ScriptedInput& hand, AutopilotDef def);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Looks at the screen and the world and plans the fingers for the coming frame. Call once
    // before every step of the hand.
    void Think();
    // The finish page's skip has been tapped (since the current level started).
    bool LeftFinishPage() const { return _leftFinishPage; }
    // What the pilot found out in the current (or last) level, for the run's record.
    PilotObservations Observations() const;

private:
    struct Level;

    bool HandleOverlays();

    Engine::ScriptedInput& _hand;
    PilotSkill _skill;
    PilotDice _dice;
    std::unique_ptr<Perception> _senses;
    std::unique_ptr<Level> _level;  // the pilot's state for the running level
    int _boardShownFrames = 0;
    int _finishShownFrames = 0;
    int _afterTap = 0;  // frames to wait before the next tap on an overlay
    bool _leftFinishPage = false;
};

}  // namespace Shadehold::Autopilot
