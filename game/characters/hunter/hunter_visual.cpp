/*
 * Turns calls into animation triggers and sounds of one current skin. OnCreate hides the skins and
 * sets up the audio; SetSkin then picks the one shown, and until then there is no skin to animate.
 * The hunting loop, chasing clip and kill clip share one sound source, each replacing the one
 * before, while the attack, kill-hit and win sounds are one-shots on that source. The current
 * skin's PlayerDeathAnimator reports its hit to OnKillPlayerAttack, a subscription that moves
 * along with the skin.
 */
#include "game/characters/hunter/hunter_visual.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/characters/camera_glide.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/player_death_animator.h"
#include "game/services/audio_occlusion.h"

namespace Shadehold::Characters::Hunter {

namespace {
// Hashed once at program start, so the later calls pass an int instead of a name.
const int IdleTrigger = Engine::Animator::StringToHash("Idle");
const int StunTrigger = Engine::Animator::StringToHash("Stun");
const int RunTrigger = Engine::Animator::StringToHash("Run");
const int AttackTrigger = Engine::Animator::StringToHash("Attack");
const int VictoryTrigger = Engine::Animator::StringToHash("Victory");
}  // namespace

HunterVisual::HunterVisual(HunterVisualDef def)
    : _skins(def.skins.begin(), def.skins.end()),
      _victoryCameraPoint(def.victoryCameraPoint ? &def.victoryCameraPoint->GetGameObject()
                                                 : nullptr),
      _keyAnimDuration(def.keyAnimDuration),
      _keyAnimJumpHeight(def.keyAnimJumpHeight),
      _soundSource(def.soundSource),
      _steps(def.stepsSource, std::move(def.stepsSounds), def.frequencyMult),
      _attackSound(std::move(def.attackSound)),
      _killSound(std::move(def.killSound)) {}

void HunterVisual::OnCreate() {
    // SetSkin must run after this, or the skin it has shown would be hidden again here.
    for (const auto& skin : _skins) {
        if (HunterSkin* s = skin.Get()) s->GetGameObject().SetActive(false);
    }
    AudioOcclusionDef occlusion;
    for (Engine::AudioSource* source : {_steps.Source(), _soundSource.Get()}) {
        if (!source) continue;
        // Only the near distance changes; each source keeps its own maximum.
        source->SetDistances(StepsFullDistance, source->MaxDistance());
        occlusion.sources.push_back(source);
    }
    if (!occlusion.sources.empty()) GetGameObject().AddComponent<AudioOcclusion>(occlusion);
}

void HunterVisual::SetSkin(int skinIndex) {
    if (skinIndex < 0 || skinIndex >= int(_skins.size())) return;
    if (HunterSkin* previous = _currentSkin.Get()) {
        previous->GetGameObject().SetActive(false);
        // Unsubscribed before the new skin subscribes, so choosing the same skin twice does not
        // leave two handlers and a doubled kill sound.
        if (auto* death = previous->PlayerDeathAnimator()) {
            death->OnAttack.Remove(this, &HunterVisual::OnKillPlayerAttack);
        }
    }
    _currentSkin = _skins[size_t(skinIndex)];
    _skinIndex = skinIndex;
    HunterSkin* skin = _currentSkin.Get();
    if (!skin) return;
    skin->GetGameObject().SetActive(true);
    if (auto* death = skin->PlayerDeathAnimator()) {
        death->OnAttack.Add(this, &HunterVisual::OnKillPlayerAttack);
    }
}

void HunterVisual::OnDestroy() {
    // Only the current skin holds a subscription, so one removal is enough; without it a later hit
    // would call a destroyed object.
    HunterSkin* skin = _currentSkin.Get();
    if (auto* death = skin ? skin->PlayerDeathAnimator() : nullptr) {
        death->OnAttack.Remove(this, &HunterVisual::OnKillPlayerAttack);
    }
}

void HunterVisual::PlayKillPlayer(Engine::Camera& playerCamera, Engine::UI::Image* bloodImage,
                                  std::function<void()> onAnimationComplete) {
    HunterSkin* skin = _currentSkin.Get();
    Characters::PlayerDeathAnimator* death = skin ? skin->PlayerDeathAnimator() : nullptr;
    // Without a death scene the callback runs at once, so the caller's next step still comes.
    if (!death) {
        if (onAnimationComplete) onAnimationComplete();
        return;
    }
    // The scene starts only when the camera glide ends, and its objects may be gone by then; hence
    // Refs that are looked up again inside the callback.
    Engine::Ref<Characters::PlayerDeathAnimator> deathRef(death);
    Engine::Ref<Engine::UI::Image> blood(bloodImage);
    death->TransitCamera(playerCamera.GetTransform(),
                         [deathRef, blood, onAnimationComplete = std::move(onAnimationComplete)] {
                             if (auto* scene = deathRef.Get())
                                 scene->Play(blood.Get(), onAnimationComplete);
                         });
    // The kill clip starts with the transit.
    Engine::AudioSource* source = _soundSource.Get();
    if (source && skin->AudioKillPlayer()) {
        // PlayHuntingSound may have left the source looping, so the flag is cleared for the kill
        // clip.
        source->SetLoop(false);
        source->SetClip(skin->AudioKillPlayer());
        source->Play();
    }
}

void HunterVisual::OnKillPlayerAttack() {
    Engine::AudioSource* source = _soundSource.Get();
    // Played as a one-shot, so the kill clip on the same source is not replaced.
    if (source && _killSound) source->PlayOneShot(_killSound);
}

void HunterVisual::ShowBody(bool show) {
    if (HunterSkin* skin = _currentSkin.Get()) skin->ShowBody(show);
}

Engine::Transform* HunterVisual::CameraPoint() const {
    HunterSkin* skin = _currentSkin.Get();
    return skin ? &skin->CameraPoint() : nullptr;
}

bool HunterVisual::IsSomethingPlaying() const {
    Engine::AudioSource* source = _soundSource.Get();
    return source && source->IsPlaying();
}

void HunterVisual::FireOnSkin(int trigger) {
    HunterSkin* skin = _currentSkin.Get();
    if (Engine::Animator* animator = skin ? skin->Animator() : nullptr)
        animator->SetTrigger(trigger);
}

void HunterVisual::Play(AnimState state, int trigger) {
    // Recorded even if there is no skin or animator to receive the trigger.
    CurrentAnimation = state;
    FireOnSkin(trigger);
}

void HunterVisual::PlayIdle() {
    Play(AnimState::Idle, IdleTrigger);
}
void HunterVisual::PlayRun() {
    Play(AnimState::Run, RunTrigger);
}
void HunterVisual::PlayAttack() {
    Play(AnimState::Attack, AttackTrigger);
}
void HunterVisual::PlayStun() {
    Play(AnimState::Stun, StunTrigger);
}

void HunterVisual::PlayStepsSounds(float currentSpeed) {
    _steps.Play(currentSpeed);
}

void HunterVisual::PlayHuntingSound() {
    Engine::AudioSource* source = _soundSource.Get();
    HunterSkin* skin = _currentSkin.Get();
    // A missing clip leaves the source with whatever it was playing.
    if (!source || !skin || !skin->AudioHunting()) return;
    source->SetLoop(true);
    source->SetClip(skin->AudioHunting());
    source->Play();
}

void HunterVisual::PlayChasingSound() {
    Engine::AudioSource* source = _soundSource.Get();
    HunterSkin* skin = _currentSkin.Get();
    if (!source || !skin || !skin->AudioChasing()) return;
    // Without looping the source falls silent at the end of the clip; IsSomethingPlaying then
    // turns false and HunterAI starts the hunting loop again.
    source->SetLoop(false);
    source->SetClip(skin->AudioChasing());
    source->Play();
}

void HunterVisual::PlayAttackSound() {
    Engine::AudioSource* source = _soundSource.Get();
    if (source && _attackSound) source->PlayOneShot(_attackSound);
}

void HunterVisual::PlayWinSound() {
    Engine::AudioSource* source = _soundSource.Get();
    HunterSkin* skin = _currentSkin.Get();
    if (source && skin && skin->WinSound()) source->PlayOneShot(skin->WinSound());
}

void HunterVisual::PlayVictory(Engine::Transform& cameraTransform) {
    HunterSkin* skin = _currentSkin.Get();
    if (skin) {
        // Puts the skin back at its parent's origin and facing and shows the body, which the
        // player's hunter keeps hidden.
        skin->GetTransform().SetLocalPosition(Engine::Vector3(0));
        skin->GetTransform().SetLocalRotation(Engine::Math::Identity());
        skin->ShowBody(true);
    }
    Engine::GameObject* point = _victoryCameraPoint.Get();
    // With no camera point there is no glide to wait for, so the cheer starts at once. It goes
    // through FireOnSkin and not Play because AnimState has no victory value; CurrentAnimation
    // keeps its last state.
    if (!point) {
        FireOnSkin(VictoryTrigger);
        return;
    }
    Engine::Ref<HunterVisual> self(this);
    GlideTo(cameraTransform, point->GetTransform(), 0.5f).OnComplete([self] {
        if (HunterVisual* visual = self.Get()) visual->FireOnSkin(VictoryTrigger);
    });
}

void HunterVisual::AddKey(Engine::GameObject& key) {
    HunterSkin* skin = _currentSkin.Get();
    if (!skin) return;
    _key = key;
    // Parented first because the tweens work in the key point's space: they end at local zero
    // without rotation, exactly on the point. Both take _keyAnimDuration, 0.6 seconds by default,
    // so jump and turn finish together.
    key.GetTransform().SetParent(&skin->KeyPoint(), true);
    Engine::Tweening::LocalJump(key.GetTransform(), Engine::Vector3(0), _keyAnimJumpHeight, 1,
                                _keyAnimDuration);
    Engine::Tweening::LocalRotate(key.GetTransform(), Engine::Math::Identity(), _keyAnimDuration);
}

}  // namespace Shadehold::Characters::Hunter
