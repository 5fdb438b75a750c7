/*
 * Fills the demo's data in one constructor: money per level, level templates, and the sectors of
 * the wheel and the arrow bar. Templates and bar conditions refer back into the same object, so it
 * must stay where it was built, and barSectors must not grow or shrink afterwards.
 */
#include "content/template_demo/template_demo_assets.h"

#include <string>

#include "content/template_demo/template_demo_builders_internal.h"
#include "engine/core/template.h"

namespace Shadehold::Content::TemplateDemo {
namespace {

// Runs while the assets are still being constructed, so it only passes the reference on and reads
// nothing from it.
std::vector<Engine::Template> LevelTemplates(TemplateDemoAssets& assets) {
    std::vector<Engine::Template> templates;
    for (int index = 0; index < LevelCount; ++index) {
        // The index is captured by value because the builder outlives the loop variable. Names
        // count from 1: index 0 becomes "Level 1".
        templates.emplace_back(
            "Level " + std::to_string(index + 1),
            [&assets, index](Engine::GameObject& root) { BuildDemoLevel(root, assets, index); });
    }
    return templates;
}

}  // namespace

// Members are initialised in the header's order. The bar conditions are filled in the body because
// they take addresses inside barSectors. The wheel's four sectors cover 0 to 360 in equal
// quarters, paying x2 to x5.
TemplateDemoAssets::TemplateDemoAssets()
    : levels{Brightkit::LevelData({.moneyToEarn = 10}), Brightkit::LevelData({.moneyToEarn = 20})},
      levelManagerData({.levelArray = LevelTemplates(*this)}),
      wheelSectors{MG::Arrow::MGRouletData({.rewardmMultiplier = 2, .rotation = {0, 90}}),
                   MG::Arrow::MGRouletData({.rewardmMultiplier = 3, .rotation = {90, 180}}),
                   MG::Arrow::MGRouletData({.rewardmMultiplier = 4, .rotation = {180, 270}}),
                   MG::Arrow::MGRouletData({.rewardmMultiplier = 5, .rotation = {270, 360}})},
      barSectors{
          MG::Arrow::MGSectorData({.rewardmMultiplier = 2, .color = {0.9f, 0.3f, 0.3f, 1}}),
          MG::Arrow::MGSectorData({.rewardmMultiplier = 2, .color = {0.9f, 0.3f, 0.3f, 1}}),
          MG::Arrow::MGSectorData({.rewardmMultiplier = 3, .color = {0.9f, 0.8f, 0.2f, 1}}),
          MG::Arrow::MGSectorData({.rewardmMultiplier = 3, .color = {0.9f, 0.8f, 0.2f, 1}}),
          MG::Arrow::MGSectorData({.rewardmMultiplier = 5, .color = {0.3f, 0.8f, 0.3f, 1}})} {
    // The bar runs from -400 to 400 on the pointer's anchored x: the outer fifths pay x2, the
    // next ones x3, the middle x5.
    barConditions = {
        MG::Arrow::MGSectorConditionData(
            {.sectorData = &barSectors[0], .conditionPosition = {-240, -400, 400, 240}}),
        MG::Arrow::MGSectorConditionData(
            {.sectorData = &barSectors[2], .conditionPosition = {-80, -240, 240, 80}}),
        MG::Arrow::MGSectorConditionData(
            {.sectorData = &barSectors[4], .conditionPosition = {80, -80, 80, -80}})};
}

}  // namespace Shadehold::Content::TemplateDemo
