/*
 * Keeps the limbs, their colliders and the animator in opposite states, so that animation and
 * physics do not both drive the body. Creation puts everything in the animated state, and the two
 * public switches flip it as a whole. A push is meant to follow activation, since a kinematic body
 * does not respond to forces.
 */
#include "game/characters/ragdoll_controller.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace Shadehold::Base {

RagdollController::RagdollController(RagdollControllerDef def)
    : _animator(def.animator),
      _rigidbodies(def.rigidbodies.begin(), def.rigidbodies.end()),
      _colliders(def.colliders.begin(), def.colliders.end()),
      _mainRigidbody(def.mainRigidbody) {}

void RagdollController::OnCreate() {
    IsActive = false;
    SetActive(false);
}

void RagdollController::Activate() {
    IsActive = true;
    SetActive(true);
}

void RagdollController::Deactivate() {
    IsActive = false;
    SetActive(false);
}

// Leaves IsActive alone; Activate and Deactivate set it, so a direct call here lets the flag and
// the body differ.
void RagdollController::SetActive(bool isActive) {
    for (const auto& collider : _colliders) {
        if (Engine::Collider* c = collider.Get()) c->SetEnabled(isActive);
    }
    // Kinematic limbs without colliders do nothing while the survivor lives, but the physics
    // world would still carry them every step: they are switched off until the ragdoll is on.
    for (const auto& body : _rigidbodies) {
        if (Engine::Rigidbody* b = body.Get()) {
            b->SetKinematic(!isActive);
            b->SetEnabled(isActive);
        }
    }
    if (Engine::Animator* animator = _animator.Get()) animator->SetEnabled(!isActive);
    // The main body is only made kinematic or dynamic here; its enabled state changes only if it
    // is also in the limb list.
    if (Engine::Rigidbody* main = _mainRigidbody.Get()) main->SetKinematic(!isActive);
}

void RagdollController::AddForce(Engine::Vector3 force, Engine::ForceMode mode) {
    if (Engine::Rigidbody* main = _mainRigidbody.Get()) main->AddForce(force, mode);
}

// Replaces both lists but switches nothing: newly found parts keep their state until the next
// SetActive. The main body stays as it was.
void RagdollController::GetRagdollComponents() {
    _rigidbodies.clear();
    _colliders.clear();
    for (Engine::Rigidbody* body :
         GetGameObject().GetComponentsInChildren<Engine::Rigidbody>(true)) {
        _rigidbodies.emplace_back(body);
    }
    for (Engine::Collider* collider :
         GetGameObject().GetComponentsInChildren<Engine::Collider>(true)) {
        _colliders.emplace_back(collider);
    }
}

}  // namespace Shadehold::Base
