/*
 * Runs a real Runtime frame by frame and checks the order of hooks, game time, object lifetime and
 * scene loading. Most tests attach Recorder components, whose hooks append "label.event" lines to
 * the fixture's journal, and then compare positions or counts in it. Time moves only through
 * frames(n), at 1/60 s a frame, so expected counts can be worked out by hand. Scene tests hand the
 * scene manager a list and a preparer that builds object trees in memory, so no scene file is read
 * by the preparers here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/test_components.h"

namespace ef::test {
namespace {

using Journal = std::vector<std::string>;

// Index of the first match, so repeats of an entry don't matter. An absent entry gives j.size(),
// which is larger than the index of any entry present.
std::ptrdiff_t position(const Journal& j, const std::string& entry) {
    return std::find(j.begin(), j.end(), entry) - j.begin();
}

// Both objects exist before the first frame, so their passes can be compared: b's ordinary hook
// must come before a's late one, although a was created first.
TEST_F(RuntimeTest, HooksRunInFrameOrder) {
    Object& a = runtime.createObject("a");
    addRecorder(a, "a");
    addRecorder(runtime.createObject("b"), "b");
    frames(3);  // 0.05 s of game time: at least two physics steps

    EXPECT_LT(position(journal, "a.created"), position(journal, "a.enabled"));
    EXPECT_LT(position(journal, "a.enabled"), position(journal, "a.start"));
    EXPECT_LT(position(journal, "a.start"), position(journal, "a.frame"));
    // Every ordinary pass of a frame runs before any late pass of it.
    EXPECT_LT(position(journal, "b.frame"), position(journal, "a.late"));
    EXPECT_EQ(count("a.frame"), 3);
    // Physics runs at 50 steps per second of game time, as the 60-frame test below shows: 0.05 s
    // holds 2.5 steps, and only whole ones run.
    EXPECT_EQ(count("a.step"), 2);
}

// Overrides one hook, out of reach of the class registry.
class PrivateFrame : public Component {
public:
    static constexpr const char* kClassName = "PrivateFrame";
    int frames = 0;

private:
    // Being private, this can't be named from outside the class; only a virtual call through
    // Component reaches it.
    void onFrame() override { ++frames; }
};
// Inherits its frame hook from a recording base.
struct InheritedFrame : Recorder {
    static constexpr const char* kClassName = "InheritedFrame";
};

// Covers three ways a frame hook can be missed or misplaced: a private override, an inherited one,
// and a list changed by a destroy. The object to be destroyed stands between two others, so its
// removal leaves a gap in the middle.
TEST_F(RuntimeTest, FrameHooksReachOverridesHoweverDeclaredInCreationOrderAfterDestroys) {
    auto* hidden = runtime.createObject("hidden").addComponent<PrivateFrame>();
    // addRecorder would attach a plain Recorder, so the label is set by hand before the component
    // is built and copies it.
    Recorder::nextLabel = "inherited";
    runtime.createObject("inherited").addComponent<InheritedFrame>();
    Recorder::nextLabel = "r";
    Object& gone = runtime.createObject("gone");
    addRecorder(gone, "gone");
    addRecorder(runtime.createObject("last"), "last");
    frames(1);
    runtime.destroy(gone);
    frames(1);
    // The new object may take the slot freed by "gone" (see SlotReuseKeepsOldHandlesMissing), yet
    // its hook must run last: order follows creation and not slot index.
    addRecorder(runtime.createObject("new"), "new");
    // Only the third frame is compared, so entries of the earlier two are dropped.
    journal.clear();
    frames(1);

    // PrivateFrame writes no journal; its own counter shows one call for each of the three frames.
    EXPECT_EQ(hidden->frames, 3);
    Journal framesRun;
    for (const auto& e : journal)
        if (e.ends_with(".frame")) framesRun.push_back(e);
    EXPECT_EQ(framesRun, (Journal{"inherited.frame", "last.frame", "new.frame"}));
}

// 60 frames are 1 s of game time and give 50 steps. With the scale at 0 another 60 frames add
// none, and both scaled deltas are exactly zero while the unscaled one goes on.
TEST_F(RuntimeTest, PhysicsStepsFollowScaledTime) {
    addRecorder(runtime.createObject("a"), "a");
    frames(60);
    EXPECT_EQ(count("a.step"), 50);
    runtime.time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(count("a.step"), 50);
    EXPECT_EQ(runtime.time().deltaTime(), 0.0f);
    EXPECT_EQ(runtime.time().smoothDeltaTime(), 0.0f);
    EXPECT_GT(runtime.time().unscaledDeltaTime(), 0.0f);
}

// The requests come as later, earliest, latest, so neither "first wins" nor "last wins" would
// pass. 0.25 s is 15 frames; the checks stand at 14 and 16, as rounding of 1/60 could tip frame 15
// either way.
TEST_F(RuntimeTest, DelayedDestroyEarliestRequestWins) {
    Object& o = runtime.createObject("o");
    ObjectRef ref(&o);
    runtime.destroy(o, 1.0f);
    runtime.destroy(o, 0.25f);
    runtime.destroy(o, 2.0f);
    frames(14);  // 0.233 s
    EXPECT_TRUE(ref);
    frames(2);  // 0.267 s
    EXPECT_FALSE(ref);
}

// After destroy() the object is in between: lookup by tag misses it at once, while a reference
// holds until the frame ends. Its frame hook is skipped in that last frame, so the count stays at
// 1 from the frame before.
TEST_F(RuntimeTest, PendingDestructionHidesObjectAndEndsReports) {
    Object& o = runtime.createObject("diamond");
    o.setTag("KimCuong");
    addRecorder(o, "d");
    frames(1);
    ObjectRef ref(&o);
    runtime.destroy(o);
    EXPECT_EQ(runtime.findWithTag("KimCuong"), nullptr);
    EXPECT_TRUE(ref);  // destroyed at the end of the frame, not at once
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("d.frame"), 1);
    EXPECT_EQ(count("d.destroyed"), 1);
}

TEST_F(RuntimeTest, SlotReuseKeepsOldHandlesMissing) {
    Object& first = runtime.createObject("first");
    ObjectRef old(&first);
    runtime.destroy(first);
    frames(1);
    Object& second = runtime.createObject("second");
    // Makes sure the slot really was reused; otherwise the check on the old reference would prove
    // little. The reference keeps its id after the object is gone.
    EXPECT_EQ(second.id().index, old.id().index);
    EXPECT_FALSE(old);
}

// Uses plain TEST because it needs two runtimes in turn, where the fixture holds one for the whole
// test. Both objects are the first made in their runtime, so an id that restarted with the runtime
// would make the stale reference match the new object.
TEST(RuntimeGenerations, ReferenceFromAnEarlierRuntimeStaysMissing) {
    ObjectRef stale;
    {
        Runtime first;
        stale = &first.createObject("old");
    }
    Runtime second;
    second.createObject("new");
    EXPECT_FALSE(stale);
}

// Only the parent is switched; the child's hooks follow from activeInHierarchy(). Enabled runs
// twice, at creation and on return, but start runs once in a component's life.
TEST_F(RuntimeTest, DeactivationRunsDisabledAndSkipsFrames) {
    Object& parent = runtime.createObject("parent");
    Object& child = runtime.createObject("child", &parent.transform());
    addRecorder(child, "c");
    frames(1);
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    frames(2);
    EXPECT_EQ(count("c.disabled"), 1);
    EXPECT_EQ(count("c.frame"), 1);
    parent.setActive(true);
    frames(1);
    EXPECT_EQ(count("c.enabled"), 2);
    EXPECT_EQ(count("c.start"), 1);
}

TEST_F(RuntimeTest, InactiveObjectGetsCreatedHookWhenFirstShown) {
    ObjectTree tree;
    tree.source = "scenes/test.tmj";
    ObjectDesc popup;
    popup.sceneId = 1;
    popup.name = "popup";
    popup.active = false;
    // ensure() supplies the class entry for Recorder; the empty JSON object sets no properties.
    popup.components.push_back({&ClassRegistry::global().ensure<Recorder>(), nlohmann::json::object()});
    tree.objects.push_back(popup);
    auto objects = runtime.instantiateTree(tree);
    EXPECT_EQ(count("r.created"), 0);
    // No frame runs after this call, so the created and enabled hooks must run inside setActive()
    // itself.
    objects[0]->setActive(true);
    EXPECT_EQ(count("r.created"), 1);
    EXPECT_EQ(count("r.enabled"), 1);
}

// Loads the same scene twice, by name and then by index, with its object marked as kept in
// between. The reload brings the same sceneId and source again; a second copy would make the count
// of roots 2.
TEST_F(RuntimeTest, KeptObjectIsNotCreatedAgainWhenItsSceneReloads) {
    ObjectTree tree;
    tree.source = "scenes/entry.tmj";
    ObjectDesc framework;
    framework.sceneId = 7;
    framework.name = "Game Framework";
    tree.objects.push_back(framework);
    runtime.scenes().setSceneList({{0, "GameEntry", "scenes/entry.tmj"}});
    // Returns a fresh copy for each load. The lambda holds `tree` by reference, so `tree` must
    // outlive the loads.
    runtime.scenes().setPreparer([&](const SceneEntry&) { return std::make_shared<ObjectTree>(tree); });

    runtime.scenes().loadScene("GameEntry");
    // The load has taken effect when loadScene() returns, so find() can be used without running a
    // frame.
    runtime.find("Game Framework")->keepAcrossLoads();
    runtime.scenes().loadScene(0);
    frames(1);
    int frameworks = 0;
    for (Object* root : runtime.roots()) frameworks += root->name() == "Game Framework";
    EXPECT_EQ(frameworks, 1);
}

TEST_F(RuntimeTest, UnknownSceneLeavesCurrentSceneRunning) {
    // Must exist before the failing loads, or their messages would not be captured.
    log::Capture capture;
    runtime.scenes().setSceneList({{1, "menu", "scenes/menu.tmj"}});
    runtime.scenes().setPreparer([](const SceneEntry&) { return std::make_shared<ObjectTree>(); });
    runtime.scenes().loadScene(1);
    EXPECT_FALSE(runtime.scenes().loadScene("nowhere"));
    EXPECT_FALSE(runtime.scenes().loadScene(33));
    EXPECT_EQ(runtime.scenes().activeSceneName(), "menu");
    EXPECT_TRUE(capture.contains("unknown scene \"nowhere\""));
    EXPECT_TRUE(capture.contains("unknown scene index 33"));
}

// Follows a background load through its stages: prepared and held at 0.9, still held over further
// frames, then activated in the first frame after permission. The preparer keeps no shared state,
// which matters because it runs on a worker thread.
TEST_F(RuntimeTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    runtime.scenes().setSceneList({{1, "menu", "scenes/menu.tmj"}, {52, "LoadingScene", "scenes/loading.tmj"}});
    runtime.scenes().setPreparer([](const SceneEntry& e) {
        auto t = std::make_shared<ObjectTree>();
        t->source = e.file;
        return t;
    });
    runtime.scenes().loadScene("LoadingScene");
    auto load = runtime.scenes().loadSceneAsync(1);
    ASSERT_TRUE(load);
    // Set before any frame runs, so the load can't activate on its own.
    load->allowSceneActivation = false;
    // Game time is simulated but the worker needs real time, hence the sleep. The limit of 500
    // rounds, about 5 s, lets a stuck load fail the check below instead of hanging.
    for (int i = 0; i < 500 && load->progress() < 0.9f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the worker prepares in real time
        frames(1);
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    frames(5);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(runtime.scenes().activeSceneName(), "LoadingScene");
    load->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(runtime.scenes().activeSceneName(), "menu");
}

TEST_F(RuntimeTest, BackgroundLoadWithoutThreadsIsReadyNextFrame) {
    runtime.scenes().setSceneList({{1, "menu", "scenes/menu.tmj"}});
    runtime.scenes().setPreparer([](const SceneEntry&) { return std::make_shared<ObjectTree>(); });
    runtime.scenes().setBackgroundThreads(false);
    auto load = runtime.scenes().loadSceneAsync(1);
    load->allowSceneActivation = false;
    // No frame has run yet: with threads off the tree is already prepared here, and only
    // activation waits for a frame.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    frames(1);
    EXPECT_FALSE(load->isDone());
    load->allowSceneActivation = true;
    frames(1);
    EXPECT_EQ(runtime.scenes().activeSceneName(), "menu");
}

// The listener sits between two hooks of a loaded object: after enabled and before start. It
// writes to the same journal as the Recorder, so one list gives the order. The startup hook is
// asked for twice and must run once.
TEST_F(RuntimeTest, SceneLoadedListenerRunsBeforeFirstFrameHooks) {
    runtime.scenes().setSceneList({{2, "easy-01", "scenes/easy-01.tmj"}});
    runtime.scenes().setPreparer([](const SceneEntry&) {
        auto t = std::make_shared<ObjectTree>();
        ObjectDesc d;
        d.sceneId = 1;
        d.components.push_back({&ClassRegistry::global().ensure<Recorder>(), nlohmann::json::object()});
        t->objects.push_back(d);
        return t;
    });
    runtime.scenes().addSceneLoadedListener([&](const SceneEntry& e) { journal.push_back("loaded " + e.name); });
    int hookRuns = 0;
    runtime.scenes().setStartupHook([&] { ++hookRuns; });
    runtime.scenes().runStartupHook();
    runtime.scenes().runStartupHook();
    runtime.scenes().loadScene("easy-01");
    frames(1);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_LT(position(journal, "r.enabled"), position(journal, "loaded easy-01"));
    EXPECT_LT(position(journal, "loaded easy-01"), position(journal, "r.start"));
}

// The hook runs with the first scene already active and loads another from inside the call. The
// scene it picks must remain when startFirstScene() returns, and not be overwritten by the first
// one.
TEST_F(RuntimeTest, StartupHookSeesTheFirstSceneAndMayReplaceIt) {
    runtime.scenes().setSceneList({{0, "GameEntry", "scenes/entry.tmj"}, {1, "menu", "scenes/menu.tmj"}});
    runtime.scenes().setPreparer([](const SceneEntry&) { return std::make_shared<ObjectTree>(); });
    std::string seen;
    runtime.scenes().setStartupHook([&] {
        seen = runtime.scenes().activeSceneName();
        runtime.scenes().loadScene("menu");
    });
    runtime.scenes().startFirstScene();
    EXPECT_EQ(seen, "GameEntry");
    EXPECT_EQ(runtime.scenes().activeSceneName(), "menu");
}

}  // namespace
}  // namespace ef::test
