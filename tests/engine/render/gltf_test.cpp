// glTF models as Mesh resources, from small files the test writes itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/core/objects.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"
#include "tests/engine/core/temp_assets.h"

namespace {

using namespace engine;

// Two triangles in one buffer: floats for 6 positions, then 6 uint16 indices (3 per primitive).
std::string TwoTriangleBuffer() {
  const float pos[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0,   // first: in the z = 0 plane
                         0, 0, 2, 1, 0, 2, 0, 1, 2};  // second: at z = 2
  const uint16_t idx[6] = {0, 1, 2, 0, 1, 2};         // each primitive indexes its own positions
  std::string bin(sizeof pos + sizeof idx, '\0');
  std::memcpy(bin.data(), pos, sizeof pos);
  std::memcpy(bin.data() + sizeof pos, idx, sizeof idx);
  return bin;
}

const char* kModel = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [10, 0, 0]}],
  "materials": [{"name": "blade", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0, 1]}}, {"name": "handle"}],
  "meshes": [{"primitives": [
    {"attributes": {"POSITION": 0}, "indices": 2, "material": 0},
    {"attributes": {"POSITION": 1}, "indices": 3, "material": 1}]}],
  "buffers": [{"uri": "Blade.bin", "byteLength": 84}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 72},
                  {"buffer": 0, "byteOffset": 72, "byteLength": 12}],
  "accessors": [
    {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,2], "max": [1,1,2]},
    {"bufferView": 1, "byteOffset": 0, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 1, "byteOffset": 6, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

class GltfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Model/Blade.gltf", kModel);
    dir.Write("Model/Blade.bin", TwoTriangleBuffer());
    dir.Write("Model/Broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [");
    dir.Write("Model/Empty.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}]})");
    app = std::make_unique<App>(AppConfig{.assetsDir = dir.path()});
    InstallRender(*app);
  }
  testing_support::TempDir dir;
  std::unique_ptr<App> app;
};

TEST_F(GltfTest, PrimitivesBecomeSubmeshesPlacedByTheirNode) {
  MeshPtr m = app->resources().Load<Mesh>("Model/Blade");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->positions.size(), 6u);
  ASSERT_EQ(m->SubMeshCount(), 2);
  EXPECT_EQ(m->GetSubMesh(0).indexCount, 3u);
  EXPECT_EQ(m->GetSubMesh(1).firstIndex, 3u);
  // Node translation applied; glTF's +Z towards the viewer becomes the engine's −Z.
  EXPECT_EQ(m->positions[1], Vec3(11, 0, 0));
  EXPECT_EQ(m->positions[3], Vec3(10, 0, -2));
  EXPECT_EQ(m->GetBounds().min, Vec3(10, 0, -2));
  // Without normals in the file they are made from the triangles.
  EXPECT_EQ(m->normals.size(), 6u);
  EXPECT_EQ(m->Version(), app->resources().Load<Mesh>("Model/Blade")->Version());  // cached
}

TEST_F(GltfTest, MirroringTheAxisKeepsTrianglesFacingTheSameWay) {
  // The first triangle faces +Z in the file (counter-clockwise seen from +Z). Mirrored into the
  // engine's space it must face −Z, and the engine's meshes (Quad, Cube) have
  // cross(b − a, c − a) along their outward side: so that cross must point to −Z.
  MeshPtr m = app->resources().Load<Mesh>("Model/Blade");
  ASSERT_TRUE(m);
  Vec3 a = m->positions[m->indices[0]], b = m->positions[m->indices[1]], c = m->positions[m->indices[2]];
  EXPECT_LT(glm::cross(b - a, c - a).z, 0);
  MeshPtr quad = primitives::Quad();  // faces −Z by its contract
  Vec3 qa = quad->positions[quad->indices[0]], qb = quad->positions[quad->indices[1]],
       qc = quad->positions[quad->indices[2]];
  EXPECT_LT(glm::cross(qb - qa, qc - qa).z, 0);
}

