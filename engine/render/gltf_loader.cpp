/*
 * Turns a glTF 2.0 model, as JSON text or binary, into one mesh with a submesh, material name and
 * base colour per material used. A file load first takes a prefetched model if one is ready;
 * otherwise it reads the bytes and passes them to the in-memory load, which checks them, parses
 * them and walks the node tree. Each primitive met on the walk is moved to world space, mirrored
 * in Z and appended to shared vertex arrays, while its triangles are gathered by material. Once
 * the walk is over the index lists are joined and vertex data the model never supplied is dropped
 * or recomputed. A failed load logs the problem and returns a model without a mesh.
 */
#include "engine/render/gltf_loader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/asset_prefetch.h"

namespace engine {

namespace {

// Reads accessor element `i` as up to 4 floats (normalised integers are scaled to 0 … 1).
struct AccessorReader {
  const tinygltf::Model& model;
  // Set last in the constructor, so a non-null value means every check passed and base, stride and
  // components can be used.
  const tinygltf::Accessor* acc = nullptr;
  const unsigned char* base = nullptr;
  size_t stride = 0;
  int components = 0;

  AccessorReader(const tinygltf::Model& m, int index) : model(m) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return;
    const auto& a = m.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return;
    const auto& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return;
    const auto& buffer = m.buffers[static_cast<size_t>(view.buffer)];
    components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (components <= 0 || componentSize <= 0) return;
    size_t elementSize = static_cast<size_t>(components * componentSize);
    // A byteStride of zero means the elements are tightly packed.
    stride = view.byteStride ? view.byteStride : elementSize;
    // Every element must lie inside the view and the view inside the buffer: a damaged file must
    // never read past it. The sums are checked by subtraction, so counts and offsets near 2^64
    // cannot wrap round to a small number.
    const size_t size = buffer.data.size();
    if (view.byteOffset > size || view.byteLength > size - view.byteOffset) return;
    if (a.byteOffset > view.byteLength || stride < elementSize) return;
    const size_t room = view.byteLength - a.byteOffset;  // bytes of the view from the first element
    // The last element needs only its own bytes, not a full stride. With 12-byte elements, a
    // stride of 16 and 44 bytes of room, (44 - 12) / 16 = 2, so a count of 3 passes and 4 does
    // not.
    if (a.count == 0 || elementSize > room || a.count - 1 > (room - elementSize) / stride) return;
    const size_t start = view.byteOffset + a.byteOffset;
    base = buffer.data.data() + start;
    acc = &a;
  }
  bool ok() const { return acc != nullptr; }
  size_t count() const { return acc ? acc->count : 0; }

  // Needs ok(), i below count() and c below components; nothing is checked here. Values are copied
  // out with memcpy because a file may place them at any alignment. The result is a double so that
  // a 32-bit index comes through exactly, where a float loses whole numbers above 2^24.
  double Component(size_t i, int c) const {
    const unsigned char* p = base + stride * i;
    bool norm = acc->normalized;
    switch (acc->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        std::memcpy(&v, p + 4 * c, 4);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return norm ? p[c] / 255.0 : p[c];
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        // The signed range has one more step below zero than above: -128 / 127 is about -1.008, so
        // it is clamped to -1.
        return norm ? std::max(static_cast<int8_t>(p[c]) / 127.0, -1.0) : static_cast<int8_t>(p[c]);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p + 2 * c, 2);
        return norm ? v / 65535.0 : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p + 2 * c, 2);
        return norm ? std::max(v / 32767.0, -1.0) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p + 4 * c, 4);
        return v;
      }
      default: return 0;
    }
  }
  // Components the accessor lacks keep the fallback's value: an RGB colour read with a fallback of
  // Vec4(1) gets alpha 1.
  Vec4 Get(size_t i, Vec4 fallback = Vec4(0, 0, 0, 1)) const {
    for (int c = 0; c < components && c < 4; ++c) fallback[c] = static_cast<float>(Component(i, c));
    return fallback;
  }
};

