/*
 * Assembles the demo's object tree and wires it to one set of shared assets. The overlay gets a
 * canvas of its own, the four pages hang under the interface canvas that carries the page
 * controller, and a separate object holds the level manager and the game controller. The build
 * methods put what they make into the scene handles, some of which the director, made last, takes
 * from there. The order is fixed by those dependencies and by who must hear a level change first.
 * Registration wraps the same build for loading by name.
 */
#include "content/template_demo/template_demo_scene.h"

#include <string>

#include "content/game/ui_layout_internal.h"
#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_builders_internal.h"
#include "content/template_demo/template_demo_director.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "game/framework_template/end_game_page_ui.h"
#include "game/framework_template/game_controller.h"
#include "game/framework_template/level_manager.h"
#include "game/framework_template/loader_page_ui.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/mg_arrow_game_controller.h"
#include "game/framework_template/mg_roulet.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/framework_template/sequence_loadbar.h"
#include "game/framework_template/settings_page_ui.h"
#include "game/framework_template/text_blink.h"
#include "game/framework_template/ui_fake_main_screen.h"
#include "game/services/switch_button.h"

namespace Shadehold::Content::TemplateDemo {
namespace {

namespace L = Shadehold::Content::Layout;
using Engine::GameObject;
using Engine::Transform;

// Opaque, so the loader and settings backdrops hide whatever lies behind them.
const Engine::Color Panel{0.12f, 0.12f, 0.18f, 1};
const Engine::Color ButtonFace{0.25f, 0.45f, 0.85f, 1};

// Has no parent, so each call makes a root of the scene. The sorting orders form the layers: the
// tap overlay uses -1, the interface 0, and a level's own canvas 1.
GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject& root = GameObject::CreateWith<Engine::UI::RectTransform>(name);
    root.AddComponent<Engine::UI::Canvas>().SetSortingOrder(sortingOrder);
    return root;
}

// A page object covering the screen, with one element holding what it shows.
struct PageShell {
    GameObject* page;
    Transform* element;
};
// The page component goes on the outer object while uIElement lists the inner one. Showing or
// hiding the inner one therefore leaves the page's own object and component active.
PageShell MakePage(const std::string& name, Transform* pages) {
    Engine::UI::RectTransform& page = L::MakeRect(name, pages, L::Stretch());
    Engine::UI::RectTransform& element = L::MakeRect(name + " screen", &page, L::Stretch());
    return {&page.GetGameObject(), &element};
}

// Built from the inside out, since each part takes the address of the one before: picture, load
// bar, page.
void BuildLoader(Transform* pages) {
    PageShell shell = MakePage("Loader", pages);
    L::MakeTouchImage("Backdrop", shell.element, L::Stretch(), Panel);
    auto& picture = L::MakeRect("Loading picture", shell.element, L::Place{.size = {400, 400}})
                        .GetGameObject()
                        .AddComponent<Engine::UI::RawImage>();
    // The total of 1.5 seconds is five times the 0.3 given to each picture, so it has room for all
    // three names and two more.
    auto& loadbar = picture.GetGameObject().AddComponent<Brightkit::SequenceLoadbar>(
        Brightkit::SequenceLoadbarDef{.image = &picture,
                                      .timeForShoEachSequenceInSeconds = 0.3f,
                                      .timeGenerallShowInSeconds = 1.5f,
                                      .sequense = {"loading_1", "loading_2", "loading_3"}});
    L::MakeText("Title", shell.element, L::Pin({0.5f, 0.3f}, {0, 0}, {800, 120}), "Loading...", 72);
    shell.page->AddComponent<Brightkit::LoaderPageUI>(Brightkit::LoaderPageUIDef{
        .page = {.uIElement = {&shell.element->GetGameObject()}}, .loader = &loadbar});
}

// Unlike the other three pages this one has no backdrop, so the level and the tap overlay behind
// the interface stay in view. The level label is made empty and handed to MainPageUI with the
// level data.
void BuildMain(Transform* pages, TemplateDemoAssets& assets, TemplateDemoScene& scene) {
    PageShell shell = MakePage("Main", pages);
    Engine::UI::Text& level =
        L::MakeText("Level", shell.element, L::Pin({0.5f, 1}, {0, -200}, {800, 140}), "", 96);
    Engine::UI::Button& settings =
        L::MakeLabelledButton("Settings button", shell.element,
                              L::Pin({1, 1}, {-40, -40}, {260, 120}), "Settings", ButtonFace);
    shell.page->AddComponent<Brightkit::MainPageUI>(
        Brightkit::MainPageUIDef{.page = {.uIElement = {&shell.element->GetGameObject()}},
                                 .levelManagerData = &assets.levelManagerData,
                                 .levelText = &level,
                                 .buttonSettings = &settings});
    scene.levelText = &level;
    scene.settingsButton = &settings;
}

// Makes a switch that is on by default and stored under the given key. The label shows the bare
// name until the first OnChange adds the state, for example "Music: off".
SwitchButton& MakeSwitch(const std::string& name, Transform* parent, float y,
                         const std::string& key) {
    Engine::UI::Image& face = L::MakeTouchImage(
        name, parent, L::Place{.position = {0, y}, .size = {600, 140}}, ButtonFace);
    Engine::UI::Text& label = L::MakeText("Label", &face.GetTransform(), L::Stretch(), name, 56);
    auto& button = face.GetGameObject().AddComponent<SwitchButton>(SwitchButtonDef{.isOn = true});
    // Without an animator the switch shows its state in its label.
    button.OnChange.Add([name, text = Engine::Ref<Engine::UI::Text>(label)](bool isOn) {
        // The name is captured by copy, since the reference passed in may not outlive this method,
        // and the text through a handle that is checked before use.
        if (text) text->SetText(name + (isOn ? ": on" : ": off"));
    });
    // Added after the listener, so a state the saver sets from here on also reaches the label.
    face.GetGameObject().AddComponent<SwitchSaver>(
        SwitchSaverDef{.saveKey = key, .switchButton = &button});
    return button;
}

void BuildSettings(Transform* pages, TemplateDemoAssets& assets, TemplateDemoScene& scene) {
    PageShell shell = MakePage("Settings", pages);
    L::MakeTouchImage("Backdrop", shell.element, L::Stretch(), Panel);
    L::MakeText("Title", shell.element, L::Pin({0.5f, 1}, {0, -200}, {800, 140}), "Settings", 96);
    // Music and sound are stored under AudioDataManager's own key constants, so the switches and
    // that class name the same entries. The switches are 140 high and 200 apart (y 250, 50, -150),
    // which leaves gaps of 60.
    SwitchButton& music =
        MakeSwitch("Music", shell.element, 250, Brightkit::AudioDataManager::MusicKey);
    SwitchButton& sound =
        MakeSwitch("Sound", shell.element, 50, Brightkit::AudioDataManager::SoundKey);
    // This key is a literal; changing it would leave a choice saved under the old name unread.
    SwitchButton& vibration = MakeSwitch("Vibration", shell.element, -150, "vibrationIsOn");
    Engine::UI::Button& back = L::MakeLabelledButton(
        "Back", shell.element, L::Pin({0.5f, 0}, {0, 200}, {400, 140}), "Back", ButtonFace);
    shell.page->AddComponent<Brightkit::SettingsPageUI>(
        Brightkit::SettingsPageUIDef{.page = {.uIElement = {&shell.element->GetGameObject()}},
                                     .audioDataManager = &assets.audio,
                                     .buttonBack = &back,
                                     .musicSwitchButton = &music,
                                     .sfxSwitchButton = &sound,
                                     .vibrationSwitchButton = &vibration});
    scene.soundSwitch = &sound;
    scene.backButton = &back;
}

// The win and lose titles share one rectangle, so EndGamePageUI gets them as two panels to tell
// apart. The claim button is not in the page's def: it goes out through scene, and the minigames
// through the return value, both for the director.
DemoMinigames BuildEndOfLevel(Transform* pages, TemplateDemoAssets& assets,
                              Brightkit::GameController& controller, TemplateDemoScene& scene) {
    PageShell shell = MakePage("End of level", pages);
    L::MakeOverlayImage("Backdrop", shell.element, L::Stretch(), {0, 0, 0, 0.7f});
    Engine::UI::Text& win = L::MakeText(
        "Win", shell.element, L::Pin({0.5f, 1}, {0, -200}, {900, 140}), "Level complete!", 96);
    Engine::UI::Text& lose =
        L::MakeText("Lose", shell.element, L::Pin({0.5f, 1}, {0, -200}, {900, 140}),
                    std::string(Brightkit::EndGamePageUI::LosePhrase), 96);
    DemoMinigames minigames = BuildDemoMinigames(shell.element, assets);
    Engine::UI::Button& claim = L::MakeLabelledButton(
        "Claim", shell.element, L::Pin({0.5f, 0}, {0, 560}, {460, 140}), "Claim", ButtonFace);
    Engine::UI::Button& next =
        L::MakeLabelledButton("Load level", shell.element, L::Pin({0.5f, 0}, {0, 300}, {460, 140}),
                              "Next level", ButtonFace);
    // The lose title serves as both the text and the panel, so hiding the panel hides its text
    // too.
    shell.page->AddComponent<Brightkit::EndGamePageUI>(
        Brightkit::EndGamePageUIDef{.page = {.uIElement = {&shell.element->GetGameObject()}},
                                    .levelManagerData = &assets.levelManagerData,
                                    .levelChangedEvent = &assets.levelChanged,
                                    .gameController = &controller,
                                    .buttonLoadLevel = &next,
                                    .loseText = &lose,
                                    .winPanel = &win.GetGameObject(),
                                    .losePanel = &lose.GetGameObject(),
                                    .audioDataManager = &assets.audio});
    scene.loadLevelButton = &next;
    scene.claimButton = &claim;
    return minigames;
}

// The group sits on the tap area and the hint is a child of that area, so the group spans both;
// TextBlink works on the hint alone.
Brightkit::UIFakeMainScreen& BuildOverlay(TemplateDemoAssets& assets) {
    GameObject& canvas = MakeCanvas("Tap overlay", -1);
    Engine::UI::Image& area =
        L::MakeTouchImage("Tap area", &canvas.GetTransform(), L::Stretch(), {0, 0, 0, 0.2f});
    auto& group = area.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
    Engine::UI::Text& hint = L::MakeText(
        "Hint", &area.GetTransform(), L::Pin({0.5f, 0.4f}, {0, 0}, {800, 120}), "Tap to play", 72);
    hint.GetGameObject().AddComponent<Brightkit::TextBlink>(
        Brightkit::TextBlinkDef{.text = &hint, .fadeValue = 0.2f, .fadeDuration = 0.6f});
    return area.GetGameObject().AddComponent<Brightkit::UIFakeMainScreen>(
        Brightkit::UIFakeMainScreenDef{.levelChangedEvent = &assets.levelChanged,
                                       .startGameEvent = &assets.startGame,
                                       .canvasGroup = &group});
}

}  // namespace

