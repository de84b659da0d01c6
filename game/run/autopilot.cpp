#include "game/run/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_scene.h"
#include "game/flow/play_ui.h"
#include "game/shop/settlement_panel.h"
#include "game/world/arm_collider.h"
#include "game/world/gain.h"
#include "game/world/obstacle.h"
#include "game/world/player.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr int kFinger = 7;           // a finger of its own, so a test's finger 0 is never disturbed
constexpr float kReachAhead = 9.0f;  // how far down the road, beyond the blade, it looks
// Everything it does is paced in game time, not in frames, so that a run at 20 frames a second
// plays the same as one at 120: the finger's top speed in screen widths per second, and the pauses
// before a tap.
constexpr float kFingerSpeed = 15.0f;
constexpr double kLayoutWait = 1.0 / 6;   // after a phase begins, before looking for its button
constexpr double kTapRetry = 0.5;         // between two taps on a button that did not react
constexpr double kRewardLook = 1.5;       // the victory view on screen before its button is tapped
constexpr double kRewardRetry = 2.0 / 3;  // between two taps of the triple button

std::optional<Vec2> CentreOf(const engine::GameObject* o) {
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  auto* rt = o->GetComponent<engine::RectTransform>();
  if (!rt) return std::nullopt;
  return rt->WorldRect().center();
}

class Autopilot final : public engine::System {
 public:
  int Priority() const override { return 1000; }

  void OnSceneLoaded(engine::Scene&) override {
    phaseSince_ = engine::Time::Now();
    lastPhase_ = -1;
    lastTapAt_ = -1000;
    gains_.clear();
    gainsFound_ = false;
    // A tap still pressed goes on to its release: a finger left down would block the next taps.
  }

  // Decides after the frame is over; what it injects applies at the start of the next frame.
  void OnFrameEnd() override {
    if (tapRelease_) {  // the second half of a tap
      Input().TouchUp(kFinger, tapAt_);
      tapRelease_ = false;
      return;
    }
    GameManager* gm = GameManager::TryInstance();
    if (!gm) return;
    const int phase = static_cast<int>(gm->gp);
    if (phase != lastPhase_) phaseSince_ = engine::Time::Now();
    lastPhase_ = phase;
    switch (gm->gp) {
      case GamePhase::Prepare: PressStart(*gm); break;
      case GamePhase::Play: Steer(*gm); break;
      default: Settle(); break;
    }
  }

 private:
  double InPhase() const { return engine::Time::Now() - phaseSince_; }
  double SinceTap() const { return engine::Time::Now() - lastTapAt_; }
  static engine::InputState& Input() { return engine::App::Current().input(); }
  static float Width() { return static_cast<float>(std::max(1, engine::Screen::width())); }
  static float Height() { return static_cast<float>(std::max(1, engine::Screen::height())); }

  void Tap(Vec2 at) {
    if (held_) Lift();
    tapAt_ = at;
    Input().TouchDown(kFinger, at);
    tapRelease_ = true;
    lastTapAt_ = engine::Time::Now();
  }
  void Lift() {
    Input().TouchUp(kFinger, finger_);
    held_ = false;
  }

  void PressStart(GameManager& gm) {
    // Let the screen lay itself out before looking for the button; retry a missed tap later.
    if (InPhase() < kLayoutWait || SinceTap() < kTapRetry) return;
    PlayUI* ui = gm.playUI.get();
    if (std::optional<Vec2> at = CentreOf(ui && ui->startButton ? &ui->startButton->gameObject() : nullptr)) Tap(*at);
  }

  void Settle() {
    if (held_) {
      Lift();
      return;
    }
    auto* panel = engine::FindObjectOfType<SettlementPanel>();
    if (!panel || !panel->victoryPanel || !panel->victoryPanel->activeInHierarchy()) return;
    // A moment to see the reward, as a player would; then the triple button, again if it missed.
    if (SinceTap() < kRewardRetry || InPhase() < kRewardLook) return;
    engine::Button* b = panel->tripleMoneyButton.get();
    if (std::optional<Vec2> at = CentreOf(b ? &b->gameObject() : nullptr)) Tap(*at);
  }

