/*
 * Runs the particles' share of a frame and holds the module's install and access functions.
 * Components register through Track; after LateUpdate the updater advances the active systems,
 * measures how much screen the quads cover, picks a width limit if the budget is exceeded, builds
 * the meshes with that limit and queues the draws, merging those that can share one. Without a
 * main camera the systems still advance but nothing is drawn. InstallParticles has to run first,
 * because the other functions look the updater up in the app.
 */
#include "engine/particles/particles.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/detail/particle_updater.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace engine {

// There is no check for duplicates, so a system tracked twice would advance twice a frame.
void ParticleUpdater::Track(ParticleSystem& system) { systems_.emplace_back(&system); }
void ParticleUpdater::Track(ParticleSystemRenderer& renderer) { renderers_.emplace_back(&renderer); }

void ParticleUpdater::OnLateUpdateDone() {
  // Index loops: nothing here creates components, but a destroyed one leaves an empty Ref.
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* s = systems_[i].get();
    if (!s || !s->isActiveAndEnabled()) continue;
    float dt = s->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A negative simulationSpeed counts as 0, and Advance returns at once for a step of 0.
    s->Advance(static_cast<double>(dt) * std::max(0.0f, s->simulationSpeed));
  }
  Camera* camera = renderers_.empty() ? nullptr : Camera::main();
  stats_ = {};
  ParticleWidthLimit limit;
  if (camera) {
    limit.viewProjection = camera->viewProjectionMatrix();
    // Pixels covered by one unit at clip w = 1: a projection term of 1.5 and a picture 1000 pixels
    // high give 750. The absolute value covers projections that flip Y.
    limit.pixelsPerUnit = std::fabs(camera->projectionMatrix()[1][1]) * camera->pixelHeight() * 0.5f;
    widths_.clear();
    for (const Ref<ParticleSystemRenderer>& ref : renderers_) {
      const ParticleSystemRenderer* r = ref.get();
      if (r && r->isActiveAndEnabled()) r->AppendScreenWidths(limit.viewProjection, limit.pixelsPerUnit, widths_);
    }
    stats_.particles = static_cast<int>(widths_.size());
    double area = 0;
    for (float w : widths_) area += static_cast<double>(w) * w;
    stats_.screenPixels = static_cast<int64_t>(area);
    const double picture = static_cast<double>(camera->pixelWidth()) * camera->pixelHeight();
    if (budget.maxScreens > 0 && area > budget.maxScreens * picture) {
      // The call may reorder widths_, which the loop below tolerates because it only sums.
      limit.maxPixels = ParticleWidthCap(widths_, budget.maxScreens * picture, std::max(budget.minPixels, 0.0f));
      stats_.maxWidthPixels = limit.maxPixels;
    }
    double drawn = 0;
    for (float w : widths_) {
      const float d = limit.maxPixels > 0 ? std::min(w, limit.maxPixels) : w;
      drawn += static_cast<double>(d) * d;
    }
    stats_.drawnPixels = static_cast<int64_t>(drawn);
    if (picture > 0) {
      stats_.screens = static_cast<float>(drawn / picture);
      stats_.screensAsSimulated = static_cast<float>(area / picture);
    }
  }
  // Systems drawn with one material on one layer and sorting order become one mesh and one draw:
  // a finale's juice is a system per cut fruit, and a software renderer pays for every draw and
  // every upload. Within a draw the systems go far to near from the camera, as separate
  // transparent draws would have been sorted.
  struct Item {
    ParticleSystemRenderer* renderer;
    MaterialPtr material;
    float depth;
    size_t index;
  };
  std::vector<Item> items;
  const Mat4 view = camera ? camera->worldToCameraMatrix() : Mat4(1);
  for (size_t i = 0; i < renderers_.size(); ++i) {
    ParticleSystemRenderer* r = renderers_[i].get();
    if (!r || !r->isActiveAndEnabled() || !camera) continue;
    const ParticleSystem* s = r->GetComponent<ParticleSystem>();
    if (!s || s->particles().empty()) continue;
    // The limit must be final by now, as the mesh is built with it; hence the measuring is a
    // separate, earlier pass over the renderers.
    r->BuildMesh(camera->transform().rotation(), limit);
    items.push_back({r, r->drawMaterial(), (view * Vec4(r->transform().position(), 1)).z, i});
  }
  auto sameDraw = [](const Item& a, const Item& b) {
    return a.material == b.material && a.renderer->gameObject().layer == b.renderer->gameObject().layer &&
           a.renderer->sortingOrder == b.renderer->sortingOrder;
  };
  // Groups in order of their first system, so the queue's order does not hang on addresses.
  std::vector<Item> ordered;
  ordered.reserve(items.size());
  std::vector<bool> taken(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    if (taken[i]) continue;
    const size_t start = ordered.size();
    // Gathers the later members of a group next to its first: materials A, B, A with equal layer
    // and order come out as A, A, B. The draw loop below relies on groups being contiguous.
    for (size_t j = i; j < items.size(); ++j)
      if (!taken[j] && sameDraw(items[i], items[j])) {
        taken[j] = true;
        ordered.push_back(items[j]);
      }
    std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(start), ordered.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
  }
  size_t used = 0;
  for (size_t i = 0; i < ordered.size();) {
    size_t end = i + 1;
    while (end < ordered.size() && sameDraw(ordered[i], ordered[end])) ++end;
    ParticleSystemRenderer& first = *ordered[i].renderer;
    if (end - i == 1) {
      // A lone renderer's mesh is drawn without a copy. The identity matrix means its vertices
      // must already be in world space, which is also what lets the meshes of different objects be
      // joined below.
      Graphics::DrawMesh(first.mesh(), ordered[i].material, Mat4(1), first.gameObject().layer, first.sortingOrder);
    } else {
      if (used == batchMeshes_.size()) batchMeshes_.push_back(std::make_shared<Mesh>());
      Mesh& m = *batchMeshes_[used];
      m.positions.clear();
      m.normals.clear();
      m.uvs.clear();
      m.colors.clear();
      m.indices.clear();
      for (size_t k = i; k < end; ++k) {
        const Mesh& part = *ordered[k].renderer->mesh();
        const auto base = static_cast<uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), part.positions.begin(), part.positions.end());
        m.normals.insert(m.normals.end(), part.normals.begin(), part.normals.end());
        m.uvs.insert(m.uvs.end(), part.uvs.begin(), part.uvs.end());
        m.colors.insert(m.colors.end(), part.colors.begin(), part.colors.end());
        // Indices count from their own part's first vertex: after a part of 8 vertices, index 2 of
        // the next one becomes 10.
        for (uint32_t index : part.indices) m.indices.push_back(base + index);
      }
      m.MarkChanged();
      Graphics::DrawMesh(batchMeshes_[used], ordered[i].material, Mat4(1), first.gameObject().layer,
                         first.sortingOrder);
      ++used;
    }
    i = end;
  }
  // Meshes of batches no longer needed are let go (the GPU copies follow), the rest kept for reuse.
  batchMeshes_.resize(used);
  auto dead = [](const auto& ref) { return !ref; };
  // Removal comes after the index loops and keeps the order of the rest, which the draw groups
  // follow.
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), dead), systems_.end());
  renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(), dead), renderers_.end());
}

