/*
 * Checks how a controller finds the pages below it, switches between them by type and keeps a
 * history to go back through. The fixture gives each page one element, whose active flag stands
 * for the page being visible, and Build() adds the pages before it initialises the controller.
 * Tests then switch, go back or reset, and compare the current page, the history and the elements.
 * The last test covers PageController, which sets itself up over the first frames and holds a
 * single instance.
 */
#include "game/framework_template/page_ui_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework_template/level_manager_data.h"
#include "game/framework_template/loader_page_ui.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/settings_page_ui.h"

namespace {

using namespace Brightkit;

// A controller with pages Loader, Main, Settings (and optionally a second Main), each with one
// element of its own.
class PageUIControllerTest : public testing::Test {
protected:
    template <class TPage, class TDef>
    TPage& AddPage(const std::string& name, TDef def) {
        Engine::GameObject& page = Engine::GameObject::Create(name, &root.GetTransform());
        Engine::GameObject& element =
            Engine::GameObject::Create(name + " element", &page.GetTransform());
        // Replaces whatever element list the caller put into the definition, so that Shown() can
        // rely on there being a first element.
        def.page.uIElement = {&element};
        return page.AddComponent<TPage>(std::move(def));
    }
    void Build(bool secondMain = false) {
        loader = &AddPage<LoaderPageUI>("Loader", LoaderPageUIDef{});
        main = &AddPage<MainPageUI>("Main", MainPageUIDef{});
        settings = &AddPage<SettingsPageUI>("Settings", SettingsPageUIDef{});
        if (secondMain) otherMain = &AddPage<MainPageUI>("Main 2", MainPageUIDef{});
        // Has to follow the pages: the controller gathers them from the hierarchy here, in the
        // order in which they were added.
        controller.Initialize();
    }
    static bool Shown(const PageUI& page) { return page.Elements()[0]->ActiveSelf(); }
    // Unwraps the references into plain pointers so that a history can be compared with a list in
    // one expectation.
    std::vector<PageUI*> History() const {
        std::vector<PageUI*> pages;
        for (const auto& page : controller.History()) pages.push_back(page.Get());
        return pages;
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    Engine::GameObject& root = Engine::GameObject::Create("Pages");
    PageUIController& controller = root.AddComponent<PageUIController>();
    PageUI* loader = nullptr;
    PageUI* main = nullptr;
    PageUI* settings = nullptr;
    PageUI* otherMain = nullptr;
};

TEST_F(PageUIControllerTest, PagesAreFoundInHierarchyOrderAndStartHidden) {
    Build();
    ASSERT_EQ(controller.Pages().size(), 3u);
    EXPECT_EQ(controller.Pages()[0].Get(), loader);
    EXPECT_EQ(controller.Pages()[2].Get(), settings);
    for (PageUI* page : {loader, main, settings}) {
        EXPECT_FALSE(Shown(*page));
        EXPECT_EQ(page->PageController(), &controller);
    }
}

TEST_F(PageUIControllerTest, ActivatingAnActivePageLeavesItsElementsAloneButReOpenShowsThem) {
    Build();
    main->SetActivate(true, {});
    // Hides the element behind the page's back. The page still counts as active, so a second
    // SetActivate(true) returns without touching it, while ReOpen() shows it regardless.
    main->Elements()[0]->SetActive(false);
    main->SetActivate(true, {});
    EXPECT_FALSE(Shown(*main)) << "already active: nothing happens";
    main->ReOpen();
    EXPECT_TRUE(Shown(*main));
    EXPECT_TRUE(main->IsActivated());
}

TEST_F(PageUIControllerTest, SwitchingShowsOnePageAndTheHistoryGoesBack) {
    Build();
    struct Step {
        std::string action;
        std::string shown;
        size_t historySize;
    };
    // Going back drops the newest entry and shows the one below it: from Loader, Main, Settings
    // the first "back" leaves two entries and shows Main, the second leaves one and shows Loader.
    const std::vector<Step> steps = {
        {"loader", "Loader", 1}, {"main", "Main", 2},   {"settings", "Settings", 3},
        {"back", "Main", 2},     {"back", "Loader", 1},
    };
    for (const Step& step : steps) {
        if (step.action == "loader") controller.SwitchPageOn<LoaderPageUI>();
        if (step.action == "main") controller.SwitchPageOn<MainPageUI>();
        if (step.action == "settings") controller.SwitchPageOn<SettingsPageUI>();
        if (step.action == "back") controller.SwitchPageBack();
        SCOPED_TRACE(step.action);
        ASSERT_NE(controller.CurrentActivePage(), nullptr);
        EXPECT_EQ(controller.CurrentActivePage()->GetGameObject().Name(), step.shown);
        EXPECT_EQ(controller.History().size(), step.historySize);
        // Compares all three pages after a step, so a page left visible by a switch is caught as
        // well as one that failed to appear.
        for (PageUI* page : {loader, main, settings})
            EXPECT_EQ(Shown(*page), page->GetGameObject().Name() == step.shown);
    }
}

TEST_F(PageUIControllerTest, SeveralPagesOfOneTypeAreEachPushedAndTheLastWins) {
    // With two main pages, one switch by type adds two history entries in hierarchy order. The
    // last becomes current and visible, whereas GetPage() returns the first, so the two can
    // differ.
    Build(true);
    controller.SwitchPageOn<MainPageUI>();
    EXPECT_EQ(History(), (std::vector<PageUI*>{main, otherMain}));
    EXPECT_EQ(controller.CurrentActivePage(), otherMain);
    EXPECT_TRUE(Shown(*otherMain));
    EXPECT_FALSE(Shown(*main)) << "only the chosen page is activated";
    EXPECT_EQ(controller.GetPage<MainPageUI>(), main) << "lookups take the first";
}

TEST_F(PageUIControllerTest, CallerErrorsAreLoggedAndChangeNothing) {
    Build();
    controller.SwitchPageOn<MainPageUI>();
    Engine::LogCapture log;
    // The history holds one entry, so there is nothing to go back to; this logs an error and keeps
    // the page.
    controller.SwitchPageBack();
    // A type declared just here cannot be among the pages found by Build(), which makes the switch
    // below fail its lookup.
    class UnheldPage final : public PageUI {};
    controller.SwitchPageOn<UnheldPage>();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_EQ(controller.CurrentActivePage(), main);
    EXPECT_EQ(controller.History().size(), 1u);
}

TEST_F(PageUIControllerTest, DeactivatePagesHidesAllAndResetOnlyWhenInactive) {
    Build();
    controller.SwitchPageOn<SettingsPageUI>();
    // The argument says whether the state is active: true leaves the pages as they are, false
    // hides them and clears the current page.
    controller.Reset(true);
    EXPECT_TRUE(Shown(*settings));
    controller.Reset(false);
    EXPECT_FALSE(Shown(*settings));
    EXPECT_EQ(controller.CurrentActivePage(), nullptr);
}

TEST_F(PageUIControllerTest, TheMainPageShowsTheSavedLevelCountingFromOne) {
    LevelManagerData data;
    Engine::GameObject& label = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Label");
    auto& text = label.AddComponent<Engine::UI::Text>();
    // Build() is not used because this page needs the data and the label in its definition;
    // Initialize() is therefore called here, after the page exists.
    main =
        &AddPage<MainPageUI>("Main", MainPageUIDef{.levelManagerData = &data, .levelText = &text});
    controller.Initialize();
    struct Case {
        int saved;
        bool random;
        std::string label;
    };
    for (const Case& c :
         std::vector<Case>{{0, false, "Level 1"}, {4, false, "Level 5"}, {4, true, ""}}) {
        data.SetLevelIndex(c.saved);
        data.SetLevelRandomMode(c.random);
        // Activating a page that is already active does nothing, so without this the second and
        // third cases would keep the first label. The label is the saved index plus one, 4 giving
        // "Level 5", and is empty in random mode.
        main->SetActivate(false, {});
        controller.SwitchPageOn<MainPageUI>();
        EXPECT_EQ(text.GetText(), c.label) << c.saved;
    }
}

TEST(PageControllerTest, TheFirstIsTheInstanceShowsTheMainPageAndADuplicateGoes) {
    Engine::Runtime runtime;
    Engine::GameObject& first = Engine::GameObject::Create("Pages");
    auto& controller = first.AddComponent<PageController>();
    // The page is added after its controller and nothing calls Initialize(), so the controller has
    // to find and open it during the frames below.
    Engine::GameObject& page = Engine::GameObject::Create("Main", &first.GetTransform());
    Engine::GameObject& element = Engine::GameObject::Create("Element", &page.GetTransform());
    page.AddComponent<MainPageUI>(MainPageUIDef{.page = {.uIElement = {&element}}});
    Engine::GameObject& second = Engine::GameObject::Create("Pages 2");
    second.AddComponent<PageController>();
    // Tracks the whole object and not just the component: the duplicate's object must be gone
    // after the frames.
    Engine::Ref<Engine::GameObject> duplicate(second);
    runtime.Step();
    runtime.Step();
    EXPECT_EQ(PageController::Instance(), &controller);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(element.ActiveSelf());
    EXPECT_EQ(controller.History().size(), 1u);
}

}  // namespace
