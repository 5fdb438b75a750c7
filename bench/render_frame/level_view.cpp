/*
 * Starts a headless round of one level and stages it as a still scene for the renderer to draw.
 * The level's cell grid gives the longest straight corridor, and its start and direction then
 * place the camera, the flashlight and a staggered double file of characters. Lamp lights and
 * glowing materials are added once the characters exist, and the fog and ambient values are copied
 * out for the caller. The returned view holds the round together with the camera, the atmosphere
 * and the character count.
 */
#include "level_view.h"

#include <algorithm>
#include <array>

#include "content/levels/level_loader.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/game_config.h"

namespace Shadehold::Bench {

using Engine::GameObject;
using Engine::Vector3;

namespace {

constexpr int SurvivorCount = 6;
constexpr float EyeHeight = 2.4f;  // over the heads, so the far ones show

// The defaults stand when no spawn has open floor beside it: the view then starts at the origin
// and looks along +Z with zero length.
struct Sightline {
    Vector3 from{0};
    Vector3 direction{0, 0, 1};
    float length = 0;  // metres of floor ahead
};

// The longest run of floor cells straight from a survivor spawn.
Sightline LongestSightline(const Content::LevelPlan& plan) {
    Sightline best;
    constexpr std::array<std::array<int, 2>, 4> Steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (const Content::GridCell& spawn : plan.survivorSpawns) {
        for (const auto& [dc, dr] : Steps) {
            int cells = 0;
            // Looks one cell ahead each time, so the spawn's own cell is not counted. There is no
            // bounds check here: the walk ends only when At returns something other than Floor,
            // also past the grid's edge.
            while (plan.At(spawn.column + dc * (cells + 1), spawn.row + dr * (cells + 1)) ==
                   Content::CellKind::Floor)
                ++cells;
            const float length = float(cells) * plan.cellSize;
            // Ties keep the earlier find, and a spawn walled in on all four sides never replaces
            // the defaults.
            if (length <= best.length) continue;
            // Rows count down the file, which is +Z up.
            best = {plan.CellCenter(spawn), Vector3(float(dc), 0, float(-dr)), length};
        }
    }
    return best;
}

void LightTheLamps(const Content::BuiltLevel& level) {
    const Content::LevelLighting& lighting = level.lighting;
    for (const Content::BuiltProp& prop : level.props) {
        if (prop.kind != Content::PropKind::Lamp && prop.kind != Content::PropKind::BlinkingLamp)
            continue;
        // Parented to the prop, so the light sits where the lamp stands. Blinking lamps get the
        // same light as plain ones.
        GameObject& glow = GameObject::Create("Glow", &prop.object->GetTransform());
        glow.AddComponent<Engine::Light>(
            Engine::LightDef{.color = lighting.lampColor,
                             .intensity = lighting.lampIntensity * 1.6f,
                             .range = lighting.lampRange});
    }
}

// Eyes, lamps and screens give off their own light.
void MakeGlowsGlow() {
    for (Engine::Renderer* renderer : Engine::Renderer::EnabledRenderers()) {
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
            const auto material = renderer->SharedMaterialAt(slot);
            // A slot may be empty. Materials are shared, so a change here shows on every renderer
            // using the same one, and meeting it again just sets the same value.
            if (!material) continue;
            const std::string& name = material->name;
            if (name.ends_with("Eyes") || name == "Lamp") material->emission = material->color;
            if (name == "Screen") material->emission = {0.05f, 0.08f, 0.1f, 1};
        }
    }
}

void Play(GameObject& character, const char* state) {
    for (Engine::Animator* animator : character.GetComponentsInChildren<Engine::Animator>())
        animator->Play(state);
}

}  // namespace

