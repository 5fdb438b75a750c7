/*
 * Declares the survivor's presentation component and the plain definition it is built from. The
 * definition carries raw pointers, which the component turns into Refs and tests at each use, so a
 * survivor may lack a prop, an effect or a sound source. Callers drive it through the public
 * methods; OnCreate must have run before the animation's spray events can reach it, and OnDestroy
 * detaches it again. Attack callbacks are stored as members until the matching animation or prop
 * reports back.
 */
#pragma once
// Everything a survivor shows and sounds like: its animation states (a full body for bots,
// first-person hands for the player), colour and back flag, blood on death, footprints, the
// hand-held gas spray and flashlight with their attacks, the see-through and blinking hands of
// invisibility, and its sounds. The bodies, brains, controls and level flow call it; it
// decides nothing about the game.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/characters/step_sounds.h"

namespace Engine {
class Animator;
struct AudioClip;
class AudioSource;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace Engine
namespace Shadehold::Props {
class GasSpray;
class Flashlight;
}  // namespace Shadehold::Props

namespace Shadehold::Characters::Survivor {

class SurvivorAnimatorEventsMediator;

// Null is accepted for each pointer and an empty list for each vector, so a default-constructed
// definition gives a survivor that shows and plays nothing.
struct SurvivorVisualDef {
    Engine::GameObject* mainGO = nullptr;  // the model root
    Engine::Transform* victoryCameraPoint = nullptr;
    Engine::Transform* keyPoint = nullptr;  // where a carried key hangs; null: the own transform
    Engine::Animator* animator = nullptr;
    Props::GasSpray* gasSpray = nullptr;
    Props::Flashlight* flashLight = nullptr;
    // Hand alpha while invisible, and the low end of the blink; 1 is fully shown.
    float invisibleAlpha = 0.5f;
    // Their alpha is changed by invisibility and blinking; ShowBody leaves them alone.
    std::vector<Engine::Renderer*> hands{};
    std::vector<Engine::Renderer*> otherBodyParts{};
    // Materials that SetColor recolours, a list separate from the two above.
    std::vector<Engine::Renderer*> changeableColorRenderers{};
    Engine::Renderer* backFlagRenderer = nullptr;
    Engine::ParticleSystem* footprintTrail = nullptr;
    Engine::ParticleSystem* bloodSplatVFX = nullptr;
    Engine::ParticleSystem* bloodPoolVFX = nullptr;
    Engine::AudioSource* stepsSource = nullptr;
    std::vector<std::shared_ptr<const Engine::AudioClip>> stepsSounds{};
    Engine::AudioSource* soundsSource = nullptr;
    Engine::AudioSource* panicSource = nullptr;
    // Shared by the win sound and the looped exhausted sound.
    Engine::AudioSource* soundsSource2D = nullptr;
    std::vector<std::shared_ptr<const Engine::AudioClip>> screamSounds{};
    std::shared_ptr<const Engine::AudioClip> panicSound{};
    std::shared_ptr<const Engine::AudioClip> reloadSound{};
    std::shared_ptr<const Engine::AudioClip> exhaustedSound{};
    std::shared_ptr<const Engine::AudioClip> winSound{};
    float frequencyMult = 1;  // factor of the step interval
};

class SurvivorVisual final : public Engine::Component {
public:
    // Only HandsIdle and HandsRun make a prop change fire a hands trigger again.
    enum class AnimState {
        None = 0,
        Idle = 1,
        Run = 2,
        HandsIdle = 3,
        HandsRun = 4,
        HandsWorks = 5,
        HandsHit = 6,
        HandsAttack = 7,
    };

    explicit SurvivorVisual(SurvivorVisualDef def = {});

    // Last state requested through the Play methods, not one read back from the animator. Victory
    // does not alter it.
    AnimState CurrentAnimation = AnimState::None;
    // Step sounds play only when set (the player's survivor).
    bool AudioEnabled = false;

    // The returned reference belongs to another object or to this one, so ask again rather than
    // keep it.
    Engine::Transform& KeyPoint() const;
    // The last colour given to SetColor, white until then.
    Engine::Color Color() const { return _color; }

    // Animation.
    void PlayIdle();
    void PlayRun();
    void PlayHandsIdle();
    void PlayHandsRun();
    void PlayVictory();
    // Glides the given camera to the victory point and then plays; the camera must live as long as
    // the glide uses it.
    void PlayVictory(Engine::Transform& cameraTransform);
    // onStart runs when the spray begins and onFinish after it has stopped; either may be empty.
    void PlayGasSprayAttack(std::function<void()> onStart, std::function<void()> onFinish);
    // onFinish may run before this returns, namely when there is no flashlight.
    void PlayFlashlightAttack(std::function<void()> onFinish);
    void ResetOrientation();

