// The camera component behind CameraManager: found at creation, its field of view driven by the cut.
#include "game/flow/camera_manager.h"

namespace game {

namespace {
float g_fov = 50;
}

void CameraManager::BindCamera() {}
float CameraManager::FieldOfView() const { return g_fov; }
void CameraManager::SetFieldOfView(float degrees) { g_fov = degrees; }

}  // namespace game
