// The lobby page with its widgets, driven by taps: browsing the chapters with wrap-around and
// the hidden previous button, the locked view, the keys status and the automatic unlock with
// the lock's throw and the hand pointer, and the start requests of the selected level.

#include "game/interface/lobby/lobby_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/scripted_gestures.h"
#include "game/interface/hand_pointer.h"
#include "game/interface/lobby/chapter_lock.h"
#include "tests/game/interface/lobby/lobby_test_util.h"

using namespace LobbyTest;
using Shadehold::GameData::GameDataStorage;
using Shadehold::UserInterface::HandPointer;
using Shadehold::UserInterface::Lobby::ChapterLock;
using Shadehold::UserInterface::Lobby::ChapterLockDef;
using Shadehold::UserInterface::Lobby::LobbyPage;
using Shadehold::UserInterface::Lobby::LobbyPageDef;

namespace {

// Given to the lock and used again in the checks on its height, so the two cannot drift apart.
constexpr float ThrowDistance = 500;

// Holds a whole lobby page with its lock, hand pointer and level carousel. A test adds chapters to
// the catalogue, sets the stored keys where it needs them, and then calls SetChapters, which makes
// the page choose a chapter and do any unlock at once.
class LobbyPageTest : public testing::Test, public Fixture {
protected:
    LobbyPageTest() {
        Transform* root = &MakeRect("Lobby", canvas, {0, 0}, {1080, 1920});
        // Each button gets an image as its target graphic on the same object. The root is captured
        // by value because the lambda needs just the pointer.
        auto button = [root](const char* name, Vector2 corner) {
            Image& face =
                MakeRect(name, root, corner, {160, 100}).GetGameObject().AddComponent<Image>();
            auto& b = face.GetGameObject().AddComponent<Button>();
            b.SetTargetGraphic(&face);
            return &b;
        };
        // The definition is filled in stages: first the widgets that stand directly under the
        // root, then those that need a container made for them. It must be complete before the
        // page is added below.
        LobbyPageDef def{.hideButton = button("Hide", {100, 100}),
                         .seekButton = button("Seek", {400, 100}),
                         .nextChapterBtn = button("Next", {900, 1500}),
                         .prevChapterBtn = button("Previous", {20, 1500}),
                         .keysStatusText = &MakeText("Keys", root, {700, 1700}, {300, 80}),
                         .chapterNameText = &MakeText("Name", root, {300, 1700}, {300, 80})};
        def.backgroundImage =
            &MakeRect("Background", root, {0, 0}, {10, 10}).GetGameObject().AddComponent<Image>();
        RectTransform& unlocked = MakeRect("Unlocked", root, {0, 0}, {1080, 1920});
        carousel = MakeCarousel(&unlocked);
        def.unlockedContainer = &unlocked.GetGameObject();
        def.levelsScrollPanel = carousel.panel;
        RectTransform& locked = MakeRect("Locked", root, {0, 0}, {1080, 1920});
        // Two images are enough to show that the page sets the locked picture on the whole list
        // and not on the first alone.
        for (float x : {200.0f, 500.0f}) {
            lockedImages.push_back(&MakeRect("LockedLevel", &locked, {x, 900}, {100, 100})
                                        .GetGameObject()
                                        .AddComponent<Image>());
        }
        def.chapterPriceText = &MakeText("Price", &locked, {300, 1200}, {400, 80});
        def.lockedContainer = &locked.GetGameObject();
        def.lockedChapterImages = lockedImages;
        GameObject& lockObject =
            MakeRect("ChapterLock", root, {900, 1700}, {100, 100}).GetGameObject();
        lockImage = &MakeRect("Lock", &lockObject.GetTransform(), {0, 0}, {100, 100})
                         .GetGameObject()
                         .AddComponent<Image>();
        sound = &lockObject.AddComponent<Engine::AudioSource>(
            Engine::AudioSourceDef{.clip = std::make_shared<const Engine::AudioClip>(
                                       Engine::AudioClip{.name = "unlock", .length = 1})});
        // These speeds give the times the tests rely on: 500 units at 1000 a second is a throw of
        // 0.5 s, and ten half turns, 1800 degrees, at 1800 a second take 1 s.
        def.chapterLock =
            &lockObject.AddComponent<ChapterLock>(ChapterLockDef{.lockImage = lockImage,
                                                                 .lockedSprite = "closed",
                                                                 .unlockedSprite = "open",
                                                                 .audioSource = sound,
                                                                 .throwDistance = ThrowDistance,
                                                                 .moveSpeed = 1000,
                                                                 .rotationSpeed = 1800});
        // The lock and the hand pointer start hidden, so a test that sees one knows that the page
        // showed it.
        lockObject.SetActive(false);
        GameObject& handObject = MakeRect("Hand", root, {800, 1500}, {80, 80}).GetGameObject();
        def.handPointer = &handObject.AddComponent<HandPointer>();
        handObject.SetActive(false);
        page = &root->GetGameObject().AddComponent<LobbyPage>(def);
        // The page's events are recorded as a count and two lists, so a test can check both that
        // an event came and that it came once.
        page->OnChapterUnlocked.Add([this] { ++unlocks; });
        page->OnHideLevelStart.Add([this](const LevelSO* level) { hideStarts.push_back(level); });
        page->OnSeekLevelStart.Add([this](const LevelSO* level) { seekStarts.push_back(level); });
    }

