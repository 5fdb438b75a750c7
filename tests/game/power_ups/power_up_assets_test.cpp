/*
 * Checks the reading of power-up files against a level catalogue. A catalogue is built first,
 * because the rules of both sides refer to its chapters and a power-up may not share an ID with a
 * chapter or level. One good text is read as it stands for the values, then with single
 * replacements for the optional description and for the faults. The shipped power-up file is also
 * loaded against the shipped chapters.
 */
#include "game/power_ups/power_up_assets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_flow/level_catalogue.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/invisibility.h"
#include "game/power_ups/speed.h"

namespace Shadehold::PowerUps {
namespace {

using LevelOrganization::LevelCatalogue;

// The shipped chapters with one made-up level each.
std::unique_ptr<LevelCatalogue> ShippedChapters() {
    auto defs = LevelOrganization::LoadChapterDefs(std::string(SHADEHOLD_ASSETS_DIR) + "/" +
                                                   LevelCatalogue::ChaptersFile);
    EXPECT_TRUE(defs.Ok());
    std::vector<LevelOrganization::CatalogueLevel> levels;
    // Build reports a chapter that no level names, so each chapter gets a level of its own. With
    // two chapters the loop makes "level_0" in chapter 0 and "level_1" in chapter 1, both with
    // order 0.
    for (int i = 0; i < int(defs.asset->chapters.size()); ++i) {
        levels.push_back({"level_" + std::to_string(i), "scene", i, 0, "level.json"});
    }
    return LevelCatalogue::Build(std::move(*defs.asset), std::move(levels), "chapters.json").asset;
}

// A small catalogue: chapters "c1" (open) and "c2" (locked), levels "l1" and "l2".
std::unique_ptr<LevelCatalogue> SmallCatalogue() {
    // The fault cases use these IDs: "c2" and "l1" are taken by a chapter and a level, while "c9"
    // belongs to neither.
    auto defs = LevelOrganization::ParseChapterDefs(
        R"({"chapters": [
            {"id": "c1", "name": "N", "levelIcon": "i", "levelIconLocked": "l", "background": "b",
             "monsterSkinIndex": 0, "lockedByDefault": false, "price": 0},
            {"id": "c2", "name": "N", "levelIcon": "i", "levelIconLocked": "l", "background": "b",
             "monsterSkinIndex": 0, "lockedByDefault": true, "price": 3}]})",
        "ch.json");
    EXPECT_TRUE(defs.Ok());
    return LevelCatalogue::Build(std::move(*defs.asset),
                                 {{"l1", "s", 0, 0, "l1.json"}, {"l2", "s", 1, 0, "l2.json"}},
                                 "ch.json")
        .asset;
}

const char* const GoodFile = R"({
  "setCount": 2,
  "powerUps": [
    {"kind": "speed", "id": "speed", "name": "Speed", "icon": "i_speed", "infinite": false,
     "duration": 10, "speedBoostPercent": 0.5},
    {"kind": "flashlight", "id": "flash", "name": "Flashlight", "icon": "i_flash",
     "infinite": true, "duration": 0, "distance": 6},
    {"kind": "tongue", "id": "tongue", "name": "Tongue", "icon": "i_tongue", "infinite": false,
     "duration": 15}
  ],
  "survivorSet": [{"chapter": "c1", "powerUps": ["speed"]}, {"chapter": "c2", "powerUps": ["flash", "speed"]}],
  "hunterSet": [{"chapter": "c1", "powerUps": ["tongue", "speed"]}]
})";

