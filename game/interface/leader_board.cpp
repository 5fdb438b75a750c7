/*
 * Turns survival and kills into points, ranks the entries and writes them into rows, adding the
 * player's points to the stored rating. Both ShowGameResults overloads take the same path:
 * SortSurvivors fixes the survival order, AddItems makes the rows, GetSurvivorsRating turns
 * positions into points, SortRatingList orders the entries and ShowRatings fills the rows. Show
 * has to come before the results, because it empties _items and would destroy rows added earlier.
 * Close reverses the opening and reports through OnClose once the board is inactive.
 */
#include "game/interface/leader_board.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/rating_calculation_config.h"
#include "game/interface/leader_board_item.h"

namespace Shadehold::UserInterface {

namespace Tweening = Engine::Tweening;
using Characters::Survivor::Survivor;

LeaderBoard::LeaderBoard(LeaderBoardDef def)
    : _popUp(def.popUp),
      _closeButton(def.closeButton),
      _itemTemplate(std::move(def.itemTemplate)),
      _itemsContainer(def.itemsContainer),
      _ratingConfig(def.ratingConfig),
      _duration(def.duration) {}

void LeaderBoard::OnCreate() {
    if (Engine::GameObject* popUp = _popUp.Get()) popUp->GetTransform().SetLocalScale({0, 0, 0});
    if (Engine::UI::Button* button = _closeButton.Get())
        button->OnClick.Add(this, &LeaderBoard::Close);
}

void LeaderBoard::OnEnable() {
    RemoveItems();
}

void LeaderBoard::RemoveItems() {
    for (const Engine::Ref<LeaderBoardItem>& item : _items) {
        if (LeaderBoardItem* alive = item.Get()) Engine::Destroy(alive->GetGameObject());
    }
    _items.clear();
}

void LeaderBoard::Show() {
    GetGameObject().SetActive(true);
    // Enabling removes the rows; a board shown again while still active removes them here.
    RemoveItems();
    if (Engine::GameObject* popUp = _popUp.Get()) {
        Engine::Transform& transform = popUp->GetTransform();
        // A closing still under way would deactivate the board it is reopening.
        Tweening::Kill(transform);
        transform.SetLocalScale({0, 0, 0});
        Tweening::Scale(transform, 1.0f, _duration).SetEase(Engine::Tweening::Ease::OutBack);
    }
    OnShow.Invoke();
}

void LeaderBoard::Close() {
    Engine::GameObject* popUp = _popUp.Get();
    // With no window there is no animation to wait for, so closing finishes within this call and
    // listeners still get OnClose.
    if (!popUp) {
        GetGameObject().SetActive(false);
        OnClose.Invoke();
        return;
    }
    Engine::Transform& transform = popUp->GetTransform();
    // Two scale tweens on one transform would fight. After a second press on the button the shrink
    // starts again from the current scale.
    Tweening::Kill(transform);
    Engine::Ref<LeaderBoard> board(this);
    Tweening::Scale(transform, 0.0f, _duration)
        .SetEase(Engine::Tweening::Ease::InBack)
        .OnComplete([board] {
            if (!board) return;
            // Deactivated before the event, so a listener that shows the board again is not
            // undone.
            board->GetGameObject().SetActive(false);
            board->OnClose.Invoke();
        });
}

int LeaderBoard::GetPointsByPlace(int place) const {
    if (!_ratingConfig) return 0;
    switch (place) {
        case 1:
            return _ratingConfig->FirstPlace();
        case 2:
            return _ratingConfig->SecondPlace();
        case 3:
            return _ratingConfig->ThirdPlace();
        default:
            return 0;
    }
}

std::vector<Survivor*> LeaderBoard::SortSurvivors(std::span<Survivor* const> survivors) {
    std::vector<Survivor*> sorted;
    // Nulls go first because the comparison below dereferences both sides.
    std::copy_if(survivors.begin(), survivors.end(), std::back_inserter(sorted),
                 [](Survivor* survivor) { return survivor != nullptr; });
    // Two living survivors compare as equal, so the stable sort keeps their given order. For
    // example, A dead at 40 s, B alive and C dead at 90 s become B, C, A.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Survivor* a, const Survivor* b) {
        if (a->IsDead != b->IsDead) return !a->IsDead;
        return a->IsDead && a->LiveTime() > b->LiveTime();
    });
    return sorted;
}

std::vector<LeaderBoard::RatingInfo> LeaderBoard::GetSurvivorsRating(
    std::span<Survivor* const> survivors, const Survivor* player) const {
    std::vector<RatingInfo> ratings;
    int place = 0;
    for (Survivor* survivor : survivors) {
        // Counted before the null check, so a null entry still uses up a place.
        ++place;
        if (!survivor) continue;
        // A living survivor scores FirstPlace wherever it stands but still takes a place: with two
        // living and one dead, both living get FirstPlace and the dead one, third in order, gets
        // ThirdPlace. If all are dead, the longest-lived stands at 1 and scores FirstPlace too.
        ratings.push_back({
            .isPlayer = player && survivor == player,
            .points = survivor->IsDead ? GetPointsByPlace(place) : GetPointsByPlace(1),
            .survivor = survivor,
        });
    }
    return ratings;
}

