/*
 * Follows the way from the loader page to the main page, either when the load bar has run its time
 * or when an interstitial is closed. The fixture builds both pages below one PageUIController, and
 * the tests switch to the loader and let simulated time pass. The page that is current afterwards
 * shows whether the loader's stop was passed on.
 */
#include "game/framework_template/loader_page_ui.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/framework_template/sequence_loadbar.h"

namespace {

using namespace Brightkit;

// Loader and main pages; the loader's bar stops by itself after 1 s.
class LoaderPageUITest : public testing::Test {
protected:
    LoaderPageUITest() {
        Engine::GameObject& loaderPage = Engine::GameObject::Create("Loader", &root.GetTransform());
        Engine::GameObject& bar = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(
            "Bar", &loaderPage.GetTransform());
        auto& image = bar.AddComponent<Engine::UI::RawImage>();
        auto& loadbar = bar.AddComponent<SequenceLoadbar>(SequenceLoadbarDef{
            .image = &image, .timeGenerallShowInSeconds = 1, .sequense = {"a", "b"}});
        loaderPage.AddComponent<LoaderPageUI>(
            LoaderPageUIDef{.page = {.uIElement = {&bar}}, .loader = &loadbar});
        Engine::GameObject& mainPage = Engine::GameObject::Create("Main", &root.GetTransform());
        mainPage.AddComponent<MainPageUI>();
        // Called once both pages are in the hierarchy, as the controller collects the pages it
        // finds there.
        pages.Initialize();
    }
    bool OnMain() const { return pages.CurrentActivePage() == pages.GetPage<MainPageUI>(); }

    Engine::Runtime runtime;
    Engine::GameObject& root = Engine::GameObject::Create("Pages");
    PageUIController& pages = root.AddComponent<PageUIController>();
};

TEST_F(LoaderPageUITest, TheLoaderRunsWhileShownAndItsStopOpensTheMainPage) {
    pages.SwitchPageOn<LoaderPageUI>();
    // The bar runs for 1 s: at 0.9 s the loader is still current, and at 0.9 + 0.2 = 1.1 s the
    // main page has taken over.
    runtime.RunFor(0.9f);
    EXPECT_FALSE(OnMain());
    runtime.RunFor(0.2f);
    EXPECT_TRUE(OnMain());
}

TEST_F(LoaderPageUITest, TheClosedInterstitialStopsTheLoaderAtOnce) {
    pages.SwitchPageOn<LoaderPageUI>();
    runtime.RunFor(0.2f);
    // Only 0.2 s of the 1 s have passed, so the switch checked next comes from this call and not
    // from the bar running out.
    pages.GetPage<LoaderPageUI>()->OnClosedInterstitial();
    EXPECT_TRUE(OnMain());
}

}  // namespace
