#pragma once
// Shape checks on meshes: closedness with positions welded within a tolerance (generated meshes
// repeat seam and pole positions only nearly).
#include <algorithm>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/core/mesh.h"

namespace demolition_test {

// Closed and consistently wound: every directed edge (between welded points) is matched by its
// reverse as often as it occurs.
inline bool IsClosed(const engine::Mesh& m, int* openEdges = nullptr, float tolerance = 1e-5f) {
  const size_t n = m.positions.size();
  std::vector<uint32_t> order(n), weld(n);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return m.positions[a].x < m.positions[b].x; });
  std::vector<uint32_t> reps;
  for (uint32_t i : order) {
    uint32_t id = i;
    for (size_t k = reps.size(); k-- > 0 && m.positions[i].x - m.positions[reps[k]].x <= tolerance;)
      if (glm::length(m.positions[i] - m.positions[reps[k]]) <= tolerance) {
        id = reps[k];
        break;
      }
    if (id == i) reps.push_back(i);
    weld[i] = id;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = weld[m.indices[t + e]], b = weld[m.indices[t + (e + 1) % 3]];
      if (a != b) ++edges[{a, b}];
    }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) ++open;
  }
  if (openEdges) *openEdges = open;
  return open == 0 && !edges.empty();
}

}  // namespace demolition_test
