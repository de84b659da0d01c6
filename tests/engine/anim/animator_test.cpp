#include <gtest/gtest.h>

#include "../core/temp_assets.h"
#include "engine/anim/anim.h"
#include "engine/anim/animator.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

constexpr float kStepDt = 0.02f;

class Tint : public Component, public AnimatedColor {
 public:
  Color color{0.2f, 0.4f, 0.6f, 1};
  int writes = 0;
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(const Color& c) override {
    color = c;
    ++writes;
  }
};

class Effects : public Component {
 public:
  std::vector<int> spawned;
  int pings = 0;
  void CreateEvent(int id) { spawned.push_back(id); }
  void Ping() { ++pings; }
};

// The coin counter's pulse: an idle state and a 0.2 s "Blow" that scales up and back, fired by
// a trigger and left by exit time; the counter starts disabled, as the play screen authors it.
const char* kCounter = R"({"name": "Counter", "components": [
  {"type": "Tint"}, {"type": "Effects"},
  {"type": "Animator", "enabled": false, "entryState": "Idle",
   "states": [
     {"name": "Idle", "clip": {"loop": true, "length": 1,
       "curves": [{"property": "localScale.x", "curve": [[0, 1], [1, 1]]}]}},
     {"name": "Blow", "clip": {"length": 0.2,
       "curves": [{"property": "localScale.x", "curve": {"keys": [[0, 1, 0, 0], [0.1, 1.5], [0.2, 1]]}},
                  {"property": "color.a", "curve": [[0, 1], [0.2, 0]]},
                  {"path": "Icon", "property": "localEulerAngles.z", "curve": [[0, 0, 450, 450], [0.2, 90, 450, 450]]}],
       "events": [{"time": 0.1, "functionName": "CreateEvent", "intParameter": 7},
                  {"time": 0.2, "functionName": "Ping"}]}}],
   "transitions": [{"from": "Idle", "trigger": "Blow", "to": "Blow"},
                   {"from": "Blow", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}],
  "children": [{"name": "Icon", "rotation": [0, 30, 0]}]})";

class Animators : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("Ui/Counter.json", kCounter);
    InstallAnim(app);
    auto& reg = ComponentRegistry::Get();
    reg.Register<Tint>("Tint");
    reg.Register<Effects>("Effects").Method("Ping", &Effects::Ping).Method("CreateEvent", &Effects::CreateEvent);
    app.NewScene("Test");
    auto tpl = app.resources().Load<Template>("Ui/Counter");
    ASSERT_TRUE(tpl);
    counter = Instantiate(tpl);
    animator = counter->GetComponent<Animator>();
    ASSERT_TRUE(animator);
  }
  float ScaleX() const { return counter->transform().localScale().x; }

  testing_support::TempDir assets;
  App app{AppConfig{.assetsDir = assets.path(), .fixedFrameTime = kStepDt}};
  GameObject* counter = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Animators, ADisabledAnimatorDoesNotAdvanceAndEnablingStartsTheEntryState) {
  counter->transform().SetLocalScale(Vec3(4));
  app.Run(20);
  EXPECT_EQ(ScaleX(), 4);  // never written while disabled
  EXPECT_EQ(animator->currentStateName(), "");

  animator->SetEnabled(true);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(animator->stateTime(), 0);
  app.Run(5);
  EXPECT_EQ(ScaleX(), 1);
  EXPECT_NEAR(animator->stateTime(), 5 * kStepDt, 1e-6f);

  // Disabling keeps the pose and the clock; enabling again restarts the entry state, triggers
  // cleared.
  animator->SetTrigger("Blow");
  animator->SetEnabled(false);
  counter->transform().SetLocalScale(Vec3(2));
  app.Run(5);
  EXPECT_EQ(ScaleX(), 2);
  animator->SetEnabled(true);
  EXPECT_FALSE(animator->IsTriggerSet("Blow"));
  app.Step();
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animators, ATriggerMovesToItsStateWhichPlaysAndReturnsByExitTime) {
  animator->SetEnabled(true);
  app.Run(3);
  animator->SetTrigger("Blow");
  app.Step();  // the transition is taken; the new state's pose at time 0
  EXPECT_EQ(animator->currentStateName(), "Blow");
  EXPECT_FALSE(animator->IsTriggerSet("Blow"));  // consumed
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  app.Run(5);  // 0.1 s into the pulse: the top of the curve
  EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
  EXPECT_EQ(animator->currentStateName(), "Blow");
  app.Run(5);  // 0.2 s: exit time reached, back to idle
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(Animators, ClipsDriveRotationAxesAndColourAndCallEvents) {
  auto* tint = counter->GetComponent<Tint>();
  auto* effects = counter->GetComponent<Effects>();
  Transform* icon = counter->transform().Find("Icon");
  animator->SetEnabled(true);
  animator->Play("Blow");
  app.Run(5);  // 0.1 s
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f);
  EXPECT_EQ(tint->color.r, 0.2f);  // an alpha curve keeps the colour
  Vec3 f = icon->forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 30, 1e-3f);  // the authored yaw is kept
  EXPECT_NEAR(icon->localEulerAngles().z, 45, 1e-3f);
  EXPECT_EQ(effects->spawned, std::vector<int>{7});
  EXPECT_EQ(effects->pings, 0);
  app.Run(5);
  EXPECT_EQ(effects->pings, 1);
  EXPECT_EQ(effects->spawned, std::vector<int>{7});
}