// The JSON chunk of a binary glTF (empty when the header is damaged: the library then reports it).
std::string_view GlbJsonChunk(std::string_view bytes) {
  // A 12-byte file header and an 8-byte chunk header come before the JSON, and the chunk's length
  // is at byte 12. With at least 20 bytes present, the subtraction below cannot wrap.
  if (bytes.size() < 20) return {};
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  if (length > bytes.size() - 20) return {};
  return bytes.substr(20, length);
}

// The node's transform relative to its parent. A full 16-value matrix wins over separate parts; a
// node with neither gives the identity.
Mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Mat4 m;
    // Both glTF and glm store matrices by column, so value 4 * c + r goes to column c, row r.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  // Built as translation * rotation * scale, so a point is scaled first and moved last. Changing
  // the order would skew or shift the node's children.
  Mat4 m(1);
  if (n.translation.size() == 3)
    m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                               static_cast<float>(n.translation[2])));
  // glTF stores a quaternion as x, y, z, w, while the constructor takes w first.
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                             static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3)
    m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                           static_cast<float>(n.scale[2])));
  return m;
}

// Gathers the whole model into one mesh. The positions, normals, uvs and colours grow in step, one
// entry per vertex, so one index is valid in all four. The model and path are held by reference
// and must outlive the builder.
struct Builder {
  const tinygltf::Model& model;
  const std::string& path;
  // Triangles gathered per glTF material (index -1: none), merged in first-seen order at the end.
  std::map<int, std::vector<uint32_t>> byMaterial;
  // The map sorts by material index, so the first-seen order has to be kept apart; it decides the
  // order of the submeshes.
  std::vector<int> materialOrder;
  Mesh mesh;
  // Primitives without an attribute get default values to keep the arrays in step. These flags
  // tell the end of the load whether an array holds anything from the file.
  bool anyColors = false;
  bool anyUvs = false;
  bool allNormals = true;