// Returns null with a reason in error if the round does not start or the plan does not load. Of
// several start errors only the first is passed on.
std::unique_ptr<LevelView> MakeLevelView(const std::filesystem::path& assets,
                                         std::string_view levelFile, std::string& error) {
    std::vector<std::string> errors;
    auto view = std::make_unique<LevelView>();
    // Thinking survivors or an active hunter could leave the places and poses set below while the
    // caller steps the game.
    view->round = Content::StartHeadlessRound(
        assets, levelFile,
        {.survivorBots = SurvivorCount, .survivorsThink = false, .activateHunter = false}, errors);
    if (!view->round) {
        error = errors.empty() ? "the level did not start" : errors.front();
        return nullptr;
    }
    Content::HeadlessRound& round = *view->round;
    // The sightline search needs the grid of cells, so the plan is loaded here from the same level
    // file.
    const Content::LevelLoadResult plan = Content::LoadLevelPlan(assets / "levels" / levelFile);
    if (!plan.Ok()) {
        error = plan.Error().ToString();
        return nullptr;
    }
    const Sightline sight = LongestSightline(plan.Plan());
    const Engine::Quaternion facing = Engine::Math::LookRotation(sight.direction);
    const Engine::Quaternion towardsCamera = Engine::Math::LookRotation(-sight.direction);

    GameObject& eye = GameObject::Create("Viewer");
    eye.GetTransform().SetPosition(sight.from - sight.direction * 0.6f + Vector3(0, EyeHeight, 0));
    // The tilt is multiplied on the right, so it turns about the viewer's own right axis whichever
    // way the corridor runs.
    eye.GetTransform().SetRotation(facing * Engine::Math::AngleAxis(16, Engine::Math::Right));
    view->camera = &eye.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
    // As a child of the viewer it inherits the position and tilt, and the offset below is in the
    // viewer's axes.
    GameObject& torch = GameObject::Create("Flashlight", &eye.GetTransform());
    torch.GetTransform().SetLocalPosition({0.15f, -0.25f, 0.2f});
    torch.AddComponent<Engine::Light>(Engine::LightDef{.type = Engine::LightType::Spot,
                                                       .color = {1, 0.95f, 0.8f, 1},
                                                       .intensity = 1.2f,
                                                       .range = 16,
                                                       .spotAngle = 50});

    // Everyone in the view, survivors and hunters in turn, staggered across the corridor:
    // hunters face the camera (their eyes), survivors turn every way (their back flags).
    std::vector<GameObject*> survivors, hunters;
    for (const auto& brain : round.cast.survivors) survivors.push_back(&brain->GetGameObject());
    hunters.push_back(&round.cast.hunter->GetGameObject());
    const GameData::GameConfig& game = *round.tuning->gameConfig;
    // Starts at 1 because the round's own hunter already fills the first place in the list.
    for (int skin = 1; skin < Content::HunterSkinCount; ++skin) {
        GameObject& hunter =
            round.templates.hunterBot.Instantiate(&round.level.charactersParent->GetTransform());
        auto* body = hunter.GetComponent<Characters::Hunter::HunterAI>()->Hunter();
        body->Visual()->SetSkin(skin);
        body->Initialize(*game.BotHunterConfig(), *game.BotSurvivorConfig());
        hunters.push_back(&hunter);
    }
    constexpr std::array<const char*, 4> SurvivorStates{"Idle", "Run", "Victory", "Idle"};
    constexpr std::array<float, 4> SurvivorTurns{20, 160, 300, 200};
    // Indexed by hunter without wrapping, unlike the survivor tables, so another hunter skin needs
    // another entry here.
    constexpr std::array<const char*, 3> HunterStates{"Run", "Attack", "Stun"};
    std::vector<GameObject*> characters;
    for (size_t i = 0; i < survivors.size(); ++i) {
        // Turns are relative to the view direction: 20 shows mostly the back, 160 nearly faces the
        // camera. The fifth survivor wraps round to 20 again.
        const float turn = SurvivorTurns[i % SurvivorTurns.size()];
        survivors[i]->GetTransform().SetRotation(facing *
                                                 Engine::Math::AngleAxis(turn, Engine::Math::Up));
        Play(*survivors[i], SurvivorStates[i % SurvivorStates.size()]);
        characters.push_back(survivors[i]);
        // Once the hunters run out, the remaining survivors follow one another. Hunters beyond the
        // number of survivors would never be placed or counted.
        if (i >= hunters.size()) continue;
        hunters[i]->GetTransform().SetRotation(towardsCamera);
        Play(*hunters[i], HunterStates[i]);
        characters.push_back(hunters[i]);
    }
    const Vector3 across = glm::cross(Engine::Math::Up, sight.direction);
    // With nine characters and 13 m of floor, (13 - 4) / 9 gives 1 m steps, so they stand from 3.5
    // m to 11.5 m. The lower limit keeps them apart in a short corridor, even if the line then
    // outruns the floor.
    const float spacing = std::clamp((sight.length - 4) / float(characters.size()), 0.6f, 1.5f);
    for (size_t i = 0; i < characters.size(); ++i) {
        const float side = i % 2 ? 0.55f : -0.55f;
        const Vector3 at =
            sight.from + sight.direction * (3.5f + spacing * float(i)) + across * side;
        characters[i]->GetTransform().SetPosition(at + Vector3(0, 0.1f, 0));
    }
    // Needs at least two survivors; a character without this child is simply skipped.
    if (auto* blood = survivors[1]->GetTransform().Find("BloodSplat"))
        blood->GetGameObject().GetComponent<Engine::ParticleSystem>()->Play();

    LightTheLamps(round.level);
    // Must follow the creation of the extra hunters, since it only reaches renderers that exist
    // and are enabled at this moment.
    MakeGlowsGlow();
    const Content::LevelLighting& lighting = round.level.lighting;
    view->atmosphere = {.ambient = lighting.ambient,
                        .fogColor = lighting.fogColor,
                        .fogDensity = lighting.fogDensity};
    view->characters = int(characters.size());
    return view;
}

}  // namespace Shadehold::Bench
