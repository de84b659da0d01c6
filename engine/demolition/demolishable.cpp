#include "engine/demolition/demolishable.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/demolition/slicer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

MeshFilter* FilterOf(const GameObject& o) {
  if (MeshFilter* f = o.GetComponent<MeshFilter>(); f && f->mesh) return f;
  for (MeshFilter* f : o.GetComponentsInChildren<MeshFilter>())
    if (f->mesh) return f;
  return nullptr;
}

DemolitionBlade* BladeOf(const Collider& c) {
  if (auto* b = c.GetComponent<DemolitionBlade>(); b && b->isActiveAndEnabled()) return b;
  if (Rigidbody* rb = c.attachedRigidbody())
    if (auto* b = rb->GetComponent<DemolitionBlade>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

// The flesh of a cut: the skin's material with its colour lightened. One copy per source material
// and amount, so the pieces of many fruit of one kind still draw in one batch.
MaterialPtr LightenedCopy(const MaterialPtr& source, float amount) {
  struct Entry {
    std::weak_ptr<Material> source;
    float amount;
    MaterialPtr copy;
  };
  // State of the running App: the copies die with its resources instead of outliving the run.
  struct Cache {
    std::vector<Entry> entries;
  };
  std::vector<Entry>& cache = RunState<Cache>().entries;
  std::erase_if(cache, [](const Entry& e) { return e.source.expired(); });
  for (const Entry& e : cache)
    if (e.amount == amount && e.source.lock() == source) return e.copy;
  MaterialPtr copy = source->Clone();
  const Color c = source->color();
  copy->SetColor(Color(glm::mix(Vec3(c), Vec3(1), std::clamp(amount, 0.0f, 1.0f)), c.a));
  copy->name = source->name + " (cut)";
  cache.push_back({source, amount, copy});
  return copy;
}

// Moves the mesh so its bounds centre is the origin; returns the old centre.
Vec3 Recentre(Mesh& m) {
  m.MarkChanged();
  const Vec3 c = m.GetBounds().Center();
  for (Vec3& p : m.positions) p -= c;
  m.MarkChanged();
  return c;
}

}  // namespace

void DemolitionBlade::Describe() {
  ComponentRegistry::Get()
      .Register<DemolitionBlade>("DemolitionBlade")
      .Field("planeNormal", &DemolitionBlade::planeNormal);
}

void Demolishable::Describe() {
  ComponentRegistry::Get()
      .Register<Demolishable>("Demolishable")
      .Field("cutMaterial", &Demolishable::cutMaterial)
      .Field("cutLighten", &Demolishable::cutLighten)
      .Field("cutColor", &Demolishable::cutColor)
      .Field("maxDepth", &Demolishable::maxDepth)
      .Field("pieceLifetime", &Demolishable::pieceLifetime)
      .Field("pieceSleepDelay", &Demolishable::pieceSleepDelay)
      .Field("separation", &Demolishable::separation)
      .Field("breakSpeed", &Demolishable::breakSpeed)
      .Field("immunity", &Demolishable::immunity)
      .Field("depth", &Demolishable::depth);
}

namespace {
// The running app's (run_state.h): a second app hears none of the first one's cuts.
struct DemolitionListeners {
  Event<const DemolitionEvent&> any;
};
}  // namespace

Event<const DemolitionEvent&>& Demolishable::OnAnyDemolished() { return RunState<DemolitionListeners>().any; }

void Demolishable::Awake() { bornAt_ = Time::Now(); }

bool Demolishable::Ready() const {
  return !broken_ && depth < maxDepth && (depth == 0 || Time::Now() >= bornAt_ + immunity);
}

Vec3 Demolishable::Centre() const {
  if (const MeshFilter* f = FilterOf(gameObject())) return f->transform().TransformPoint(f->mesh->GetBounds().Center());
  return transform().position();
}

void Demolishable::OnTriggerEnter(Collider& other) {
  if (!Ready()) return;
  const DemolitionBlade* blade = BladeOf(other);
  if (!blade) return;
  // The blade's plane through the blade point nearest to the middle of this object, kept inside
  // the mesh: a blade that only grazed the collider's rim still cuts a slice.
  const Vec3 normal = blade->transform().TransformDirection(blade->planeNormal);
  Demolish(InsideMesh(other.ClosestPoint(Centre()), normal), normal);
}

Vec3 Demolishable::InsideMesh(const Vec3& point, const Vec3& normal) const {
  const MeshFilter* f = FilterOf(gameObject());
  const float len = glm::length(normal);
  if (!f || !(len > 0)) return point;
  const Vec3 n = normal / len;
  // The mesh's extent along the normal, from its world-space vertices' bounds corners.
  const Bounds& b = f->mesh->GetBounds();
  const Mat4& m = f->transform().localToWorldMatrix();
  float lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
    const float d = glm::dot(Vec3(m * Vec4(corner, 1)), n);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  // Corners overstate a round mesh's reach: stay within the middle 60 % of the box's extent.
  const float margin = 0.2f * (hi - lo);
  const float d = glm::dot(point, n);
  const float clamped = std::clamp(d, lo + margin, hi - margin);
  return point + n * (clamped - d);
}

void Demolishable::OnCollisionEnter(Collider&, float relativeSpeed) {
  if (breakSpeed <= 0 || relativeSpeed < breakSpeed || !Ready()) return;
  // Split across the direction of travel, through the middle.
  const Rigidbody* rb = GetComponentInParent<Rigidbody>();
  Vec3 normal = rb ? glm::cross(rb->velocity, Vec3(0, 1, 0)) : Vec3(0);
  if (glm::length(normal) < 1e-4f) normal = transform().right();
  Demolish(Centre(), normal);
}

std::vector<GameObject*> Demolishable::Demolish(const Vec3& planePoint, const Vec3& planeNormal) {
  if (broken_) return {};
  MeshFilter* filter = FilterOf(gameObject());
  if (!filter) {
    LogErrorF("Demolishable on \"{}\": no MeshFilter with a mesh on the object or its children; add one to break it",
              gameObject().name);
    return {};
  }
  const Transform& ft = filter->transform();
  const Mat4& toWorld = ft.localToWorldMatrix();
  // Normals carry into the mesh's space by the transpose of the linear part.
  const Vec3 localNormal = glm::transpose(glm::mat3(toWorld)) * planeNormal;
  const SlicePlane plane{ft.InverseTransformPoint(planePoint), localNormal};
  SliceOptions options;
  options.colorCaps = cutColor != Color(1);
  options.capColor = cutColor;
  // One workspace for the whole process: slicing only ever runs on the main thread.
  static SliceWorkspace workspace;
  SlicePieces halves;
  if (SliceMesh(*filter->mesh, plane, halves, workspace, options) != SliceResult::Sliced) return {};
  broken_ = true;

  std::vector<MaterialPtr> materials;
  Color juice(1);
  if (const MeshRenderer* r = filter->GetComponent<MeshRenderer>()) {
    materials = r->materials;
    if (MaterialPtr m = r->sharedMaterial()) juice = m->color();
  }
  MaterialPtr flesh = cutMaterial;
  if (!flesh && cutLighten > 0 && !materials.empty() && materials[0]) flesh = LightenedCopy(materials[0], cutLighten);
  if (flesh) {
    // The cut faces are the submesh after the original ones; the last material fills the gap.
    const size_t slots = static_cast<size_t>(filter->mesh->SubMeshCount());
    materials.resize(slots, materials.empty() ? flesh : materials.back());
    materials.push_back(flesh);
  }
  const Rigidbody* body = GetComponentInParent<Rigidbody>();
  const double v0 = std::fabs(halves.front.Volume()), v1 = std::fabs(halves.back.Volume());
  const double total = v0 + v1 > 0 ? v0 + v1 : 1;
  const Vec3 unitNormal = glm::normalize(planeNormal);
  Transform* parent = transform().parent();
  const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
  const Vec3 worldScale = ft.lossyScale();

  DemolitionEvent event;
  event.source = &gameObject();
  event.point = planePoint;
  event.normal = unitNormal;
  event.color = juice;
  event.depth = depth;
  std::vector<GameObject*> pieces;
  int index = 0;
  for (Mesh* half : {&halves.front, &halves.back}) {
    const float away = index == 0 ? 1.0f : -1.0f;
    const double share = (index == 0 ? v0 : v1) / total;
    ++index;
    auto mesh = std::make_shared<Mesh>(std::move(*half));
    mesh->name = filter->mesh->name + " piece";
    const Vec3 centre = Recentre(*mesh);
    GameObject* o = CreateObject(gameObject().name + " piece", parent);
    o->layer = gameObject().layer;
    o->tag = gameObject().tag;
    o->transform().SetPositionAndRotation(ft.TransformPoint(centre), ft.rotation());
    o->transform().SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale));
    o->AddComponent<MeshFilter>()->mesh = mesh;
    o->AddComponent<MeshRenderer>()->materials = materials;
    auto* collider = o->AddComponent<MeshCollider>();
    collider->convex = true;
    collider->SetMesh(mesh);
    auto* rb = o->AddComponent<Rigidbody>();
    if (body) {
      rb->mass = std::max(0.01f, static_cast<float>(body->mass * share));
      rb->drag = body->drag;
      rb->angularDrag = body->angularDrag;
      rb->useGravity = body->useGravity;
      rb->velocity = body->velocity;
      rb->angularVelocity = body->angularVelocity;
    }
    rb->sleepDelay = body ? std::min(body->sleepDelay, pieceSleepDelay) : pieceSleepDelay;
    rb->AddForce(unitNormal * (away * separation), ForceMode::VelocityChange);
    if (depth + 1 < maxDepth) {
      auto* again = o->AddComponent<Demolishable>();
      again->cutMaterial = cutMaterial;
      again->cutLighten = cutLighten;
      again->cutColor = cutColor;
      again->maxDepth = maxDepth;
      again->pieceLifetime = pieceLifetime;
      again->pieceSleepDelay = pieceSleepDelay;
      again->separation = separation;
      again->breakSpeed = breakSpeed;
      again->immunity = immunity;
      again->onDemolished = onDemolished;
      again->depth = depth + 1;
    }
    if (pieceLifetime > 0) Destroy(o, pieceLifetime);
    pieces.push_back(o);
    event.pieces.emplace_back(o);
  }
  gameObject().SetActive(false);
  Destroy(&gameObject());
  if (onDemolished) onDemolished(event);
  OnAnyDemolished().Raise(event);
  return pieces;
}

}  // namespace engine
