/*
 * Checks component lookup, transform hierarchies, scene loading and object handles. Each test
 * builds a small hierarchy in its own runtime, and GameObject::Create places new objects in the
 * active scene unless a parent is given. Transform tests compare world and local poses with values
 * worked out by hand or from the matrix. Scene loads are requested by name, queued, and carried
 * out at the end of Step, so the tests look at the state both before and after the frame.
 */
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace Engine;

namespace {

class Marker : public Component {
public:
    // Optional: markers that serve only as something to find leave it null. It points to a test's
    // local flag, which can still be read after the marker is gone.
    bool* destroyedFlag = nullptr;
    void OnDestroy() override {
        if (destroyedFlag) *destroyedFlag = true;
    }
};
class Other : public Component {};

TEST(Lookup, ComponentsOnObjectChildrenAndParent) {
    Runtime runtime;
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.GetTransform());
    GameObject& b = GameObject::Create("b", &a.GetTransform());
    // Added to the deeper object first, so the lookup below can only return onA by following the
    // hierarchy, not the order of creation.
    Marker& onB = b.AddComponent<Marker>();
    Marker& onA = a.AddComponent<Marker>();
    root.AddComponent<Other>();

    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onA) << "depth first, nearest first";
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(b.GetComponentInParent<Other>(), root.GetComponent<Other>());
    EXPECT_EQ(b.GetComponentInParent<Marker>(), &onB) << "the object itself first";

    // Deactivating a also hides b below it, so default lookups find no marker. Passing true
    // includes inactive objects.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &onA);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    a.SetActive(true);
    EXPECT_EQ(FindObjectOfType<Marker>(), &onA);
}

