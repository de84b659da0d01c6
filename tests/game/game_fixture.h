#pragma once
// The shared fixture of the game tests: a running App on the real assets/ with a throw-away data
// folder, every engine module and game type installed, fixed 1/60 s frames, and helpers to load a
// scene, step frames and touch the screen as a finger would.
//
//   class MyTest : public game_test::GameFixture {};
//   TEST_F(MyTest, Something) {
//     prefs().SetInt("Level", 3);
//     ASSERT_TRUE(LoadScene("PlayScene"));
//     Step();                       // the scene's components start
//     Tap({360, 200});              // press and release on one spot, a frame each
//     StepSeconds(1.0f);
//   }
//
// Relaunch() ends the run and starts a new one on the same data folder, as quitting and opening the
// game again would: class-wide state of the run starts afresh, the preference store is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/app.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/haptics.h"
#include "game/install.h"
#include "game/run/run_hooks.h"
#include "tests/engine/core/temp_assets.h"

namespace game_test {

// The run's data folder (preference store, analytics outboxes), fresh for every test.
using TempFolder = testing_support::TempDir;

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override { StartRun(); }
  void TearDown() override { EndRun(); }

  // The assets the run reads; a test may point at a folder of its own before Relaunch().
  std::string assetsDir = SC_ASSETS_DIR;

  engine::App& app() { return *app_; }
  engine::PrefStore& prefs() { return app_->prefs(); }
  engine::InputState& input() { return app_->input(); }
  const TempFolder& data() const { return data_; }
  // Every haptic pulse given through the engine's backend during the test.
  const std::vector<engine::RecordingHaptics::Record>& pulses() const { return haptics_.pulses(); }

  void Relaunch() {
    EndRun();
    StartRun();
  }

  // Loads at once (as the executable loads its first scene); false on a load error (logged).
  bool LoadScene(const std::string& name) { return app_->LoadSceneNow(name); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app_->Step(kDt);
  }
  // Whole frames until at least `seconds` of game time have passed.
  void StepSeconds(float seconds) {
    const double end = engine::Time::Now() + seconds - 1e-6;
    while (engine::Time::Now() < end) app_->Step(kDt);
  }

  // One finger (id 0). Injected input applies at the start of the next frame, so each call steps
  // one frame: the touch is seen in that frame's Update.
  void TouchDown(engine::Vec2 p) {
    input().TouchDown(0, p);
    Step();
  }
  void TouchMove(engine::Vec2 p) {
    input().TouchMove(0, p);
    Step();
  }
  void TouchUp(engine::Vec2 p) {
    input().TouchUp(0, p);
    Step();
  }
  void Tap(engine::Vec2 p) {
    TouchDown(p);
    TouchUp(p);
  }

  template <class T> T* Find(bool includeInactive = true) { return engine::FindObjectOfType<T>(includeInactive); }

 private:
  void StartRun() {
    engine::AppConfig cfg;
    cfg.assetsDir = assetsDir;
    cfg.dataDir = data_.path();
    cfg.fixedFrameTime = kDt;
    cfg.seed = 1;
    cfg.hasSeed = true;
    app_ = std::make_unique<engine::App>(cfg);
    game::InstallAll(*app_);
    game::RunRecord::Reset();
    game::ConfigureRun(*app_, game::RunSettings{});
    engine::Physics::ResetSettings();
  }
  void EndRun() {
    if (app_) app_->OnPause();
    app_.reset();
  }

  TempFolder data_;
  engine::ScopedRecordingHaptics haptics_;
  std::unique_ptr<engine::App> app_;
};

}  // namespace game_test
