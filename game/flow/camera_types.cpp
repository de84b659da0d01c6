/*
 * Registers the play camera, the level scene builder and the depth texture component in the
 * component registry. It creates no components; it only describes the types, tying each field name
 * to a class member.
 */
#include "engine/core/registry.h"
#include "engine/demolition/demolishable.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/camera_depth_mode.h"
#include "game/flow/camera_manager.h"
#include "game/flow/camera_types.h"
#include "game/flow/level_scene.h"
#include "game/register_types.h"
#include "game/world/end.h"

namespace game {

void RegisterCameraAndLevelTypes() {
  // Held by reference, so the registrations go into the shared registry.
  auto& reg = engine::ComponentRegistry::Get();
  // The compiler checks the member pointers but not the strings: renaming a member leaves its
  // registered name as it was, and a mistyped string still builds.
  reg.Register<CameraManager>("CameraManager")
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
  // As above, each string must be kept in step with its member by hand.
  reg.Register<GameSceneManager>("GameSceneManager")
      .Field("plane", &GameSceneManager::plane)
      .Field("testSceneModel", &GameSceneManager::testSceneModel)
      .Field("demolitionRigid", &GameSceneManager::demolitionRigid)
      .Field("path", &GameSceneManager::path)
      .Field("obstacles", &GameSceneManager::obstacles)
      .Field("skyBox", &GameSceneManager::skyBox)
      .Field("skys", &GameSceneManager::skys)
      .Field("end", &GameSceneManager::end);
  // No fields to list: this component has only its Start behaviour.
  reg.Register<CameraDepthMode>("CameraDepthMode");
}

}  // namespace game
