/*
 * Turns the JSON text of the power-up list into PowerUp objects and the two sides' rules.
 * ParsePowerUpAssets drives one PowerUpsReader: ReadPowerUps builds the objects and records their
 * IDs, then ReadRules runs once per side and resolves chapter and power-up IDs to pointers, so the
 * order of the calls matters. Once the text has parsed, the steps add their problems to one shared
 * AssetErrors and carry on, which lets a single run report many mistakes. A non-empty error list
 * at the end discards what was built.
 */
#include "game/power_ups/power_up_assets.h"

#include <map>

#include "game/game_data/identified_so.h"
#include "game/game_data/json_asset_reader.h"
#include "game/level_flow/level_catalogue.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/invisibility.h"
#include "game/power_ups/speed.h"
#include "game/power_ups/tongue.h"

namespace Shadehold::PowerUps {

using GameData::AssetErrors;
using GameData::AssetLoad;
using GameData::JsonObjectReader;
using GameData::JsonPathAppend;
using GameData::NumberRule;

namespace {

constexpr NumberRule SetCount{.min = 0, .max = 64};
// Zero passes the range because an infinite power-up may have it; ReadPowerUps turns it down for
// the others.
constexpr NumberRule Duration{.min = 0, .max = 3600};
constexpr NumberRule Distance{.min = 0, .max = 100, .minExclusive = true};
constexpr NumberRule BoostFraction{.min = 0, .max = 10};

enum class Side { Survivor, Hunter };

// One row per kind: its spelling in the JSON and the sides whose rules may name it. A new kind
// needs a row in Kinds and a case in MakePowerUp.
struct KindInfo {
    std::string_view name;
    PowerUpKind kind;
    bool survivorSide;
    bool hunterSide;
};

// The kinds act on the character their side plays; a kind on the other side would reach a
// character that the mode does not have.
constexpr KindInfo Kinds[] = {
    {"flashlight", PowerUpKind::Flashlight, true, false},
    {"gasSpray", PowerUpKind::GasSpray, true, false},
    {"ghost", PowerUpKind::Ghost, true, true},
    {"invisibility", PowerUpKind::Invisibility, true, false},
    {"speed", PowerUpKind::Speed, true, true},
    {"tongue", PowerUpKind::Tongue, false, true},
};

// The match is exact and case-sensitive: "gasSpray" gives its row, "GasSpray" gives null.
const KindInfo* FindKind(std::string_view name) {
    for (const KindInfo& info : Kinds) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

const KindInfo& InfoOf(PowerUpKind kind) {
    for (const KindInfo& info : Kinds) {
        if (info.kind == kind) return info;
    }
    // Not reached while Kinds holds a row for every PowerUpKind, as it does now; a kind without a
    // row would be judged by the flashlight's sides.
    return Kinds[0];
}

// Saved-data keys: no character that could need quoting anywhere.
std::unique_ptr<PowerUp> MakePowerUp(PowerUpKind kind, PowerUpDef def, JsonObjectReader& in) {
    // Only the fields of the chosen kind are read, so a "distance" on a ghost is left for
    // RejectUnknownMembers to report.
    switch (kind) {
        case PowerUpKind::Flashlight:
            return std::make_unique<Flashlight>(std::move(def), in.Float("distance", Distance));
        case PowerUpKind::GasSpray:
            return std::make_unique<GasSpray>(std::move(def), in.Float("distance", Distance));
        case PowerUpKind::Ghost:
            return std::make_unique<Ghost>(std::move(def));
        case PowerUpKind::Invisibility:
            return std::make_unique<Invisibility>(
                std::move(def), in.Float("startBlinkStep", GameData::Probability));
        case PowerUpKind::Speed:
            return std::make_unique<Speed>(std::move(def),
                                           in.Float("speedBoostPercent", BoostFraction));
        case PowerUpKind::Tongue:
            return std::make_unique<Tongue>(std::move(def));
    }
    return nullptr;
}

std::string KindNames() {
    std::string names;
    for (const KindInfo& info : Kinds)
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    return names;
}

class PowerUpsReader {
public:
    PowerUpsReader(AssetErrors& errors, const LevelOrganization::LevelCatalogue& catalogue)
        : _errors(errors), _catalogue(catalogue) {}

    void ReadPowerUps(JsonObjectReader& root, PowerUpAssets& assets) {
        const nlohmann::json* list = root.Array("powerUps");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            JsonObjectReader in((*list)[i], JsonPathAppend(root.PathOf("powerUps"), i), _errors);
            if (!in.IsObject()) continue;
            std::string kindName = in.String("kind");
            PowerUpDef def{
                .id = in.String("id"),
                .name = in.String("name"),
                .icon = in.String("icon"),
                .infinite = in.Bool("infinite"),
            };
            // The card's line is optional: a power-up without one is still offered.
            if ((*list)[i].contains("description")) def.description = in.String("description");
            // The message count before and after the read shows whether Float reported a problem.
            // If it goes from 2 to 3, durationRead is false and the check for a positive duration
            // stays quiet, so one bad value is not reported twice.
            const size_t problemsBefore = _errors.Messages().size();
            def.duration = in.Float("duration", Duration);
            const bool durationRead = _errors.Messages().size() == problemsBefore;
            // Runs before the kind is looked up, so the ID of an entry with an unknown kind is
            // still recorded and a rule naming it adds no second message. It must also come before
            // def is moved into MakePowerUp.
            ClaimId(def.id, in.PathOf("id"));
            if (durationRead && !def.infinite && def.duration <= 0) {
                _errors.Add(in.PathOf("duration"),
                            "a power-up that is not infinite needs a positive duration");
            }
            const KindInfo* kind = FindKind(kindName);
            if (!kind) {
                if (!kindName.empty()) {
                    _errors.Add(in.PathOf("kind"),
                                "unknown kind \"" + kindName + "\" (one of " + KindNames() + ")");
                }
                continue;  // its own fields cannot be told from misspelt ones
            }
            std::unique_ptr<PowerUp> powerUp = MakePowerUp(kind->kind, std::move(def), in);
            // Must follow MakePowerUp: before it, a valid "distance" or "startBlinkStep" would not
            // have been read yet and would count as unknown.
            in.RejectUnknownMembers();
            // An entry with a reported problem, such as a repeated ID, is stored as well, so rules
            // can still resolve it; the error list fails the load later.
            assets.powerUps.push_back(std::move(powerUp));
        }
    }

    // Needs assets.powerUps filled already, since IDs are resolved against it. A rule with an
    // unknown chapter or power-up stays in the result, with a null chapter or without that
    // power-up, but its message makes the whole load fail.
    std::vector<PowerUpRule> ReadRules(JsonObjectReader& root, std::string_view key, Side side,
                                       const PowerUpAssets& assets) {
        std::vector<PowerUpRule> rules;
        const nlohmann::json* list = root.Array(key);
        if (!list) return rules;
        for (size_t i = 0; i < list->size(); ++i) {
            JsonObjectReader in((*list)[i], JsonPathAppend(root.PathOf(key), i), _errors);
            if (!in.IsObject()) continue;
            PowerUpRule rule;
            const std::string chapterId = in.String("chapter");
            rule.chapter = _catalogue.FindChapter(chapterId);
            if (!chapterId.empty() && !rule.chapter) {
                _errors.Add(in.PathOf("chapter"),
                            "no chapter \"" + chapterId + "\" in the catalogue");
            }
            if (const nlohmann::json* names = in.Array("powerUps")) {
                for (size_t j = 0; j < names->size(); ++j) {
                    const std::string path = JsonPathAppend(in.PathOf("powerUps"), j);
                    // A power-up listed twice in one rule is stored twice;
                    // PowerUpsManager::GetPowerUps drops the repeat when it gathers the available
                    // ones.
                    if (PowerUp* powerUp = FindForSide((*names)[j], path, side, assets)) {
                        rule.powerUps.push_back(powerUp);
                    }
                }
            }
            in.RejectUnknownMembers();
            rules.push_back(std::move(rule));
        }
        return rules;
    }

private:
    void ClaimId(const std::string& id, const std::string& path) {
        if (id.empty()) return;  // already reported
        if (!Base::IsValidAssetId(id)) {
            _errors.Add(path, "an ID may hold only a-z, 0-9, '_' and '-', got \"" + id + "\"");
            return;
        }
        if (_catalogue.FindChapter(id) || _catalogue.FindLevel(id)) {
            _errors.Add(path, "the ID \"" + id + "\" is also the ID of a " +
                                  (_catalogue.FindChapter(id) ? "chapter" : "level"));
            return;
        }
        // emplace leaves an existing entry alone, so the first owner stays on record: if entries
        // 0, 2 and 5 share an ID, the messages for 2 and 5 both name the path of entry 0.
        auto [first, fresh] = _ids.emplace(id, path);
        if (!fresh) _errors.Add(path, "the ID \"" + id + "\" is also given by " + first->second);
    }

    PowerUp* FindForSide(const nlohmann::json& value, const std::string& path, Side side,
                         const PowerUpAssets& assets) {
        if (!value.is_string()) {
            _errors.Add(path, "expected a power-up ID, got " + GameData::DescribeJsonValue(value));
            return nullptr;
        }
        const std::string& id = value.get_ref<const std::string&>();
        PowerUp* powerUp = assets.Find(id);
        if (!powerUp) {
            // An ID whose power-up failed to load was reported already.
            if (!_ids.contains(id)) _errors.Add(path, "no power-up \"" + id + "\"");
            return nullptr;
        }
        const KindInfo& kind = InfoOf(powerUp->Kind());
        // The ternary picks the flag of the rule's side. A tongue in a survivor rule has
        // survivorSide false and is reported; a ghost has both flags set and passes on either
        // side.
        if (side == Side::Survivor ? !kind.survivorSide : !kind.hunterSide) {
            _errors.Add(path, "a " + std::string(kind.name) + " power-up cannot serve the " +
                                  (side == Side::Survivor ? "survivor" : "hunter") + " side");
            return nullptr;
        }
        return powerUp;
    }

    AssetErrors& _errors;
    const LevelOrganization::LevelCatalogue& _catalogue;
    std::map<std::string, std::string, std::less<>> _ids;  // power-up ID -> its path
};

}  // namespace

PowerUp* PowerUpAssets::Find(std::string_view id) const {
    // With a repeated ID the first in file order wins. The pointer is to the object the unique_ptr
    // owns, so it stays valid when the vector grows, until the assets are destroyed.
    for (const auto& powerUp : powerUps) {
        if (powerUp->ID() == id) return powerUp.get();
    }
    return nullptr;
}

std::string PowerUpAssets::Summary() const {
    return std::to_string(powerUps.size()) + " power-ups, " + std::to_string(survivorSet.size()) +
           " survivor rules, " + std::to_string(hunterSet.size()) + " hunter rules";
}

AssetLoad<PowerUpAssets> ParsePowerUpAssets(std::string_view text, std::string fileName,
                                            const LevelOrganization::LevelCatalogue& catalogue) {
    AssetErrors errors(std::move(fileName));
    auto document = GameData::ParseJsonAsset(text, errors);
    if (!document) return GameData::FailedLoad<PowerUpAssets>(errors);
    JsonObjectReader root(*document, "", errors);
    auto assets = std::make_unique<PowerUpAssets>();
    PowerUpsReader reader(errors, catalogue);
    assets->setCount = root.Int("setCount", SetCount);
    reader.ReadPowerUps(root, *assets);
    assets->survivorSet = reader.ReadRules(root, "survivorSet", Side::Survivor, *assets);
    assets->hunterSet = reader.ReadRules(root, "hunterSet", Side::Hunter, *assets);
    root.RejectUnknownMembers();
    if (!errors.Empty()) return GameData::FailedLoad<PowerUpAssets>(errors);
    // The rules' pointers survive this move: it hands over the unique_ptr to the assets and moves
    // no PowerUp.
    return {std::move(assets), {}};
}

AssetLoad<PowerUpAssets> LoadPowerUpAssets(const std::filesystem::path& file,
                                           const LevelOrganization::LevelCatalogue& catalogue) {
    return GameData::LoadAssetFile<PowerUpAssets>(
        file, [&catalogue](std::string_view text, std::string fileName) {
            return ParsePowerUpAssets(text, std::move(fileName), catalogue);
        });
}

}  // namespace Shadehold::PowerUps
