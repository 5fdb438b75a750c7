#pragma once
// Builds a level's scene hierarchy from its plan:
//
//   Level <id>                      root (carries the level's configurator later)
//     Map                           the Map, prepared (bounds, sections, tidied environment)
//     Environment
//       [OuterWalls] / OuterWall i  merged wall boxes: BoxCollider (layer Default), Renderer
//       [InnerWalls] / InnerWall i
//       [Ground], [Roof]            BoxColliders and Renderers
//       [Other] / Lamp i, ...       the props, each with its Renderer: Lamp and
//                                   BlinkingLamp with a Light child, EvilEgg with its shell
//                                   pieces, slime and explosion point, Pumpkin, TVShow,
//                                   WallHand with its Animator; a TaskCompleteReaction on those
//                                   the plan has react to completed tasks
//       [Tasks] / Task i            TaskPoint with PointerPoint and KeyPoint children
//       [Coins] / Coin i            CoinPoint and Coin, trigger sphere, Visual child
//       [Sprites]                   sprite objects placed in the environment (none yet)
//     SurvivorSpawnPoints / SurvivorSpawn i
//     HunterSpawnPoint
//     Exit                          trigger box in front of the elevator; PointerPoint
//       Elevator                    door leaves, key place and point, survivor and camera
//                                   points, the exit sign (a SpriteRenderer)
//     Characters
//
// The navigation mesh (engine NavMesh service) is built from the ground and wall boxes.

#include <string>
#include <vector>

#include "content/levels/level_plan.h"
#include "content/levels/wall_merge.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_build.h"
#include "game/level_flow/map.h"
#include "game/level_flow/task_point.h"

namespace Shadehold::Content {

struct ElevatorAnchors {
    Engine::Ref<Engine::GameObject> elevator;
    Engine::Ref<Engine::GameObject> frontDoorL, frontDoorR, capDoorL, capDoorR;
    Engine::Ref<Engine::GameObject> keyPlace, keyPoint;
    Engine::Ref<Engine::GameObject> survInnerPoint, survivorOuterPoint;
    Engine::Ref<Engine::GameObject> cameraPoint;
};

struct BuiltProp {
    PropKind kind = PropKind::Lamp;
    Engine::Ref<Engine::GameObject> object;
};

struct BuiltLevel {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<LevelOrganization::Map> map;
    Engine::Ref<Engine::GameObject> environment;
    std::vector<Engine::Ref<Engine::GameObject>> outerWalls;  // in merge order
    std::vector<Engine::Ref<Engine::GameObject>> innerWalls;
    Engine::Ref<Engine::GameObject> ground, roof;
    std::vector<Engine::Ref<LevelTasks::TaskPoint>> tasks;  // in the plan's task order
    std::vector<Engine::Ref<Engine::GameObject>> coins;
    std::vector<BuiltProp> props;
    std::vector<Engine::Ref<Engine::GameObject>> survivorSpawnPoints;  // reading order
    Engine::Ref<Engine::GameObject> hunterSpawnPoint;
    Engine::Ref<Engine::GameObject> exit;  // carries the trigger BoxCollider
    Engine::Ref<Engine::GameObject> exitPointerPoint;
    ElevatorAnchors elevator;
    Engine::Ref<Engine::GameObject> charactersParent;
    LevelLighting lighting;
    Engine::NavMeshBuildResult navMesh;
};

// Builds under `parent` (a root of the active scene when null) in the current runtime and
// makes the level's navigation mesh current. A failed mesh build is logged and reported in
// BuiltLevel::navMesh; the hierarchy is built either way.
BuiltLevel BuildLevel(const LevelPlan& plan, Engine::Transform* parent = nullptr);

// The level's navigation-mesh input, in world space: merged boxes of the floor cells
// (walkable, their tops at y = 0) and every wall box (obstacles).
Engine::NavMeshSource NavMeshSourceOf(const LevelPlan& plan);
// The agent the level meshes are built for (survivor and hunter sized).
Engine::NavMeshBuildSettings LevelNavMeshSettings(const LevelPlan& plan);

// World box of a rectangle of cells between heights `bottom` and `top` (metres).
Engine::Bounds CellRectBox(const LevelPlan& plan, const CellRect& rect, float bottom, float top);

}  // namespace Shadehold::Content
