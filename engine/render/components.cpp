/*
 * Registers the render components' fields, tracks which components are enabled, and does the
 * camera's coordinate maths. Enabling a component adds it to its type's list in the running app,
 * and disabling or destroying it takes it out. The main light, the current environment and the
 * camera queries are answered from those lists. The camera conversions build on one another:
 * screen points go through the camera's rect to viewport points, and rays are drawn through two
 * converted points.
 */
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/detail/active_list.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace render_detail {
// The lists are the running app's (see run_state.h), so a test's second app never draws with the
// first one's components.
ActiveList<MeshRenderer>& ActiveMeshRenderers() { return RunState<ActiveList<MeshRenderer>>(); }
}  // namespace render_detail

namespace {
render_detail::ActiveList<Camera>& Cameras() { return RunState<render_detail::ActiveList<Camera>>(); }
render_detail::ActiveList<Light>& Lights() { return RunState<render_detail::ActiveList<Light>>(); }
render_detail::ActiveList<RenderSettings>& Settings() { return RunState<render_detail::ActiveList<RenderSettings>>(); }
}  // namespace

// ---- MeshFilter ---------------------------------------------------------------------------------

void MeshFilter::Describe() {
  ComponentRegistry::Get().Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
}

// ---- MeshRenderer -------------------------------------------------------------------------------

void MeshRenderer::Describe() {
  ComponentRegistry::Get()
      .Register<MeshRenderer>("MeshRenderer")
      .Field("materials", &MeshRenderer::materials)
      .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

// Removing here as well as in OnDisable keeps a dangling pointer out of the list when the
// component is destroyed while still enabled.
MeshRenderer::~MeshRenderer() { render_detail::ActiveMeshRenderers().Remove(this); }
void MeshRenderer::OnEnable() { render_detail::ActiveMeshRenderers().Add(this); }
void MeshRenderer::OnDisable() { render_detail::ActiveMeshRenderers().Remove(this); }

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
  // Without this, passing in the renderer's own copy would leave it counted as private, and
  // material() would hand it out for editing instead of cloning it.
  instance_.reset();
}

// Gives this renderer a private copy of slot 0 on first use and puts it in the slot, so edits to
// it do not reach others that share the authored material. Later calls return the same copy while
// it is still in the slot. The other slots are left alone.
MaterialPtr MeshRenderer::material() {
  // The slot may have been replaced through `materials` since the copy was made; then the new
  // material is authored and needs a copy of its own.
  if (instance_ && !materials.empty() && materials[0] == instance_) return instance_;
  // An empty list or a null slot has nothing to clone and gets a new material; the empty test must
  // come first, because it guards the read of slot 0.
  instance_ = materials.empty() || !materials[0] ? Material::Create() : materials[0]->Clone();
  if (materials.empty())
    materials.push_back(instance_);
  else
    materials[0] = instance_;
  return instance_;
}

// Recording m as the private instance makes material() return it as it is, without a clone, so
// edits made there reach the caller's material too.
void MeshRenderer::SetMaterial(MaterialPtr m) {
  instance_ = m;
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

// ---- Light --------------------------------------------------------------------------------------

void Light::Describe() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<LightType>("LightType", {"Directional", "Point", "Spot"});
  reg.Register<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component itself in data files
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity);
}

Light::~Light() { Lights().Remove(this); }
void Light::OnEnable() { Lights().Add(this); }
void Light::OnDisable() { Lights().Remove(this); }

