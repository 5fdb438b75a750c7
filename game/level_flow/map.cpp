/*
 * Measures the walls into a grid of sections, switches the inner walls between solid and passable,
 * and tidies the environment's object tree. BuildBounds has to run before GridSections is useful,
 * because BuildGrid only divides the box stored in _bounds. FitEnvironment first renames the
 * direct children to bracketed names and then gathers sprites, tasks and coins through MoveUnder,
 * which finds its target by those names. SetWallsSolid works on the same inner wall list and
 * remembers its two materials between calls.
 */
#include "game/level_flow/map.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_flow/coin_point.h"
#include "game/level_flow/task_point.h"

namespace Shadehold::LevelOrganization {

using Engine::GameObject;
using Engine::Ref;

namespace {

// Keeps the order of the remaining walls, and leaves no empty reference for the measuring in
// BuildBounds to dereference.
void DropMissing(std::vector<Ref<GameObject>>& walls) {
    walls.erase(std::remove_if(walls.begin(), walls.end(),
                               [](const Ref<GameObject>& wall) { return !wall; }),
                walls.end());
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

Map::Map(MapDef def)
    : _outerWallsWidth(def.outerWallsWidth),
      _grid(def.grid),
      _outerWalls(std::move(def.outerWalls)),
      _innerWalls(std::move(def.innerWalls)),
      _environmentParent(def.environmentParent),
      _transparentWallsMaterial(std::move(def.transparentWallsMaterial)),
      _defaultWallsMaterial(std::move(def.defaultWallsMaterial)),
      _showGizmos(def.showGizmos),
      _boundsColor(def.boundsColor) {}

void Map::BuildBounds() {
    DropMissing(_outerWalls);
    DropMissing(_innerWalls);

    // The box is seeded from a real wall because growing a default one would also take in whatever
    // place that default covers.
    bool seeded = false;
    Engine::Bounds box;
    const auto grow = [&](const Ref<GameObject>& wall) {
        const auto* renderer = wall->GetComponent<Engine::Renderer>();
        if (!renderer) return;
        if (seeded) {
            box.Encapsulate(renderer->Bounds());
        } else {
            box = renderer->Bounds();
            seeded = true;
        }
    };
    for (const auto& wall : _outerWalls) grow(wall);
    // Checked before the inner walls are measured, so inner walls alone never make a grid. Old
    // sections are cleared too, or they would outlast the bounds they came from.
    if (!seeded) {
        Engine::Log::Warning("Map '{}': no outer wall with a renderer to measure", Name());
        _bounds = {};
        _gridSections.clear();
        return;
    }
    for (const auto& wall : _innerWalls) grow(wall);

    // The centre stays put, so each side moves in by half the width: a box 21 m wide with walls of
    // 1 m becomes 20 m, 0.5 m less at either end.
    box.size.x -= _outerWallsWidth;
    box.size.z -= _outerWallsWidth;
    _bounds = box;
    BuildGrid();
}

void Map::BuildGrid() {
    _gridSections.clear();
    if (_grid <= 0) return;
    const int n = _grid;
    // With min.x = -10, a width of 20 and 10 sections per side, w is 2 and the centres run from -9
    // to 9. Height is not divided: each section is as tall as the bounds.
    const float w = _bounds.size.x / float(n);
    const float d = _bounds.size.z / float(n);
    const Engine::Vector3 min = _bounds.Min();
    _gridSections.reserve(size_t(n) * size_t(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            _gridSections.push_back({.center = {min.x + float(i) * w + w / 2, _bounds.center.y,
                                                min.z + float(j) * d + d / 2},
                                     .size = {w, _bounds.size.y, d}});
        }
    }
}

void Map::SetWallsSolid(bool isSolid) {
    for (const auto& wall : _innerWalls) {
        // A wall can be destroyed after BuildBounds has dropped the missing ones, so each
        // reference is tested again.
        if (!wall) continue;
        for (Engine::Collider* collider : wall->GetComponents<Engine::Collider>())
            collider->SetTrigger(!isSolid);
        auto* renderer = wall->GetComponent<Engine::Renderer>();
        if (!renderer) continue;
        const auto shared = renderer->SharedMaterial();
        // Materials that were not authored are taken from the first inner wall that offers one,
        // before its own material is replaced below. The see-through one is a copy, so changing
        // its alpha leaves the solid material alone. Once set, both serve all inner walls and
        // later calls.
        if (!_transparentWallsMaterial && shared) {
            _transparentWallsMaterial = std::make_shared<Engine::Material>(*shared);
            _transparentWallsMaterial->color.a = 0.5f;
        }
        if (!_defaultWallsMaterial) _defaultWallsMaterial = shared;
        renderer->SetSharedMaterial(isSolid ? _defaultWallsMaterial : _transparentWallsMaterial);
    }
}

void Map::FitEnvironment() {
    GameObject* environment = _environmentParent.Get();
    if (!environment) return;
    for (Engine::Transform* child : environment->GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        const std::string& name = object.Name();
        // The first match wins, so "RoofWall" becomes "[Roof]". Walls keep their own name inside
        // the brackets, and the test for "[" stops a second run from wrapping them again.
        if (Contains(name, "Other"))
            object.SetName("[Other]");
        else if (Contains(name, "Roof"))
            object.SetName("[Roof]");
        else if (Contains(name, "Ground"))
            object.SetName("[Ground]");
        else if (Contains(name, "Coins"))
            object.SetName("[Coins]");
        else if (Contains(name, "Wall") && !Contains(name, "["))
            object.SetName("[" + name + "]");
    }
    // Runs after the renaming, so that a child first called "Coins" is found as "[Coins]" instead
    // of a second one being created.
    FitSpritesChild();
    FitTasksChild();
    FinCoinsChild();
}

template <class T>
void Map::MoveUnder(const std::string& childName) {
    GameObject* environment = _environmentParent.Get();
    if (!environment) return;
    Engine::Transform* target = GetOrCreateParent(childName);
    for (T* component : environment->GetComponentsInChildren<T>()) {
        GameObject& object = component->GetGameObject();
        // The environment root cannot go under its own child, and the target cannot become its own
        // parent.
        if (&object == environment || &object == &target->GetGameObject()) continue;
        object.GetTransform().SetParent(target, true);
    }
}

void Map::FitSpritesChild() {
    MoveUnder<Engine::SpriteRenderer>("[Sprites]");
}
void Map::FitTasksChild() {
    MoveUnder<LevelTasks::TaskPoint>("[Tasks]");
}
void Map::FinCoinsChild() {
    MoveUnder<Props::CoinPoint>("[Coins]");
}

Engine::Transform* Map::GetOrCreateParent(const std::string& parentName) {
    GameObject* environment = _environmentParent.Get();
    if (!environment) return nullptr;
    Engine::Transform& parent = environment->GetTransform();
    for (Engine::Transform* child : parent.Children()) {
        // The name must match exactly, and the first such child is used when several share it.
        if (child->GetGameObject().Name() == parentName) return child;
    }
    return &GameObject::Create(parentName, &parent).GetTransform();
}

}  // namespace Shadehold::LevelOrganization
