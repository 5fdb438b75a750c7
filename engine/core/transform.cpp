/*
 * Keeps each object's pose relative to its parent and works out world values by walking the parent
 * chain on every call, so moving a parent needs no update of its children. World setters go the
 * other way, turning a world value into a local one through the parent. The same class holds the
 * ownership tree: a game object sits in one list, its parent's children or its scene's roots, and
 * reparenting or reordering moves the owning pointer between or within those lists.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {

Transform::~Transform() = default;

Matrix4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale first, then rotation, then offset, the same order
    // TransformPoint uses.
    Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Quaternion Transform::Rotation() const {
    // Normalized at each level so rounding errors do not build up down a deep chain.
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(Vector3 position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
}

void Transform::SetRotation(Quaternion rotation) {
    // Solves parent * local = world for local, hence the parent's inverse on the left.
    _localRotation =
        glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    SetRotation(Math::LookRotation(worldPoint - Position(), up));
}

void Transform::Rotate(Vector3 localEulerDegrees) {
    SetLocalRotation(_localRotation * Math::Euler(localEulerDegrees));
}

// Point conversions walk the parent chain with each level's own scale, rotation and offset,
// which is exact (the inverse of a product is the product of inverses) and far cheaper than
// building and inverting matrices.
Vector3 Transform::TransformPoint(Vector3 p) const {
    // With offset (1,0,0), scale 2 and no rotation, (3,0,0) becomes (7,0,0); InverseTransformPoint
    // takes it back as (7 - 1) / 2 = 3.
    Vector3 inParent = _localPosition + _localRotation * (_localScale * p);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // A zero scale flattens its axis, so the original coordinate is lost and 0 is returned instead
    // of dividing by zero.
    return Vector3(_localScale.x != 0 ? unrotated.x / _localScale.x : 0,
                   _localScale.y != 0 ? unrotated.y / _localScale.y : 0,
                   _localScale.z != 0 ? unrotated.z / _localScale.z : 0);
}
Vector3 Transform::TransformDirection(Vector3 d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return glm::inverse(Rotation()) * d;
}

// The answer depends on _parent, so SetParent calls this once before changing it and once after.
std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() {
    return _parent ? _parent->_children : _gameObject->_scene->_roots;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is true for the object itself, so self-parenting is refused too. A cycle would
    // make walks up the chain, such as Root, run forever.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent '{}' under its own descendant '{}'", _gameObject->Name(),
                   parent->_gameObject->Name());
        return;
    }
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();

    auto& from = OwnerList();
    auto found = std::find_if(from.begin(), from.end(),
                              [this](const auto& owned) { return owned.get() == _gameObject; });
    // The pointer is taken out before the erase, which would otherwise delete the object.
    std::unique_ptr<GameObject> moving = std::move(*found);
    from.erase(found);

    Scene* scene = parent ? parent->_gameObject->_scene : _gameObject->_scene;
    _parent = parent;
    OwnerList().push_back(std::move(moving));
    // Every object of the moved subtree now belongs to the new parent's scene.
    std::vector<Transform*> pending{this};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        t->_gameObject->_scene = scene;
        for (auto& child : t->_children) pending.push_back(&child->GetTransform());
    }

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's scale
        // is 0 no local value can restore it, so the world value is stored as it is.
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1);
        _localScale = Vector3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                              parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                              parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    // The hook and the lifecycle refresh come last, once parent, scene and pose are settled.
    OnParentChanged();
    Runtime::Current().GetLifecycle().RefreshHierarchy(*_gameObject);
}

Transform& Transform::GetChild(int index) const {
    return _children.at(size_t(index))->GetTransform();
}

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> children;
    children.reserve(_children.size());
    for (const auto& child : _children) children.push_back(&child->GetTransform());
    return children;
}

Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (const auto& child : _children) {
        if (child->Name() == head) {
            if (slash == std::string_view::npos) return &child->GetTransform();
            // A failed descent goes on to the next child of the same name: with two children "a",
            // "a/b" is found even if only the second holds b.
            if (Transform* deeper = child->GetTransform().Find(name.substr(slash + 1))) {
                return deeper;
            }
        }
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    auto& owners = const_cast<Transform*>(this)->OwnerList();
    for (size_t i = 0; i < owners.size(); ++i) {
        if (owners[i].get() == _gameObject) return int(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& owners = OwnerList();
    int current = SiblingIndex();
    int target = std::clamp(index, 0, int(owners.size()) - 1);
    if (current == target) return;
    std::unique_ptr<GameObject> moving = std::move(owners[size_t(current)]);
    // The target counts positions after the removal: in A B C D, moving A to 2 leaves B C D, then
    // gives B C A D.
    owners.erase(owners.begin() + current);
    owners.insert(owners.begin() + target, std::move(moving));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(int(OwnerList().size()) - 1);
}

}  // namespace Engine