    // Returns false, without running any time, when the tap cannot be made, as on a hidden button.
    // After a tap that worked it runs until the input is idle, so callers can check the results at
    // once.
    bool Tap(Button* button) {
        if (!Engine::UI::TapButton(hand.Finger(0), *button)) return false;
        hand.RunUntilIdle(5);
        return true;
    }
    bool Shown(const Engine::Component* component) const {
        return component->GetGameObject().ActiveSelf();
    }
    bool Shown(const GameObject* object) const { return object->ActiveSelf(); }
    ChapterLock* Lock() const { return page->ChapterLock(); }
    // The image inside the lock is what gets thrown, so its local height is 0 at rest and tells
    // how far the throw has gone.
    float LockY() const { return lockImage->GetTransform().LocalPosition().y; }
    // Needs a chapter with at least one level already on show, since it takes the front of the
    // list unchecked.
    std::string FirstCardIcon() const {
        return carousel.panel->LevelFrames().front()->IconImage()->SpriteName();
    }

    Catalogue catalogue;
    Carousel carousel;
    std::vector<Image*> lockedImages;
    Image* lockImage = nullptr;
    Engine::AudioSource* sound = nullptr;
    LobbyPage* page = nullptr;
    Engine::ScriptedInput hand{runtime};
    int unlocks = 0;
    std::vector<const LevelSO*> hideStarts;
    std::vector<const LevelSO*> seekStarts;
};

TEST(FormatChapterPriceTest, SaysTheKeysALockedChapterCosts) {
    using Shadehold::UserInterface::Lobby::FormatChapterPrice;
    // Six takes the plural, one the singular, and zero the plural again, so the test for the
    // singular has to be for exactly 1.
    EXPECT_EQ(FormatChapterPrice(6), "6 keys to open");
    EXPECT_EQ(FormatChapterPrice(1), "1 key to open");
    EXPECT_EQ(FormatChapterPrice(0), "0 keys to open");
}

TEST_F(LobbyPageTest, NextWrapsPastTheLastChapterAndPreviousIsHiddenOnTheFirst) {
    // The ids follow the alphabet so that the loop below can work out the expected id from the
    // index: 'a' + 2 is "c".
    for (const char* id : {"a", "b", "c"}) catalogue.AddChapter(OpenChapter(id), 2);
    page->SetChapters(catalogue.Chapters());
    runtime.Step();
    EXPECT_EQ(page->CurrentChapterIndex, 0);
    EXPECT_FALSE(Shown(page->PrevChapterButton()));
    EXPECT_FALSE(Tap(page->PrevChapterButton())) << "a hidden button cannot be tapped";

    // From index 0 three taps give 1, 2 and then 0 by wrapping. The fourth leaves the page on 1,
    // where the previous button is shown again and can be tapped after the loop.
    const std::vector<int> forward{1, 2, 0, 1};
    for (int expected : forward) {
        ASSERT_TRUE(Tap(page->NextChapterButton()));
        EXPECT_EQ(page->CurrentChapterIndex, expected);
        EXPECT_EQ(GameDataStorage::CurrentChapter(), expected) << "an open chapter is stored";
        EXPECT_EQ(Shown(page->PrevChapterButton()), expected > 0);
        const std::string id(1, char('a' + expected));
        EXPECT_EQ(page->BackgroundImage()->SpriteName(), id + "_background");
        EXPECT_EQ(page->ChapterNameText()->GetText(), id) << "the chapter's name";
        EXPECT_EQ(FirstCardIcon(), id + "_icon");
        EXPECT_TRUE(Shown(page->UnlockedContainer()));
        EXPECT_FALSE(Shown(page->KeysStatusText())) << "no locked chapter follows";
    }
    ASSERT_TRUE(Tap(page->PrevChapterButton()));
    EXPECT_EQ(page->CurrentChapterIndex, 0);
    EXPECT_FALSE(Shown(page->PrevChapterButton()));
}

TEST_F(LobbyPageTest, ALockedChapterReachedByWrappingShowsTheLockedViewAndKeepsTheStoredOne) {
    catalogue.AddChapter(OpenChapter("a"), 2);
    catalogue.AddChapter(OpenChapter("b"), 2);
    catalogue.AddChapter(LockedChapter("c", 9), 3);
    page->SetChapters(catalogue.Chapters());
    // Called directly because the previous button is hidden on the first chapter. Going back from
    // index 0 of three chapters gives index 2.
    page->SetPreviousChapter();  // from the first: the last
    EXPECT_EQ(page->CurrentChapterIndex, 2);
    // A chapter is stored only when it is open. Looking at the locked one moves the page's own
    // index to 2 and leaves the stored index at 0.
    EXPECT_EQ(GameDataStorage::CurrentChapter(), 0);
    EXPECT_TRUE(Shown(page->LockedContainer()));
    EXPECT_FALSE(Shown(page->UnlockedContainer()));
    // The locked view shows the price of c itself. The keys status is about a locked chapter that
    // follows, and none follows the last one.
    EXPECT_FALSE(Shown(page->KeysStatusText()));
    for (Image* image : lockedImages) EXPECT_EQ(image->SpriteName(), "c_locked");
    EXPECT_EQ(page->ChapterPriceText()->GetText(), "9 keys to open");
    EXPECT_EQ(page->ChapterNameText()->GetText(), "c");
    EXPECT_EQ(page->BackgroundImage()->SpriteName(), "c_background");
    EXPECT_TRUE(Shown(page->PrevChapterButton()));

    ASSERT_TRUE(Tap(page->NextChapterButton()));  // and on, round to the first
    EXPECT_EQ(page->CurrentChapterIndex, 0);
    EXPECT_TRUE(Shown(page->UnlockedContainer()));
    EXPECT_FALSE(Shown(page->LockedContainer()));
}

TEST_F(LobbyPageTest, AStoredIndexPastTheEndShowsTheFirstChapter) {
    catalogue.AddChapter(OpenChapter("a"), 1);
    catalogue.AddChapter(OpenChapter("b"), 1);
    // With two chapters the valid indices are 0 and 1, so a stored 7 has no chapter. The page
    // falls back to 0 and also writes it back, as the last check shows.
    GameDataStorage::SetCurrentChapter(7);
    page->SetChapters(catalogue.Chapters());
    EXPECT_EQ(page->CurrentChapterIndex, 0);
    EXPECT_EQ(GameDataStorage::CurrentChapter(), 0);
}

TEST_F(LobbyPageTest, FourKeysOfFiveShowTheStatusAndALevelBringingTheFifthUnlocks) {
    const ChapterSO& a = catalogue.AddChapter(OpenChapter("a"), 2);
    const ChapterSO& b = catalogue.AddChapter(LockedChapter("b", 5), 2);
    catalogue.AddChapter(LockedChapter("c", 7), 2);
    (void)a;
    // Set before SetChapters, because that call compares the keys with the price. Four against a
    // price of 5 leaves b locked.
    GameDataStorage::SetKeys(4);
    page->SetChapters(catalogue.Chapters());
    runtime.Step();
    EXPECT_TRUE(Shown(page->KeysStatusText()));
    EXPECT_EQ(page->KeysStatusText()->GetText(), "4/5 <sprite=0>");
    // The text splits into two runs, the count and the sprite tag, so the tag is read as an icon
    // and not printed as letters.
    ASSERT_EQ(page->KeysStatusText()->Runs().size(), 2u);
    EXPECT_EQ(page->KeysStatusText()->Runs()[1].spriteIndex, 0) << "the key icon inline";
    EXPECT_TRUE(page->IsChapterLocked(1));
    EXPECT_TRUE(Shown(Lock())) << "the following chapter's lock";
    EXPECT_EQ(lockImage->SpriteName(), "closed");
    EXPECT_FALSE(Shown(page->HandPointer()));
    EXPECT_EQ(unlocks, 0);

    // A level: the page is hidden, the level brings a key, the page shows again.
    page->GetGameObject().SetActive(false);
    EXPECT_FALSE(Shown(Lock()));
    // The page is hidden while the keys change, so it has to look at them again when it is
    // enabled.
    GameDataStorage::SetKeys(5);
    page->GetGameObject().SetActive(true);
    // Enabling pays the price at once: 5 - 5 leaves 0 keys. The chapter is marked unlocked in the
    // stored data as well, and the event is raised once.
    EXPECT_EQ(GameDataStorage::Keys(), 0);
    EXPECT_TRUE(GameDataStorage::GetChapterData(b.ID()).IsUnlocked);
    EXPECT_FALSE(page->IsChapterLocked(1));
    EXPECT_FALSE(Shown(page->KeysStatusText())) << "the following chapter is open now";
    EXPECT_EQ(unlocks, 1);
    // The pointer and the opened lock stay up after the unlock, although the keys status is
    // already hidden.
    EXPECT_TRUE(Shown(page->HandPointer()));
    EXPECT_EQ(lockImage->SpriteName(), "open");
    EXPECT_TRUE(sound->IsPlaying());

    // A quarter of a second is inside both the 0.5 s throw and the 1 s spin, so the lock must be
    // part way up and turned.
    runtime.RunFor(0.25f);
    EXPECT_GT(LockY(), 0);
    EXPECT_LT(LockY(), ThrowDistance);
    EXPECT_GT(
        Engine::Math::Angle(lockImage->GetTransform().LocalRotation(), Engine::Math::Identity()),
        1.0f)
        << "spinning";
    // 1.25 s have now passed, longer than both movements.
    runtime.RunFor(1.0f);  // 0.5 s up, 1 s for ten half turns
    EXPECT_FLOAT_EQ(LockY(), ThrowDistance);
    // 1800 degrees is five full turns, so the lock ends facing as it began. The half degree allows
    // for rounding in the rotation.
    EXPECT_LT(
        Engine::Math::Angle(lockImage->GetTransform().LocalRotation(), Engine::Math::Identity()),
        0.5f)
        << "five whole turns";
    EXPECT_FALSE(Engine::Tweening::IsTweening(lockImage->GetTransform()));

    // Moving on to b makes c the following chapter, with a price of 7 and no keys left. The same
    // lock object now stands for c, so it has to be closed again and put back at height 0.
    ASSERT_TRUE(Tap(page->NextChapterButton()));
    EXPECT_EQ(GameDataStorage::CurrentChapter(), 1) << "the unlocked chapter is playable";
    EXPECT_EQ(page->KeysStatusText()->GetText(), "0/7 <sprite=0>");
    EXPECT_FALSE(Shown(page->HandPointer()));
    EXPECT_TRUE(Shown(Lock()));
    EXPECT_EQ(lockImage->SpriteName(), "closed");
    EXPECT_EQ(LockY(), 0) << "back at its place";
    EXPECT_EQ(unlocks, 1);
}

TEST_F(LobbyPageTest, EnoughKeysUnlockWithoutATapAndTheLastChapterHasNoLock) {
    catalogue.AddChapter(OpenChapter("a"), 1);
    catalogue.AddChapter(LockedChapter("b", 5), 1);
    GameDataStorage::SetKeys(6);
    // The unlock happens inside this call, with no tap and no frame run: 6 keys less the price of
    // 5 leave 1.
    page->SetChapters(catalogue.Chapters());
    EXPECT_EQ(GameDataStorage::Keys(), 1);
    EXPECT_EQ(unlocks, 1);
    ASSERT_TRUE(Tap(page->NextChapterButton()));
    EXPECT_EQ(page->CurrentChapterIndex, 1);
    // The page is now on b, the last chapter, so nothing follows that a lock or a keys status
    // could be about.
    EXPECT_FALSE(Shown(Lock()));
    EXPECT_FALSE(Shown(page->KeysStatusText()));
}

TEST_F(LobbyPageTest, HideAndSeekStartTheSelectedLevel) {
    const ChapterSO& a = catalogue.AddChapter(OpenChapter("a"), 4);
    // All four levels are marked as passed, yet the first is the one selected until the carousel
    // is moved.
    for (const LevelSO* level : a.Levels()) SetPassed(*level, true, true);
    page->SetChapters(catalogue.Chapters());
    runtime.Step();
    ASSERT_TRUE(Tap(page->HideButton()));
    ASSERT_EQ(hideStarts.size(), 1u);
    EXPECT_EQ(hideStarts[0], a.Levels()[0]);

    PointerEventData data;
    // The drag is begun and not ended, so the tap on Seek comes while the carousel is still held.
    // At -480 the selected level is the one with index 2.
    carousel.panel->OnBeginDrag(data);  // held on the third card
    carousel.content->SetAnchoredX(-480);
    ASSERT_TRUE(Tap(page->SeekButton()));
    ASSERT_EQ(seekStarts.size(), 1u);
    EXPECT_EQ(seekStarts[0], a.Levels()[2]);
    // Seek must raise its own event alone, so the earlier hide start is still the only one.
    EXPECT_EQ(hideStarts.size(), 1u);
}

TEST_F(LobbyPageTest, AHiddenPageHidesTheLockAndThePointerAndStopsListening) {
    catalogue.AddChapter(OpenChapter("a"), 1);
    catalogue.AddChapter(LockedChapter("b", 2), 1);
    catalogue.AddChapter(LockedChapter("c", 2), 1);
    // Two keys pay for b and leave 0, so c stays locked and there is a single unlock whose throw
    // can be interrupted.
    GameDataStorage::SetKeys(2);
    page->SetChapters(catalogue.Chapters());
    ASSERT_TRUE(Shown(page->HandPointer()));
    // 0.1 s into a throw of 0.5 s, so the lock is still moving when the page is hidden.
    runtime.RunFor(0.1f);
    ASSERT_TRUE(Engine::Tweening::IsTweening(lockImage->GetTransform()));
    // Kept to tell a stopped throw from a completed one, which would have jumped to the full
    // distance.
    const float thrownTo = LockY();
    page->GetGameObject().SetActive(false);
    EXPECT_FALSE(Shown(page->HandPointer()));
    EXPECT_FALSE(Shown(Lock()));
    EXPECT_FALSE(Engine::Tweening::IsTweening(lockImage->GetTransform()))
        << "the throw stops with the lock hidden";
    EXPECT_EQ(LockY(), thrownTo) << "where it was, not completed";
    // The events are raised directly, since a hidden button cannot be tapped. With the page hidden
    // its handlers must be gone, so the index stays at 0 and no level starts.
    page->NextChapterButton()->OnClick.Invoke();
    page->HideButton()->OnClick.Invoke();
    EXPECT_EQ(page->CurrentChapterIndex, 0);
    EXPECT_TRUE(hideStarts.empty());
}

}  // namespace
