/*
 * Pins down when component hooks run as nodes are shown, hidden, moved, destroyed or swapped out
 * with a scene. Recorder components write "node:hook" into a shared journal, which tests clear
 * between steps so that each comparison covers one action. Showing and hiding run their hooks at
 * once, whereas Start, Update and the removal of destroyed nodes wait for Step. Several small
 * components change the tree from inside their own hooks, to prove that the walks over it survive
 * this.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public SceneFixture {
protected:
    // Screen ─┬─ Header ── Title
    //         └─ Body
    Node& BuildScreen(bool active) {
        Node& screen = world.SceneRoot().CreateChild("Screen", false);
        // Elements of a braced list are evaluated from left to right, so Header is created before
        // Body and comes first among the children.
        for (Node* n : {&screen, &screen.CreateChild("Header"), &screen.CreateChild("Body")})
            n->AddComponent<Recorder>(journal);
        screen.Find("Header")->CreateChild("Title").AddComponent<Recorder>(journal);
        screen.SetActive(active);
        return screen;
    }
};

TEST_F(LifecycleTest, ShowingVisitsParentsFirstAndHidingIsTheExactReverse) {
    Node& screen = BuildScreen(true);
    // Awake and OnEnable run as a pair for each node, so a parent is already enabled when its
    // children wake.
    EXPECT_EQ(journal, (Journal{"Screen:Awake", "Screen:OnEnable", "Header:Awake", "Header:OnEnable",
                                "Title:Awake", "Title:OnEnable", "Body:Awake", "Body:OnEnable"}));
    journal.clear();
    screen.SetActive(false);
    EXPECT_EQ(journal, (Journal{"Body:OnDisable", "Title:OnDisable", "Header:OnDisable", "Screen:OnDisable"}));
    journal.clear();
    screen.SetActive(true);  // awake only once
    EXPECT_EQ(journal, (Journal{"Screen:OnEnable", "Header:OnEnable", "Title:OnEnable", "Body:OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    Node& screen = BuildScreen(true);
    screen.Find("Body")->SetActive(false);
    journal.clear();
    Step();
    // Start comes directly before the node's own first Update, not in a separate pass over the
    // tree. Body is hidden, so it gets neither.
    EXPECT_EQ(journal, (Journal{"Screen:Start", "Screen:Update", "Header:Start", "Header:Update", "Title:Start",
                                "Title:Update"}));
    journal.clear();
    screen.Find("Body")->SetActive(true);
    Step();
    // Body's OnEnable comes from SetActive, before the step. Its Start was still owed and runs
    // now, while the others are not started again.
    EXPECT_EQ(journal, (Journal{"Body:OnEnable", "Screen:Update", "Header:Update", "Title:Update", "Body:Start",
                                "Body:Update"}));
}

TEST_F(LifecycleTest, InactiveSelfStaysHiddenUnderAShownParent) {
    Node& screen = BuildScreen(false);
    screen.Find("Header")->SetActive(false);
    screen.SetActive(true);
    EXPECT_FALSE(screen.Find("Header/Title")->ActiveInHierarchy());
    // Header is inactive in its own right, so the walk leaves out its whole subtree: Header and
    // Title are not even woken.
    EXPECT_EQ(journal, (Journal{"Screen:Awake", "Screen:OnEnable", "Body:Awake", "Body:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameThenHidesAndDestroysChildrenFirst) {
    Node& screen = BuildScreen(true);
    journal.clear();
    screen.Destroy();
    EXPECT_TRUE(journal.empty());
    // The mark reaches the whole subtree at once and lookups skip it, yet the nodes stay in memory
    // until the frame ends, so the reference can still be used here.
    EXPECT_TRUE(screen.Find("Header/Title")->IsDestroyed());
    EXPECT_EQ(world.Find("Screen"), nullptr);  // no longer found
    Step();
    // Two passes over the subtree, both children first: all nodes are disabled before the first
    // one is destroyed. After this step the screen reference is dangling.
    EXPECT_EQ(journal, (Journal{"Body:OnDisable", "Title:OnDisable", "Header:OnDisable", "Screen:OnDisable",
                                "Body:OnDestroy", "Title:OnDestroy", "Header:OnDestroy", "Screen:OnDestroy"}));
    EXPECT_EQ(world.SceneRoot().ChildCount(), 0u);
}

TEST_F(LifecycleTest, NeverShownNodesAreDestroyedWithoutHooks) {
    BuildScreen(false).Destroy();
    Step();
    // Teardown hooks answer earlier ones: a component that was not woken gets neither OnDisable
    // nor OnDestroy.
    EXPECT_TRUE(journal.empty());
}

// A popup that destroys itself, and its parent, from its own hook, twice over.
class SelfDestroying : public Component {
protected:
    void Update(double) override {
        GetNode().Destroy();
        // The parent's other popups are marked too, while the update walk is still among them.
        GetNode().Parent()->Destroy();
        GetNode().Destroy();
    }
};

TEST_F(LifecycleTest, DestroyingFromInsideTheWalkIsSafe) {
    Node& panel = world.SceneRoot().CreateChild("Panel");
    for (int i = 0; i < 5; ++i) panel.CreateChild("Popup " + std::to_string(i)).AddComponent<SelfDestroying>();
    // The second frame walks the tree again after the removal and would trip over anything left
    // behind.
    Step(2);
    EXPECT_EQ(world.SceneRoot().ChildCount(), 0u);
}

// Hides its sibling when shown: the sibling must then not be woken by the outer walk.
class HidesNextSibling : public Component {
protected:
    void OnEnable() override {
        Node& parent = *GetNode().Parent();
        // Needs a sibling after this one: the index is used unchecked.
        parent.Child(static_cast<std::size_t>(GetNode().SiblingIndex()) + 1).SetActive(false);
    }
};

TEST_F(LifecycleTest, HooksThatHideLaterNodesAreRespected) {
    Node& screen = world.SceneRoot().CreateChild("Screen", false);
    screen.CreateChild("First").AddComponent<HidesNextSibling>();
    screen.CreateChild("Second").AddComponent<Recorder>(journal);
    screen.SetActive(true);
    // Second was still due when the walk began, so its active state must be read when the walk
    // reaches it, not beforehand.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(screen.Find("Second")->ActiveInHierarchy());
}

// A popup that brings itself to the front each time it is shown.
class ComesToFront : public Component {
protected:
    // Runs while the parent's children are being walked. The move shifts the later siblings down
    // by one, so a walk that merely counted up would miss the next one.
    void OnEnable() override { GetNode().SetAsLastSibling(); }
};

TEST_F(LifecycleTest, ANodeThatMovesItselfWhileShownSkipsNoSibling) {
    Node& screen = world.SceneRoot().CreateChild("Screen", false);
    screen.CreateChild("Popup").AddComponent<ComesToFront>();
    screen.CreateChild("Board").AddComponent<Recorder>(journal);
    screen.CreateChild("Keyboard").AddComponent<Recorder>(journal);
    screen.SetActive(true);
    EXPECT_EQ(journal, (Journal{"Board:Awake", "Board:OnEnable", "Keyboard:Awake", "Keyboard:OnEnable"}));
    EXPECT_EQ(screen.Child(2).Name(), "Popup");
}

// Leaves something behind where it was: new siblings when destroyed, a new component when hidden.
class LeavesTrace : public Component {
protected:
    void OnDisable() override {
        // Twenty additions are enough to make a growing vector reallocate, which would break a
        // loop that holds iterators or references into it.
        for (int i = 0; i < 20; ++i) GetNode().AddComponent<Component>();
    }
    void OnDestroy() override {
        for (int i = 0; i < 20; ++i) GetNode().Parent()->CreateChild("Trace");
    }
};

TEST_F(LifecycleTest, HooksThatAddToTheTreeBeingTornDownAreSafe) {
    // Created shown, so each component below wakes as soon as it is added, which is why the
    // journal starts with Awake entries.
    Node& screen = world.SceneRoot().CreateChild("Screen");
    screen.CreateChild("First").AddComponent<Recorder>(journal);
    screen.CreateChild("Second").AddComponent<LeavesTrace>();
    screen.Child(1).AddComponent<Recorder>(journal);
    screen.Destroy();
    Step();
    // The traces were created under the screen during its own teardown and must go with it.
    EXPECT_EQ(world.SceneRoot().ChildCount(), 0u);
    EXPECT_EQ(journal, (Journal{"First:Awake", "First:OnEnable", "Second:Awake", "Second:OnEnable", "Second:OnDisable",
                                "First:OnDisable", "Second:OnDestroy", "First:OnDestroy"}));
}

TEST_F(LifecycleTest, MovingUnderAHiddenParentHidesAndBack) {
    Node& screen = BuildScreen(true);
    Node& hidden = world.SceneRoot().CreateChild("Hidden", false);
    journal.clear();
    screen.Find("Header")->SetParent(hidden);
    // Moving under a hidden parent acts like hiding: the children go first, and no destroy hook
    // runs.
    EXPECT_EQ(journal, (Journal{"Title:OnDisable", "Header:OnDisable"}));
    EXPECT_EQ(screen.Find("Header"), nullptr);
    EXPECT_EQ(hidden.Find("Header/Title")->Path(), "Hidden/Header/Title");
    journal.clear();
    // The second argument is the place among the new siblings, so Header returns in front of Body.
    // It is enabled again but not woken a second time.
    hidden.Find("Header")->SetParent(screen, 0);
    EXPECT_EQ(journal, (Journal{"Header:OnEnable", "Title:OnEnable"}));
    EXPECT_EQ(screen.Child(0).Name(), "Header");
}

// The coroutine keeps flag as a reference, so the variable must outlive the routine; seconds is
// copied.
Routine SetAfter(double seconds, bool& flag) {
    co_await Seconds(seconds);
    flag = true;
}

TEST_F(LifecycleTest, RoutinesStopWhenTheirNodeIsHidden) {
    Node& node = world.SceneRoot().CreateChild("Blinker");
    bool hiddenOne = false;
    bool shownOne = false;
    node.StartRoutine(SetAfter(1.0, hiddenOne));
    world.SceneRoot().CreateChild("Other").StartRoutine(SetAfter(1.0, shownOne));
    Step(30);
    // Hidden while both waits are still running. Showing the node again does not resume its
    // routine, and Other finishing within the same 90 frames proves that the time was long enough.
    node.SetActive(false);
    node.SetActive(true);
    Step(60);
    EXPECT_FALSE(hiddenOne);
    EXPECT_TRUE(shownOne);
}

TEST_F(LifecycleTest, AddingAComponentToAShownNodeWakesItAtOnce) {
    Node& node = world.SceneRoot().CreateChild("Late");
    node.AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (Journal{"Late:Awake", "Late:OnEnable"}));
    journal.clear();
    // Switching off the component alone runs its OnDisable, although the node stays shown.
    node.Components().front()->SetEnabled(false);
    EXPECT_EQ(journal, (Journal{"Late:OnDisable"}));
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneKeepsPersistentNodesAndCallsBackNextFrame) {
    SceneManager scenes(world);
    scenes.Register(1, [this](Node& root) { root.CreateChild("Loading").AddComponent<Recorder>(journal); });
    scenes.Register(2, [this](Node& root) { root.CreateChild("Main").AddComponent<Recorder>(journal); });
    Node& manager = world.SceneRoot().CreateChild("Manager");
    // Takes the manager out of the scene's care, so that it outlives both loads below.
    world.DontDestroyOnLoad(manager);
    // Nothing is registered under 7, so the request is refused through the return value.
    EXPECT_FALSE(scenes.Load(7));

    ASSERT_TRUE(scenes.Load(1));
    Step();
    EXPECT_NE(world.Find("Loading"), nullptr);
    int loaded = 0;
    ASSERT_TRUE(scenes.Load(2, [&loaded] { ++loaded; }));
    // Drops the hooks of the first load. Loading was built at the end of the previous frame, so
    // its Start is still to come.
    journal.clear();
    Step();
    // The old scene lives through this frame's update; the swap happens at its end.
    EXPECT_EQ(journal, (Journal{"Loading:Start", "Loading:Update", "Loading:OnDisable", "Loading:OnDestroy",
                                "Main:Awake", "Main:OnEnable"}));
    EXPECT_EQ(loaded, 0);
    Step();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(world.Find("Loading"), nullptr);
    EXPECT_EQ(world.Find("Manager"), &manager);
    EXPECT_EQ(scenes.CurrentIndex(), 2);
}

TEST_F(LifecycleTest, WorldTeardownDestroysEverything) {
    Journal teardown;
    {
        // Declared in this order so that the world is destroyed before the loop and clock it runs
        // on.
        ManualClock otherClock;
        FrameLoop otherLoop(otherClock);
        World other(otherLoop);
        other.SceneRoot().CreateChild("A").AddComponent<Recorder>(teardown);
        other.PersistentRoot().CreateChild("B").AddComponent<Recorder>(teardown);
    }
    // Makes the fixture's loop the current one again, now that the other loop is gone.
    loop.MakeCurrent();
    // The scene root is disabled and destroyed completely before the persistent root is touched.
    EXPECT_EQ(teardown, (Journal{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:OnDisable", "A:OnDestroy",
                                 "B:OnDisable", "B:OnDestroy"}));
}

// What a component sees of its node while it is being destroyed.
class DestroyWatcher : public Component {
public:
    explicit DestroyWatcher(std::vector<bool>& seen) : sawDestroyed(seen) {}

protected:
    void OnDestroy() override { sawDestroyed.push_back(GetNode().IsDestroyed()); }

private:
    std::vector<bool>& sawDestroyed;
};

TEST_F(LifecycleTest, NodesKnowTheyAreGoingAwayInTheirDestroyHooksAtWorldTeardown) {
    std::vector<bool> seen;
    {
        ManualClock otherClock;
        FrameLoop otherLoop(otherClock);
        World other(otherLoop);
        // The watcher sits on a child, not on A itself, so the mark has to reach descendants
        // before their hooks run.
        other.SceneRoot().CreateChild("A").CreateChild("Child").AddComponent<DestroyWatcher>(seen);
        other.PersistentRoot().CreateChild("B").AddComponent<DestroyWatcher>(seen);
    }
    loop.MakeCurrent();
    // One entry from each watcher; a missing entry would mean that a hook did not run.
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace engine::testing