  void Visit(int nodeIndex, const Mat4& parent, int depth) {
    // A cycle in a damaged file must not recurse forever.
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || depth > 64) return;
    const auto& node = model.nodes[static_cast<size_t>(nodeIndex)];
    // The parent's matrix goes on the left, so the node's own transform applies first. A mesh used
    // by several nodes is added once for each, with that node's matrix baked into its vertices.
    Mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0 && node.mesh < static_cast<int>(model.meshes.size()))
      for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) AddPrimitive(prim, world);
    for (int child : node.children) Visit(child, world, depth + 1);
  }

  // Vertices are appended before the indices are examined. A primitive rejected for its indices
  // leaves its vertices behind unreferenced, which does not disturb later ones, as each takes its
  // first index from the current array size.
  void AddPrimitive(const tinygltf::Primitive& prim, const Mat4& world) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
      LogInfoF("model {}: a primitive that is not triangles is skipped", path);
      return;
    }
    auto attr = [&](const char* name) {
      auto it = prim.attributes.find(name);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    AccessorReader pos(model, attr("POSITION"));
    if (!pos.ok()) return;
    AccessorReader nrm(model, attr("NORMAL"));
    AccessorReader uv(model, attr("TEXCOORD_0"));
    AccessorReader col(model, attr("COLOR_0"));
    const size_t n = pos.count();
    // This is the only place that adds positions and it keeps them within the limit, so the
    // subtraction cannot wrap.
    if (n > kMaxMeshVertices - mesh.positions.size()) {
      LogErrorF("model {}: more than {} vertices; the rest of the model is skipped", path, kMaxMeshVertices);
      return;
    }
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0), still at right angles to the surface direction
    // (1, -1, 0), which becomes (2, -1, 0).
    Mat4 normalMatrix = glm::transpose(glm::inverse(world));
    for (size_t i = 0; i < n; ++i) {
      Vec3 p = Vec3(world * Vec4(Vec3(pos.Get(i)), 1));
      // Z is flipped after the world transform, so the node matrices stay in glTF's own axes. The
      // normals below need the same flip.
      mesh.positions.push_back(Vec3(p.x, p.y, -p.z));
      Vec3 nn = nrm.ok() && nrm.count() == n ? Vec3(normalMatrix * Vec4(Vec3(nrm.Get(i)), 0)) : Vec3(0, 1, 0);
      float len = glm::length(nn);
      // A zero normal cannot be normalised, so it becomes straight up.
      nn = len > 0 ? nn / len : Vec3(0, 1, 0);
      mesh.normals.push_back(Vec3(nn.x, nn.y, -nn.z));
      // glTF puts the texture origin at the top left; GL samples from the bottom left.
      Vec2 t = uv.ok() && uv.count() == n ? Vec2(uv.Get(i)) : Vec2(0);
      mesh.uvs.push_back(Vec2(t.x, 1 - t.y));
      mesh.colors.push_back(col.ok() && col.count() == n ? col.Get(i, Vec4(1)) : Color(1));
    }
    anyUvs |= uv.ok();
    // One primitive without usable normals is enough to have them recalculated at the end.
    allNormals &= nrm.ok() && nrm.count() == n;
    anyColors |= col.ok();

    std::vector<uint32_t> local;
    if (prim.indices >= 0) {
      AccessorReader idx(model, prim.indices);
      if (!idx.ok()) return;
      // Indices are unsigned integers by the format; any other kind (a float far out of range)
      // has no defined conversion to a vertex number.
      const int kind = idx.acc->componentType;
      if (kind != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && kind != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
          kind != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        LogErrorF("model {}: a primitive's indices are not unsigned integers; the primitive is skipped", path);
        return;
      }
      for (size_t i = 0; i < idx.count(); ++i) local.push_back(static_cast<uint32_t>(idx.Component(i, 0)));
    } else {
      // Without an index accessor the vertices themselves form triangles, three at a time in
      // order.
      for (size_t i = 0; i < n; ++i) local.push_back(static_cast<uint32_t>(i));
    }
    auto& out = byMaterial[prim.material];
    if (std::find(materialOrder.begin(), materialOrder.end(), prim.material) == materialOrder.end())
      materialOrder.push_back(prim.material);
    // Leftover indices that do not fill a triangle are ignored: 7 indices give 2 triangles.
    for (size_t t = 0; t + 2 < local.size(); t += 3) {
      // Indices are checked against this primitive's own count before the offset is added;
      // otherwise a bad one could land on another primitive's vertex.
      if (local[t] >= n || local[t + 1] >= n || local[t + 2] >= n) continue;  // damaged index
      // Negating Z mirrors the model, which turns every triangle inside out: swap two corners.
      out.push_back(first + local[t]);
      out.push_back(first + local[t + 2]);
      out.push_back(first + local[t + 1]);
    }
  }
};

}  // namespace

MeshPtr LoadGltfMesh(const std::string& file, const std::string& path) { return LoadGltfModel(file, path).mesh; }

GltfModel LoadGltfModel(const std::string& file, const std::string& path) {
  if (std::optional<GltfModel> ready = TakePrefetchedModel(file)) {
    // The prefetched model is looked up by file alone, so the name this caller uses is set here.
    ready->mesh->name = path;
    return std::move(*ready);
  }
  // Read here rather than by the library, so the size is capped before anything is parsed.
  std::string bytes, problem;
  if (!ReadResourceFile(file, bytes, problem)) {
    LogErrorF("model {}: {}: {}", path, file, problem);
    return {};
  }
  // The suffix must match exactly; any other name is parsed as JSON text. The parent folder is
  // passed on so that the library can find buffers stored in separate files.
  const bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
  return LoadGltfModelMemory(bytes, binary, std::filesystem::path(file).parent_path().string(), file, path);
}