    // Props in hand.
    void AddGasSpray();
    void RemoveGasSpray();
    void AddFlashlight();
    void RemoveFlashlight();
    // True from AddGasSpray or the start of a spray attack until the spray is removed, whether or
    // not a prop object exists.
    bool GasSprayInHand() const { return _gasSprayEnabled; }
    bool FlashlightInHand() const { return _flashlightEnabled; }

    // Look.
    void SetColor(Engine::Color color);
    void SetFlag(const std::string& flagTexture);
    void ShowFlag(bool show);
    void ShowBody(bool show);
    void Hide();
    void ShowFootprints(bool show);
    void PlayDeathVFX();
    // Either value also ends blinking.
    void SetInvisible(bool invisible);
    // Runs until SetInvisible is called.
    void StartBlinking();

    // Sound.
    void PlayStepsSounds(float currentSpeed);
    void PlayScreamSound();
    // True starts the loop, false stops it; a repeated true starts the clip again.
    void PlayPanicSound(bool play);
    void PlayExhaustedSound(bool play);
    void PlayReloadStaminaSound();
    void PlayWinSound();

    // The spray animation's two moments, through the mediator.
    void OnStartGasSpraying();
    void OnStopGasSpraying();

    void OnCreate() override;
    void OnDestroy() override;

private:
    using Renderers = std::vector<Engine::Ref<Engine::Renderer>>;
    void Fire(int trigger);
    // Kills any blink tween on the hands before writing the alpha.
    void SetHandsAlpha(float alpha);
    // Call after the prop's bool is set, so that the trigger meets the new value.
    void RefireHandsState();
    void SetGasSprayShown(bool shown);
    void SetFlashlightShown(bool shown);
    static void PlayOnce(Engine::AudioSource* source,
                         const std::shared_ptr<const Engine::AudioClip>& clip);
    static void PlayLooped(Engine::AudioSource* source,
                           const std::shared_ptr<const Engine::AudioClip>& clip);
    static Renderers RefsOf(const std::vector<Engine::Renderer*>& renderers);

    // Refs instead of raw pointers: the objects belong to the scene and can go before this
    // component, so each use calls Get() and tests the result.
    Engine::Ref<Engine::GameObject> _mainGO;
    Engine::Ref<Engine::GameObject> _victoryCameraPoint;
    Engine::Ref<Engine::GameObject> _keyPoint;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Props::GasSpray> _gasSpray;
    Engine::Ref<Props::Flashlight> _flashLight;
    float _invisibleAlpha;
    Renderers _hands;
    Renderers _otherBodyParts;
    Renderers _changeableColorRenderers;
    Engine::Ref<Engine::Renderer> _backFlagRenderer;
    Engine::Ref<Engine::ParticleSystem> _footprintTrail;
    Engine::Ref<Engine::ParticleSystem> _bloodSplatVFX;
    Engine::Ref<Engine::ParticleSystem> _bloodPoolVFX;
    // Owns the step clips and their timing; reached only while AudioEnabled is set.
    StepSounds _steps;
    Engine::Ref<Engine::AudioSource> _soundsSource;
    Engine::Ref<Engine::AudioSource> _panicSource;
    Engine::Ref<Engine::AudioSource> _soundsSource2D;
    std::vector<std::shared_ptr<const Engine::AudioClip>> _screamSounds;
    std::shared_ptr<const Engine::AudioClip> _panicSound;
    std::shared_ptr<const Engine::AudioClip> _reloadSound;
    std::shared_ptr<const Engine::AudioClip> _exhaustedSound;
    std::shared_ptr<const Engine::AudioClip> _winSound;

    Engine::Color _color = Engine::Color::White();
    // Found among the children in OnCreate and kept so that OnDestroy can unsubscribe from the
    // same object.
    Engine::Ref<SurvivorAnimatorEventsMediator> _eventsMediator;
    // Emptied before it is called, so one attack finishes once; the start callback below stays
    // until replaced.
    std::function<void()> _onGasAttackFinish;
    std::function<void()> _onGasAttackStart;
    std::function<void()> _onFlashlightAttackFinish;
    bool _gasSprayEnabled = false;
    bool _flashlightEnabled = false;
};

}  // namespace Shadehold::Characters::Survivor
