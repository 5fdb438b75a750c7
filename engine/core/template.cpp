/*
 * Both Instantiate overloads go through Build, which creates the root, lets the builder fill it,
 * applies the optional pose and only then ends the building state.
 */
#include "engine/core/template.h"

#include "engine/core/assert.h"

namespace Engine {

GameObject& Template::Instantiate(Transform* parent) const {
    return Build(parent, nullptr, nullptr);
}

GameObject& Template::Instantiate(Transform* parent, Vector3 position,
                                  Quaternion rotation) const {
    return Build(parent, &position, &rotation);
}

GameObject& Template::Build(Transform* parent, const Vector3* position,
                            const Quaternion* rotation) const {
    SHADEHOLD_ASSERT(_builder, "an empty template cannot be instantiated");
    std::unique_ptr<Transform> transform =
        _makeTransform ? _makeTransform() : std::unique_ptr<Transform>(new Transform());
    GameObject& root = GameObject::Make(_name, parent, std::move(transform), true);
    Ref<GameObject> alive(root);
    _builder(root);
    SHADEHOLD_ASSERT(alive, "a template builder must not destroy its root");
    // The two pointers are both null or both set, so one test is enough. Coming after the builder,
    // the caller's world pose replaces the one the builder gave.
    if (position) root.GetTransform().SetPositionAndRotation(*position, *rotation);
    root.FinishBuilding();
    return root;
}

}  // namespace Engine