// Returns 0, meaning no cap, when the widths fit the budget. For widths 10, 8, 2 and a budget of
// 54 the total is 168: k = 1 leaves rest = 68 and l2 = -14, k = 2 leaves rest = 4 and l2 = 25,
// which is at least 2 squared, so the cap is 5 and 25 + 25 + 4 = 54. With a floor of 6 it returns
// 6 and the sum stays above the budget.
float ParticleWidthCap(std::vector<float>& widths, double budget, float floor) {
  double total = 0;
  for (float w : widths) total += static_cast<double>(w) * w;
  if (total <= budget) return 0;
  // Widest first: capping the k widest at L leaves k·L² plus the rest's squares, so L is where
  // that sum meets the budget with L between the k-th and the (k+1)-th width.
  std::sort(widths.begin(), widths.end(), std::greater<>());
  double rest = total;
  for (size_t k = 1; k <= widths.size(); ++k) {
    const double wk = widths[k - 1];
    rest -= wk * wk;
    const double l2 = (budget - rest) / static_cast<double>(k);
    const double next = k < widths.size() ? widths[k] : 0.0;
    if (l2 >= next * next) return std::max(floor, static_cast<float>(std::sqrt(std::max(l2, 0.0))));
  }
  return floor;
}

void SetParticleBudget(App& app, const ParticleBudget& budget) {
  if (ParticleUpdater* u = app.GetSystem<ParticleUpdater>()) {
    u->budget = budget;
  } else {
    // Where asserts are compiled out, the error is logged and the budget is dropped, not kept for
    // a later install.
    assert(false && "engine::InstallParticles(app) must run before the particle budget is set");
    LogError("SetParticleBudget: the particles module is not installed; call engine::InstallParticles(app) first");
  }
}

ParticleBudget GetParticleBudget(App& app) {
  const ParticleUpdater* u = app.GetSystem<ParticleUpdater>();
  return u ? u->budget : ParticleBudget{};
}

const ParticleFrameStats& GetParticleFrameStats(App& app) {
  static const ParticleFrameStats none;
  const ParticleUpdater* u = app.GetSystem<ParticleUpdater>();
  return u ? u->stats() : none;
}

// Returns null when there is no current app or no updater in it, so callers must test the result
// even though builds with asserts stop here first.
ParticleUpdater* FindParticleUpdater(const char* caller) {
  App* app = App::TryCurrent();
  ParticleUpdater* updater = app ? app->GetSystem<ParticleUpdater>() : nullptr;
  if (!updater) {
    assert(false && "engine::InstallParticles(app) must run before particle systems are created");
    LogErrorF("{}: the particles module is not installed; call engine::InstallParticles(app) at start-up", caller);
  }
  return updater;
}

void InstallParticles(App& app) {
  RegisterParticleRecords();
  ParticleSystem::Describe();  // each listing sits beside its class
  ParticleSystemRenderer::Describe();
  // A repeated call keeps the existing updater, with its tracked components and its budget.
  if (!app.GetSystem<ParticleUpdater>()) app.AddSystem<ParticleUpdater>();
}

}  // namespace engine
