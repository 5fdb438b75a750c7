#pragma once
// A power-up (booster): a one-shot ability the player owns in counts and fires during a level
// run. Each kind derives from PowerUp and turns its ability on in OnActivate and off in
// OnDeactivate. The assets are shared by every level run of the application run; Active and
// the activation time live on the asset and are not saved. Counts live in the preferences
// store under the ID (GameDataStorage::GetPowerUpCount).

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace Shadehold::LevelOrganization {
class GameConfigurator;
}

namespace Shadehold::PowerUps {

// The six kinds. The framework and the in-game buttons single out the gas spray and the
// flashlight: they are armed by their activation and lower their count when they fire.
enum class PowerUpKind : uint8_t { Flashlight, GasSpray, Ghost, Invisibility, Speed, Tongue };

struct PowerUpDef {
    std::string id{};       // store key of the count; empty: the asset's name
    std::string name{};     // shown on cards and buttons
    std::string icon{};     // sprite name
    std::string description{};  // one line on the offer's card: what it does
    bool infinite = false;  // never runs out by time; stays on until something turns it off
    float duration = 0;     // seconds of engine clock
};

class PowerUp {
public:
    explicit PowerUp(PowerUpDef def);
    virtual ~PowerUp() = default;
    PowerUp(const PowerUp&) = delete;
    PowerUp& operator=(const PowerUp&) = delete;

    virtual PowerUpKind Kind() const = 0;
    // The gas spray and the flashlight: their count drops when they fire, not when armed.
    bool IsArmedByActivation() const {
        return Kind() == PowerUpKind::GasSpray || Kind() == PowerUpKind::Flashlight;
    }

    const std::string& ID() const { return _id; }
    const std::string& Name() const { return _name; }
    const std::string& Icon() const { return _icon; }
    const std::string& Description() const { return _description; }
    bool Infinite() const { return _infinite; }
    float Duration() const { return _duration; }
    // Seconds left: Duration − (now − activation time); negative once run out.
    float RemainingTime() const;

    bool Active = false;

    // The level run the power-up acts in (its kinds reach the characters through it).
    void Initialize(LevelOrganization::GameConfigurator* configurator);
    // Null before Initialize and once that level is gone.
    LevelOrganization::GameConfigurator* GameConfigurator() const;

    // Active = true, the activation time = now, then OnActivate.
    void Activate();
    // Active = false, then OnDeactivate.
    void Deactivate();

protected:
    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;

private:
    std::string _id;
    std::string _name;
    std::string _icon;
    std::string _description;
    bool _infinite;
    float _duration;
    float _activateTime = 0;
    Engine::Ref<LevelOrganization::GameConfigurator> _gameConfigurator;
};

// The two kinds the survivor aims at the hunter: they are armed by their activation and fire
// by themselves when the hunter stands in front of the survivor within Distance.
class AimedPowerUp : public PowerUp {
public:
    AimedPowerUp(PowerUpDef def, float distance) : PowerUp(std::move(def)), _distance(distance) {}
    // World units.
    float Distance() const { return _distance; }

private:
    float _distance;
};

}  // namespace Shadehold::PowerUps