TEST_F(Animators, UnknownNamesAreLoggedAndChangeNothing) {
  animator->SetEnabled(true);
  LogCapture log;
  animator->SetTrigger("Jump");
  animator->Play("Fly");
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("Jump"));
  EXPECT_TRUE(log.Contains("Fly"));
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A looping clip calls its events once per loop, also when one frame spans several loops, and an
// exit time below 1 fires as that fraction comes round.
TEST(AnimatorFromCode, LoopingClipsRepeatEventsAndExitPartWay) {
  App app(AppConfig{.fixedFrameTime = kStepDt});
  InstallAnim(app);
  ComponentRegistry::Get().Register<Effects>("Effects").Method("Ping", &Effects::Ping);
  app.NewScene("S");
  GameObject* o = CreateObject("o");
  auto* effects = o->AddComponent<Effects>();
  auto* a = o->AddComponent<Animator>();
  a->states = {{.name = "Spin",
                .clip = {.length = 0.1f, .loop = true, .events = {{.time = 0.05f, .functionName = "Ping"}}}},
               {.name = "Done", .clip = {.length = 1}}};
  a->transitions = {{.from = "Spin", .to = "Done", .trigger = "Finish", .hasExitTime = true, .exitTime = 0.5f}};
  a->SetEnabled(false);
  a->SetEnabled(true);
  app.Run(50);  // 1 s: ten loops
  EXPECT_EQ(effects->pings, 10);
  a->speed = 4;  // 0.08 s of clip per frame: some frames pass an event twice... or not at all
  app.Run(10);
  EXPECT_EQ(effects->pings, 18);
  a->speed = 1;
  a->SetTrigger("Finish");  // waits for the middle of a loop
  app.Step();
  EXPECT_EQ(a->currentStateName(), "Spin");
  app.Run(2);
  EXPECT_EQ(a->currentStateName(), "Done");
}

TEST(AnimatorFromCode, StatesGivenAfterAddComponentStartAtTheEntryState) {
  App app(AppConfig{.fixedFrameTime = kStepDt});
  InstallAnim(app);
  app.NewScene("S");
  GameObject* o = CreateObject("o");
  auto* a = o->AddComponent<Animator>();  // enabled at once, with no states yet
  a->states = {
      {.name = "Grow",
       .clip = {.curves = {{.property = AnimatedProperty::LocalScaleY, .curve = AnimationCurve::Linear(0, 1, 1, 3)}}}}};
  app.Run(25);  // 0.5 s
  EXPECT_EQ(a->currentStateName(), "Grow");
  EXPECT_NEAR(o->transform().localScale().y, 2, 1e-4f);
  EXPECT_EQ(o->transform().localScale().x, 1);  // only the animated axis is written
}

TEST_F(Animators, ACopyCarriesTheAuthoredStates) {
  GameObject* copy = Instantiate(*counter);
  auto* a = copy->GetComponent<Animator>();
  ASSERT_EQ(a->states.size(), 2u);
  EXPECT_EQ(a->states[1].clip.curves.size(), 3u);
  EXPECT_EQ(a->transitions[1].hasExitTime, true);
  EXPECT_FALSE(a->enabled());
}

}  // namespace