TemplateDemoScene BuildTemplateDemoScene(TemplateDemoAssets& assets) {
    TemplateDemoScene scene;
    // The overlay first: it hears a level change before the director puts it back.
    scene.overlay = &BuildOverlay(assets);

    // PageController is added while its canvas is still empty; the four pages are then built as
    // children of the same object.
    GameObject& interface = MakeCanvas("Interface", 0);
    auto& pages = interface.AddComponent<Brightkit::PageController>();
    // The level manager comes before the game controller, which takes its address, and the
    // controller before the pages, since the end-of-level page needs it.
    GameObject& game = GameObject::Create("Game");
    auto& levels = game.AddComponent<Brightkit::LevelManager>(Brightkit::LevelManagerDef{
        .levelManagerData = &assets.levelManagerData, .levelChangedEvent = &assets.levelChanged});
    auto& controller = game.AddComponent<Brightkit::GameController>(
        Brightkit::GameControllerDef{.audioDataManager = &assets.audio,
                                     .gameIsFinishedEvent = &assets.gameIsFinished,
                                     .levelManager = &levels,
                                     .pageUIController = &pages,
                                     .playerData = &assets.score});

    Transform* pageParent = &interface.GetTransform();
    BuildLoader(pageParent);
    BuildMain(pageParent, assets, scene);
    BuildSettings(pageParent, assets, scene);
    // Also fills scene.claimButton, which the director's def reads below; building the director
    // earlier would hand it a null button.
    DemoMinigames minigames = BuildEndOfLevel(pageParent, assets, controller, scene);

    scene.pages = &pages;
    scene.levels = &levels;
    scene.director = &GameObject::Create("Director")
                          .AddComponent<TemplateDemoDirector>(
                              TemplateDemoDirectorDef{.assets = &assets,
                                                      .pages = &pages,
                                                      .overlay = scene.overlay.Get(),
                                                      .wheel = minigames.wheel,
                                                      .bar = minigames.bar,
                                                      .claimButton = scene.claimButton.Get()});
    return scene;
}

// The build runs when the scene is loaded, not here, so the reference in the lambda needs assets
// to stay alive as long as the registration. The returned handles are dropped; the built objects
// stay in the scene.
void RegisterTemplateDemoScene(Engine::Runtime& runtime, TemplateDemoAssets& assets) {
    runtime.Scenes().Register(SceneName,
                              [&assets](Engine::Scene&) { BuildTemplateDemoScene(assets); });
}

}  // namespace Shadehold::Content::TemplateDemo
