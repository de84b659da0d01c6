// The camera component behind CameraManager: found at creation, its field of view driven by the cut.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/flow/camera_manager.h"

namespace game {

void CameraManager::BindCamera() {
  camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) engine::LogErrorF("CameraManager on \"{}\": no Camera on the same object", gameObject().name);
}

float CameraManager::FieldOfView() const { return camera ? camera->fieldOfView : 0.0f; }

void CameraManager::SetFieldOfView(float degrees) {
  if (engine::Camera* c = camera.get()) c->fieldOfView = degrees;
}

}  // namespace game
