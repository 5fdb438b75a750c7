#pragma once
// The level map: the level's walls and a square grid of box-shaped sections over the floor
// inside the outer walls. Survivor bots pick where to run and hide by the sections; the
// ghost power-up makes the inner walls passable and see-through through SetWallsSolid.
// The preparation step (BuildBounds, FitEnvironment) runs once when the level is built,
// before any bot starts; during play only the inner walls' solidity changes.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace Shadehold::LevelOrganization {

struct MapDef {
    float outerWallsWidth = 0;  // metres: the measured box shrinks by this along x and z
    int grid = 10;              // sections per side
    // Each outer wall must carry a Renderer; inner walls are the ones SetWallsSolid switches.
    std::vector<Engine::Ref<Engine::GameObject>> outerWalls{};
    std::vector<Engine::Ref<Engine::GameObject>> innerWalls{};
    Engine::Ref<Engine::GameObject> environmentParent{};  // root of walls, floor, roof, props
    std::shared_ptr<Engine::Material> transparentWallsMaterial{};  // may be empty
    std::shared_ptr<Engine::Material> defaultWallsMaterial{};      // may be empty
    bool showGizmos = false;                                       // authoring display only
    Engine::Color boundsColor = Engine::Color::Yellow();
};

class Map final : public Engine::Component {
public:
    explicit Map(MapDef def = {});

    // Sections in build order: column i along x, then row j along z; section k = i·n + j.
    const std::vector<Engine::Bounds>& GridSections() const { return _gridSections; }
    // The measured grid area (world space), set by BuildBounds.
    const Engine::Bounds& Bounds() const { return _bounds; }

    // Passable inner walls are triggers with the half-transparent material; solid ones are
    // solid with the remembered solid material.
    void SetWallsSolid(bool isSolid);

    // Preparation. BuildBounds drops missing walls, measures the walls' common box (seeded
    // by the first outer wall), shrinks it by the wall thickness along x and z, then calls
    // BuildGrid. Walls without a Renderer are not measured; with no measurable outer wall
    // the bounds stay empty and there are no sections.
    void BuildBounds();
    void BuildGrid();
    void FitEnvironment();
    void FitSpritesChild();
    // Gathers the level's task points (TaskPoint, until GameplayTask exists) in "[Tasks]".
    void FitTasksChild();
    // Gathers the level's coins (CoinPoint, until Coin exists) in "[Coins]".
    void FinCoinsChild();
    // The direct child of the environment parent with that name, made when missing. Null
    // when the map has no environment parent.
    Engine::Transform* GetOrCreateParent(const std::string& parentName);

    // Authored data, for the level builder's checks and the tests.
    int Grid() const { return _grid; }
    void SetGrid(int grid) { _grid = grid; }
    float OuterWallsWidth() const { return _outerWallsWidth; }
    const std::vector<Engine::Ref<Engine::GameObject>>& OuterWalls() const { return _outerWalls; }
    const std::vector<Engine::Ref<Engine::GameObject>>& InnerWalls() const { return _innerWalls; }
    Engine::GameObject* EnvironmentParent() const { return _environmentParent.Get(); }
    const std::shared_ptr<Engine::Material>& TransparentWallsMaterial() const {
        return _transparentWallsMaterial;
    }
    const std::shared_ptr<Engine::Material>& DefaultWallsMaterial() const {
        return _defaultWallsMaterial;
    }
    bool ShowGizmos() const { return _showGizmos; }
    Engine::Color BoundsColor() const { return _boundsColor; }

private:
    // Moves the object of every active component of type T under the environment parent
    // into its direct child `childName`.
    template <class T>
    void MoveUnder(const std::string& childName);

    float _outerWallsWidth;
    int _grid;
    std::vector<Engine::Ref<Engine::GameObject>> _outerWalls;
    std::vector<Engine::Ref<Engine::GameObject>> _innerWalls;
    Engine::Ref<Engine::GameObject> _environmentParent;
    std::vector<Engine::Bounds> _gridSections;
    Engine::Bounds _bounds;
    std::shared_ptr<Engine::Material> _transparentWallsMaterial;
    std::shared_ptr<Engine::Material> _defaultWallsMaterial;
    bool _showGizmos;
    Engine::Color _boundsColor;
};

}  // namespace Shadehold::LevelOrganization
