#pragma once
// A template is a named builder that makes a fresh hierarchy (objects, components and their
// fields) under a parent. While the builder runs the new hierarchy counts as inactive, so
// every component is created and enabled only once all of it exists, with its fields set.

#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace Engine {

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    // Makes the root's transform (for templates whose root is a UI rectangle).
    using TransformFactory = std::function<std::unique_ptr<Transform>()>;

    Template() = default;
    Template(std::string name, Builder builder, TransformFactory makeTransform = {})
        : _name(std::move(name)),
          _builder(std::move(builder)),
          _makeTransform(std::move(makeTransform)) {}

    const std::string& Name() const { return _name; }
    bool IsEmpty() const { return !_builder; }

    // Makes a copy under `parent` (a root of the active scene when null). The root object is
    // named after the template; it stays inactive if the builder deactivated it.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    GameObject& Instantiate(Transform* parent, Vector3 position, Quaternion rotation) const;

private:
    GameObject& Build(Transform* parent, const Vector3* position,
                      const Quaternion* rotation) const;

    std::string _name;
    Builder _builder;
    TransformFactory _makeTransform;
};

}  // namespace Engine
