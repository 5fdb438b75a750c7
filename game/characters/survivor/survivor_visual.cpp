/*
 * Drives a survivor's model, props, effects and sounds by forwarding each request to an engine
 * component, skipping those that are absent. Body and hand animations go out as animator triggers
 * while CurrentAnimation records the last state asked for, and the prop methods read that record
 * to decide whether the hands need their trigger again. A gas spray attack is started here but
 * advanced by the mediator's start and stop events, whereas a flashlight attack ends through a
 * callback given to the flashlight. Hand transparency and blinking share one material alpha, so
 * whichever is set later must first kill the running tween.
 */
#include "game/characters/survivor/survivor_visual.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/effects/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/characters/camera_glide.h"
#include "game/characters/survivor/survivor_animator_events_mediator.h"
#include "game/level_flow/props/flashlight.h"
#include "game/level_flow/props/gas_spray.h"

namespace Shadehold::Characters::Survivor {

namespace {
// Parameter names are hashed once at static initialisation, so later calls pass plain ints. The
// strings have to match the animator's parameter names.
const int RunTrigger = Engine::Animator::StringToHash("Run");
const int IdleTrigger = Engine::Animator::StringToHash("Idle");
const int VictoryTrigger = Engine::Animator::StringToHash("Victory");
const int HandsIdleTrigger = Engine::Animator::StringToHash("HandsIdle");
const int HandsRunTrigger = Engine::Animator::StringToHash("HandsRun");
const int HandsAttackTrigger = Engine::Animator::StringToHash("HandsAttack");
// These two are bools, not triggers: they hold their value until set again, so each prop needs an
// explicit false when it goes away.
const int GasSprayBool = Engine::Animator::StringToHash("GasSpray");
const int FlashlightBool = Engine::Animator::StringToHash("Flashlight");

// Lets callers pass the result of Ref::Get() straight in: a null component gives a null object
// instead of a dereference.
template <class T>
Engine::GameObject* ObjectOf(T* component) {
    return component ? &component->GetGameObject() : nullptr;
}
}  // namespace

// Null entries are kept as empty refs, which is why each loop over these lists tests Get() before
// using an element.
SurvivorVisual::Renderers SurvivorVisual::RefsOf(const std::vector<Engine::Renderer*>& renderers) {
    return Renderers(renderers.begin(), renderers.end());
}

// Takes the definition by value so that the clip lists and clips can be moved out of it. The two
// points arrive as transforms but are held through their game objects.
SurvivorVisual::SurvivorVisual(SurvivorVisualDef def)
    : _mainGO(def.mainGO),
      _victoryCameraPoint(ObjectOf(def.victoryCameraPoint)),
      _keyPoint(ObjectOf(def.keyPoint)),
      _animator(def.animator),
      _gasSpray(def.gasSpray),
      _flashLight(def.flashLight),
      _invisibleAlpha(def.invisibleAlpha),
      _hands(RefsOf(def.hands)),
      _otherBodyParts(RefsOf(def.otherBodyParts)),
      _changeableColorRenderers(RefsOf(def.changeableColorRenderers)),
      _backFlagRenderer(def.backFlagRenderer),
      _footprintTrail(def.footprintTrail),
      _bloodSplatVFX(def.bloodSplatVFX),
      _bloodPoolVFX(def.bloodPoolVFX),
      _steps(def.stepsSource, std::move(def.stepsSounds), def.frequencyMult),
      _soundsSource(def.soundsSource),
      _panicSource(def.panicSource),
      _soundsSource2D(def.soundsSource2D),
      _screamSounds(std::move(def.screamSounds)),
      _panicSound(std::move(def.panicSound)),
      _reloadSound(std::move(def.reloadSound)),
      _exhaustedSound(std::move(def.exhaustedSound)),
      _winSound(std::move(def.winSound)) {}

void SurvivorVisual::OnCreate() {
    _eventsMediator = GetGameObject().GetComponentInChildren<SurvivorAnimatorEventsMediator>(true);
    // Without a mediator nothing is subscribed, so a gas spray attack would reach its callbacks
    // only if the two handlers were called directly.
    if (SurvivorAnimatorEventsMediator* mediator = _eventsMediator.Get()) {
        mediator->OnStartGasSpraying.Add(this, &SurvivorVisual::OnStartGasSpraying);
        mediator->OnStopGasSpraying.Add(this, &SurvivorVisual::OnStopGasSpraying);
    }
}

// Mirrors OnCreate: the mediator's events hold this pointer, so both handlers must come off before
// the component goes. If the mediator is already gone there is nothing to undo.
void SurvivorVisual::OnDestroy() {
    if (SurvivorAnimatorEventsMediator* mediator = _eventsMediator.Get()) {
        mediator->OnStartGasSpraying.Remove(this, &SurvivorVisual::OnStartGasSpraying);
        mediator->OnStopGasSpraying.Remove(this, &SurvivorVisual::OnStopGasSpraying);
    }
}

// The fallback is decided on each call, so a key point that disappears later also yields the own
// transform.
Engine::Transform& SurvivorVisual::KeyPoint() const {
    Engine::GameObject* point = _keyPoint.Get();
    return point ? point->GetTransform() : GetTransform();
}

void SurvivorVisual::Fire(int trigger) {
    if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(trigger);
}

// The state is recorded even when there is no animator, so CurrentAnimation tells what was
// requested, not what is on screen.
void SurvivorVisual::PlayIdle() {
    CurrentAnimation = AnimState::Idle;
    Fire(IdleTrigger);
}
void SurvivorVisual::PlayRun() {
    CurrentAnimation = AnimState::Run;
    Fire(RunTrigger);
}
void SurvivorVisual::PlayHandsIdle() {
    CurrentAnimation = AnimState::HandsIdle;
    Fire(HandsIdleTrigger);
}
void SurvivorVisual::PlayHandsRun() {
    CurrentAnimation = AnimState::HandsRun;
    Fire(HandsRunTrigger);
}
// Leaves CurrentAnimation as it was. After HandsRun, for example, a later prop change would still
// fire the HandsRun trigger.
void SurvivorVisual::PlayVictory() {
    Fire(VictoryTrigger);
}

// Moves the camera to the victory point first and starts the animation only when the glide
// completes. With no such point the animation starts at once and the camera stays put.
void SurvivorVisual::PlayVictory(Engine::Transform& cameraTransform) {
    Engine::GameObject* point = _victoryCameraPoint.Get();
    if (!point) {
        PlayVictory();
        return;
    }
    // The glide may outlast this component, so the callback holds a Ref and checks it rather than
    // capturing this.
    Engine::Ref<SurvivorVisual> self(this);
    GlideTo(cameraTransform, point->GetTransform(), 0.5f).OnComplete([self] {
        if (SurvivorVisual* visual = self.Get()) visual->PlayVictory();
    });
}

// Resets the model root's local values only, so the root lines up with its parent wherever that
// stands in the world.
void SurvivorVisual::ResetOrientation() {
    if (Engine::GameObject* main = _mainGO.Get()) {
        main->GetTransform().SetLocalPosition(Engine::Vector3(0));
        main->GetTransform().SetLocalRotation(Engine::Math::Identity());
    }
}

// Keeps the flag, the prop object and the animator bool in step. The flag changes even if the
// object or animator is absent, so GasSprayInHand reports the request.
void SurvivorVisual::SetGasSprayShown(bool shown) {
    _gasSprayEnabled = shown;
    if (Engine::GameObject* spray = ObjectOf(_gasSpray.Get())) spray->SetActive(shown);
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(GasSprayBool, shown);
}

void SurvivorVisual::SetFlashlightShown(bool shown) {
    _flashlightEnabled = shown;
    if (Engine::GameObject* light = ObjectOf(_flashLight.Get())) light->SetActive(shown);
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(FlashlightBool, shown);
}

// Does nothing in the other states. In HandsAttack this means that a prop change does not restart
// the hands.
void SurvivorVisual::RefireHandsState() {
    // The hands pick up the prop change only through their own state's trigger.
    if (CurrentAnimation == AnimState::HandsRun) Fire(HandsRunTrigger);
    if (CurrentAnimation == AnimState::HandsIdle) Fire(HandsIdleTrigger);
}

// The flashlight goes first, so the Add methods leave at most one prop in hand. In HandsRun the
// trigger is fired twice, once by RemoveFlashlight and once here, the second time with the new
// bool already set.
void SurvivorVisual::AddGasSpray() {
    RemoveFlashlight();
    SetGasSprayShown(true);
    RefireHandsState();
}
void SurvivorVisual::RemoveGasSpray() {
    SetGasSprayShown(false);
    RefireHandsState();
}
// The same exchange in the other direction: the spray's flag, object and bool are cleared before
// the flashlight's are set.
void SurvivorVisual::AddFlashlight() {
    RemoveGasSpray();
    SetFlashlightShown(true);
    RefireHandsState();
}
void SurvivorVisual::RemoveFlashlight() {
    SetFlashlightShown(false);
    RefireHandsState();
}

// Only starts the animation; the spray itself plays when the mediator reports the start. Both
// callbacks are stored before the trigger is fired, and a second call replaces those of an attack
// still under way.
void SurvivorVisual::PlayGasSprayAttack(std::function<void()> onStart,
                                        std::function<void()> onFinish) {
    _onGasAttackStart = std::move(onStart);
    _onGasAttackFinish = std::move(onFinish);
    CurrentAnimation = AnimState::HandsAttack;
    SetGasSprayShown(true);
    Fire(HandsAttackTrigger);
}

void SurvivorVisual::OnStartGasSpraying() {
    if (Props::GasSpray* spray = _gasSpray.Get()) spray->Play();
    // The start callback is not cleared afterwards, so each start event calls it until the next
    // attack replaces it.
    if (_onGasAttackStart) _onGasAttackStart();
}

void SurvivorVisual::OnStopGasSpraying() {
    if (Props::GasSpray* spray = _gasSpray.Get()) spray->Stop();
    // Shown, then the finish disarms the spray and so hides it again.
    if (Engine::GameObject* object = ObjectOf(_gasSpray.Get())) object->SetActive(true);
    // Set directly rather than through SetGasSprayShown, which would hide the object and clear
    // _gasSprayEnabled. GasSprayInHand therefore stays true until the spray is removed.
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(GasSprayBool, false);
    // Comes before the callback: with the state now Idle, a RemoveGasSpray from the callback fires
    // no hands trigger.
    PlayIdle();
    // Moved to a local and cleared before the call, so the callback runs once and may itself start
    // a new attack without its newly stored finish being wiped.
    std::function<void()> onFinish = std::move(_onGasAttackFinish);
    _onGasAttackFinish = nullptr;
    if (onFinish) onFinish();
}

// Fires no trigger: the animator learns of the attack only through the Flashlight bool.
// CurrentAnimation stays HandsAttack until another Play method changes it, even after the finish.
void SurvivorVisual::PlayFlashlightAttack(std::function<void()> onFinish) {
    _onFlashlightAttackFinish = std::move(onFinish);
    CurrentAnimation = AnimState::HandsAttack;
    SetFlashlightShown(true);
    Engine::Ref<SurvivorVisual> self(this);
    // Handed to the flashlight, which may call it after this component is gone, hence the check.
    // As with the spray, the callback is taken out of its field before it runs, so a repeated call
    // finds nothing to do.
    auto finish = [self] {
        SurvivorVisual* visual = self.Get();
        if (!visual) return;
        std::function<void()> callback = std::move(visual->_onFlashlightAttackFinish);
        visual->_onFlashlightAttackFinish = nullptr;
        if (callback) callback();
    };
    if (Props::Flashlight* flashlight = _flashLight.Get()) {
        flashlight->Play(finish);
    } else {
        // With no flashlight the attack ends at once, so onFinish runs before this method returns
        // and the caller is not left waiting.
        finish();
    }
}

// Assigns the whole colour, alpha included, to each listed material, and the start colour to the
// footprint trail. The value is remembered for Color() even if no renderer takes it.
void SurvivorVisual::SetColor(Engine::Color color) {
    _color = color;
    if (Engine::ParticleSystem* trail = _footprintTrail.Get()) trail->SetStartColor(color);
    for (const auto& ref : _changeableColorRenderers) {
        if (Engine::Renderer* renderer = ref.Get()) {
            if (auto material = renderer->Material()) material->color = color;
        }
    }
}

void SurvivorVisual::SetFlag(const std::string& flagTexture) {
    if (Engine::Renderer* flag = _backFlagRenderer.Get()) {
        if (auto material = flag->Material()) material->mainTexture = flagTexture;
    }
}

void SurvivorVisual::ShowFlag(bool show) {
    if (Engine::GameObject* flag = ObjectOf(_backFlagRenderer.Get())) flag->SetActive(show);
}

// Touches only the parts listed as other than hands, so first-person hands stay visible when the
// body is hidden.
void SurvivorVisual::ShowBody(bool show) {
    for (const auto& ref : _otherBodyParts) {
        if (Engine::GameObject* part = ObjectOf(ref.Get())) part->SetActive(show);
    }
}

// Deactivates the whole model root. No method of this class activates it again.
void SurvivorVisual::Hide() {
    if (Engine::GameObject* main = _mainGO.Get()) main->SetActive(false);
}

void SurvivorVisual::ShowFootprints(bool show) {
    Engine::ParticleSystem* trail = _footprintTrail.Get();
    if (!trail) return;
    if (show) {
        trail->Play();
    } else {
        trail->Stop();
    }
}

void SurvivorVisual::PlayDeathVFX() {
    if (Engine::ParticleSystem* pool = _bloodPoolVFX.Get()) pool->Play();
    if (Engine::ParticleSystem* splat = _bloodSplatVFX.Get()) splat->Play();
}

// The blink tween writes the same alpha, so it is killed first; otherwise it would overwrite the
// value set here. This makes SetInvisible, with either argument, the way to end blinking.
void SurvivorVisual::SetHandsAlpha(float alpha) {
    for (const auto& ref : _hands) {
        Engine::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        Engine::Tweening::Kill(Engine::Tweening::TweenTarget(*renderer));
        if (auto material = renderer->Material()) material->color.a = alpha;
    }
}

void SurvivorVisual::SetInvisible(bool invisible) {
    SetHandsAlpha(invisible ? _invisibleAlpha : 1);
}

// Swings each hand's alpha between 1 and the invisible value, without end: with the default 0.5 it
// runs 1, 0.5, 1 and so on.
void SurvivorVisual::StartBlinking() {
    // Kills an earlier blink and restores full alpha, so repeated calls neither stack tweens nor
    // start from a half-faded hand.
    SetHandsAlpha(1);
    for (const auto& ref : _hands) {
        Engine::Renderer* renderer = ref.Get();
        std::shared_ptr<Engine::Material> material = renderer ? renderer->Material() : nullptr;
        if (!material) continue;
        // The tween's target is the renderer, which is the key SetHandsAlpha kills by; the two
        // must match. The lambdas share ownership of the material, so it stays alive as long as
        // the tween holds them.
        Engine::Tweening::To(
            Engine::Tweening::TweenTarget(*renderer), [material] { return material->color.a; },
            [material](float alpha) { material->color.a = alpha; }, _invisibleAlpha, 0.5f)
            .SetLoops(-1, Engine::Tweening::LoopType::Yoyo)
            .SetEase(Engine::Tweening::Ease::InOutSine);
    }
}

// Looping is switched off because the source may have been left looping: the 2D source serves both
// the looped exhausted sound and the win sound.
void SurvivorVisual::PlayOnce(Engine::AudioSource* source,
                              const std::shared_ptr<const Engine::AudioClip>& clip) {
    if (!source || !clip) return;
    source->SetLoop(false);
    source->PlayOneShot(clip);
}

// Needs both a source and a clip; if either is missing, whatever the source was playing carries
// on.
void SurvivorVisual::PlayLooped(Engine::AudioSource* source,
                                const std::shared_ptr<const Engine::AudioClip>& clip) {
    if (!source || !clip) return;
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
}

void SurvivorVisual::PlayStepsSounds(float currentSpeed) {
    if (AudioEnabled) _steps.Play(currentSpeed);
}

// Shares its source with the stamina reload sound. A null clip from the random pick is dropped by
// PlayOnce.
void SurvivorVisual::PlayScreamSound() {
    PlayOnce(_soundsSource.Get(), RandomClip(_screamSounds));
}

void SurvivorVisual::PlayReloadStaminaSound() {
    PlayOnce(_soundsSource.Get(), _reloadSound);
}
void SurvivorVisual::PlayWinSound() {
    PlayOnce(_soundsSource2D.Get(), _winSound);
}

// The panic loop has a source of its own, so stopping it leaves the screams and 2D sounds alone.
void SurvivorVisual::PlayPanicSound(bool play) {
    if (play) {
        PlayLooped(_panicSource.Get(), _panicSound);
    } else if (Engine::AudioSource* source = _panicSource.Get()) {
        source->Stop();
    }
}

void SurvivorVisual::PlayExhaustedSound(bool play) {
    if (play) {
        PlayLooped(_soundsSource2D.Get(), _exhaustedSound);
    } else if (Engine::AudioSource* source = _soundsSource2D.Get()) {
        // Stops the 2D source as a whole, and PlayWinSound plays through that same source.
        source->Stop();
    }
}

}  // namespace Shadehold::Characters::Survivor
