/*
 * Checks when components are created, enabled, started, updated and destroyed, and when destroyed
 * objects really go away. Recorder writes tagged callback names into a journal owned by the test,
 * and the tests compare it after direct calls such as SetActive and after whole frames run by
 * Step. Create, enable and disable callbacks run inside the call that causes them, while start and
 * destruction wait for a frame. Journals are declared before the runtime so that they outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"

using namespace Engine;

namespace {

// Records every callback as "<tag>.<callback>" into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag)
        : _journal(journal), _tag(std::move(tag)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) { _journal.push_back(_tag + "." + what); }
    std::vector<std::string>& _journal;
    std::string _tag;
};

// Drops the entries that contain the given text. Tests with the default frame time use it to
// ignore physics callbacks, whose number depends on the timing: {"a.start", "a.physics"} without
// "physics" leaves {"a.start"}.
std::vector<std::string> Without(const std::vector<std::string>& journal, std::string_view what) {
    std::vector<std::string> kept;
    for (const auto& entry : journal) {
        if (entry.find(what) == std::string::npos) kept.push_back(entry);
    }
    return kept;
}

using Journal = std::vector<std::string>;

TEST(Lifecycle, CallbacksComeInDesignOrder) {
    Journal journal;
    // One frame of 0.02 s holds one physics step, so the journal can be compared without
    // filtering.
    Runtime runtime({.frameTime = 0.02f});
    GameObject& object = GameObject::Create("a");
    object.AddComponent<Recorder>(journal, "a");
    // Both callbacks have already run when AddComponent returns; no frame is needed.
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable"}));
    runtime.Step();
    EXPECT_EQ(journal, (Journal{"a.create", "a.enable", "a.start", "a.physics", "a.update",
                                "a.late"}));
    journal.clear();
    Destroy(object);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    runtime.Step();
    // The object lives through one more full frame, without a second start, and is disabled before
    // it is destroyed.
    EXPECT_EQ(journal, (Journal{"a.physics", "a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstFrameEvenAfterReenabling) {
    Journal journal;
    Runtime runtime;
    GameObject& object = GameObject::Create("a");
    Recorder& recorder = object.AddComponent<Recorder>(journal, "a");
    // Disabling before the first frame holds back OnStart, which then stays pending until a frame
    // finds the component enabled.
    recorder.SetEnabled(false);
    runtime.Step();
    EXPECT_EQ(Without(journal, "physics"), (Journal{"a.create", "a.enable", "a.disable"}));
    recorder.SetEnabled(true);
    runtime.Step();
    // Toggling after the start gives new disable and enable callbacks but must not bring OnStart
    // back.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    runtime.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.start"), 1);
    auto start = std::find(journal.begin(), journal.end(), "a.start");
    auto update = std::find(journal.begin(), journal.end(), "a.update");
    EXPECT_LT(start, update);
}

TEST(Lifecycle, ComponentsOnInactiveObjectsWaitForActivation) {
    Journal journal;
    Runtime runtime;
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    // Under an inactive parent even OnCreate is held back, not just OnEnable.
    child.AddComponent<Recorder>(journal, "child");
    runtime.Step();
    EXPECT_TRUE(journal.empty());
    // ActiveSelf is the object's own flag, while ActiveInHierarchy also needs its parents to be
    // active.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    // The held callbacks run inside SetActive, before the next Step.
    EXPECT_EQ(journal, (Journal{"child.create", "child.enable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "child.disable");
}

class Spawner : public Component {
public:
    explicit Spawner(Journal& journal) : _journal(journal) {}
    void OnUpdate() override {
        // Without this guard a second "late" object would appear in the second frame and spoil the
        // expected journal.
        if (_spawned) return;
        _spawned = true;
        GameObject::Create("late").AddComponent<Recorder>(_journal, "late");
    }

private:
    Journal& _journal;
    bool _spawned = false;
};

TEST(Lifecycle, ComponentMadeDuringUpdateStartsNextFrame) {
    Journal journal;
    Runtime runtime;
    GameObject::Create("spawner").AddComponent<Spawner>(journal);
    runtime.Step();
    // The new component gets no start, update or late update in the frame that made it. Physics
    // steps come before Update, so no physics entry needs filtering here.
    EXPECT_EQ(journal, (Journal{"late.create", "late.enable"}));
    runtime.Step();
    EXPECT_EQ(Without(journal, "physics"),
              (Journal{"late.create", "late.enable", "late.start", "late.update", "late.late"}));
}

// Destroys its target in OnUpdate and checks that later handlers of the frame still see it.
class Killer : public Component {
public:
    Ref<GameObject> target;
    void OnUpdate() override {
        // The handle turns false once the object is gone, so later frames do not destroy it twice.
        if (target) Destroy(*target);
    }
};
class Witness : public Component {
public:
    Ref<GameObject> target;
    bool sawInUpdate = false, sawInLate = false;
    void OnUpdate() override { sawInUpdate = bool(target); }
    // Late updates follow the updates, so Killer has already asked for the destruction when this
    // runs.
    void OnLateUpdate() override { sawInLate = bool(target); }
};

TEST(Lifecycle, DestroyedObjectStaysUntilTheEndOfTheFrame) {
    Runtime runtime;
    GameObject& victim = GameObject::Create("victim");
    GameObject& child = GameObject::Create("child", &victim.GetTransform());
    // A handle to the child shows that destroying a parent takes its children too, though only the
    // parent is named.
    Ref<GameObject> childRef(child);
    Killer& killer = GameObject::Create("killer").AddComponent<Killer>();
    Witness& witness = GameObject::Create("witness").AddComponent<Witness>();
    killer.target = victim;
    witness.target = victim;
    runtime.Step();
    EXPECT_TRUE(witness.sawInUpdate);
    EXPECT_TRUE(witness.sawInLate);
    EXPECT_FALSE(witness.target) << "the handle reads empty after the frame";
    EXPECT_FALSE(childRef) << "children go with their parent";
    // The two roots left are the killer and the witness; the child was never a root.
    EXPECT_EQ(runtime.Scenes().ActiveScene().RootCount(), 2);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Journal journal;
    Runtime runtime;
    GameObject& object = GameObject::Create("a");
    Recorder& recorder = object.AddComponent<Recorder>(journal, "a");
    Ref<Component> ref(recorder);
    Destroy(recorder);
    // Until the end of the frame the component is still attached and found by lookup.
    EXPECT_EQ(object.GetComponent<Recorder>(), &recorder);
    runtime.Step();
    // From here the recorder reference dangles, so the test asks only the handle and the object.
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "a.destroy");
}

// OnDestroy is paired with OnCreate: a component whose object was never active got no create, so
// it gets no destroy either.
TEST(Lifecycle, NeverCreatedComponentGetsNoDestroy) {
    Journal journal;
    Runtime runtime;
    GameObject& object = GameObject::Create("a");
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "a");
    Destroy(object);
    runtime.Step();
    EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, TemplateCreatesEverythingBeforeEnablingAnything) {
    Journal journal;
    Runtime runtime;
    Template card("Card", [&](GameObject& root) {
        // Taken anew on each run of the builder, because the second Instantiate starts with a
        // journal that already holds the first copy's entries.
        size_t before = journal.size();
        root.AddComponent<Recorder>(journal, "root");
        GameObject& icon = GameObject::Create("Icon", &root.GetTransform());
        icon.AddComponent<Recorder>(journal, "icon");
        EXPECT_EQ(journal.size(), before) << "nothing is created while the builder runs";
    });
    GameObject& holder = GameObject::Create("holder");
    // Callbacks are held until the builder returns, then run in two passes over the copy: all
    // creates, parent first, then all enables. A component can thus rely on its siblings being
    // created when it is enabled.
    GameObject& made = card.Instantiate(&holder.GetTransform());
    EXPECT_EQ(made.Name(), "Card");
    EXPECT_EQ(&made.GetTransform().GetChild(0).GetGameObject(),
              &made.GetTransform().Find("Icon")->GetGameObject());
    EXPECT_EQ(journal, (Journal{"root.create", "icon.create", "root.enable", "icon.enable"}));
    // A fresh copy each time.
    card.Instantiate(&holder.GetTransform());
    // Both copies hang under the holder, so the template adds a new object and does not reuse the
    // first.
    EXPECT_EQ(holder.GetTransform().ChildCount(), 2);
}

TEST(Lifecycle, TemplateRootDeactivatedByItsBuilderStaysInactive) {
    Journal journal;
    Runtime runtime;
    Template hidden("Hidden", [&](GameObject& root) {
        root.AddComponent<Recorder>(journal, "root");
        // Instantiate must respect this flag and not activate the root after building, so not even
        // OnCreate runs.
        root.SetActive(false);
    });
    GameObject& made = hidden.Instantiate();
    EXPECT_FALSE(made.ActiveInHierarchy());
    EXPECT_TRUE(journal.empty());
}

}  // namespace