TEST(Transforms, WorldPoseFollowsParents) {
    Runtime runtime;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(Math::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // Yaw +90 turns +Z towards +X.
    Vector3 world = c.Position();
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's 10, giving x = 12.
    EXPECT_NEAR(world.x, 12, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    EXPECT_NEAR(glm::length(c.Forward() - Vector3(1, 0, 0)), 0, 1e-5);
    // The reverse path: minus the parent's position this is (0, 0, -4), turned back it is (4, 0,
    // 0), and divided by scale 2 it is (2, 0, 0).
    c.SetPosition({10, 0, -4});
    EXPECT_NEAR(glm::length(c.LocalPosition() - Vector3(2, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(c.LossyScale().x, 2, 1e-6);
}

TEST(Transforms, PointConversionsAgreeWithTheMatrixThroughNestedScaleAndRotation) {
    Runtime runtime;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.GetTransform());
    GameObject& c = GameObject::Create("c", &b.GetTransform());
    a.GetTransform().SetLocalPosition({3, -1, 2});
    a.GetTransform().SetLocalRotation(Math::Euler(10, 40, 0));
    // Uneven scale above a rotated child produces shear, which a single position, rotation and
    // scale cannot express. Conversions must therefore go through each parent in turn to agree
    // with the matrix.
    a.GetTransform().SetLocalScale({2, 1, 0.5f});
    b.GetTransform().SetLocalPosition({0, 4, 1});
    b.GetTransform().SetLocalRotation(Math::Euler(0, -70, 25));
    b.GetTransform().SetLocalScale({1, 3, 1});
    Transform& t = c.GetTransform();
    for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0, 0.5f)}) {
        Vector3 byMatrix = Vector3(t.LocalToWorldMatrix() * Vector4(p, 1));
        EXPECT_LT(glm::length(t.TransformPoint(p) - byMatrix), 1e-4f);
        // Going to world space and back must return the same point, so the inverse has to undo the
        // parents in the opposite order.
        EXPECT_LT(glm::length(t.InverseTransformPoint(t.TransformPoint(p)) - p), 1e-4f);
    }
    t.SetPosition({7, 7, 7});
    EXPECT_LT(glm::length(t.Position() - Vector3(7, 7, 7)), 1e-4f);
}

TEST(Transforms, ReparentingKeepsWorldPoseOrLocalPose) {
    Runtime runtime;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& item = GameObject::Create("item");
    a.GetTransform().SetPosition({5, 0, 0});
    b.GetTransform().SetPosition({0, 0, 5});
    b.GetTransform().SetRotation(Math::Euler(0, 180, 0));
    item.GetTransform().SetPosition({1, 2, 3});

    // By default the world position stays and the local one is recomputed: (1, 2, 3) - (5, 0, 0) =
    // (-4, 2, 3).
    item.GetTransform().SetParent(&a.GetTransform());
    EXPECT_NEAR(glm::length(item.GetTransform().Position() - Vector3(1, 2, 3)), 0, 1e-4);
    EXPECT_NEAR(glm::length(item.GetTransform().LocalPosition() - Vector3(-4, 2, 3)), 0, 1e-4);

    // Passing false keeps the local position, so the item jumps in the world: the half turn makes
    // (-4, 2, 3) into (4, 2, -3), and adding (0, 0, 5) gives (4, 2, 2).
    item.GetTransform().SetParent(&b.GetTransform(), false);
    EXPECT_NEAR(glm::length(item.GetTransform().LocalPosition() - Vector3(-4, 2, 3)), 0, 1e-4);
    EXPECT_NEAR(glm::length(item.GetTransform().Position() - Vector3(4, 2, 2)), 0, 1e-4);
    EXPECT_EQ(a.GetTransform().ChildCount(), 0);
    // A parented item is no longer a root, which leaves a and b. Clearing the parent below makes
    // it the third root again.
    EXPECT_EQ(runtime.Scenes().ActiveScene().RootCount(), 2);

    item.GetTransform().SetParent(nullptr);
    EXPECT_EQ(runtime.Scenes().ActiveScene().RootCount(), 3);
    // A parent cannot go under its own child.
    a.GetTransform().SetParent(&item.GetTransform());
    a.GetTransform().SetParent(&item.GetTransform());
    // Since a is now under the item, this call would close a loop. It is refused and the item
    // stays a root.
    item.GetTransform().SetParent(&a.GetTransform());
    EXPECT_EQ(item.GetTransform().Parent(), nullptr);
}

TEST(Transforms, ChildrenOrderSiblingIndexAndFind) {
    Runtime runtime;
    GameObject& root = GameObject::Create("root");
    Transform& r = root.GetTransform();
    for (const char* name : {"a", "b", "c"}) GameObject::Create(name, &r);
    // Placed one level further down, to tell a path lookup from a search by plain name.
    GameObject::Create("deep", r.Find("b"));
    EXPECT_EQ(r.GetChild(1).GetGameObject().Name(), "b");
    EXPECT_EQ(r.Find("b/deep")->GetGameObject().Name(), "deep");
    EXPECT_EQ(r.Find("deep"), nullptr) << "Find looks at direct children only";
    // Moving c to the front shifts the others back, so a, b, c becomes c, a, b and b ends at index
    // 2.
    r.Find("c")->SetSiblingIndex(0);
    std::vector<std::string> order;
    for (Transform* child : r.Children()) order.push_back(child->GetGameObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(r.Find("b")->SiblingIndex(), 2);
    // An index past the end is clamped to the last place, which is 2 for three children.
    r.Find("c")->SetSiblingIndex(99);
    EXPECT_EQ(r.Find("c")->SiblingIndex(), 2);
}

TEST(Scenes, SingleLoadKeepsMarkedObjectsAndNotifies) {
    Runtime runtime;
    SceneManager& scenes = runtime.Scenes();
    scenes.Register("Level", [](Scene&) {
        GameObject& root = GameObject::Create("LevelRoot");
        root.AddComponent<Marker>();
    });
    bool lobbyDestroyed = false, keptDestroyed = false;
    GameObject& lobby = GameObject::Create("Lobby");
    lobby.AddComponent<Marker>().destroyedFlag = &lobbyDestroyed;
    GameObject& kept = GameObject::Create("Kept");
    kept.AddComponent<Marker>().destroyedFlag = &keptDestroyed;
    // Marks the object to survive a load that replaces the current scene; the lobby gets no such
    // mark and is destroyed.
    scenes.KeepAcrossLoads(kept);

    std::vector<std::string> loadedRoots;
    // The handler runs during Step, once the new scene is built and its objects are active.
    scenes.SceneLoaded.Add([&](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects()) loadedRoots.push_back(root->Name());
        EXPECT_TRUE(scene.GetRootGameObjects().front()->ActiveInHierarchy());
    });
    // An unregistered name returns false and queues nothing.
    EXPECT_FALSE(scenes.LoadScene("Missing"));
    ASSERT_TRUE(scenes.LoadScene("Level"));
    EXPECT_FALSE(lobbyDestroyed) << "the load runs at the end of the frame";
    runtime.Step();
    EXPECT_TRUE(lobbyDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(scenes.ActiveScene().Name(), "Level");
    // The kept object survives but is not among the roots of the new scene.
    EXPECT_EQ(loadedRoots, (std::vector<std::string>{"LevelRoot"}));
    EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
    // One marker is on the level root and one on the kept object, so the search also reaches
    // objects outside the loaded scene.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
}

// Counts, from its first callbacks, the markers it can find in the loaded scenes.
class Finder : public Component {
public:
    // Both counts stay 0 if the callbacks ran before the rest of the scene was built.
    size_t seenAtCreate = 0, seenAtEnable = 0;
    void OnCreate() override { seenAtCreate = FindObjectsOfType<Marker>().size(); }
    void OnEnable() override { seenAtEnable = FindObjectsOfType<Marker>().size(); }
};

TEST(Scenes, ALoadedScenesObjectsSeeEachOtherFromTheirFirstCallback) {
    Runtime runtime;
    Finder* finder = nullptr;
    runtime.Scenes().Register("Level", [&](Scene&) {
        // The finder is built before both markers, so callbacks run straight from AddComponent
        // would see none. They have to wait until the builder is done.
        finder = &GameObject::Create("First").AddComponent<Finder>();
        GameObject::Create("Second").AddComponent<Marker>();
        GameObject& third = GameObject::Create("Third");
        GameObject::Create("Child", &third.GetTransform()).AddComponent<Marker>();
    });
    runtime.Scenes().LoadScene("Level");
    runtime.Step();
    ASSERT_NE(finder, nullptr);
    // The two are on Second and on the nested Child, so objects below a root are visible too.
    EXPECT_EQ(finder->seenAtCreate, 2u);
    EXPECT_EQ(finder->seenAtEnable, 2u);
}

TEST(Scenes, TheLastLoadRequestedInAFrameWinsWithAWarning) {
    Runtime runtime;
    std::vector<std::string> built;
    for (std::string name : {"A", "B"}) {
        // The name is captured by value because the loop variable is gone when the builder runs;
        // built outlives the Step and can be held by reference.
        runtime.Scenes().Register(name, [&built, name](Scene&) { built.push_back(name); });
    }
    LogCapture log;
    runtime.Scenes().LoadScene("A");
    runtime.Scenes().LoadScene("A");  // the same request again is no conflict
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Replaces the pending request for A and logs a warning that names the winner.
    runtime.Scenes().LoadScene("B");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'B' loads"), 1);
    runtime.Step();
    // The builder of A never ran: the request was dropped, not loaded first and then replaced.
    EXPECT_EQ(built, (std::vector<std::string>{"B"}));
    EXPECT_EQ(runtime.Scenes().ActiveScene().Name(), "B");
    EXPECT_FALSE(runtime.Scenes().HasPendingLoad());
}

TEST(Refs, DereferencingAnEmptyHandleAsserts) {
#ifdef NDEBUG
    GTEST_SKIP() << "handles are checked in debug builds";
#else
    Runtime runtime;
    GameObject& object = GameObject::Create("gone");
    Ref<GameObject> handle(object);
    Destroy(object);
    runtime.Step();
    // Set only after the object is gone, so the throwing handler covers just the two handle
    // checks.
    AssertHandler previous =
        SetAssertHandler([](auto, auto, auto, int) { throw std::logic_error("assert"); });
    EXPECT_THROW(handle->Name(), std::logic_error);
    // A handle that never had a target must assert just like one whose target was destroyed.
    EXPECT_THROW((void)*Ref<GameObject>(), std::logic_error);
    // The handler outlasts this test unless it is put back.
    SetAssertHandler(previous);
#endif
}

}  // namespace
