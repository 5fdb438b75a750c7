#pragma once
// An authoring aid: ApplyMaterial gives every renderer on this object and below it the one
// shared material, when one is set.

#include <memory>

#include "engine/core/component.h"

namespace Engine {
struct Material;
}

namespace Shadehold::Tools {

class ApplyMaterialToChild final : public Engine::Component {
public:
    explicit ApplyMaterialToChild(std::shared_ptr<Engine::Material> material = nullptr)
        : _material(std::move(material)) {}

    void ApplyMaterial();

private:
    std::shared_ptr<Engine::Material> _material;
};

}  // namespace Shadehold::Tools
