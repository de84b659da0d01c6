#pragma once
// Camera: looks along its object's +Z with +Y up. Every active, enabled camera renders each
// frame, in ascending `depth` (a higher depth draws over a lower one, e.g. a shop camera that
// draws only layer 8 over the main view); each draws only objects whose layer bit is set in
// `cullingMask`. The screen-space overlay (UI) draws after all cameras.
//
// Coordinates: viewport points are 0 … 1 from the bottom left, with z the distance in front of
// the camera; screen points are pixels from the bottom left (as input positions).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class DepthTextureMode { None, Depth };

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  static void Describe();  // its listing in the component registry
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
  float depth = 0;
  int cullingMask = -1;  // one bit per layer; -1: every layer
  // Depth: the camera keeps a depth texture of what it drew, for shaders that read scene depth.
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  Vec4 rect{0, 0, 1, 1};  // viewport: x, y, width, height as fractions of the screen

  // The camera tagged "MainCamera" that is active and enabled; otherwise the active, enabled
  // camera with the lowest depth; null when there is none.
  static Camera* main();
  // Active, enabled cameras of the loaded scenes in render order (depth, then hierarchy order).
  static std::vector<Camera*> allCameras();

  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(cullingMask) >> layer & 1u) != 0;
  }

  // Size of what the camera draws into, in pixels (its rect of the screen).
  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;  // view: camera space has +Z forward
  Mat4 projectionMatrix() const;     // camera space → GL clip space
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
