#pragma once
// A level as read from its file (assets/levels/*.json, legend in assets/levels/README.md):
// a grid of cells with walls, floor and markers, the tasks, and the level's settings. Only
// the loader makes these, and only complete and valid ones.
//
// World placement: the grid's corner is the world origin; column c spans x in
// [c, c + 1) * cellSize, and the file's first row is the far (+Z) edge, so the file reads as
// a map seen from above with +Z up. The floor's top is at y = 0.

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Shadehold::Content {

enum class CellKind { Void, OuterWall, InnerWall, Floor };

// A grid cell: column (0 at the left of the file) and row (0 at the file's first grid row).
struct GridCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

enum class PropKind { Lamp, BlinkingLamp, Egg, Pumpkin, Screen, WallHand };

struct LevelProp {
    PropKind kind = PropKind::Lamp;
    GridCell cell;
};

// How the level's props behave, one setting per kind for all its cells of that kind (the
// file's "props" list; a kind not listed keeps these defaults).
struct LevelPropSettings {
    float blinkIntervalMin = 0.05f;  // seconds between a blinking lamp's switches
    float blinkIntervalMax = 0.9f;
    int eggHealth = 3;
    int eggDamage = 1;
    float eggForce = 4;  // metres per second of the burst
    bool eggOnTaskComplete = true;
    bool pumpkinOnTaskComplete = true;
    std::vector<std::string> screenFrames{"tv_static_1", "tv_static_2", "tv_static_3"};
    float screenFrameRate = 0.5f;  // seconds per frame
    bool screenOnTaskComplete = true;
    float wallHandDelayMin = 0;  // seconds of real time before a hand moves
    float wallHandDelayMax = 3;
    int coinCount = 10;
    float coinTurnSeconds = 1.5f;
};

struct LevelTask {
    std::string name;
    float duration = 0;  // seconds of work, > 0
    GridCell cell;
};

struct LevelLighting {
    Engine::Color ambient{0.08f, 0.08f, 0.1f, 1};
    Engine::Color lampColor{1, 0.85f, 0.6f, 1};
    float lampIntensity = 1;  // >= 0
    float lampRange = 6;      // metres, > 0
    Engine::Color fogColor{0.02f, 0.02f, 0.03f, 1};
    float fogDensity = 0.05f;  // >= 0, per metre
};

struct LevelPlan {
    std::string file;  // where it was read from (for messages)
    std::string id;    // scene name and saved-progress key
    std::string displayName;
    int chapter = 0;       // index of the chapter, from 0
    int order = 0;         // position in the chapter, from 0
    float cellSize = 2;    // metres, > 0
    float wallHeight = 3;  // metres, > 0
    LevelLighting lighting;

    int columns = 0;
    int rows = 0;
    std::vector<CellKind> cells;  // row-major, rows × columns

    std::vector<GridCell> survivorSpawns;  // reading order, at least two
    GridCell hunterSpawn;
    GridCell exit;
    std::vector<LevelTask> tasks;  // index = the task's digit in the grid
    std::vector<GridCell> coins;   // reading order
    std::vector<LevelProp> props;  // reading order
    LevelPropSettings propSettings;

    CellKind At(int column, int row) const {
        if (column < 0 || row < 0 || column >= columns || row >= rows) return CellKind::Void;
        return cells[size_t(row * columns + column)];
    }
    CellKind At(GridCell cell) const { return At(cell.column, cell.row); }
    bool IsWall(GridCell cell) const {
        const CellKind kind = At(cell);
        return kind == CellKind::OuterWall || kind == CellKind::InnerWall;
    }
    float Width() const { return float(columns) * cellSize; }  // along x, metres
    float Depth() const { return float(rows) * cellSize; }     // along z, metres
    // World centre of a cell at floor height (y = 0).
    Engine::Vector3 CellCenter(GridCell cell) const {
        return {(float(cell.column) + 0.5f) * cellSize, 0,
                (float(rows - 1 - cell.row) + 0.5f) * cellSize};
    }
};

}  // namespace Shadehold::Content
