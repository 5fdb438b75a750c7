/*
 * Moves, tires and kills a survivor and fires its armed power-ups. Move marks the survivor as
 * moving and drains stamina; once it is tired, the active step refills the stamina at a rate
 * chosen by that mark, which the late step clears. The power-up hooks store what is armed and at
 * whom, and the active step fires it when the hunter comes into the cone. The finish callback then
 * passes through FinishAttack, which deactivates the power-up and so leads back into its hook to
 * disarm it. While _attackingWith is set, no other attack starts and the idle and run animations
 * are held back.
 */
#include "game/characters/survivor/survivor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/ragdoll_controller.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/survivor_config.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"

namespace Shadehold::Characters::Survivor {

using Engine::Vector3;
using GameData::GameDataStorage;

Survivor::Survivor(SurvivorDef def)
    : Character(def.character), _visual(def.visual), _ragdoll(def.ragdoll) {}

void Survivor::OnCreate() {
    _characterController = GetComponent<Engine::CharacterController>();
}

// Cancels the delayed start of the blinking, so that it does not outlast the survivor.
void Survivor::OnDestroy() {
    _startBlinking.Kill();
}

Engine::Color Survivor::Color() const {
    SurvivorVisual* visual = _visual.Get();
    return visual ? visual->Color() : Engine::Color::White();
}

// Until this runs, _config is null: the speed is 0 and stamina neither drains nor recovers.
void Survivor::Initialize(const GameData::SurvivorConfig& config) {
    _config = &config;
    _currentStamina = config.Stamina();
    IdleSwitch();
}

void Survivor::SetColor(Engine::Color color) {
    if (SurvivorVisual* visual = _visual.Get()) visual->SetColor(color);
}

void Survivor::Activate() {
    IsActive = true;
    _startTime = Engine::Time::GameTime();
}

void Survivor::Deactivate() {
    IsActive = false;
    // A dead survivor is left to its ragdoll, and the player's hands keep their current animation.
    if (!IsDead && !IsPlayer()) IdleSwitch();
}

void Survivor::IdleSwitch() {
    SurvivorVisual* visual = _visual.Get();
    // Idle is refused until _attackingWith is cleared, so the attack animation is not replaced
    // halfway.
    if (Attacking() || !visual) return;
    auto state =
        IsPlayer() ? SurvivorVisual::AnimState::HandsIdle : SurvivorVisual::AnimState::Idle;
    // Stop may come on every step of a pause; without this check the animation would restart each
    // time.
    if (visual->CurrentAnimation == state) return;
    if (IsPlayer()) {
        visual->PlayHandsIdle();
    } else {
        visual->PlayIdle();
    }
}

void Survivor::RunSwitch() {
    SurvivorVisual* visual = _visual.Get();
    if (Attacking() || !visual) return;
    auto state = IsPlayer() ? SurvivorVisual::AnimState::HandsRun : SurvivorVisual::AnimState::Run;
    if (visual->CurrentAnimation == state) return;
    if (IsPlayer()) {
        visual->PlayHandsRun();
    } else {
        visual->PlayRun();
    }
}

// A base speed of 4 with a boost of 0.5 gives 4 × 1.5 = 6. Tiredness plays no part here.
float Survivor::CalculateSpeed() const {
    return _config ? _config->Speed() * (1 + _powerUpSpeedBoost) : 0;
}

// Expects one call per frame: the distance and the stamina loss both scale with the frame time, so
// a second call would double them. A zero direction still counts as moving and costs stamina.
void Survivor::Move(Vector3 direction) {
    _isMoving = true;
    const float speed = CalculateSpeed();
    if (Engine::CharacterController* controller = _characterController.Get()) {
        controller->Move(direction * speed * Engine::Time::DeltaTime());
    }
    DrainStamina();
    RunSwitch();
    if (SurvivorVisual* visual = _visual.Get()) visual->PlayStepsSounds(speed);
}

void Survivor::Stop() {
    IdleSwitch();
}

// With 10 stamina and a loss of 2 per second, five seconds of movement bring tiredness. Nothing is
// lost while tired, so the recovery is not worked against, and a speed boost makes movement free.
void Survivor::DrainStamina() {
    if (IsTired || _powerUpSpeedBoost > 0 || !_config) return;
    // Not clamped: the value may end slightly below 0.
    _currentStamina -= _config->StaminaLoss() * Engine::Time::DeltaTime();
    if (_currentStamina <= 0) IsTired = true;
}

// Tiredness lasts until stamina is full again, not merely above 0: from 0 to 10 at 2 per second
// takes five seconds. The clamp also lifts a value slightly below 0 and stops exactly at the
// maximum, which the check below relies on.
void Survivor::RecoverStamina() {
    if (!_config) return;
    // The moving rate applies if Move ran earlier in the same frame, because OnLateUpdate clears
    // the mark.
    const float rate = _isMoving ? _config->StaminaRecovery() : _config->StaminaStandRecovery();
    _currentStamina =
        std::clamp(_currentStamina + rate * Engine::Time::DeltaTime(), 0.0f, _config->Stamina());
    if (_currentStamina >= _config->Stamina()) {
        IsTired = false;
        if (SurvivorVisual* visual = _visual.Get()) visual->PlayReloadStaminaSound();
    }
}

// A delta of 0.25 turns by 90 degrees. Multiplying on the right makes the turn relative to the
// current rotation.
void Survivor::Rotate(float horizontalDelta) {
    Engine::Transform& transform = GetTransform();
    transform.SetRotation(
        transform.Rotation() *
        Engine::Math::AngleAxis(horizontalDelta * FullCircleDegrees, Engine::Math::Up));
}

// The turn is capped per frame: with a frame time of 0.02 s it covers at most 7.2 degrees. The
// direction must not be zero, as it would give no facing.
void Survivor::LookRotation(Vector3 direction) {
    Engine::Transform& transform = GetTransform();
    Engine::Quaternion target = Engine::Math::LookRotation(direction, Engine::Math::Up);
    transform.SetRotation(Engine::Math::RotateTowards(
        transform.Rotation(), target, FullCircleDegrees * Engine::Time::DeltaTime()));
}

void Survivor::Kill() {
    // A repeated kill must not move the death time or raise the event again.
    if (IsDead) return;
    if (!IsPlayer()) {
        if (SurvivorVisual* visual = _visual.Get()) visual->PlayDeathVFX();
    }
    _dieTime = Engine::Time::GameTime();
    // Set before OnDeath is raised, so listeners already find the survivor dead.
    IsDead = true;
    HideName();
    if (Engine::CharacterController* controller = _characterController.Get()) {
        controller->SetEnabled(false);
    }
    if (Base::RagdollController* ragdoll = _ragdoll.Get()) ragdoll->Activate();
    OnDeath.Invoke();
}

void Survivor::AddKey(Engine::GameObject& key) {
    Key = key;
}

void Survivor::OnActiveUpdate() {
    if (IsDead) return;
    Hunter::Hunter* hunter = _hunter.Get();
    // The spray is tried first; firing it sets _attackingWith, which keeps the flashlight from
    // firing in the same step.
    if (_gasSprayActive && !Attacking() && hunter && _gasSprayPowerUp &&
        IsInAimedRange(hunter->GetTransform().Position(), _gasSprayPowerUp->Distance())) {
        FireGasSpray();
    }
    if (_flashlightActive && !Attacking() && hunter && _flashlightPowerUp &&
        IsInAimedRange(hunter->GetTransform().Position(), _flashlightPowerUp->Distance())) {
        FireFlashlight();
    }
    // Stamina that is merely below full does not come back; recovery needs the survivor to be
    // tired.
    if (IsTired) RecoverStamina();
}

bool Survivor::IsInAimedRange(Vector3 hunterPosition, float distance) const {
    const Vector3 offset = hunterPosition - GetTransform().Position();
    const float length = Engine::Math::Magnitude(offset);
    // A hunter at the very same position gives a zero direction instead of a division by zero.
    const Vector3 direction = length > Engine::Math::Epsilon ? offset / length : Vector3(0);
    return IsWithinCone(length, Engine::Math::Angle(GetTransform().Forward(), direction), distance,
                        AimedPowerUpAngle);
}

void Survivor::LowerCount(const PowerUps::PowerUp& powerUp) {
    GameDataStorage::SetPowerUpCount(powerUp.ID(),
                                     GameDataStorage::GetPowerUpCount(powerUp.ID()) - 1);
}

void Survivor::FireGasSpray() {
    _attackingWith = _gasSprayPowerUp;
    Engine::Ref<Survivor> self(this);
    // A local copy, because disarming overwrites _gasSprayPowerUp and the finish callback must
    // still name the spray it belongs to.
    PowerUps::GasSpray* spray = _gasSprayPowerUp;
    if (SurvivorVisual* visual = _visual.Get()) {
        visual->PlayGasSprayAttack(
            [self] {
                Survivor* survivor = self.Get();
                if (Hunter::Hunter* hunter = survivor ? survivor->_hunter.Get() : nullptr) {
                    hunter->ActivateStun();
                }
            },
            [self, spray] {
                if (Survivor* survivor = self.Get()) survivor->FinishAttack(spray);
            });
    }
    // The count drops at firing, so an attack cut short still costs one.
    LowerCount(*spray);
}

void Survivor::FireFlashlight() {
    _attackingWith = _flashlightPowerUp;
    // Unlike the spray, the flashlight stuns at once, without waiting for a callback from the
    // animation.
    if (Hunter::Hunter* hunter = _hunter.Get()) hunter->ActivateStun();
    Engine::Ref<Survivor> self(this);
    PowerUps::Flashlight* flashlight = _flashlightPowerUp;
    if (SurvivorVisual* visual = _visual.Get()) {
        visual->PlayFlashlightAttack([self, flashlight] {
            if (Survivor* survivor = self.Get()) survivor->FinishAttack(flashlight);
        });
    }
    LowerCount(*flashlight);
}

void Survivor::FinishAttack(PowerUps::PowerUp* powerUp) {
    // An attack cut short by arming the other kind ends late without a second stun, and must
    // not end the other kind's attack (which would let that one fire again).
    if (powerUp && powerUp == _attackingWith) {
        _attackingWith = nullptr;
        // Comes before Deactivate below, whose hook may replace _hunter.
        if (Hunter::Hunter* hunter = _hunter.Get()) hunter->ActivateStun();
    }
    // The power-up comes back into its hook with isActive = false.
    if (powerUp) powerUp->Deactivate();
}

void Survivor::ActivateSpeedPowerUp(bool isActive, float boost) {
    _powerUpSpeedBoost = isActive ? boost : 0;
    // Stamina stays full for the whole boost, since DrainStamina skips a boosted survivor.
    if (isActive && _config) _currentStamina = _config->Stamina();
    // Leaving the boost marks the survivor tired with full stamina: the next active step ends
    // the tiredness at once with the stamina-restored sound.
    IsTired = !isActive;
}

void Survivor::ActivateGhostPowerUp(bool isActive) {
    GhostModeEnabled = isActive;
}

void Survivor::ActivateInvisibilityPowerUp(bool isActive, float startBlinkDelay) {
    InvisibilityModeEnabled = isActive;
    SurvivorVisual* visual = _visual.Get();
    if (visual) visual->SetInvisible(isActive);
    // A pending start of the blinking goes with the invisibility that asked for it.
    _startBlinking.Kill();
    if (!isActive || !visual) return;
    Engine::Ref<SurvivorVisual> target(visual);
    _startBlinking = Engine::Tweening::DelayedCall(
        startBlinkDelay,
        [target] {
            if (SurvivorVisual* v = target.Get()) v->StartBlinking();
        },
        true);
    _startBlinking.SetTarget(Engine::Tweening::TweenTarget(*visual));
}

// The other kind is disarmed before any field here changes, so its hook has finished with _hunter
// by the time this one writes the new target.
void Survivor::ActivateGasSprayPowerUp(bool isActive, Hunter::Hunter* hunter,
                                       PowerUps::GasSpray* gasSpray) {
    // Arming one disarms the other (without lowering its count). Disarming never reaches the
    // other: a finite spray disarmed earlier still expires later, and must leave an armed
    // flashlight alone.
    if (isActive && _flashlightActive && _flashlightPowerUp) _flashlightPowerUp->Deactivate();
    // Disarming a spray that is not armed (one disarmed earlier that now runs out) must not
    // touch the flashlight's target or the hands.
    if (!isActive && !_gasSprayActive) return;
    _gasSprayActive = isActive;
    // The disarm call names no power-up: the one armed until now is the one to let go.
    PowerUps::PowerUp* armedBefore = _gasSprayPowerUp;
    _gasSprayPowerUp = gasSpray;
    // A disarm replaces the target unless the flashlight is armed, which still needs it.
    if (isActive || !_flashlightActive) _hunter = hunter;
    SurvivorVisual* visual = _visual.Get();
    if (isActive) {
        if (visual) visual->AddGasSpray();
    } else {
        if (visual) visual->RemoveGasSpray();
        // Clearing the mark here makes a late finish callback of this attack find no match, so it
        // gives no second stun.
        if (_attackingWith == armedBefore) _attackingWith = nullptr;
    }
}

// Mirrors the gas spray hook with the two kinds swapped, so a change to the arming rules belongs
// in both.
void Survivor::ActivateFlashlightPowerUp(bool isActive, Hunter::Hunter* hunter,
                                         PowerUps::Flashlight* flashlight) {
    if (isActive && _gasSprayActive && _gasSprayPowerUp) _gasSprayPowerUp->Deactivate();
    // A repeated disarm ends here and leaves the spray's target and the hands alone.
    if (!isActive && !_flashlightActive) return;
    _flashlightActive = isActive;
    // The disarm call names no power-up: the one armed until now is the one to let go.
    PowerUps::PowerUp* armedBefore = _flashlightPowerUp;
    _flashlightPowerUp = flashlight;
    if (isActive || !_gasSprayActive) _hunter = hunter;
    SurvivorVisual* visual = _visual.Get();
    if (isActive) {
        if (visual) visual->AddFlashlight();
    } else {
        if (visual) visual->RemoveFlashlight();
        if (_attackingWith == armedBefore) _attackingWith = nullptr;
    }
}

}  // namespace Shadehold::Characters::Survivor
