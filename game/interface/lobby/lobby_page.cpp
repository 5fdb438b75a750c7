/*
 * Turns a chapter index and the saved data into what the lobby shows. Button clicks, a new chapter
 * list and enabling the page lead to SetChapter, which wraps the index, stores it in
 * CurrentChapterIndex and redraws the page for a locked or an unlocked chapter.
 * CheckUnlockNextChapterPossibility reads that index, so it runs after SetChapter; when the keys
 * suffice it goes through UnlockChapter, which calls SetChapter again. Unlock state, keys and the
 * current chapter live in GameDataStorage and are read anew each time.
 */
#include "game/interface/lobby/lobby_page.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/hand_pointer.h"
#include "game/interface/lobby/chapter_lock.h"
#include "game/interface/lobby/levels_scroll_panel.h"
#include "game/interface/text_formats.h"
#include "game/level_flow/chapter_so.h"

namespace Shadehold::UserInterface::Lobby {

using GameData::GameDataStorage;
using LevelOrganization::ChapterSO;
using LevelOrganization::LevelSO;

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(Engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

}  // namespace

// Only exactly 1 takes the singular, so 0 gives "0 keys to open".
std::string FormatChapterPrice(int price) {
    return std::to_string(price) + (price == 1 ? " key" : " keys") + " to open";
}

LobbyPage::LobbyPage(LobbyPageDef def)
    : _hideButton(def.hideButton),
      _seekButton(def.seekButton),
      _backgroundImage(def.backgroundImage),
      _levelsScrollPanel(def.levelsScrollPanel),
      _lockedContainer(def.lockedContainer),
      _unlockedContainer(def.unlockedContainer),
      _nextChapterBtn(def.nextChapterBtn),
      _prevChapterBtn(def.prevChapterBtn),
      _chapterLock(def.chapterLock),
      _handPointer(def.handPointer),
      _keysStatusText(def.keysStatusText),
      _chapterNameText(def.chapterNameText),
      _chapterPriceText(def.chapterPriceText) {
    // A null entry stays in the list as an empty reference; SetChapter tests each one before use.
    for (Engine::UI::Image* image : def.lockedChapterImages)
        _lockedChapterImages.emplace_back(image);
}

void LobbyPage::SetChapters(std::vector<const ChapterSO*> chapters) {
    _chapters = std::move(chapters);
    // A stored index outside the new list is wrapped by SetChapter, which also stores the wrapped
    // one if that chapter is unlocked.
    CurrentChapterIndex = GameDataStorage::CurrentChapter();
    SetChapter(CurrentChapterIndex);
    // An inactive page leaves this check to OnEnable, so no keys are spent while the page is
    // hidden.
    if (GetGameObject().ActiveInHierarchy()) CheckUnlockNextChapterPossibility();
}

// Wraps to an end, not by remainder: with 3 chapters, 3 and 7 both give 0, and -1 and -3 both give
// 2. An empty list has no valid result, so SetChapter returns before calling this.
int LobbyPage::LoopChapterIndex(int index) {
    const int count = int(_chapters.size());
    if (index >= count) {
        index = 0;
    } else if (index < 0) {
        index = count - 1;
    }
    CurrentChapterIndex = index;
    return index;
}

bool LobbyPage::IsChapterLocked(int chapterIndex) const {
    // An index outside the list counts as not locked. The sign is tested before the cast, which
    // would turn a negative index into a huge one.
    if (chapterIndex < 0 || size_t(chapterIndex) >= _chapters.size()) return false;
    const ChapterSO& chapter = *_chapters[size_t(chapterIndex)];
    return chapter.LockedByDefault() && !GameDataStorage::GetChapterData(chapter.ID()).IsUnlocked;
}

const ChapterSO* LobbyPage::FollowingChapter() const {
    const size_t next = size_t(CurrentChapterIndex) + 1;
    // Unlike LoopChapterIndex this doesn't wrap. The sign test matters because -1 would make
    // `next` 0 and yield the first chapter.
    return CurrentChapterIndex >= 0 && next < _chapters.size() ? _chapters[next] : nullptr;
}

void LobbyPage::SetChapter(int index) {
    if (_chapters.empty()) return;
    const int current = LoopChapterIndex(index);
    const ChapterSO& chapter = *_chapters[size_t(current)];
    if (IsChapterLocked(current)) {
        SetShown(_lockedContainer.Get(), true);
        SetShown(_unlockedContainer.Get(), false);
        SetShown(_keysStatusText.Get(), false);
        for (const Engine::Ref<Engine::UI::Image>& image : _lockedChapterImages) {
            if (Engine::UI::Image* alive = image.Get()) alive->SetSprite(chapter.LevelIconLocked());
        }
        if (Engine::UI::Text* price = _chapterPriceText.Get())
            price->SetText(FormatChapterPrice(chapter.Price()));
    } else {
        GameDataStorage::SetCurrentChapter(current);
        SetShown(_lockedContainer.Get(), false);
        SetShown(_unlockedContainer.Get(), true);
        if (Lobby::LevelsScrollPanel* panel = _levelsScrollPanel.Get())
            panel->UpdateContent(chapter);
        const ChapterSO* following = FollowingChapter();
        // Null hides the status, both on the last chapter and when the following one is already
        // open. With 3 keys and a price of 6 it reads "3/6" and the icon.
        ShowKeysStatus(following && IsChapterLocked(current + 1) ? following : nullptr);
    }
    if (Engine::UI::Image* background = _backgroundImage.Get())
        background->SetSprite(chapter.Background());
    if (Engine::UI::Text* name = _chapterNameText.Get()) name->SetText(chapter.Name());
    SetShown(_prevChapterBtn.Get(), current - 1 >= 0);
}

void LobbyPage::ShowKeysStatus(const ChapterSO* following) {
    Engine::UI::Text* status = _keysStatusText.Get();
    if (!status) return;
    status->GetGameObject().SetActive(following != nullptr);
    if (following) status->SetText(FormatCurrencyOf(GameDataStorage::Keys(), following->Price()));
}

void LobbyPage::CheckUnlockNextChapterPossibility() {
    if (_chapters.empty()) return;
    Lobby::ChapterLock* lock = _chapterLock.Get();
    if (lock) lock->Hide();
    const ChapterSO* following = FollowingChapter();
    if (!following || !IsChapterLocked(CurrentChapterIndex + 1)) return;
    if (lock) {
        lock->Show();
        lock->Lock();
    }
    // Exactly enough is enough: 6 keys at a price of 6 leave 0. Only the one following chapter is
    // considered per check, even if keys remain.
    if (GameDataStorage::Keys() >= following->Price()) UnlockChapter(*following);
}

// Doesn't compare keys with the price; the caller must have done so, or the balance goes negative.
void LobbyPage::UnlockChapter(const ChapterSO& chapterSO) {
    GameData::ChapterData data = GameDataStorage::GetChapterData(chapterSO.ID());
    data.IsUnlocked = true;
    GameDataStorage::SetChapterData(data);
    GameDataStorage::SetKeys(GameDataStorage::Keys() - chapterSO.Price());
    // Comes after both stores, so the redraw finds the following chapter open and hides the keys
    // status.
    SetChapter(CurrentChapterIndex);
    if (Lobby::ChapterLock* lock = _chapterLock.Get()) lock->Unlock();
    if (UserInterface::HandPointer* pointer = _handPointer.Get()) pointer->Show();
    // Raised last, so listeners read the reduced key balance and the redrawn page.
    OnChapterUnlocked();
}

void LobbyPage::SetNextChapter() {
    SetChapter(CurrentChapterIndex + 1);
    // Must precede the check, which may show the lock and the pointer again for the new chapter.
    HideLockAndPointer();
    CheckUnlockNextChapterPossibility();
}

void LobbyPage::SetPreviousChapter() {
    SetChapter(CurrentChapterIndex - 1);
}

const LevelSO* LobbyPage::SelectedLevel() const {
    if (CurrentChapterIndex < 0 || size_t(CurrentChapterIndex) >= _chapters.size()) return nullptr;
    const auto& levels = _chapters[size_t(CurrentChapterIndex)]->Levels();
    const Lobby::LevelsScrollPanel* panel = _levelsScrollPanel.Get();
    // Without a carousel the chapter's first level counts as selected.
    const int selected = panel ? panel->SelectedLevelIndex : 0;
    return selected >= 0 && size_t(selected) < levels.size() ? levels[size_t(selected)] : nullptr;
}

void LobbyPage::HideButtonClickHandler() {
    if (const LevelSO* level = SelectedLevel()) OnHideLevelStart(level);
}

void LobbyPage::SeekButtonClickHandler() {
    if (const LevelSO* level = SelectedLevel()) OnSeekLevelStart(level);
}

void LobbyPage::HideLockAndPointer() {
    if (Lobby::ChapterLock* lock = _chapterLock.Get()) lock->Hide();
    if (UserInterface::HandPointer* pointer = _handPointer.Get()) pointer->Hide();
}

// One list serves both directions, so each button stops listening with the same handler it started
// with.
void LobbyPage::ListenToButtons(bool listen) {
    auto wire = [this, listen](Engine::UI::Button* button, void (LobbyPage::*handler)()) {
        if (button) button->OnClick.SetListening(listen, this, handler);
    };
    wire(_nextChapterBtn.Get(), &LobbyPage::SetNextChapter);
    wire(_prevChapterBtn.Get(), &LobbyPage::SetPreviousChapter);
    wire(_hideButton.Get(), &LobbyPage::HideButtonClickHandler);
    wire(_seekButton.Get(), &LobbyPage::SeekButtonClickHandler);
}

void LobbyPage::OnEnable() {
    ListenToButtons(true);
    if (!_chapters.empty()) SetChapter(CurrentChapterIndex);
    // May redraw the chapter a second time, through UnlockChapter, when keys gained meanwhile
    // reach the price.
    CheckUnlockNextChapterPossibility();
}

void LobbyPage::OnDisable() {
    HideLockAndPointer();
    ListenToButtons(false);
}

}  // namespace Shadehold::UserInterface::Lobby
