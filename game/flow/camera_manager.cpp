/*
 * Drives the camera rig from play-world cues. A Stretch cue only sets a goal, which LateUpdate
 * approaches a little each frame by moving the parent; a FinaleCut cue tweens the root and widens
 * the field of view in a routine. Since the two motions act on different objects of the rig, the
 * glide can still be finishing while the cut plays.
 */
#include "game/flow/camera_manager.h"

#include "game/common/play_events.h"

#include <glm/geometric.hpp>

#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace game {

namespace {

// Accepts null and returns null at the top of the hierarchy, so the two lookups in Awake can be
// chained without a test between them.
engine::GameObject* ParentObject(engine::GameObject* o) {
  if (!o || !o->transform().parent()) return nullptr;
  return &o->transform().parent()->gameObject();
}

}  // namespace

void CameraManager::Awake() {
  self = &gameObject();
  cameraParent = ParentObject(&gameObject());
  cameraRoot = ParentObject(cameraParent.get());
  if (!cameraRoot)
    engine::LogErrorF("CameraManager on \"{}\": the camera needs a parent and a root above it (root → parent → camera)",
                      gameObject().name);
  BindCamera();
  // The handler captures this, so the subscription must not outlive the component; OnDestroy drops
  // it.
  cues_ = Events<CameraCue>().Subscribe([this](const CameraCue& cue) {
    if (cue.kind == CameraCue::Kind::Stretch) {
      SetStretch(cue.exp);
    } else {
      isFollowTaget = false;
      CutCamera();
    }
  });
}

void CameraManager::OnDestroy() { cues_.reset(); }

void CameraManager::Start() {
  if (!target) {
    engine::LogErrorF("CameraManager on \"{}\": target is not assigned", gameObject().name);
    return;
  }
  distancePlayer = transform().position() - target->transform().position();
}

void CameraManager::LateUpdate() {
  engine::GameObject* parent = cameraParent.get();
  if (!parent) return;
  // x and y are zero too, so a parent placed off the axis is drawn back onto it along with the
  // glide.
  const engine::Vec3 goal(0, 0, stretch);
  const engine::Vec3 at = parent->transform().localPosition();
  const engine::Vec3 d = goal - at;
  // One unit per second of game time, so the glide stands still while the time scale is 0.
  const float step = engine::Time::DeltaTime();
  const float left = glm::length(d);
  // Lands exactly on the goal once the rest fits into one step, which prevents overshoot and a
  // division by zero. From z 0 towards -0.5 with 0.02 s frames, each frame moves 0.02 and the
  // glide takes about 25 frames.
  parent->transform().SetLocalPosition(left <= step || left == 0 ? goal : at + d / left * step);
}

// A total gain of 20 gives -1, one unit back. The value replaces the old goal, so callers pass the
// total and not the increase.
void CameraManager::SetStretch(float value) { stretch = value * -0.05f; }

void CameraManager::CutCamera() {
  if (engine::GameObject* root = cameraRoot.get()) {
    engine::DOLocalMove(root->transform(), engine::Vec3(0, 4.5f, -5), 0.7f);
    engine::DOLocalRotate(root->transform(), engine::Vec3(7, 0, 0), 0.7f);
  }
  StartRoutine(ChangeCameraFieldOfView(60));
}

engine::Routine CameraManager::ChangeCameraFieldOfView(float value) {
  float time = 0.5f;
  // Must stay the inverse of the starting time, so that the blend below starts at 0: 1 - 0.5 * 2.
  const float timeRatio = 2;
  // Sampled once before the loop; reading it every frame would blend from an already moved value
  // and bend the curve.
  const float nowView = FieldOfView();
  while (time > 0) {
    time -= engine::Time::DeltaTime();
    // With 0.25 s left the blend is 0.5, halfway to the target. The last pass takes time to zero
    // or below, and the clamp then gives exactly 1, so the view ends on value whatever the frame
    // length.
    SetFieldOfView(engine::Lerp(nowView, value, engine::Clamp01(1 - time * timeRatio)));
    co_await engine::NextFrame();
  }
}

void CameraManager::BindCamera() {
  camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) engine::LogErrorF("CameraManager on \"{}\": no Camera on the same object", gameObject().name);
}

// The 0 returned without a camera also becomes the blend's start, harmlessly, because
// SetFieldOfView then does nothing.
float CameraManager::FieldOfView() const { return camera ? camera->fieldOfView : 0.0f; }

void CameraManager::SetFieldOfView(float degrees) {
  if (engine::Camera* c = camera.get()) c->fieldOfView = degrees;
}

void CameraManager::Describe() {
  engine::ComponentRegistry::Get()
      .Register<CameraManager>("CameraManager")
      .Field("camera", &CameraManager::camera)
      .Field("target", &CameraManager::target)
      .Field("isFollowTaget", &CameraManager::isFollowTaget)
      .Field("distancePlayer", &CameraManager::distancePlayer)
      .Field("aimFollowPos", &CameraManager::aimFollowPos)
      .Field("cameraRootPos", &CameraManager::cameraRootPos)
      .Field("cameraRootRotation", &CameraManager::cameraRootRotation)
      .Field("differenceRotation", &CameraManager::differenceRotation)
      .Field("followSpeed", &CameraManager::followSpeed)
      .Field("followRatio", &CameraManager::followRatio)
      .Field("curFollowSpeed", &CameraManager::curFollowSpeed)
      .Field("stretch", &CameraManager::stretch);
}

}  // namespace game
