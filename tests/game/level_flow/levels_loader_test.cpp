/*
 * Checks that the levels loader replaces the scene at the end of a frame, survives the change
 * itself and then runs its stored callback. The fixture registers two small scenes and places the
 * loader on a kept object beside an ordinary one. The tests request a load, step the runtime once
 * and look at what was called, kept or destroyed.
 */
#include "game/level_flow/core/levels_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"

namespace Core {
namespace {

using Engine::GameObject;

// Counts its own destruction in an int owned by the test, since the component is gone by the time
// the count is read. The pointer must be set before the object is destroyed.
class Counter : public Engine::Component {
public:
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

class LevelsLoaderTest : public testing::Test {
protected:
    LevelsLoaderTest() {
        for (std::string name : {"level_a", "level_b"}) {
            // The name is captured by value because the builder runs long after the loop variable
            // has gone. Two roots per scene let the test check their order too.
            _runtime.Scenes().Register(name, [name](Engine::Scene&) {
                GameObject::Create(name + "_root");
                GameObject::Create(name + "_second");
            });
        }
        GameObject& lobby = GameObject::Create("Lobby");
        lobby.AddComponent<DoNotDestroyOnLoad>();
        _loader = &lobby.AddComponent<LevelsLoader>();
        GameObject& plain = GameObject::Create("Plain");
        // This object has no keep marker, so a load should destroy it.
        plain.AddComponent<Counter>().destroyed = &_plainDestroyed;
    }

    Engine::Runtime _runtime;
    LevelsLoader* _loader = nullptr;
    int _plainDestroyed = 0;
};

TEST_F(LevelsLoaderTest, LoadsInSingleModeKeepsTheLobbyAndCallsBackOnce) {
    std::vector<std::string> roots;
    int calls = 0;
    _loader->LoadLevel("level_a", [&] {
        ++calls;
        // Read inside the callback: the new scene must already be complete by then, and the kept
        // lobby must not be among its roots.
        for (GameObject* root : _loader->GetRootObjectsOnCurrentScene())
            roots.push_back(root->Name());
    });
    EXPECT_EQ(calls, 0) << "the load runs at the end of the frame";
    _runtime.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(roots, (std::vector<std::string>{"level_a_root", "level_a_second"}));
    EXPECT_EQ(_plainDestroyed, 1) << "objects not kept go with the old scene";
    EXPECT_EQ(_loader->CurrentSceneName(), "level_a");
    ASSERT_NE(Engine::FindObjectOfType<LevelsLoader>(), nullptr) << "the lobby object survives";
}

// The callback is replaced by the next LoadLevel but not cleared after use, so the third load,
// which passes none, runs "second" again.
TEST_F(LevelsLoaderTest, EveryLaterLoadCallsTheLastStoredCallback) {
    std::vector<std::string> calls;
    _loader->LoadLevel("level_a", [&] { calls.push_back("first"); });
    _runtime.Step();
    _loader->LoadLevel("level_b", [&] { calls.push_back("second"); });
    _runtime.Step();
    // A load asked for by someone else still reaches the stored callback.
    _runtime.Scenes().LoadScene("level_a");
    _runtime.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

// LoadLevel is never called here, so the loader hears of a finished load with nothing stored to
// run.
TEST(LevelsLoaderAlone, ANotificationWithoutACallbackDoesNothing) {
    Engine::Runtime runtime;
    runtime.Scenes().Register("level", [](Engine::Scene&) { GameObject::Create("root"); });
    GameObject& lobby = GameObject::Create("Lobby");
    lobby.AddComponent<DoNotDestroyOnLoad>();
    lobby.AddComponent<LevelsLoader>();
    runtime.Scenes().LoadScene("level");
    runtime.Step();
    EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), "level");
    // The one kept root is the lobby with its loader.
    EXPECT_EQ(runtime.Scenes().KeptScene().RootCount(), 1);
}

}  // namespace
}  // namespace Core