  // A spot to keep the finger on: low on the screen, not over a control.
  Vec2 RestingSpot() const {
    const float w = Width(), h = Height();
    for (float fy : {0.3f, 0.45f, 0.2f, 0.6f}) {
      Vec2 p(w * 0.5f, h * fy);
      if (!engine::UI::IsScreenPointOverUI(p)) return p;
    }
    return Vec2(w * 0.5f, h * 0.3f);
  }

  void Steer(GameManager& gm) {
    auto* player = dynamic_cast<Player*>(gm.player.get());
    if (!player || !player->arm) return;
    if (!held_) {
      finger_ = RestingSpot();
      Input().TouchDown(kFinger, finger_);
      held_ = true;
      return;
    }
    const float want = WantedAngle(*player);
    if (player->darwSpeed == 0) return;
    float dx = (want - player->armAngle) / player->darwSpeed * Width();
    const float most = kFingerSpeed * engine::Time::DeltaTime() * Width();
    dx = std::clamp(dx, -most, most);
    const float x = finger_.x + dx;
    if (x < 0.05f * Width() || x > 0.95f * Width()) {
      // Out of room at the edge: lift and put the finger down again in the middle. Steering is
      // relative, so the arm keeps its angle.
      Lift();
      return;
    }
    finger_.x = x;
    Input().TouchMove(kFinger, finger_);
  }

  float WantedAngle(Player& player) {
    const double t = engine::Time::Now();
    if (!player.isForward) {
      // The approach and the finale: fast full swipes from side to side through the falling fruit,
      // turning at the ends, so the blade's sweep covers as much of the air as a frantic finger.
      if (player.armAngle >= 60) sweepRight_ = false;
      if (player.armAngle <= -60) sweepRight_ = true;
      return sweepRight_ ? 75.0f : -75.0f;
    }
    engine::Transform& pivot = player.arm->transform();
    engine::Transform* frame = pivot.parent() ? pivot.parent() : &player.transform();
    const float reach = BladeReach(player);
    float bestZ = 1e9f;
    std::optional<float> aim;
    auto consider = [&](const Vec3& world) {
      const Vec3 local = frame->InverseTransformPoint(world) - pivot.localPosition();
      if (local.z < -0.3f || local.z > reach + kReachAhead) return;
      const float a = std::atan2(local.x, std::max(local.z, 0.05f)) * engine::kRad2Deg;
      if (std::abs(a) > 88.0f || local.z >= bestZ) return;
      bestZ = local.z;
      aim = a;
    };
    if (GameSceneManager* scene = GameSceneManager::TryInstance())
      for (const auto& ref : scene->placed()) {
        engine::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        auto* ob = o->GetComponent<Obstacle>();
        auto* col = o->GetComponent<engine::Collider>();
        if (!ob || !ob->enbled || !col || !col->enabled()) continue;
        consider(o->transform().position());
      }
    if (!gainsFound_) {
      // The level's gains all exist once it is built; walking the scene for them every frame
      // would cost more than the rest of the autopilot.
      gainsFound_ = true;
      for (Gain* g : engine::FindObjectsOfType<Gain>()) gains_.emplace_back(&g->gameObject());
    }
    for (const auto& g : gains_)
      if (g && g->activeInHierarchy()) consider(g->transform().position());
    // A small wobble around the aim widens what the blade sweeps over.
    const float wobble = 12.0f * static_cast<float>(std::sin(t * 11.0));
    return aim ? std::clamp(*aim + wobble, -85.0f, 85.0f) : 2.0f * wobble;
  }

  static float BladeReach(Player& player) {
    const Vec3 pivot = player.arm->transform().position();
    if (auto* ac = player.GetComponentInChildren<ArmCollider>())
      if (ac->knifeTop) return glm::length(ac->knifeTop->transform().position() - pivot);
    return 3.0f;
  }

  bool held_ = false;
  bool sweepRight_ = true;
  Vec2 finger_{0};
  bool tapRelease_ = false;
  Vec2 tapAt_{0};
  double phaseSince_ = 0;
  int lastPhase_ = -1;
  double lastTapAt_ = -1000;
  std::vector<engine::Ref<engine::GameObject>> gains_;
  bool gainsFound_ = false;
};

}  // namespace

void InstallAutopilot(engine::App& app) {
  if (!app.GetSystem<Autopilot>()) app.AddSystem<Autopilot>();
}

}  // namespace game
