#pragma once
// The results pop-up shown on the gameplay page when a level ends, before the finish page. It
// ranks the level's characters by rating points, one row each (place, name, role, points and
// fate), marks the player's row, and adds the player's points, and only those, to the stored
// rating. Hide mode ranks every survivor, the player's among them; seek mode ranks the
// survivor bots and the player's hunter.
//
// A level end runs Show(), then the matching ShowGameResults (rows and rating at once); the
// close button runs Close(), whose animation ends with the pop-up deactivated and OnClose.
// Every reference is authored and may be absent; an operation on an absent one does nothing.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}
namespace Shadehold::GameData {
class RatingCalculationConfig;
}
namespace Shadehold::Characters::Hunter {
class Hunter;
class PlayerHunter;
}  // namespace Shadehold::Characters::Hunter
namespace Shadehold::Characters::Survivor {
class PlayerSurvivor;
class Survivor;
}  // namespace Shadehold::Characters::Survivor

namespace Shadehold::UserInterface {

class LeaderBoardItem;

struct LeaderBoardDef {
    Engine::GameObject* popUp = nullptr;  // the window, scaled from 0 to 1 to open
    Engine::UI::Button* closeButton = nullptr;
    Engine::Template itemTemplate{};  // one row; its root carries a LeaderBoardItem
    Engine::GameObject* itemsContainer = nullptr;
    // Shared tuning that outlives the level; absent, every place scores 0.
    const GameData::RatingCalculationConfig* ratingConfig = nullptr;
    float duration = 0.3f;  // seconds of the opening and of the closing animation
};

class LeaderBoard : public Engine::Component {
public:
    // One ranked entry: a survivor, or the player's hunter.
    struct RatingInfo {
        bool isPlayer = false;
        int points = 0;
        Characters::Survivor::Survivor* survivor = nullptr;
        Characters::Hunter::Hunter* hunter = nullptr;
    };

    explicit LeaderBoard(LeaderBoardDef def = {});

    Engine::Event<> OnShow;
    Engine::Event<> OnClose;

    // Activates the leaderboard (its rows of an earlier level go), grows the pop-up from
    // scale 0 to 1 with a small overshoot, and raises OnShow.
    void Show();
    // Hide mode: `survivors` holds every survivor of the level, the player's included.
    void ShowGameResults(const Characters::Survivor::PlayerSurvivor& playerSurvivor,
                         std::span<Characters::Survivor::Survivor* const> survivors);
    // Seek mode: `survivors` holds the survivor bots. The hunter scores PerKill per kill.
    void ShowGameResults(const Characters::Hunter::PlayerHunter& playerHunter,
                         std::span<Characters::Survivor::Survivor* const> survivors);
    // Shrinks the pop-up to 0, then deactivates the leaderboard and raises OnClose.
    void Close();

    // Steps of the ranking.
    // FirstPlace, SecondPlace, ThirdPlace for places 1 to 3 (1-based), 0 for any other.
    int GetPointsByPlace(int place) const;
    // The living first, then the longest-lived first; stable. Absent survivors are dropped.
    static std::vector<Characters::Survivor::Survivor*> SortSurvivors(
        std::span<Characters::Survivor::Survivor* const> survivors);
    // In the given order: the living score FirstPlace, the dead by their 1-based position.
    // The entry of `player` (may be null) is the player's.
    std::vector<RatingInfo> GetSurvivorsRating(
        std::span<Characters::Survivor::Survivor* const> survivors,
        const Characters::Survivor::Survivor* player) const;
    // Points descending, the player first among equal points, otherwise stable.
    static void SortRatingList(std::vector<RatingInfo>& ratings);
    // Makes `count` rows from the template in the container and appends them to the rows.
    void AddItems(int count);

    // The rows made since the leaderboard was last enabled; empty handles once destroyed.
    const std::vector<Engine::Ref<LeaderBoardItem>>& Items() const { return _items; }

    // Pop-up at scale 0; the close button closes.
    void OnCreate() override;
    // Destroys the rows' objects (end of frame) and forgets them.
    void OnEnable() override;

private:
    void RemoveItems();
    // Fills the rows from `firstRow` on with the ranked entries, in order.
    void ShowRatings(const std::vector<RatingInfo>& ratings, size_t firstRow);
    static void AddRatingPoints(int points);

    Engine::Ref<Engine::GameObject> _popUp;
    Engine::Ref<Engine::UI::Button> _closeButton;
    Engine::Template _itemTemplate;
    Engine::Ref<Engine::GameObject> _itemsContainer;
    const GameData::RatingCalculationConfig* _ratingConfig;
    float _duration;
    std::vector<Engine::Ref<LeaderBoardItem>> _items;
};

}  // namespace Shadehold::UserInterface
