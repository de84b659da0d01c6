/*
 * Turns on the main camera's depth texture once, at Start; without a main camera it logs an error
 * and changes nothing.
 */
#include "game/flow/camera_depth_mode.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace game {

void CameraDepthMode::Start() {
  if (engine::Camera* main = engine::Camera::main())
    main->depthTextureMode = engine::DepthTextureMode::Depth;
  else
    engine::LogError("CameraDepthMode: there is no main camera in the scene");
}

void CameraDepthMode::Describe() { engine::ComponentRegistry::Get().Register<CameraDepthMode>("CameraDepthMode"); }

}  // namespace game
