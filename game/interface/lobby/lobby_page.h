#pragma once
// The lobby page: chapters, levels and the Hide / Seek start. For now what the level launcher
// and the interface system need of it: the chapters it shows and the one shown, the two start
// requests, and OnChapterUnlocked, which refreshes the overlay. The page's content (chapter
// view, level cards, buttons) comes with the lobby page itself.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Shadehold::LevelOrganization {
class ChapterSO;
class LevelSO;
}  // namespace Shadehold::LevelOrganization

namespace Shadehold::UserInterface::Lobby {

class LobbyPage : public Engine::Component {
public:
    // Raised after the player unlocks a chapter (the key balance changed).
    Engine::Event<> OnChapterUnlocked;
    // The player starts a level in hide or seek mode.
    Engine::Event<const LevelOrganization::LevelSO*> OnHideLevelStart;
    Engine::Event<const LevelOrganization::LevelSO*> OnSeekLevelStart;

    // The catalogue's chapters, in lobby order (shared assets that outlive the page).
    void SetChapters(std::vector<const LevelOrganization::ChapterSO*> chapters) {
        _chapters = std::move(chapters);
    }
    const std::vector<const LevelOrganization::ChapterSO*>& Chapters() const { return _chapters; }
    // The chapter shown, an index into Chapters().
    int CurrentChapterIndex = 0;

private:
    std::vector<const LevelOrganization::ChapterSO*> _chapters;
};

}  // namespace Shadehold::UserInterface::Lobby
