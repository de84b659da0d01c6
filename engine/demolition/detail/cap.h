#pragma once
// Internal to engine/demolition: closing a cut. The segments where the plane crossed the mesh are
// welded into loops and each loop is triangulated in the plane.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine::demolition_detail {

class CapBuilder {
 public:
  // Segments as endpoint pairs (a[i], b[i]), in no particular order or direction; endpoints
  // closer than `tolerance` are the same point (seams of generated meshes repeat a position only
  // nearly). Triangles come out in `points`/`triangles`, each wound so that
  // cross(p1 − p0, p2 − p0) points along `normal`.
  void Build(const std::vector<Vec3>& a, const std::vector<Vec3>& b, const Vec3& normal, float tolerance);

  std::vector<Vec3> points;
  std::vector<uint32_t> triangles;
  Vec3 u{1, 0, 0}, v{0, 1, 0};  // the plane's axes; (u, v, normal) is right-handed

 private:
  void Weld(const std::vector<Vec3>& a, const std::vector<Vec3>& b, float tolerance);
  void Loops();
  void Fill();
  void Bridge(const uint32_t* hole, size_t n);
  void Triangulate();

  struct End {
    Vec3 p;
    uint32_t slot;  // 2 × segment + (0 for a, 1 for b)
  };
  std::vector<End> ends_;
  std::vector<uint32_t> pointOfSlot_;
  std::vector<uint64_t> segments_;  // welded, (lo << 32 | hi), boundary ones only
  std::vector<uint32_t> incidenceStart_, incidence_;
  std::vector<uint8_t> used_;
  std::vector<uint32_t> loop_;
  std::vector<uint32_t> loopPoints_, loopStart_;  // every closed outline, back to back
  std::vector<Vec2> pointFlat_;
  std::vector<int> depth_;
  std::vector<uint32_t> holes_;
  std::vector<Vec2> flat_;
  std::vector<uint32_t> ring_;
};

}  // namespace engine::demolition_detail
