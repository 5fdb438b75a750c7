#pragma once
// The lobby page: one chapter at a time with its background, its levels in the carousel and
// the Hide and Seek buttons that start the selected level. Next and previous browse the
// chapters; next wraps from the last to the first, previous is hidden on the first. A chapter
// locked by default shows the locked view until the player's keys reach its price: the page
// then unlocks it by itself, takes the keys, throws the following chapter's lock away, shows
// the hand pointer and raises OnChapterUnlocked. The page only raises start requests; the
// level launcher loads the level.
//
// Every widget reference is authored and may be absent; what needs an absent one is skipped.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Shadehold::LevelOrganization {
class ChapterSO;
class LevelSO;
}  // namespace Shadehold::LevelOrganization
namespace Shadehold::UserInterface {
class HandPointer;
}

namespace Shadehold::UserInterface::Lobby {

class ChapterLock;
class LevelsScrollPanel;

struct LobbyPageDef {
    Engine::UI::Button* hideButton = nullptr;
    Engine::UI::Button* seekButton = nullptr;
    Engine::UI::Image* backgroundImage = nullptr;
    LevelsScrollPanel* levelsScrollPanel = nullptr;
    Engine::GameObject* lockedContainer = nullptr;
    Engine::GameObject* unlockedContainer = nullptr;
    // Inside the locked view; each shows the chapter's locked level icon.
    std::vector<Engine::UI::Image*> lockedChapterImages{};
    Engine::UI::Button* nextChapterBtn = nullptr;
    Engine::UI::Button* prevChapterBtn = nullptr;
    ChapterLock* chapterLock = nullptr;          // the following chapter's lock
    HandPointer* handPointer = nullptr;          // shown after an unlock
    Engine::UI::Text* keysStatusText = nullptr;  // keys owned against the following price
    Engine::UI::Text* chapterNameText = nullptr;   // the shown chapter's name
    // Inside the locked view: what the shown locked chapter costs (FormatChapterPrice).
    Engine::UI::Text* chapterPriceText = nullptr;
};

// "6 keys to open" (and "1 key to open"): the price of a locked chapter.
std::string FormatChapterPrice(int price);

class LobbyPage : public Engine::Component {
public:
    explicit LobbyPage(LobbyPageDef def = {});

    // Raised after the player unlocks a chapter (the key balance changed).
    Engine::Event<> OnChapterUnlocked;
    // The player starts a level in hide or seek mode.
    Engine::Event<const LevelOrganization::LevelSO*> OnHideLevelStart;
    Engine::Event<const LevelOrganization::LevelSO*> OnSeekLevelStart;

    // The catalogue's chapters, in lobby order (shared assets that outlive the page): shows
    // the stored current chapter and, while the page is active, unlocks the following one
    // when the keys suffice. The list must hold at least one chapter, each with a level.
    void SetChapters(std::vector<const LevelOrganization::ChapterSO*> chapters);
    const std::vector<const LevelOrganization::ChapterSO*>& Chapters() const { return _chapters; }
    // The chapter shown, an index into Chapters(). The page sets it; the launcher reads it.
    int CurrentChapterIndex = 0;

    // Shows chapter `index` (wrapped into the list). An unlocked one becomes the stored
    // current chapter; a locked one shows the locked view and leaves the stored one.
    void SetChapter(int index);
    void SetNextChapter();
    void SetPreviousChapter();
    // Shows the following chapter's lock when that chapter is locked, and unlocks it when
    // the stored keys reach its price.
    void CheckUnlockNextChapterPossibility();
    // Stores the unlock, takes the price from the keys, shows the current chapter again,
    // throws the lock away, shows the hand pointer and raises OnChapterUnlocked.
    void UnlockChapter(const LevelOrganization::ChapterSO& chapterSO);
    // Locked by default and not unlocked in the saved data.
    bool IsChapterLocked(int chapterIndex) const;
    // Past the end gives 0, below 0 the last index; stored as CurrentChapterIndex.
    int LoopChapterIndex(int index);

    // Raise the start request with the current chapter's level at the carousel's selection;
    // neither looks at the chapter's lock.
    void HideButtonClickHandler();
    void SeekButtonClickHandler();

    Engine::UI::Button* HideButton() const { return _hideButton.Get(); }
    Engine::UI::Button* SeekButton() const { return _seekButton.Get(); }
    Engine::UI::Button* NextChapterButton() const { return _nextChapterBtn.Get(); }
    Engine::UI::Button* PrevChapterButton() const { return _prevChapterBtn.Get(); }
    Engine::UI::Image* BackgroundImage() const { return _backgroundImage.Get(); }
    Engine::UI::Text* KeysStatusText() const { return _keysStatusText.Get(); }
    Engine::UI::Text* ChapterNameText() const { return _chapterNameText.Get(); }
    Engine::UI::Text* ChapterPriceText() const { return _chapterPriceText.Get(); }
    Lobby::LevelsScrollPanel* LevelsScrollPanel() const { return _levelsScrollPanel.Get(); }
    Lobby::ChapterLock* ChapterLock() const { return _chapterLock.Get(); }
    UserInterface::HandPointer* HandPointer() const { return _handPointer.Get(); }
    Engine::GameObject* LockedContainer() const { return _lockedContainer.Get(); }
    Engine::GameObject* UnlockedContainer() const { return _unlockedContainer.Get(); }

    // Listens to the four buttons, shows the current chapter again and checks the unlock,
    // so keys won in a level unlock the following chapter as soon as the lobby shows.
    void OnEnable() override;
    // Hides the lock and the hand pointer and stops listening to the buttons.
    void OnDisable() override;

    // The current chapter's level at the carousel's selection; null without one.
    const LevelOrganization::LevelSO* SelectedLevel() const;

private:
    // The chapter after the shown one, or null on the last.
    const LevelOrganization::ChapterSO* FollowingChapter() const;
    void ShowKeysStatus(const LevelOrganization::ChapterSO* following);
    void HideLockAndPointer();
    void ListenToButtons(bool listen);

    Engine::Ref<Engine::UI::Button> _hideButton;
    Engine::Ref<Engine::UI::Button> _seekButton;
    Engine::Ref<Engine::UI::Image> _backgroundImage;
    Engine::Ref<Lobby::LevelsScrollPanel> _levelsScrollPanel;
    Engine::Ref<Engine::GameObject> _lockedContainer;
    Engine::Ref<Engine::GameObject> _unlockedContainer;
    std::vector<Engine::Ref<Engine::UI::Image>> _lockedChapterImages;
    Engine::Ref<Engine::UI::Button> _nextChapterBtn;
    Engine::Ref<Engine::UI::Button> _prevChapterBtn;
    Engine::Ref<Lobby::ChapterLock> _chapterLock;
    Engine::Ref<UserInterface::HandPointer> _handPointer;
    Engine::Ref<Engine::UI::Text> _keysStatusText;
    Engine::Ref<Engine::UI::Text> _chapterNameText;
    Engine::Ref<Engine::UI::Text> _chapterPriceText;
    std::vector<const LevelOrganization::ChapterSO*> _chapters;
};

}  // namespace Shadehold::UserInterface::Lobby
