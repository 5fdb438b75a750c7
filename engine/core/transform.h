#pragma once
// Position, rotation and scale of a game object, its parent and its ordered children. The
// transform owns its children's game objects; a root object is owned by its scene.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace Engine {

class GameObject;

class Transform {
public:
    virtual ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    void SetLocalRotation(Quaternion rotation) { _localRotation = glm::normalize(rotation); }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Math::Euler(degrees); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;  // world scale, ignoring skew
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Math::Euler(degrees)); }

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }
    void LookAt(Vector3 worldPoint, Vector3 up = Math::Up);
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
    // Adds a rotation about the local axes (degrees).
    void Rotate(Vector3 localEulerDegrees);

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;

    Transform* Parent() const { return _parent; }
    // Moves the object under `parent` (nullptr: a root of its scene) at the end of the
    // parent's children. With worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    Transform& Root();

    int ChildCount() const { return int(_children.size()); }
    Transform& GetChild(int index) const;
    std::vector<Transform*> Children() const;
    // Direct child by exact name; nullptr when there is none. "a/b" descends a path.
    Transform* Find(std::string_view name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    Transform() = default;
    // Hook for derived transforms (UI rectangles) when the parent changes.
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Scene;
    friend class Template;
    std::vector<std::unique_ptr<GameObject>>& OwnerList();

    GameObject* _gameObject = nullptr;
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale{1};
};

}  // namespace Engine
