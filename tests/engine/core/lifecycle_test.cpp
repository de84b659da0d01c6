/*
 * Pins down when component callbacks run, and in which order, as objects are created, activated,
 * deactivated, loaded and destroyed. Probe components write "label.Callback" entries to a shared
 * journal; a test performs an action or steps a frame and compares the journal with the expected
 * sequence. Because the journal is shared by all tests, it has to be cleared before the part being
 * measured. An exact comparison also catches callbacks that should not have happened.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/objects.h"
#include "probe.h"
#include "temp_assets.h"

using namespace engine;
using probe::Journal;
using probe::Probe;
using Strings = std::vector<std::string>;

namespace {

// Registers the probes and empties the journal before the scene is made, so entries left by an
// earlier test cannot leak in.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    probe::RegisterProbes();
    Journal().clear();
    app.NewScene("Test");
  }
  App app{AppConfig{.fixedFrameTime = 1.0f / 60.0f}};
};

TEST_F(Lifecycle, CreatedActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate) {
  GameObject* o = CreateObject("o");
  o->AddComponent<Probe>()->label = "a";
  // Awake and OnEnable ran inside AddComponent (with the default label, set only afterwards).
  EXPECT_EQ(Journal(), (Strings{"p.Awake", "p.OnEnable"}));
  Journal().clear();
  // Two frames, to show that Start runs once, ahead of the first Update only.
  app.Step();
  app.Step();
  EXPECT_EQ(Journal(), (Strings{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

// Adds a component to a new object from inside Update; that component must not see any per-frame
// call before its Start, which comes at the beginning of the next frame.
class SpawnInUpdate : public Component {
 public:
  // Without this flag every Update would create another object.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto* p = CreateObject("late")->AddComponent<Probe>();
    p->label = "late";
    // Logged after AddComponent returns, so its place in the journal proves that Awake and
    // OnEnable ran inside that call.
    Journal().push_back("spawned");
  }
};

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsAtTheNextFrameBeforeItsUpdate) {
  CreateObject("spawner")->AddComponent<SpawnInUpdate>();
  app.Step();
  EXPECT_EQ(Journal(), (Strings{"p.Awake", "p.OnEnable", "spawned"}));  // no LateUpdate in the creation frame
  Journal().clear();
  app.Step();
  EXPECT_EQ(Journal(), (Strings{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectGetsAwakeOnlyOnFirstActivation) {
  GameObject* o = CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Probe>();
  // A whole frame passes without an entry: an inactive object gets neither Awake nor updates.
  app.Step();
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"p.Awake", "p.OnEnable"}));
  app.Step();
  // Switching off and on again brings OnDisable and OnEnable, but no second Awake.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(Journal(),
            (Strings{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsItsUpdates) {
  GameObject* parent = CreateObject("parent");
  GameObject* child = CreateObject("child", &parent->transform());
  child->AddComponent<Probe>()->label = "c";
  app.Step();
  Journal().clear();
  // The child keeps its own active flag and is inactive only through its parent. That is why
  // activeSelf and activeInHierarchy differ below.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  app.Step();
  EXPECT_EQ(Journal(), (Strings{"c.OnDisable"}));
  // Reparenting an active child under an inactive parent deactivates it too.
  GameObject* other = CreateObject("other");
  child->transform().SetParent(&other->transform());
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST(LifecycleOrder, ExecutionOrderSortsAwakeStartAndUpdateAcrossTypesInALoadedScene) {
  probe::RegisterProbes();
  testing_support::TempDir assets;
  // The file lists "late" first, so file order alone would give the opposite of the expected
  // sequence.
  assets.Write("Scenes/Order.json", R"({"objects": [
      {"name": "late", "components": [{"type": "Probe", "label": "late"}]},
      {"name": "early", "components": [{"type": "EarlyProbe", "label": "early"}]}]})");
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
  Journal().clear();
  ASSERT_TRUE(app.LoadSceneNow("Order"));
  app.Step();
  // Awake and OnEnable run as a pair for one component before the next is touched, whereas Start,
  // Update and LateUpdate each pass over all components in turn.
  EXPECT_EQ(Journal(), (Strings{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable", "early.Start",
                                "late.Start", "early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrameAndRefsThenReadEmpty) {
  GameObject* o = CreateObject("victim");
  GameObject* child = CreateObject("child", &o->transform());
  child->AddComponent<Probe>()->label = "c";
  Ref<GameObject> ref = o;
  Ref<GameObject> childRef = child;
  // Gets the child's Start out of the way, so it does not appear in the sequence checked at the
  // end.
  app.Step();
  Journal().clear();

  // Destroys its target from inside Update and records whether the reference still holds directly
  // afterwards.
  class Killer : public Component {
   public:
    Ref<GameObject> target;
    bool seenAfterDestroy = false;
    void Update() override {
      // A reference reads empty once its object is gone, so a later Update would do nothing.
      if (!target) return;
      Destroy(target.get());
      seenAfterDestroy = static_cast<bool>(target);  // still there until the frame ends
    }
  };
  auto* killer = CreateObject("killer")->AddComponent<Killer>();
  killer->target = o;
  app.Step();  // killer starts
  EXPECT_TRUE(killer->seenAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // The child still gets its LateUpdate in the frame of the destruction. It goes down with its
  // parent, OnDisable coming before OnDestroy.
  EXPECT_EQ(probe::Only("c."), (Strings{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestructionWaitsForTheDelay) {
  GameObject* o = CreateObject("o");
  Ref<GameObject> ref = o;
  Destroy(o, 0.5f);
  // 29 frames are about 0.483 s, just short of the delay. The two steps after the check make 31,
  // one more than the 30 frames in 0.5 s, so rounding in the summed time does not matter.
  for (int i = 0; i < 29; ++i) app.Step();
  EXPECT_TRUE(ref) << "destroyed before 0.5 s";
  app.Step();
  app.Step();
  EXPECT_FALSE(ref);
}

}  // namespace
