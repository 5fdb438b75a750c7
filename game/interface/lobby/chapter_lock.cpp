/*
 * Throws a lock image away with a spin and puts it back. OnCreate stores the image's anchored
 * place, Unlock starts a move and a rotation on its transform, and Lock kills both before
 * restoring place, rotation and sprite. OnDisable only kills the tweens, so after a throw Lock has
 * to run to bring the image back.
 */
#include "game/interface/lobby/chapter_lock.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Shadehold::UserInterface::Lobby {

namespace Tweening = Engine::Tweening;
using Engine::UI::RectTransform;

ChapterLock::ChapterLock(ChapterLockDef def)
    : _lockImage(def.lockImage),
      _lockedSprite(std::move(def.lockedSprite)),
      _unlockedSprite(std::move(def.unlockedSprite)),
      _audioSource(def.audioSource),
      _throwDistance(def.throwDistance),
      _moveSpeed(def.moveSpeed),
      _rotationSpeed(def.rotationSpeed) {}

void ChapterLock::OnCreate() {
    if (Engine::UI::Image* image = _lockImage.Get()) {
        // Read before any throw; a later reading would take a moved position for the resting
        // place.
        if (RectTransform* rect = RectTransform::Of(*image)) _startPos = rect->AnchoredPosition();
    }
}

void ChapterLock::OnDisable() {
    if (Engine::UI::Image* image = _lockImage.Get()) Tweening::Kill(image->GetTransform(), false);
}

void ChapterLock::Show() {
    GetGameObject().SetActive(true);
}

void ChapterLock::Hide() {
    GetGameObject().SetActive(false);
}

void ChapterLock::Lock() {
    Engine::UI::Image* image = _lockImage.Get();
    if (!image) return;
    // Killed first, since tweens still running would move and turn the image again after the
    // reset.
    Tweening::Kill(image->GetTransform(), false);
    if (RectTransform* rect = RectTransform::Of(*image)) rect->SetAnchoredPosition(_startPos);
    image->GetTransform().SetLocalRotation(Engine::Math::Identity());
    image->SetSprite(_lockedSprite);
}

void ChapterLock::Unlock() {
    if (Engine::UI::Image* image = _lockImage.Get()) {
        image->SetSprite(_unlockedSprite);
        Engine::Transform& transform = image->GetTransform();
        // The last argument is a speed here, not a duration: from 0 to 600 at 300 units per second
        // takes 2 seconds. The spin runs at its own speed, so the two may end at different times.
        Tweening::LocalMoveY(transform, _throwDistance, _moveSpeed).SetSpeedBased();
        // From the unturned lock each half turn adds to the last: five full turns in all.
        Tweening::LocalRotate(transform, {0, 0, 180}, _rotationSpeed,
                              Tweening::RotateMode::LocalAxisAdd)
            .SetSpeedBased()
            .SetEase(Tweening::Ease::Linear)
            .SetLoops(SpinHalfTurns, Tweening::LoopType::Incremental);
    }
    if (Engine::AudioSource* sound = _audioSource.Get()) sound->Play();
}

}  // namespace Shadehold::UserInterface::Lobby
