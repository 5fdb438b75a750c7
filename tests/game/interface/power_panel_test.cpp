/*
 * Checks the gameplay page's row of power-up buttons, from which power-ups get one to what is
 * shown when a run ends. The fixture stores owned counts, hands the panel a list, makes it
 * interactable and taps a button; the tests then step the runtime and compare the button's count,
 * timer, alpha and interactable flag with the state of the power-up. Owned counts live in static
 * storage and decide which buttons are made, so they are written before the panel is filled. Some
 * tests also start a hide or seek mode, because a press can be refused depending on the mode and
 * on an attack in progress.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/survivor_config.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/level_flow/game_configurator.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/power_ups/speed.h"
#include "tests/game/interface/gameplay_test_util.h"
#include "tests/game/level_flow/bare_mode.h"

using namespace GameplayTest;
using namespace Shadehold::UserInterface::Gameplay::Power;
using Shadehold::GameData::GameDataStorage;
using Shadehold::GameModeLogic::Testing::BareMode;
using Shadehold::LevelOrganization::GameConfigurator;
using Shadehold::PowerUps::PowerUp;
using Shadehold::PowerUps::PowerUpDef;
using Shadehold::PowerUps::PowerUpsManager;

namespace {

// Handed to the button and later compared for exact equality, so the button has to apply it
// unchanged.
constexpr float InactiveAlpha = 0.4f;
constexpr float ButtonWidth = 100;

// A button: count and timer labels and an icon over a clickable image, with its own group.
Engine::Template ButtonTemplate() {
    return Engine::Template(
        "PowerUpButton",
        [](GameObject& root) {
            // Relies on the template's last argument, which makes the root with a RectTransform.
            RectTransform::Of(root)->SetSizeDelta({ButtonWidth, ButtonWidth});
            root.AddComponent<Button>().SetTargetGraphic(&root.AddComponent<Image>());
            auto label = [&](const char* name) {
                return &MakeText(name, &root.GetTransform(), {0, 0}, {ButtonWidth, 20});
            };
            Text* timer = label("Timer");
            timer->GetGameObject().SetActive(false);  // shown while a run is followed
            root.AddComponent<PowerUpButton>(PowerUpButtonDef{
                .timerText = timer,
                .countText = label("Count"),
                .icon = &MakeRect("Icon", &root.GetTransform(), {0, 20}, {ButtonWidth, 80})
                             .GetGameObject()
                             .AddComponent<Image>(),
                .group = &root.AddComponent<CanvasGroup>(),
                .inactiveAlpha = InactiveAlpha});
        },
        [] { return std::make_unique<RectTransform>(); });
}

// Only the player's role matters to the buttons; the characters carry no visuals.
template <class Driver>
void BuildPlayer(GameObject& root) {
    root.AddComponent<Driver>();
    root.AddComponent<Engine::CharacterController>();
    // Chosen at compile time: the PlayerSurvivor driver gets a Survivor, the other one a Hunter,
    // both marked as the player's character.
    if constexpr (std::is_same_v<Driver, Shadehold::Characters::Survivor::PlayerSurvivor>) {
        root.AddComponent<Survivor>(SurvivorDef{.character = {.thisIsPlayerCharacter = true}});
    } else {
        root.AddComponent<Hunter>(
            Shadehold::Characters::Hunter::HunterDef{.character = {.thisIsPlayerCharacter = true}});
    }
}

// The panel on the gameplay page of a level whose power-ups were initialised for it, with the
// lobby's power-up manager running.
class PowerPanelTest : public testing::Test, public Fixture {
protected:
    // The configurator has to exist before the power-ups, which are initialised with it, and the
    // panel comes last, when all of them are ready to be shown.
    PowerPanelTest() {
        GameObject::Create("PowerUpsManager").AddComponent<PowerUpsManager>();
        GameObject& level = GameObject::Create("Level");
        configurator =
            &level.AddComponent<GameConfigurator>(Shadehold::LevelOrganization::GameConfiguratorDef{
                .gameConfig = &config,
                .playerSurvivorTemplate =
                    {"Player", BuildPlayer<Shadehold::Characters::Survivor::PlayerSurvivor>},
                .playerHunterTemplate = {"PlayerHunter",
                                         BuildPlayer<Shadehold::Characters::Hunter::PlayerHunter>},
                .charactersParent = &level.GetTransform()});
        for (PowerUp* powerUp : All()) powerUp->Initialize(configurator);
        panel = &MakeRect("Panel", canvas, {0, 0}, {400, ButtonWidth})
                     .GetGameObject()
                     .AddComponent<PowerUpPanel>(PowerUpPanelDef{.itemTemplate = ButtonTemplate()});
    }

    // Includes the flashlight kept for attacks, so it is initialised too and can be found by its
    // id.
    std::vector<PowerUp*> All() { return {&speed, &ghost, &spray, &flashlight, &attackLight}; }
    // Writes the count straight to storage, with no press or run involved, so a test can also
    // change it in the middle of a run.
    static void Own(const PowerUp& powerUp, int count) {
        GameDataStorage::SetPowerUpCount(powerUp.ID(), count);
    }
    static int Owned(const PowerUp& powerUp) {
        return GameDataStorage::GetPowerUpCount(powerUp.ID());
    }

    // What the gameplay page's authored row does: the buttons side by side.
    std::vector<PowerUpButton*> Show(const std::vector<PowerUp*>& powerUps) {
        // Power-ups that are not owned get no button, so the returned list can be shorter than the
        // one given and its indexes need not match.
        panel->SetPowerUps(powerUps);
        std::vector<PowerUpButton*> buttons;
        for (const auto& item : panel->Items()) {
            // Puts the buttons at 0, 100, 200 and so on. Left on one spot they would cover each
            // other, and a tap could land on the wrong one.
            RectTransform::Of(*item)->SetAnchoredX(float(buttons.size()) * ButtonWidth);
            buttons.push_back(item.Get());
        }
        return buttons;
    }
    // A finger on the button's centre, lifted in the same frame.
    void Tap(const PowerUpButton& button) {
        const auto corners = RectTransform::Of(button)->WorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their average is the centre.
        const Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
        In().QueuePress(0, centre);
        In().QueueRelease(0, centre);
        runtime.Step();
    }
    // The row made pressable, then a finger on the first button.
    std::vector<PowerUpButton*> ShowAndTapFirst(const std::vector<PowerUp*>& powerUps) {
        std::vector<PowerUpButton*> buttons = Show(powerUps);
        // New buttons start inert, so without this the tap would do nothing. The at(0) below
        // throws when no power-up in the list is owned, where plain indexing would be undefined.
        panel->SetInteractable(true);
        Tap(*buttons.at(0));
        return buttons;
    }
    // Hide mode gets a survivor as the player and seek mode a hunter. The player is created before
    // the mode is handed over, because the move leaves the local pointer null.
    void StartMode(bool hide) {
        auto mode = std::make_unique<BareMode>(*configurator);
        if (hide) {
            mode->CreatePlayerSurvivor();
        } else {
            mode->CreatePlayerHunter();
        }
        configurator->SetCurrentGameMode(std::move(mode));
    }

    // Looked up by the child's name, which must match the one the button template gives it.
    static Text* TimerText(const PowerUpButton& button) {
        return button.GetTransform().Find("Timer")->GetGameObject().GetComponent<Text>();
    }
    static bool TimerShown(const PowerUpButton& button) {
        return TimerText(button)->GetGameObject().ActiveSelf();
    }
    static std::string CountShown(const PowerUpButton& button) {
        return button.GetTransform().Find("Count")->GetGameObject().GetComponent<Text>()->GetText();
    }
    static float Alpha(const PowerUpButton& button) {
        return button.GetComponent<CanvasGroup>()->Alpha();
    }
    // Pressable and GreyedOut both demand that flag and alpha agree. A button that is interactable
    // but dim is neither, so a test that checks both catches a half-applied state.
    static bool Pressable(const PowerUpButton& button) {
        return button.Button()->Interactable() && Alpha(button) == 1;
    }
    static bool GreyedOut(const PowerUpButton& button) {
        return !button.Button()->Interactable() && Alpha(button) == InactiveAlpha;
    }

    // The survivor and hunter configs come before the game config, which stores their addresses;
    // the configurator is in turn given the address of the game config.
    Shadehold::GameData::SurvivorConfig survivorConfig{{.speed = 5, .stamina = 2}};
    Shadehold::GameData::HunterConfig hunterConfig{{.speedPercent = 10}};
    Shadehold::GameData::GameConfig config{{.botSurvivorConfig = &survivorConfig,
                                            .playerSurvivorConfig = &survivorConfig,
                                            .playerHunterConfig = &hunterConfig}};
    GameConfigurator* configurator = nullptr;
    PowerUpPanel* panel = nullptr;
    Shadehold::PowerUps::Speed speed{PowerUpDef{.id = "speed", .icon = "i_speed", .duration = 20},
                                     0.5f};
    Shadehold::PowerUps::Ghost ghost{PowerUpDef{.id = "ghost", .icon = "i_ghost", .duration = 8}};
    Shadehold::PowerUps::GasSpray spray{
        PowerUpDef{.id = "gas_spray", .icon = "i_spray", .infinite = true}, 3};
    Shadehold::PowerUps::Flashlight flashlight{
        PowerUpDef{.id = "flashlight", .icon = "i_light", .infinite = true}, 3};
    // The armed kind whose attack plays when the button is pressed.
    Shadehold::PowerUps::Flashlight attackLight{PowerUpDef{.id = "attack_light", .infinite = true},
                                                3};
};

// "mm:ss" of whole seconds under an hour.
std::string Clock(int seconds) {
    // Clock(19) is "00:19" and Clock(75) is "01:15".
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

struct OwnedCase {
    std::vector<int> counts;  // of speed, ghost, spray
    std::vector<std::string> shown;
};

class OwnedPowerUpsTest : public PowerPanelTest, public testing::WithParamInterface<OwnedCase> {};

// The buttons are made from the given list, so their order is the list's and not that of the
// stored counts. The panel is not made interactable here, which is why a freshly filled row must
// look greyed out.
TEST_P(OwnedPowerUpsTest, OnlyOwnedPowerUpsGetAButtonInTheGivenOrder) {
    const std::vector<PowerUp*> given{&speed, &ghost, &spray};
    for (size_t i = 0; i < given.size(); ++i) Own(*given[i], GetParam().counts[i]);
    std::vector<std::string> shown;
    for (PowerUpButton* button : Show(given)) {
        shown.push_back(button->PowerUp()->ID());
        EXPECT_EQ(CountShown(*button), std::to_string(Owned(*button->PowerUp())));
        EXPECT_EQ(button->GetTransform()
                      .Find("Icon")
                      ->GetGameObject()
                      .GetComponent<Image>()
                      ->SpriteName(),
                  button->PowerUp()->Icon());
        EXPECT_TRUE(GreyedOut(*button)) << "inert until the mode lets the player act";
        EXPECT_EQ(button->GetTransform().Parent(), &panel->GetTransform());
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// Counts of 2, 0 and 1 leave out the ghost. A count of -1 is treated like zero and gives no
// button.
INSTANTIATE_TEST_SUITE_P(Counts, OwnedPowerUpsTest,
                         testing::Values(OwnedCase{{2, 0, 1}, {"speed", "gas_spray"}},
                                         OwnedCase{{0, 0, 0}, {}}, OwnedCase{{-1, 3, 0}, {"ghost"}},
                                         OwnedCase{{1, 1, 1}, {"speed", "ghost", "gas_spray"}}));

TEST_F(PowerPanelTest, ASecondSetReplacesTheButtonsAndFollowsTheInteractableFlag) {
    Own(speed, 1);
    Own(ghost, 1);
    Show({&speed, &ghost});
    panel->SetInteractable(true);
    // The second set is pressable without another SetInteractable call, so the panel must remember
    // the flag and apply it to new buttons.
    const std::vector<PowerUpButton*> buttons = Show({&ghost});
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(Pressable(*buttons[0]));
    // The old buttons leave the hierarchy only once a frame has run, so the children are counted
    // after this step.
    runtime.Step();
    EXPECT_EQ(panel->GetTransform().Children().size(), 1u) << "the first set's buttons are gone";
}

struct TimedCase {
    int owned;
    bool pressableAtEnd;
    float timeScale;  // the seconds shown are seconds of game time
};

class TimedRunTest : public PowerPanelTest, public testing::WithParamInterface<TimedCase> {};

// Steps frame by frame and notes each new text with its game time, so both the sequence and its
// pace can be checked. The press spends one at once: an owner of 1 sees 0 and ends greyed out, an
// owner of 2 sees 1 and gets the button back.
TEST_P(TimedRunTest, ATimedPowerUpCountsDownOnceASecondThenComesBackOnlyIfStillOwned) {
    Own(speed, GetParam().owned);
    // At a scale of 0.5 the 20 seconds take 40 of real time. Measuring in game time lets the same
    // expectations hold for both cases.
    Engine::Time::SetTimeScale(GetParam().timeScale);
    PowerUpButton& button = *ShowAndTapFirst({&speed})[0];
    ASSERT_TRUE(speed.Active);
    EXPECT_EQ(CountShown(button), std::to_string(GetParam().owned - 1));
    EXPECT_TRUE(GreyedOut(button));
    EXPECT_TRUE(TimerShown(button));
    EXPECT_EQ(TimerText(button)->GetText(), "00:20");

    // Each change of the text, with the game time it happened at.
    std::vector<std::string> texts{"00:20"};
    std::vector<float> changedAt{Engine::Time::GameTime()};
    const float pressedAt = changedAt[0];
    // One second more than the run lasts, so a timer that fails to end makes the test fail and
    // does not keep it looping.
    while (Engine::Time::GameTime() < pressedAt + 21) {
        runtime.Step();
        if (TimerText(button)->GetText() != texts.back()) {
            texts.push_back(TimerText(button)->GetText());
            changedAt.push_back(Engine::Time::GameTime());
        }
        // Leaves the loop in the frame that hides the timer, so the game time read afterwards is
        // the moment the run ended.
        if (!TimerShown(button)) break;
    }
    // From "00:20" down to "00:01", the text at index 19. "00:00" must not appear, as the timer is
    // hidden at that moment.
    ASSERT_EQ(texts.size(), 20u);
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], Clock(20 - int(i)));
        EXPECT_NEAR(changedAt[i] - pressedAt, float(i), 0.02f) << texts[i];
    }
    EXPECT_NEAR(Engine::Time::GameTime() - pressedAt, 20, 0.02f) << "the end shows at once";
    EXPECT_FALSE(TimerShown(button));
    EXPECT_FALSE(speed.Active);
    EXPECT_EQ(Pressable(button), GetParam().pressableAtEnd);
    EXPECT_EQ(GreyedOut(button), !GetParam().pressableAtEnd);
    EXPECT_EQ(CountShown(button), std::to_string(GetParam().owned - 1));
}

// Owning 1 covers the button that stays out of use; owning 2 covers the one that comes back,
// together with the slowed clock.
INSTANTIATE_TEST_SUITE_P(Owned, TimedRunTest,
                         testing::Values(TimedCase{1, false, 1}, TimedCase{2, true, 0.5f}));

struct AttackCase {
    const char* name;
    bool hideMode;
    bool attacking;  // the player survivor's flashlight attack plays (hide mode only)
    const char* pressed;
    bool fires;
};

class AttackRuleTest : public PowerPanelTest, public testing::WithParamInterface<AttackCase> {
protected:
    // Compares the id's characters, not pointers. A mistyped id in the table throws, so the test
    // fails and does not press something else.
    PowerUp& Pressed() {
        for (PowerUp* powerUp : All()) {
            if (powerUp->ID() == GetParam().pressed) return *powerUp;
        }
        throw std::logic_error("no such power-up");
    }
};

// The press is refused only when three things meet: hide mode, a flashlight attack in progress,
// and a kind that is armed rather than started. A refused press must leave the power-up, the
// button and the count as they were.
TEST_P(AttackRuleTest, AimedKindsWaitForThePlayerSurvivorsAttackInHideModeOnly) {
    const AttackCase& c = GetParam();
    StartMode(c.hideMode);
    Hunter& hunter = MakeHunter({0, 0, 2});
    if (c.attacking) {
        // There is a player survivor only in hide mode, so a case that sets attacking must set
        // hideMode too.
        Survivor* survivor = configurator->CurrentGameMode()->PlayerSurvivor()->Survivor();
        // The attack runs on a flashlight of its own, so the count and the active flag of the
        // pressed power-up can change only through the press.
        Own(attackLight, 1);
        survivor->Activate();
        survivor->ActivateFlashlightPowerUp(true, &hunter, &attackLight);
        runtime.Step();
        ASSERT_TRUE(survivor->Attacking());
    }
    PowerUp& pressed = Pressed();
    Own(pressed, 2);
    PowerUpButton& button = *ShowAndTapFirst({&pressed})[0];
    EXPECT_EQ(pressed.Active, c.fires);
    EXPECT_EQ(Pressable(button), !c.fires);
    EXPECT_EQ(TimerShown(button), c.fires);
    // A refused press leaves 2. An armed kind also keeps 2, since arming does not spend it, while
    // speed spends one when it starts and leaves 1.
    EXPECT_EQ(Owned(pressed), pressed.IsArmedByActivation() || !c.fires ? 2 : 1);
}

// The spray appears in three cases to separate the conditions: refused during the attack, accepted
// in hide mode without one, and accepted in seek mode. Speed during the attack shows that a kind
// which is not aimed goes through.
INSTANTIATE_TEST_SUITE_P(
    Modes, AttackRuleTest,
    testing::Values(AttackCase{"SprayDuringAttack", true, true, "gas_spray", false},
                    AttackCase{"FlashlightDuringAttack", true, true, "flashlight", false},
                    AttackCase{"SpeedDuringAttack", true, true, "speed", true},
                    AttackCase{"SprayWithoutAttack", true, false, "gas_spray", true},
                    AttackCase{"SprayInSeekMode", false, false, "gas_spray", true}),
    [](const testing::TestParamInfo<AttackCase>& info) { return std::string(info.param.name); });

struct InfiniteCase {
    int ownedAtEnd;  // the spray lowers its own count when it fires
    bool pressableAtEnd;
};

class InfiniteRunTest : public PowerPanelTest, public testing::WithParamInterface<InfiniteCase> {};

// The press only arms the spray, so the count stays at 1. With no duration to run down, it must
// still be active after 30 seconds, showing the fixed text in place of a clock.
TEST_P(InfiniteRunTest, AnInfinitePowerUpShowsNoTimeUntilSomethingSwitchesItOff) {
    StartMode(true);
    Own(spray, 1);
    PowerUpButton& button = *ShowAndTapFirst({&spray})[0];
    EXPECT_EQ(CountShown(button), "1") << "armed, not yet used";
    runtime.RunFor(30);
    EXPECT_TRUE(spray.Active);
    EXPECT_TRUE(TimerShown(button));
    EXPECT_EQ(TimerText(button)->GetText(), PowerUpButton::InfiniteTime);
    EXPECT_TRUE(GreyedOut(button));

    // Stands in for the spray's use: the count is set by hand, then the spray is switched off. The
    // button takes up both in the next frame, hence the step.
    Own(spray, GetParam().ownedAtEnd);
    spray.Deactivate();
    runtime.Step();
    EXPECT_FALSE(TimerShown(button));
    EXPECT_EQ(CountShown(button), std::to_string(GetParam().ownedAtEnd));
    EXPECT_EQ(Pressable(button), GetParam().pressableAtEnd);
    EXPECT_EQ(GreyedOut(button), !GetParam().pressableAtEnd);
}

// With 0 left the button stays greyed out once the spray is off; with 2 left it can be pressed
// again.
INSTANTIATE_TEST_SUITE_P(Owned, InfiniteRunTest,
                         testing::Values(InfiniteCase{0, false}, InfiniteCase{2, true}));

// The tap spends the only speed and starts its run. Switching the panel off greys out the row, and
// switching it on again makes all buttons pressable without asking whether one is running or has
// any left.
TEST_F(PowerPanelTest, MakingThePanelInteractableReactivatesEveryButtonEvenARunningOne) {
    Own(speed, 1);
    Own(ghost, 1);
    const std::vector<PowerUpButton*> buttons = ShowAndTapFirst({&speed, &ghost});
    ASSERT_TRUE(GreyedOut(*buttons[0]));
    panel->SetInteractable(false);
    EXPECT_TRUE(GreyedOut(*buttons[1]));
    panel->SetInteractable(true);
    EXPECT_TRUE(Pressable(*buttons[0]));
    EXPECT_TRUE(Pressable(*buttons[1]));
    EXPECT_EQ(CountShown(*buttons[0]), "0");

    // None left: the press is refused, and the run's end leaves the button as it is.
    Tap(*buttons[0]);
    EXPECT_EQ(Owned(speed), 0);
    // Still the one run from the first tap: the refused press must not add another.
    EXPECT_EQ(PowerUpsManager::Instance()->ActivePowerUps().size(), 1u);
    // 21 seconds, one more than the run lasts, so it has surely ended.
    runtime.RunFor(speed.Duration() + 1);
    EXPECT_FALSE(speed.Active);
    EXPECT_FALSE(TimerShown(*buttons[0]));
    EXPECT_TRUE(Pressable(*buttons[0]));
}

// The panel forgets its items and its interactable flag as soon as it is disabled, while the
// button objects are gone from the hierarchy only after a frame.
TEST_F(PowerPanelTest, DisablingThePanelDropsItsButtonsAndLeavesItInert) {
    Own(speed, 2);
    Own(ghost, 1);
    const std::vector<PowerUpButton*> buttons = ShowAndTapFirst({&speed, &ghost});
    panel->GetGameObject().SetActive(false);
    EXPECT_TRUE(panel->Items().empty());
    EXPECT_FALSE(panel->IsInteractable());
    runtime.Step();
    EXPECT_TRUE(panel->GetTransform().Children().empty());

    panel->GetGameObject().SetActive(true);
    // Speed was stored as 2 and the tap spent one, so both are still owned and get a button. They
    // come up greyed out because the disabling cleared the flag and nothing has set it since.
    const std::vector<PowerUpButton*> next = Show({&speed, &ghost});
    ASSERT_EQ(next.size(), 2u);
    for (PowerUpButton* button : next) EXPECT_TRUE(GreyedOut(*button));
}

// Disabled before the first second has passed, so the text stays at "00:20". The run goes on
// without the button and ends within the 3 + 20 seconds, but enabling the button again does not
// make it follow that run, so it stays greyed out even though one speed is left.
TEST_F(PowerPanelTest, ADisabledButtonStopsFollowingItsPowerUpAndStaysGreyedOut) {
    Own(speed, 2);
    PowerUpButton& button = *ShowAndTapFirst({&speed})[0];
    button.GetGameObject().SetActive(false);
    runtime.RunFor(3);
    button.GetGameObject().SetActive(true);
    runtime.RunFor(speed.Duration());
    EXPECT_FALSE(speed.Active);
    EXPECT_EQ(TimerText(button)->GetText(), "00:20");
    EXPECT_TRUE(GreyedOut(button));
}

}  // namespace