GltfModel LoadGltfModelMemory(std::string_view bytes, bool binary, const std::string& baseDir, const std::string& file,
                              const std::string& path) {
  GltfModel out;
  tinygltf::TinyGLTF loader;
  // Only geometry and base colours are read: images are never decoded, so a model whose texture
  // is missing or in a format stb cannot read still gives its mesh.
  loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                           void*) { return true; },
                        nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // The JSON's nesting is checked before the library's parser walks it recursively.
  if (std::string problem = JsonDepthProblem(binary ? GlbJsonChunk(bytes) : bytes); !problem.empty()) {
    LogErrorF("model {}: {} is not usable glTF: its JSON is {}", path, file, problem);
    return out;
  }
  // The library takes the length as an unsigned int, so a larger size would be cut short by the
  // casts below.
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
    LogErrorF("model {}: {} is too large", path, file);
    return out;
  }
  bool ok = false;
  // An exception from the parser becomes an ordinary failed load, reported with the same message
  // as a parse error.
  try {
    ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned int>(bytes.size()), baseDir)
                : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                             baseDir);
  } catch (const std::exception& e) {
    err = e.what();
    ok = false;
  }
  if (!ok) {
    LogErrorF("model {}: {} is not valid glTF 2.0: {}", path, file, err.empty() ? warn : err);
    return out;
  }
  Builder b{model, path};
  // A file that names no default scene uses its first one.
  int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (sceneIndex < static_cast<int>(model.scenes.size())) {
    for (int root : model.scenes[static_cast<size_t>(sceneIndex)].nodes) b.Visit(root, Mat4(1), 0);
  } else {
    // No scene: every node without a parent is a root.
    std::vector<bool> isChild(model.nodes.size(), false);
    for (const auto& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[static_cast<size_t>(c)] = true;
    for (size_t i = 0; i < model.nodes.size(); ++i)
      if (!isChild[i]) b.Visit(static_cast<int>(i), Mat4(1), 0);
  }
  // Only the mesh is moved out of the builder; its triangle lists, material order and flags are
  // still read below.
  auto mesh = std::make_shared<Mesh>(std::move(b.mesh));
  // Each material's triangles become one unbroken index range: lists of 6 and 3 indices give the
  // ranges (0, 6) and (6, 3). Names and colours are pushed in the same pass, after empty lists are
  // skipped, so entry k of each belongs to submesh k.
  for (int m : b.materialOrder) {
    const auto& tris = b.byMaterial[m];
    if (tris.empty()) continue;
    mesh->submeshes.push_back(SubMesh{static_cast<uint32_t>(mesh->indices.size()), static_cast<uint32_t>(tris.size())});
    mesh->indices.insert(mesh->indices.end(), tris.begin(), tris.end());
    Color base(1);
    std::string name;
    // Triangles with no material, or with an index outside the list, keep an empty name and white.
    if (m >= 0 && m < static_cast<int>(model.materials.size())) {
      const auto& gm = model.materials[static_cast<size_t>(m)];
      name = gm.name;
      const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        base = Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                     static_cast<float>(f[3]));
    }
    out.materialNames.push_back(name);
    out.baseColors.push_back(base);
  }
  if (mesh->indices.empty()) {
    LogErrorF("model {}: {} has no triangles in its scene", path, file);
    return out;
  }
  // A single range would cover the whole index array, so the list is dropped; the name and colour
  // lists still hold their one entry.
  if (mesh->submeshes.size() == 1) mesh->submeshes.clear();
  if (!b.anyUvs) mesh->uvs.clear();
  if (!b.anyColors) mesh->colors.clear();
  mesh->name = path;
  // This has to wait until the indices are joined, since normals are worked out from the
  // triangles.
  if (!b.allNormals) mesh->RecalculateNormals();
  mesh->MarkChanged();
  out.mesh = mesh;
  return out;
}

}  // namespace engine