TEST_F(GltfTest, ADamagedOrMissingTextureImageStillGivesTheMesh) {
  std::string withImage = kModel;
  withImage.insert(withImage.rfind('}'),
                   R"(, "images": [{"uri": "damaged.png"}, {"uri": "nowhere.png"}], "textures": [{"source": 0}])");
  dir.Write("Model/Textured.gltf", withImage);
  dir.Write("Model/damaged.png", "not a picture");
  MeshPtr m = app->resources().Load<Mesh>("Model/Textured");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->positions.size(), 6u);
}

// A binary model with the quantised attributes the game's models are stored in: signed-byte
// normals padded to four bytes (KHR_mesh_quantization), 16-bit texture coordinates and 8-bit
// colours, all normalised, read back as the floats they stand for.
std::string Glb(const std::string& json, const std::string& bin) {
  std::string text = json;
  while (text.size() % 4) text += ' ';
  std::string data = bin;
  while (data.size() % 4) data += '\0';
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  return "glTF" + u32(2) + u32(static_cast<uint32_t>(28 + text.size() + data.size())) +
         u32(static_cast<uint32_t>(text.size())) + "JSON" + text + u32(static_cast<uint32_t>(data.size())) +
         std::string("BIN\0", 4) + data;
}

TEST_F(GltfTest, QuantisedBinaryModelReadsBackAsFloats) {
  std::string bin;
  auto put = [&bin](const void* p, size_t n) { bin.append(static_cast<const char*>(p), n); };
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const int8_t nrm[12] = {0, 127, 0, 0, 0, -127, 0, 0, 0, 0, 127, 0};  // x, y, z, pad
  const uint16_t uv[6] = {0, 0, 65535, 0, 0, 32768};
  const uint8_t col[12] = {255, 0, 0, 255, 0, 255, 0, 128, 51, 102, 153, 255};
  const uint16_t idx[4] = {0, 1, 2, 0};
  put(pos, sizeof pos);  // 0 .. 36
  put(nrm, sizeof nrm);  // 36 .. 48
  put(uv, sizeof uv);    // 48 .. 60
  put(col, sizeof col);  // 60 .. 72
  put(idx, sizeof idx);  // 72 .. 80 (the last index is padding)
  const std::string json = R"({"asset": {"version": "2.0"},
    "extensionsUsed": ["KHR_mesh_quantization"], "extensionsRequired": ["KHR_mesh_quantization"],
    "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 3},
                                "indices": 4}]}],
    "buffers": [{"byteLength": 80}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": 12, "byteStride": 4},
                    {"buffer": 0, "byteOffset": 48, "byteLength": 12},
                    {"buffer": 0, "byteOffset": 60, "byteLength": 12},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 8}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
      {"bufferView": 1, "componentType": 5120, "normalized": true, "count": 3, "type": "VEC3"},
      {"bufferView": 2, "componentType": 5123, "normalized": true, "count": 3, "type": "VEC2"},
      {"bufferView": 3, "componentType": 5121, "normalized": true, "count": 3, "type": "VEC4"},
      {"bufferView": 4, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
  dir.Write("Model/Small.glb", Glb(json, bin));
  LogCapture log;
  MeshPtr m = app->resources().Load<Mesh>("Model/Small");
  ASSERT_TRUE(m);
  EXPECT_EQ(log.Errors(), 0);
  ASSERT_EQ(m->normals.size(), 3u);
  // Z is negated on load (the glTF frame is mirrored).
  EXPECT_NEAR(glm::distance(m->normals[0], Vec3(0, 1, 0)), 0, 1e-6);
  EXPECT_NEAR(glm::distance(m->normals[1], Vec3(0, -1, 0)), 0, 1e-6);
  EXPECT_NEAR(glm::distance(m->normals[2], Vec3(0, 0, -1)), 0, 1e-6);
  ASSERT_EQ(m->uvs.size(), 3u);  // glTF's v runs down, GL's up
  EXPECT_NEAR(glm::distance(m->uvs[1], Vec2(1, 1)), 0, 1e-6);
  EXPECT_NEAR(glm::distance(m->uvs[2], Vec2(0, 1 - 32768.0f / 65535.0f)), 0, 1e-6);
  ASSERT_EQ(m->colors.size(), 3u);
  EXPECT_NEAR(m->colors[1].a, 128.0f / 255.0f, 1e-6);
  EXPECT_NEAR(m->colors[2].g, 0.4f, 1e-6);
  EXPECT_EQ(m->indices.size(), 3u);
}