// GoodFile with the first occurrence of `from` replaced by `to`.
std::string GoodFileWith(const std::string& from, const std::string& to) {
    std::string text = GoodFile;
    const size_t at = text.find(from);
    // An ASSERT cannot be used in a function that returns a value. If the text is not found, this
    // records which one it was, and the replace below then throws std::out_of_range, so a case
    // that no longer matches GoodFile cannot pass unnoticed.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(PowerUpAssets, ReadTheKindsWithTheirValuesAndTheRulesOfBothSides) {
    auto catalogue = SmallCatalogue();
    // The rules point at chapters inside the catalogue, so the catalogue must outlive the use of
    // the loaded assets. Declared first, it is destroyed last.
    auto load = ParsePowerUpAssets(GoodFile, "p.json", *catalogue);
    ASSERT_TRUE(load.Ok()) << load.errors.front();
    const PowerUpAssets& assets = *load.asset;
    EXPECT_EQ(assets.setCount, 2);
    ASSERT_EQ(assets.powerUps.size(), 3u);
    // The cast gives null both for an unknown ID and for a power-up of another kind, so the check
    // below covers the two at once.
    auto* speed = dynamic_cast<Speed*>(assets.Find("speed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->SpeedBoostPercent(), 0.5f);
    EXPECT_FLOAT_EQ(speed->Duration(), 10);
    EXPECT_EQ(speed->Icon(), "i_speed");
    auto* flash = dynamic_cast<Flashlight*>(assets.Find("flash"));
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->Infinite());
    EXPECT_TRUE(flash->IsArmedByActivation());
    EXPECT_FALSE(speed->IsArmedByActivation());
    EXPECT_FLOAT_EQ(flash->Distance(), 6);
    ASSERT_EQ(assets.survivorSet.size(), 2u);
    EXPECT_EQ(assets.survivorSet[1].chapter, catalogue->FindChapter("c2"));
    // The order within a rule is kept as written: flash comes before speed here, although speed is
    // defined first. Both sides also share one Speed object, as the same pointer is expected in
    // the hunter rule below.
    EXPECT_EQ(assets.survivorSet[1].powerUps, (std::vector<PowerUp*>{flash, speed}));
    ASSERT_EQ(assets.hunterSet.size(), 1u);
    EXPECT_EQ(assets.hunterSet[0].powerUps, (std::vector<PowerUp*>{assets.Find("tongue"), speed}));
}

TEST(PowerUpAssets, TheShippedFileLoadsWithBothSidesOpeningInTheFirstChapter) {
    auto catalogue = ShippedChapters();
    ASSERT_NE(catalogue, nullptr);
    auto load = LoadPowerUpAssets(std::string(SHADEHOLD_ASSETS_DIR) + "/" + PowerUpAssets::File,
                                  *catalogue);
    ASSERT_TRUE(load.Ok()) << load.errors.front();
    // This count follows the shipped file and must change when a power-up is added to it or
    // removed.
    EXPECT_EQ(load.asset->powerUps.size(), 6u);
    // The parser accepts a power-up without a description, so this stricter demand on the shipped
    // file has to be made here.
    for (const auto& powerUp : load.asset->powerUps) {
        EXPECT_FALSE(powerUp->Description().empty()) << powerUp->ID() << ": its card says what it does";
    }
    for (const auto* side : {&load.asset->survivorSet, &load.asset->hunterSet}) {
        // Stops the test before front() is called on an empty rule list.
        ASSERT_FALSE(side->empty());
        EXPECT_EQ(side->front().chapter, catalogue->Chapters().front().get());
    }
}

// The replacement adds the field to the first power-up alone; the second still lacks it and must
// load with an empty description.
TEST(PowerUpAssets, ADescriptionIsOptionalAndReadWhenGiven) {
    auto catalogue = SmallCatalogue();
    auto load = ParsePowerUpAssets(
        GoodFileWith(R"("name": "Speed")", R"("name": "Speed", "description": "Run faster")"),
        "p.json", *catalogue);
    ASSERT_TRUE(load.Ok()) << load.errors.front();
    EXPECT_EQ(load.asset->powerUps[0]->Description(), "Run faster");
    EXPECT_EQ(load.asset->powerUps[1]->Description(), "");
}

// One edit of GoodFile and the complete list of errors it must cause, in the order they are
// reported. The edit hits the first occurrence of `from`, so that text must be long enough to pick
// out the intended place.
struct BadFile {
    std::string from;
    std::string to;
    std::vector<std::string> errors;
};

class PowerUpFileFaults : public testing::TestWithParam<BadFile> {};

TEST_P(PowerUpFileFaults, AreNamedWithTheirPath) {
    auto catalogue = SmallCatalogue();
    auto load =
        ParsePowerUpAssets(GoodFileWith(GetParam().from, GetParam().to), "p.json", *catalogue);
    ASSERT_FALSE(load.Ok());
    // Comparing the whole list also catches extra errors that a single fault might set off further
    // down the file.
    EXPECT_EQ(load.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerUpFileFaults,
    testing::Values(
        BadFile{R"("setCount": 2)",
                R"("setCount": 65)",
                {"p.json:2:15: /setCount: expected an integer in [0, 64], got 65"}},
        BadFile{R"("setCount": 2)",
                R"("setCount": 2, "extra": 1)",
                {"p.json:2:27: /extra: unknown field"}},
        BadFile{
            R"("kind": "speed")",
            R"("kind": "rocket")",
            {"p.json:4:14: /powerUps/0/kind: unknown kind \"rocket\" (one of flashlight, gasSpray, "
             "ghost, invisibility, speed, tongue)"}},
        // A power-up whose ID is taken or malformed is also missing from the rules naming it.
        BadFile{R"("id": "tongue")",
                R"("id": "Tongue!")",
                {"p.json:8:30: /powerUps/2/id: an ID may hold only a-z, 0-9, '_' and '-', got "
                 "\"Tongue!\"",
                 "p.json:12:48: /hunterSet/0/powerUps/0: no power-up \"tongue\""}},
        BadFile{R"("id": "tongue")",
                R"("id": "speed")",
                {"p.json:8:30: /powerUps/2/id: the ID \"speed\" is also given by /powerUps/0/id",
                 "p.json:12:48: /hunterSet/0/powerUps/0: no power-up \"tongue\""}},
        BadFile{R"("id": "tongue")",
                R"("id": "c2")",
                {"p.json:8:30: /powerUps/2/id: the ID \"c2\" is also the ID of a chapter",
                 "p.json:12:48: /hunterSet/0/powerUps/0: no power-up \"tongue\""}},
        BadFile{R"("id": "tongue")",
                R"("id": "l1")",
                {"p.json:8:30: /powerUps/2/id: the ID \"l1\" is also the ID of a level",
                 "p.json:12:48: /hunterSet/0/powerUps/0: no power-up \"tongue\""}},
        BadFile{
            R"("duration": 10)",
            R"("duration": 0)",
            {"p.json:5:18: /powerUps/0/duration: a power-up that is not infinite needs a positive "
             "duration"}},
        BadFile{R"("duration": 10)",
                R"("duration": 1e9)",
                {"p.json:5:18: /powerUps/0/duration: expected a number in [0, 3600], got "
                 "1000000000.0"}},
        BadFile{R"("distance": 6)",
                R"("distance": 0)",
                {"p.json:7:51: /powerUps/1/distance: expected a number in (0, 100], got 0"}},
        BadFile{
            R"("speedBoostPercent": 0.5)",
            R"("speedBoostPercent": -1)",
            {"p.json:5:43: /powerUps/0/speedBoostPercent: expected a number in [0, 10], got -1"}},
        BadFile{R"("duration": 15})",
                R"("duration": 15, "distance": 3})",
                {"p.json:9:34: /powerUps/2/distance: unknown field"}},
        BadFile{R"("chapter": "c2")",
                R"("chapter": "c9")",
                {"p.json:11:73: /survivorSet/1/chapter: no chapter \"c9\" in the catalogue"}},
        BadFile{R"(["flash", "speed"])",
                R"(["flash", "sped"])",
                {"p.json:11:101: /survivorSet/1/powerUps/1: no power-up \"sped\""}},
        BadFile{R"(["flash", "speed"])",
                R"(["flash", 3])",
                {"p.json:11:101: /survivorSet/1/powerUps/1: expected a power-up ID, got 3"}},
        BadFile{R"(["flash", "speed"])",
                R"(["flash", "tongue"])",
                {"p.json:11:101: /survivorSet/1/powerUps/1: a tongue power-up cannot serve the "
                 "survivor side"}},
        BadFile{
            R"(["tongue", "speed"])",
            R"(["tongue", "flash"])",
            {"p.json:12:58: /hunterSet/0/powerUps/1: a flashlight power-up cannot serve the hunter "
             "side"}},
        BadFile{R"("hunterSet": [{"chapter": "c1", )",
                R"("hunterSet": [{)",
                {"p.json:12:17: /hunterSet/0/chapter: required field is missing"}}));

}  // namespace
}  // namespace Shadehold::PowerUps