void LeaderBoard::SortRatingList(std::vector<RatingInfo>& ratings) {
    // With a bot at 50, the player at 50 and a bot at 30, the player moves to the top row, and so
    // a tie for first still earns the crown.
    std::stable_sort(ratings.begin(), ratings.end(), [](const RatingInfo& a, const RatingInfo& b) {
        if (a.points != b.points) return a.points > b.points;
        return a.isPlayer && !b.isPlayer;
    });
}

void LeaderBoard::AddItems(int count) {
    Engine::GameObject* container = _itemsContainer.Get();
    if (_itemTemplate.IsEmpty() || !container) {
        Engine::Log::Warning("LeaderBoard '{}': no row template or container", Name());
        return;
    }
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& object = _itemTemplate.Instantiate(&container->GetTransform());
        LeaderBoardItem* item = object.GetComponent<LeaderBoardItem>();
        if (!item) {
            Engine::Log::Error("LeaderBoard '{}': template '{}' has no row", Name(),
                               _itemTemplate.Name());
            Engine::Destroy(object);
            // Further copies would come from the same template and lack the component too.
            // ShowRatings stops at the rows that exist.
            return;
        }
        _items.emplace_back(item);
    }
}

void LeaderBoard::ShowGameResults(const Characters::Survivor::PlayerSurvivor& playerSurvivor,
                                  std::span<Survivor* const> survivors) {
    std::vector<Survivor*> sorted = SortSurvivors(survivors);
    // Rows already present stay untouched: with 4 of them and 5 new ones, the entries fill indexes
    // 4 to 8.
    size_t firstRow = _items.size();
    AddItems(int(sorted.size()));
    std::vector<RatingInfo> ratings = GetSurvivorsRating(sorted, playerSurvivor.Survivor());
    for (const RatingInfo& entry : ratings) {
        // The points are stored apart from the rows, so they count even if no row could be made.
        // Each call adds them again, so a level's results must be shown only once.
        if (entry.isPlayer) AddRatingPoints(entry.points);
    }
    SortRatingList(ratings);
    ShowRatings(ratings, firstRow);
}

void LeaderBoard::ShowGameResults(const Characters::Hunter::PlayerHunter& playerHunter,
                                  std::span<Survivor* const> survivors) {
    std::vector<Survivor*> sorted = SortSurvivors(survivors);
    Characters::Hunter::Hunter* hunter = playerHunter.Hunter();
    size_t firstRow = _items.size();
    AddItems(int(sorted.size()) + (hunter ? 1 : 0));
    // Null for the player, since here the player is the hunter and no survivor's row may be
    // marked.
    std::vector<RatingInfo> ratings = GetSurvivorsRating(sorted, nullptr);
    if (hunter) {
        // For example, 3 kills at 10 per kill give 30 points; without a config the hunter scores
        // 0.
        int points = hunter->Kills * (_ratingConfig ? _ratingConfig->PerKill() : 0);
        AddRatingPoints(points);
        // Appended last, yet SortRatingList still lifts it above survivors with equal points,
        // because it is the player's entry.
        ratings.push_back({.isPlayer = true, .points = points, .hunter = hunter});
    }
    SortRatingList(ratings);
    ShowRatings(ratings, firstRow);
}

void LeaderBoard::ShowRatings(const std::vector<RatingInfo>& ratings, size_t firstRow) {
    for (size_t i = 0; i < ratings.size() && firstRow + i < _items.size(); ++i) {
        LeaderBoardItem* item = _items[firstRow + i].Get();
        if (!item) continue;
        const RatingInfo& entry = ratings[i];
        // The place shown is the position after sorting by points, so entries with equal points
        // still get different numbers, such as 1 and 2 for two living survivors.
        item->SetPlace(int(i) + 1);
        item->SetReward(entry.points);
        // A hunter's entry has a null survivor, so its row must be finished here, before the
        // survivor is read below.
        if (entry.hunter) {
            item->SetName(entry.hunter->CharacterName());
            item->SetRoleHunter(entry.hunter->Kills, true);
            item->SetCrown(i == 0);
            continue;
        }
        item->SetName(entry.survivor->CharacterName());
        item->SetRoleSurvivor();
        if (entry.isPlayer) item->SetCrown(i == 0);
        // Last, so the player's row ends with the icon of its fate whatever its place.
        if (entry.survivor->IsDead) {
            item->SetStatusDied(entry.survivor->LiveTime(), entry.isPlayer);
        } else {
            item->SetStatusSurvived(entry.isPlayer);
        }
    }
}

void LeaderBoard::AddRatingPoints(int points) {
    GameData::GameDataStorage::SetRatingPoints(GameData::GameDataStorage::RatingPoints() + points);
}

}  // namespace Shadehold::UserInterface
