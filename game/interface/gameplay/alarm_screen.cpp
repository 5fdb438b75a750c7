/*
 * Warns on screen of a hunter near a survivor. Once Initialize has supplied the pair, each update
 * sets the glow's alpha and the alarm image's scale from their distance, then starts or stops a
 * looping alpha pulse by range and, unless walls are ignored, by line of sight. Losing either
 * character or disabling the component returns the display to rest.
 */
#include "game/interface/gameplay/alarm_screen.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/survivor/survivor.h"

namespace Shadehold::UserInterface::Gameplay {

namespace Tweening = Engine::Tweening;
using Engine::Vector3;

AlarmScreen::AlarmScreen(AlarmScreenDef def)
    : _alarmImage(def.alarmImage),
      _frequency(def.frequency),
      _distance(def.distance),
      _ignoreWalls(def.ignoreWalls),
      _maxAlpha(def.maxAlpha),
      _glowImage(def.glowImage),
      _glowDistance(def.glowDistance),
      _glowMinAlpha(def.glowMinAlpha),
      _glowMaxAlpha(def.glowMaxAlpha),
      _farScale(def.farScale) {}

// Nearness falls linearly from 1 at distance 0 to 0 at the radius and beyond, so callers pass
// infinity to show the resting state. A radius of 0 or less gives 0.
void AlarmScreen::ShowNearness(float distance) {
    const auto nearness = [distance](float radius) {
        return radius > 0 ? std::clamp(1 - distance / radius, 0.0f, 1.0f) : 0.0f;
    };
    _nearness = nearness(_glowDistance);
    if (Engine::UI::Image* glow = _glowImage.Get()) {
        // Alpha steps from 0 to just above _glowMinAlpha on entering the radius. With radius 10,
        // distance 4 and alphas 0.2 to 0.7, nearness is 0.6 and alpha 0.5.
        glow->SetAlpha(_nearness > 0 ? _glowMinAlpha + (_glowMaxAlpha - _glowMinAlpha) * _nearness
                                     : 0.0f);
    }
    if (Engine::UI::Image* image = _alarmImage.Get()) {
        // Measured against the pulse radius, not the glow's: _farScale at its edge, 1 at distance
        // 0.
        const float scale = _farScale + (1 - _farScale) * nearness(_distance);
        image->GetTransform().SetLocalScale(Vector3(scale, scale, 1));
    }
}

void AlarmScreen::Initialize(Characters::Survivor::Survivor* survivor,
                             Characters::Hunter::Hunter* hunter) {
    _survivor = survivor;
    _hunter = hunter;
    _initialized = true;
}

void AlarmScreen::OnUpdate() {
    if (!_initialized) return;
    Characters::Survivor::Survivor* survivor = _survivor.Get();
    Characters::Hunter::Hunter* hunter = _hunter.Get();
    if (!survivor || !hunter) {
        ShowNearness(std::numeric_limits<float>::infinity());
        StopScreenAnimation();
        return;
    }
    Vector3 survivorPosition = survivor->GetTransform().Position();
    Vector3 hunterPosition = hunter->GetTransform().Position();
    const float distance = Engine::Math::Distance(survivorPosition, hunterPosition);
    ShowNearness(distance);
    if (distance > _distance) {
        StopScreenAnimation();
        return;
    }
    if (_ignoreWalls) {
        StartScreenAnimation();
        return;
    }
    Vector3 origin = AddY(survivorPosition, SightHeight);
    Vector3 towards = AddY(hunterPosition, SightHeight) - origin;
    float length = Engine::Math::Magnitude(towards);
    Vector3 direction = length > Engine::Math::Epsilon ? towards / length : Engine::Math::Zero;
    Engine::RaycastHit hit;
    // A ray that hits nothing leaves the pulse as it was, running or not.
    if (!Engine::Physics::Raycast(origin, direction, hit)) return;
    if (hit.GetTransform() == &hunter->GetTransform()) {
        StartScreenAnimation();
    } else {
        StopScreenAnimation();
    }
}

void AlarmScreen::StartScreenAnimation() {
    // OnUpdate calls this again on each update while the alarm holds; without the check the fade
    // would keep restarting from 0.
    if (IsPulsing()) return;
    Engine::UI::Image* image = _alarmImage.Get();
    if (!image) return;
    SetScreenAlpha(0);
    _screenTween =
        Tweening::Fade(*image, _maxAlpha, _frequency).SetLoops(-1, Tweening::LoopType::Yoyo);
    _pulseStarted = true;
}

void AlarmScreen::StopScreenAnimation() {
    // Until a first pulse has started, the image keeps the alpha it already had.
    if (!_pulseStarted) return;
    _screenTween.Kill(false);
    SetScreenAlpha(0);
}

void AlarmScreen::SetScreenAlpha(float alpha) {
    if (Engine::UI::Image* image = _alarmImage.Get()) image->SetAlpha(alpha);
}

void AlarmScreen::OnDisable() {
    // Updates do nothing after this until Initialize is called again.
    _initialized = false;
    ShowNearness(std::numeric_limits<float>::infinity());
    StopScreenAnimation();
}

}  // namespace Shadehold::UserInterface::Gameplay