TEST_F(GltfTest, BadFilesAreEmptyWithALogLineNamingThePath) {
  for (const char* path : {"Model/Broken", "Model/Empty"}) {
    LogCapture log;
    EXPECT_EQ(app->resources().Load<Mesh>(path), nullptr) << path;
    EXPECT_TRUE(log.Contains(path)) << path;
  }
}

// An accessor whose count is near 2^64 used to wrap the bounds check round to a small number and
// read far past its 36-byte buffer; offsets past the buffer and views past their buffer likewise.
TEST_F(GltfTest, CountsAndOffsetsNearTheTopOfTheRangeCannotReadPastTheBuffer) {
  std::filesystem::copy_file(SC_TEST_FIXTURES "/damaged/huge_count.gltf", dir.path() + "/Model/Huge.gltf");
  // Found by the fuzzer: float indices far outside the unsigned range.
  std::filesystem::copy_file(SC_TEST_FIXTURES "/damaged/gltf_float_indices.gltf",
                             dir.path() + "/Model/FloatIndices.gltf");
  std::string farView = kModel;
  farView.replace(farView.find(R"("byteOffset": 72, "byteLength": 12)"), 34,
                  R"("byteOffset": 18446744073709551610, "byteLength": 12)");
  dir.Write("Model/FarView.gltf", farView);
  std::string farAccessor = kModel;
  farAccessor.replace(farAccessor.find(R"("byteOffset": 36,)"), 17, R"("byteOffset": 18446744073709551604,)");
  dir.Write("Model/FarAccessor.gltf", farAccessor);
  dir.Write("Model/Deep.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"extras\": " + std::string(100000, '[') +
                                   std::string(100000, ']') + "}");
  for (const char* path : {"Model/Huge", "Model/FarView", "Model/FarAccessor", "Model/Deep", "Model/FloatIndices"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    MeshPtr m = app->resources().Load<Mesh>(path);
    if (m) {
      // What is left must be the part of the model that lies inside its buffer.
      EXPECT_LE(m->positions.size(), 6u);
      for (uint32_t i : m->indices) EXPECT_LT(i, m->positions.size());
    }
    EXPECT_TRUE(m == nullptr || log.Errors() == 0);
  }
}

TEST_F(GltfTest, ModelIsATemplateWithTheMeshOnAChild) {
  dir.Write("Prefab/Plain.json", R"({"name": "Plain"})");
  TemplatePtr t = app->resources().Load<Template>("Model/Blade");
  ASSERT_TRUE(t);
  app->NewScene("s");
  GameObject* copy = Instantiate(t);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "Blade (Clone)");
  EXPECT_EQ(copy->GetComponent<MeshRenderer>(), nullptr);  // the root carries nothing to restyle
  auto* renderer = copy->GetComponentInChildren<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_NE(&renderer->gameObject(), copy);
  ASSERT_EQ(renderer->materials.size(), 2u);
  EXPECT_EQ(renderer->materials[0]->color(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(renderer->materials[1]->color(), Color(1));
  EXPECT_EQ(renderer->GetComponent<MeshFilter>()->mesh, app->resources().Load<Mesh>("Model/Blade"));
  // JSON templates still load through the same kind.
  TemplatePtr plain = app->resources().Load<Template>("Prefab/Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->root->name, "Plain");
}

TEST_F(GltfTest, BuiltinMeshesAreResources) {
  for (const char* name :
       {"Builtin/Cube", "Builtin/Sphere", "Builtin/Capsule", "Builtin/Cylinder", "Builtin/Plane", "Builtin/Quad"}) {
    MeshPtr m = app->resources().Load<Mesh>(name);
    ASSERT_TRUE(m) << name;
    EXPECT_GT(m->TriangleCount(), 0u) << name;
  }
}

}  // namespace
