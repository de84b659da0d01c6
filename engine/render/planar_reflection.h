#pragma once
// PlanarReflection: makes the surface of its object a mirror. Put it on an object with a
// MeshFilter and a MeshRenderer whose material is "Standard" (textured or not); the surface is the
// plane through the object's position with the object's up axis as its normal, so a floor, a road
// or a stage whose top sits at its object's origin reflects what stands on it.
//
// Each frame, for every camera that draws the surface and sees it from above, the renderer mirrors
// the camera across the plane, replaces the mirrored projection's near plane by the surface itself
// (an oblique near plane, so nothing below the surface reaches the reflection), draws the layers of
// `cullingMask` that the camera draws into a texture of `textureScale` × the camera's viewport,
// blurs it when `blur` is set, and then draws the surface with that texture looked up at the
// surface's own screen position and mixed over the surface's colour by `strength` × a Fresnel term
// (40 % of `strength` looking straight down, all of it at grazing angles).
//
// Only the pixels of the screen rectangle the surface covers are drawn into the texture; nothing is
// drawn when the object is inactive, the component disabled, `strength` is 0, the surface is off
// screen or the camera is below it. The surface never appears in its own reflection, and a
// reflective surface seen inside another one's reflection shows its plain colour (no recursion).
//
// The material: the component gives its renderer an own copy of the first material (see
// MeshRenderer::material()) and sets on it the texture "_ReflectionTex" (the texture(); its size is
// the size last drawn, 0 × 0 before) and the float "_ReflectionStrength". A renderer whose material
// is replaced later (a rebuilt road) gets them again on the next frame. Disabling the component
// takes them off, so the surface draws as before.
//
// Cost: the mirrored view draws what the camera draws inside the surface's screen rectangle, at
// textureScale² of its pixels (at 0.5: a quarter), plus two cheap passes for the blur, and every
// pixel of the surface reads the texture once more. On a software renderer that look-up and the
// wait for the mirrored view alone outweigh the texture's size (a surface over a third of a
// 720 × 1280 screen adds 35–50 % to the frame at any scale), which is why the renderer's
// ReflectionMode::Auto draws reflections only on a GPU (render.h).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class Camera;
class MeshRenderer;

class PlanarReflection : public Component {
 public:
  static void Describe();  // its listing in the component registry
  // Size of the reflection texture as a fraction of the camera's viewport (0.05 … 1).
  float textureScale = 0.5f;
  // A separable blur over the reflection; `blurStrength` is its reach in texels of the texture
  // (1: a soft gloss, 3 and more: a frosted look).
  bool blur = false;
  float blurStrength = 1.0f;
  // Layers drawn into the reflection (also limited to the layers the camera draws); -1: all.
  int cullingMask = -1;
  // Largest share of the reflection in the surface's colour (0 … 1), reached at grazing angles.
  float strength = 0.5f;
  // The clipping plane sits this far above the surface (scene units). A small positive value keeps
  // geometry lying on the surface (decals, the ground it rests on) out of the reflection.
  float clipOffset = 0.01f;

  // The surface's plane in world space as (normal, d) with normal · x + d = 0 on the surface; the
  // normal (unit length) points to the side that is reflected.
  Vec4 WorldPlane() const;
  // The reflection across `plane` (normal unit length), as a 4 × 4 matrix; its own inverse.
  static Mat4 MirrorMatrix(const Vec4& plane);
  // The camera's view of the mirrored world: worldToCamera × mirror. Its determinant is negative
  // (the mirror turns the winding of every triangle).
  Mat4 ReflectedView(const Camera& camera) const;
  // The camera's projection with its near plane replaced by the surface (raised by clipOffset):
  // a point above it has clip-space z ≥ −w, a point below it z < −w. x, y and w are unchanged, so
  // the mirrored image lands at the same screen positions as the main view.
  Mat4 ReflectedProjection(const Camera& camera) const;
  // `projection` with its near plane replaced by `viewPlane` (camera-space plane, the visible side
  // positive). The far plane is tilted as little as possible while keeping the original frustum's
  // far corner inside (Lengyel's oblique frustum). Returns `projection` unchanged when the plane
  // faces away from the view.
  static Mat4 ObliqueProjection(const Mat4& projection, const Vec4& viewPlane);

  // What the surface's material samples as "_ReflectionTex"; width and height are the size drawn
  // last (0 before the first reflection).
  const TexturePtr& texture() const { return texture_; }

  // The renderer of the surface, with the reflection set on its material (done again if the
  // material was replaced); null when the object has no MeshRenderer. Called by the renderer.
  MeshRenderer* BindSurface();

  // Active, enabled reflections, in enable order.
  static const std::vector<PlanarReflection*>& Active();

  PlanarReflection();
  ~PlanarReflection() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TexturePtr texture_;
  MaterialPtr bound_;  // the material that carries texture_, to take it off again
};

}  // namespace engine
