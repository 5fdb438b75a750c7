#pragma once
// The look and sound of the hunter: it shows the chosen skin and drives its animation, plays
// the steps, the hunting loop, the chasing clip, the attack, kill and win sounds, shows a
// picked-up key, plays seek mode's victory view and runs hide mode's player death scene
// through the skin's PlayerDeathAnimator. Its steps and voice carry: they are heard at full
// up to StepsFullDistance and dulled through walls (AudioOcclusion), so the player can tell
// where it is by ear.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "game/characters/step_sounds.h"

namespace Engine {
class AudioSource;
struct AudioClip;
class Camera;
class Transform;
namespace UI {
class Image;
}
}  // namespace Engine

namespace Shadehold::Characters::Hunter {

class HunterSkin;

struct HunterVisualDef {
    std::vector<HunterSkin*> skins{};
    Engine::Transform* victoryCameraPoint = nullptr;
    float keyAnimDuration = 0.6f;  // seconds
    float keyAnimJumpHeight = 1;   // world units
    Engine::AudioSource* stepsSource = nullptr;
    Engine::AudioSource* soundSource = nullptr;
    std::vector<std::shared_ptr<const Engine::AudioClip>> stepsSounds{};
    std::shared_ptr<const Engine::AudioClip> attackSound{};
    std::shared_ptr<const Engine::AudioClip> killSound{};
    float frequencyMult = 1;  // factor of the step interval
};

class HunterVisual final : public Engine::Component {
public:
    // The steps and the voice fall off from this many metres on.
    static constexpr float StepsFullDistance = 3;

    enum class AnimState { Idle = 0, Run = 1, Attack = 2, KillPlayer = 3, Stun = 4 };

    explicit HunterVisual(HunterVisualDef def = {});

    AnimState CurrentAnimation = AnimState::Idle;

    // The skin shown; null until SetSkin.
    HunterSkin* CurrentSkin() const { return _currentSkin.Get(); }
    // Its index among the authored skins (the chapter's look); -1 until SetSkin.
    int SkinIndex() const { return _skinIndex; }
    // The current skin's camera point; null without a skin.
    Engine::Transform* CameraPoint() const;
    // The sound source (hunting loop, chasing clip) is playing.
    bool IsSomethingPlaying() const;
    Engine::GameObject* Key() const { return _key.Get(); }

    // Shows skin `skinIndex` (an index into the authored skins) and hides the one shown before.
    void SetSkin(int skinIndex);
    void ShowBody(bool show);

    void PlayIdle();
    void PlayRun();
    void PlayAttack();
    void PlayStun();
    void PlayStepsSounds(float currentSpeed);
    void PlayHuntingSound();
    void PlayChasingSound();
    void PlayAttackSound();
    void PlayWinSound();
    // Seek mode's win: the camera glides to the victory pose, then the skin cheers.
    void PlayVictory(Engine::Transform& cameraTransform);
    // The key jumps into the current skin's key point.
    void AddKey(Engine::GameObject& key);
    // Hide mode's death scene: the player's camera glides to the skin's kill camera while the
    // kill clip plays, then the kill animation; `onAnimationComplete` when it is over.
    void PlayKillPlayer(Engine::Camera& playerCamera, Engine::UI::Image* bloodImage,
                        std::function<void()> onAnimationComplete);
    // The kill animation's hit.
    void OnKillPlayerAttack();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Play(AnimState state, int trigger);
    void FireOnSkin(int trigger);

    std::vector<Engine::Ref<HunterSkin>> _skins;
    Engine::Ref<Engine::GameObject> _victoryCameraPoint;
    float _keyAnimDuration;
    float _keyAnimJumpHeight;
    Engine::Ref<Engine::AudioSource> _soundSource;
    StepSounds _steps;
    std::shared_ptr<const Engine::AudioClip> _attackSound;
    std::shared_ptr<const Engine::AudioClip> _killSound;
    Engine::Ref<HunterSkin> _currentSkin;
    int _skinIndex = -1;
    Engine::Ref<Engine::GameObject> _key;
};

}  // namespace Shadehold::Characters::Hunter