// The first enabled directional light in list order wins; callers must expect null when there is
// none.
Light* Light::Main() {
  for (Light* l : Lights().items())
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

// ---- RenderSettings -----------------------------------------------------------------------------

void RenderSettings::Describe() {
  ComponentRegistry::Get()
      .Register<RenderSettings>("RenderSettings")
      .Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("skybox", &RenderSettings::skybox);
}

RenderSettings::~RenderSettings() { Settings().Remove(this); }
void RenderSettings::OnEnable() { Settings().Add(this); }
void RenderSettings::OnDisable() { Settings().Remove(this); }

// Only the first enabled settings component counts; with none, the defaults of RenderEnvironment
// apply. A new setting has to be copied here as well as registered in Describe.
RenderEnvironment RenderSettings::Current() {
  RenderEnvironment env;
  if (Settings().items().empty()) return env;
  const RenderSettings& s = *Settings().items().front();
  env.ambientLight = s.ambientLight;
  env.fog = s.fog;
  env.fogColor = s.fogColor;
  env.fogStartDistance = s.fogStartDistance;
  env.fogEndDistance = s.fogEndDistance;
  env.skybox = s.skybox;
  return env;
}

// ---- Camera -------------------------------------------------------------------------------------

void Camera::Describe() {
  auto& reg = ComponentRegistry::Get();
  // The names follow the order of the enumerators in camera.h and are passed without values, so
  // keep both in step.
  reg.RegisterEnum<CameraClearFlags>("CameraClearFlags", {"Skybox", "SolidColor", "Depth", "Nothing"});
  reg.RegisterEnum<DepthTextureMode>("DepthTextureMode", {"None", "Depth"});
  reg.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depthTextureMode", &Camera::depthTextureMode)
      .Field("rect", &Camera::rect);
}

Camera::~Camera() { Cameras().Remove(this); }
void Camera::OnEnable() { Cameras().Add(this); }
void Camera::OnDisable() { Cameras().Remove(this); }

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, so the shared list keeps its own order; the stable sort then leaves cameras of
  // equal depth in that order.
  std::vector<Camera*> out = Cameras().items();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  Camera* lowest = nullptr;
  for (Camera* c : Cameras().items()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // The strict comparison keeps the earlier camera on a tie: depths 0, -1, -1 give the second
    // one.
    if (!lowest || c->depth < lowest->depth) lowest = c;
  }
  return lowest;
}

float Camera::pixelWidth() const { return static_cast<float>(Screen::width()) * rect.z; }
float Camera::pixelHeight() const { return static_cast<float>(Screen::height()) * rect.w; }
float Camera::aspect() const {
  float h = pixelHeight();
  // A drawable or rect without height would divide by zero, so the aspect falls back to square.
  return h > 0 ? pixelWidth() / h : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // Scale on the camera's object must not squash the view: build from position and rotation only.
  const Transform& t = transform();
  // The rotation applies first and the translation second; the other order would swing the
  // position around the world's origin.
  Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  // The clamps keep the matrix finite for odd field values: near stays above zero, far stays
  // beyond near, and the angle stays between 0 and 180 degrees. Near 0 and far 0 become 0.0001 and
  // 0.0001001.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  Vec4 clip = projectionMatrix() * view;
  // A point in the camera's plane has no projection; report it far outside the view.
  if (std::abs(clip.w) < 1e-12f) return Vec3(1e9f, 1e9f, view.z);
  // Maps clip -1 … 1 to 0 … 1. A point behind the camera also gets coordinates, mirrored by the
  // negative w, so callers must check that z is positive.
  return Vec3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  float sx = static_cast<float>(Screen::width()), sy = static_cast<float>(Screen::height());
  // The rect is a fraction of the whole screen, hence the full size here: viewport x 0.5 in a rect
  // with x 0.5 and width 0.5 on a 1000 pixel screen gives 750.
  return Vec3((rect.x + v.x * rect.z) * sx, (rect.y + v.y * rect.w) * sy, v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // At distance z the view reaches tan(half angle) * z above its centre: with 90 degrees and z 10,
  // viewport y 1 gives 10 and y 0.5 gives 0. At z 0 every viewport point falls on the camera
  // itself.
  Vec3 local((viewport.x * 2 - 1) * tanHalf * aspect() * viewport.z, (viewport.y * 2 - 1) * tanHalf * viewport.z,
             viewport.z);
  // Leaves out the object's scale, as worldToCameraMatrix does, so the two directions agree.
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  float sx = static_cast<float>(Screen::width()), sy = static_cast<float>(Screen::height());
  // Undoes the rect step of WorldToScreenPoint; a rect without size reports its left or bottom
  // edge rather than dividing by zero.
  float vx = rect.z > 0 ? (screen.x / sx - rect.x) / rect.z : 0;
  float vy = rect.w > 0 ? (screen.y / sy - rect.y) / rect.w : 0;
  return ViewportToWorldPoint(Vec3(vx, vy, screen.z));
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  // The ray starts on the near plane, not at the camera. The second point is one unit deeper at
  // the same viewport position, which still gives a direction when the near distance is 0.
  Vec3 nearPoint = ViewportToWorldPoint(Vec3(viewport, nearClipPlane));
  Vec3 farPoint = ViewportToWorldPoint(Vec3(viewport, nearClipPlane + 1));
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec3 near = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
  Vec3 far = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1));
  // Away from the centre of the view the two points are more than one unit apart, so the
  // difference must be normalized.
  return Ray{near, glm::normalize(far - near)};
}

}  // namespace engine
