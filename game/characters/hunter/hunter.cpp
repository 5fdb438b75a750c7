/*
 * Moves and turns the hunter, times its stun and turns hits into kills. Touches arrive through
 * OnTriggerStay and AttackSurvivor, tongue hits through OnTongueHit, and both end in KillSurvivor,
 * which raises the speed that the next Move reads. Initialize has to run first: without the
 * configs the speed is 0 and a stun does not end. The stun flag holds back Move, LookRotation and
 * touch attacks until OnActiveUpdate clears it.
 */
#include "game/characters/hunter/hunter.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/character_controller.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/hunter_config.h"

namespace Shadehold::Characters::Hunter {

using Engine::Vector3;

Hunter::Hunter(HunterDef def)
    : Character(def.character), _visual(def.visual), _tongue(def.tongue) {}

void Hunter::OnCreate() {
    _characterController = GetComponent<Engine::CharacterController>();
    if (Characters::Hunter::Tongue* tongue = _tongue.Get())
        tongue->OnHit.Add(this, &Hunter::OnTongueHit);
}

// Undoes the subscription made in OnCreate, so the tongue does not call a hunter that is gone.
void Hunter::OnDestroy() {
    if (Characters::Hunter::Tongue* tongue = _tongue.Get()) {
        tongue->OnHit.Remove(this, &Hunter::OnTongueHit);
    }
}

// Only the addresses are kept, so both configs must outlive the hunter.
void Hunter::Initialize(const GameData::HunterConfig& config,
                        const GameData::SurvivorConfig& survivorConfig) {
    _config = &config;
    _survivorConfig = &survivorConfig;
}

float Hunter::GetCurrentSpeed() const {
    if (!_config || !_survivorConfig) return 0;
    // The bonuses add up rather than compound. With survivor speed 5, SpeedPercent 10, 0.1 gained
    // from kills and a boost of 0.2, the result is 5 * 1.4 = 7.
    return _survivorConfig->Speed() *
           (1 + _config->SpeedPercent() * 0.01f + _speedMultiplierPerKill + _powerUpSpeedBoost);
}

void Hunter::Move(Vector3 direction) {
    if (!IsActive || _stunned) return;
    HunterVisual* visual = _visual.Get();
    // PlayRun is called only on a change of animation, so a run in progress is not restarted every
    // frame.
    if (visual && visual->CurrentAnimation != HunterVisual::AnimState::Run) visual->PlayRun();
    const float speed = GetCurrentSpeed();
    if (Engine::CharacterController* controller = _characterController.Get()) {
        controller->Move(direction * speed * Engine::Time::DeltaTime());
    }
    if (visual) visual->PlayStepsSounds(speed);
}

void Hunter::Rotate(float horizontalDelta) {
    Engine::Transform& transform = GetTransform();
    // Multiplying on the right turns the hunter about its own up axis; the delta is in full
    // circles, so 0.25 is a quarter turn.
    transform.SetRotation(
        transform.Rotation() *
        Engine::Math::AngleAxis(horizontalDelta * FullCircleDegrees, Engine::Math::Up));
}

void Hunter::LookRotation(Vector3 direction, float circlesPerFrame) {
    if (!IsActive || _stunned) return;
    Engine::Transform& transform = GetTransform();
    Engine::Quaternion target = Engine::Math::LookRotation(direction, Engine::Math::Up);
    // The step is scaled by the frame time, so circlesPerFrame acts as circles per second: 0.5
    // turns half a circle in a second at any frame rate.
    transform.SetRotation(Engine::Math::RotateTowards(
        transform.Rotation(), target,
        circlesPerFrame * FullCircleDegrees * Engine::Time::DeltaTime()));
}

void Hunter::ActivateStun() {
    _stunned = true;
    // A stun that lands during another starts the full duration again.
    _timeSinceStun = 0;
    if (HunterVisual* visual = _visual.Get()) visual->PlayStun();
}

void Hunter::OnActiveUpdate() {
    if (!_stunned) return;
    // This runs only while the character is active, so deactivating it pauses the stun.
    _timeSinceStun += Engine::Time::DeltaTime();
    if (_config && _timeSinceStun >= _config->StunDuration()) _stunned = false;
}

// The check repeats while the colliders overlap, so a survivor whose invisibility ends in contact
// is still caught.
void Hunter::OnTriggerStay(Engine::Collider& other) {
    if (!IsActive || other.IsTrigger()) return;
    Survivor::Survivor* survivor = other.GetComponent<Survivor::Survivor>();
    if (!survivor || survivor->IsDead || survivor->InvisibilityModeEnabled) return;
    AttackSurvivor(*survivor);
}

void Hunter::AttackSurvivor(Survivor::Survivor& survivor) {
    if (_stunned) return;
    if (HunterVisual* visual = _visual.Get()) {
        if (visual->CurrentAnimation != HunterVisual::AnimState::Attack) visual->PlayAttack();
        visual->PlayAttackSound();
    }
    KillSurvivor(survivor);
}

void Hunter::KillSurvivor(Survivor::Survivor& survivor) {
    // A tongue hit can land on a survivor that died by touch since the tongue chose it; that
    // is no second kill.
    if (survivor.IsDead) return;
    if (_config) _speedMultiplierPerKill += _config->SpeedUpPerKill() * 0.01f;
    survivor.Kill();
    if (survivor.HasKey() && IsPlayer()) {
        if (HunterVisual* visual = _visual.Get()) visual->AddKey(*survivor.Key);
    }
    Kills += 1;
    // The label hidden here is the hunter's own, not the victim's.
    if (survivor.GetComponent<Survivor::PlayerSurvivor>()) HideName();
    if (IsPlayer() && GameData::GameDataStorage::IsVibrationsOn()) {
        Engine::Haptics::MediumImpact();
    }
    // Listeners run last and so see the new kill count and speed.
    OnKill.Invoke();
}

void Hunter::OnTongueHit(Survivor::Survivor* survivor) {
    if (survivor) KillSurvivor(*survivor);
}

// The boost is a fraction, 0.2 for 20 percent, and replaces the previous one instead of adding to
// it.
void Hunter::ActivateSpeedPowerUp(bool isActive, float boost) {
    _powerUpSpeedBoost = isActive ? boost : 0;
}

void Hunter::ActivateTonguePowerUp(bool isActive) {
    if (Characters::Hunter::Tongue* tongue = _tongue.Get()) {
        tongue->GetGameObject().SetActive(isActive);
    }
}

}  // namespace Shadehold::Characters::Hunter
