#include "engine/render/planar_reflection.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/detail/active_list.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// The running app's (see run_state.h).
render_detail::ActiveList<PlanarReflection>& Reflections() {
  return RunState<render_detail::ActiveList<PlanarReflection>>();
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

Vec4 Row(const Mat4& m, int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); }

}  // namespace

void PlanarReflection::Describe() {
  ComponentRegistry::Get()
      .Register<PlanarReflection>("PlanarReflection")
      .Field("textureScale", &PlanarReflection::textureScale)
      .Field("blur", &PlanarReflection::blur)
      .Field("blurStrength", &PlanarReflection::blurStrength)
      .Field("cullingMask", &PlanarReflection::cullingMask)
      .Field("strength", &PlanarReflection::strength)
      .Field("clipOffset", &PlanarReflection::clipOffset);
}

PlanarReflection::PlanarReflection() : texture_(std::make_shared<Texture>()) { texture_->name = "reflection"; }

PlanarReflection::~PlanarReflection() { Reflections().Remove(this); }

void PlanarReflection::OnEnable() { Reflections().Add(this); }

void PlanarReflection::OnDisable() {
  Reflections().Remove(this);
  // The surface goes back to its plain look; the material copy stays for the next enable.
  if (bound_ && bound_->GetTexture("_ReflectionTex")) bound_->SetTexture("_ReflectionTex", nullptr);
}

const std::vector<PlanarReflection*>& PlanarReflection::Active() { return Reflections().items(); }

Vec4 PlanarReflection::WorldPlane() const {
  const Vec3 up = transform().up();
  const float len = glm::length(up);
  const Vec3 n = len > 1e-6f ? up / len : Vec3(0, 1, 0);
  return Vec4(n, -glm::dot(n, transform().position()));
}

Mat4 PlanarReflection::MirrorMatrix(const Vec4& plane) {
  const Vec3 n(plane);
  Mat4 m(1);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] -= 2 * n[r] * n[c];
  for (int r = 0; r < 3; ++r) m[3][r] = -2 * plane.w * n[r];
  return m;
}

Mat4 PlanarReflection::ReflectedView(const Camera& camera) const {
  return camera.worldToCameraMatrix() * MirrorMatrix(WorldPlane());
}

Mat4 PlanarReflection::ReflectedProjection(const Camera& camera) const {
  Vec4 plane = WorldPlane();
  plane.w -= clipOffset;
  // A plane transforms by the inverse transpose of what moves the points. Points of the mirrored
  // view come from world points through the view × mirror, so this keeps the world's upper side.
  const Vec4 viewPlane = glm::transpose(glm::inverse(ReflectedView(camera))) * plane;
  return ObliqueProjection(camera.projectionMatrix(), viewPlane);
}

Mat4 PlanarReflection::ObliqueProjection(const Mat4& projection, const Vec4& viewPlane) {
  // The eye must be on the clipped side, or the "near plane" would cut away what faces the eye.
  if (viewPlane.w >= 0) return projection;
  const Mat4 inverse = glm::inverse(projection);
  const Vec4 clipPlane = glm::transpose(inverse) * viewPlane;
  // The far corner of the frustum on the side the plane leans to, back in camera space.
  const Vec4 q = inverse * Vec4(Sign(clipPlane.x), Sign(clipPlane.y), 1, 1);
  const float dq = glm::dot(viewPlane, q);
  if (dq <= 0) return projection;
  // New z row = a·plane − w row: z = −w exactly on the plane, and with a = 2 / (plane · q) the
  // far plane passes through q.
  const Vec4 z = viewPlane * (2.0f / dq) - Row(projection, 3);
  Mat4 out = projection;
  for (int c = 0; c < 4; ++c) out[c][2] = z[c];
  return out;
}

MeshRenderer* PlanarReflection::BindSurface() {
  MeshRenderer* r = GetComponent<MeshRenderer>();
  if (!r) return nullptr;
  if (!bound_ || r->sharedMaterial() != bound_) bound_ = r->material();
  if (bound_->GetTexture("_ReflectionTex") != texture_) bound_->SetTexture("_ReflectionTex", texture_);
  // Written only when it changes: every edit bumps the material's version, which a frame at rest
  // must not see.
  const float s = Clamp01(strength);
  if (!bound_->HasProperty("_ReflectionStrength") || bound_->GetFloat("_ReflectionStrength") != s)
    bound_->SetFloat("_ReflectionStrength", s);
  return r;
}

}  // namespace engine
