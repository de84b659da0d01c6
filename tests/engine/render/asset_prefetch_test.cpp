// Decoding ahead: the pictures and models a scene reaches through its files are decoded on the
// worker, the loaders take exactly those decodes once, and what the worker cannot decode or
// nobody takes changes nothing a loader gives or logs.
#include "engine/render/asset_prefetch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/mesh.h"
#include "engine/render/png_writer.h"
#include "engine/render/render.h"
#include "tests/engine/core/temp_assets.h"

namespace {

using namespace engine;

// One triangle, its three positions and indices in an embedded buffer.
std::string TriangleModel() {
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const uint16_t idx[3] = {0, 1, 2};
  std::string bin(sizeof pos + sizeof idx, '\0');
  std::memcpy(bin.data(), pos, sizeof pos);
  std::memcpy(bin.data() + sizeof pos, idx, sizeof idx);
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  for (size_t i = 0; i < bin.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bin[i]) << 16;
    if (i + 1 < bin.size()) v |= static_cast<uint8_t>(bin[i + 1]) << 8;
    if (i + 2 < bin.size()) v |= static_cast<uint8_t>(bin[i + 2]);
    b64 += kDigits[(v >> 18) & 63];
    b64 += kDigits[(v >> 12) & 63];
    b64 += i + 1 < bin.size() ? kDigits[(v >> 6) & 63] : '=';
    b64 += i + 2 < bin.size() ? kDigits[v & 63] : '=';
  }
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "buffers": [{"uri": "data:application/octet-stream;base64,)" +
         b64 + R"(", "byteLength": 42}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
}

class AssetPrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene names a template and a material; the template names a picture, a model and a
    // picture that is damaged; the material names a second picture. "Sprite/absent" is no file.
    dir.Write("Scenes/Play.json",
              R"({"name": "Play", "objects": [{"name": "a", "components": [
                   {"type": "X", "template": "Prefab/Thing", "material": "Material/Road", "other": "Sprite/absent"}]}]})");
    dir.Write("Prefab/Thing.json",
              R"({"icon": "Sprite/icon", "model": "Model/Tri", "broken": "Sprite/broken", "again": "Prefab/Thing"})");
    dir.Write("Material/Road.mat", R"({"shader": "Standard", "properties": {"_MainTex": "Material/Tex/road"}})");
    dir.Write("Model/Tri.gltf", TriangleModel());
    dir.Write("Sprite/broken.png", "not a picture");
    dir.Write("Material/Tex/.keep", "");
    ASSERT_TRUE(WritePng(dir.path() + "/Sprite/icon.png", {255, 0, 0, 255, 0, 255, 0, 128}, 2, 1));
    ASSERT_TRUE(WritePng(dir.path() + "/Material/Tex/road.png", {1, 2, 3, 255}, 1, 1));
  }
  std::string File(const std::string& relative) const { return dir.path() + "/" + relative; }
  AssetPrefetchConfig Config() const { return {.assetsDir = dir.path(), .scenes = {"Play"}}; }

  testing_support::TempDir dir;
};

TEST_F(AssetPrefetchTest, EveryPictureAndModelTheSceneReachesIsTakenOnceAndEqualsTheLoadersOwnDecode) {
  TexturePtr ownIcon = LoadTextureFile(File("Sprite/icon.png"));
  GltfModel ownTri = LoadGltfModel(File("Model/Tri.gltf"), "Model/Tri");
  ASSERT_TRUE(ownIcon && ownTri.mesh);

  AssetPrefetch prefetch(Config());
  prefetch.WaitForWorker();
  EXPECT_EQ(prefetch.counts().decoded, 4) << "icon, road, triangle, and the damaged picture tried";

  TexturePtr icon = LoadTextureFile(File("Sprite/icon.png"));
  ASSERT_TRUE(icon);
  EXPECT_NE(icon, ownIcon);
  EXPECT_EQ(icon->pixels, ownIcon->pixels);
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->sourceFile, File("Sprite/icon.png"));
  EXPECT_TRUE(icon->releasePixelsAfterUpload);
  EXPECT_EQ(LoadTextureFile(File("Material/Tex/road.png"))->pixels, std::vector<uint8_t>({1, 2, 3, 255}));
  GltfModel tri = LoadGltfModel(File("Model/Tri.gltf"), "Model/Tri");
  ASSERT_TRUE(tri.mesh);
  EXPECT_EQ(tri.mesh->positions, ownTri.mesh->positions);
  EXPECT_EQ(tri.mesh->indices, ownTri.mesh->indices);
  EXPECT_EQ(tri.mesh->name, "Model/Tri");
  EXPECT_EQ(prefetch.counts().taken, 3);

  // Handed out once: a second load decodes for itself, so the two never share pixels.
  TexturePtr second = LoadTextureFile(File("Sprite/icon.png"));
  ASSERT_TRUE(second);
  EXPECT_NE(second, icon);
  EXPECT_EQ(second->pixels, icon->pixels);
  EXPECT_EQ(prefetch.counts().taken, 3);
}

TEST_F(AssetPrefetchTest, TheWorkerLogsNothingAndAFileItCannotDecodeIsReportedByTheLoaderAsWithout) {
  LogCapture log;
  AssetPrefetch prefetch(Config());
  prefetch.WaitForWorker();
  EXPECT_EQ(log.Lines().size(), 0u) << "the worker tried the damaged picture";
  EXPECT_EQ(LoadTextureFile(File("Sprite/broken.png")), nullptr);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("broken.png"));
}

// Finished after its worker is through, or at once while it may still be on a file.
TEST_F(AssetPrefetchTest, AfterFinishNothingIsHandedOutAndTheLoadersDecodeAsBefore) {
  for (bool waitFirst : {true, false}) {
    AssetPrefetch prefetch(Config());
    if (waitFirst) prefetch.WaitForWorker();
    prefetch.Finish();
    TexturePtr icon = LoadTextureFile(File("Sprite/icon.png"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels.size(), 8u);
    GltfModel tri = LoadGltfModel(File("Model/Tri.gltf"), "Model/Tri");
    ASSERT_TRUE(tri.mesh);
    EXPECT_EQ(tri.mesh->TriangleCount(), 1u);
    EXPECT_EQ(prefetch.counts().taken, 0) << (waitFirst ? "finished after the worker" : "finished at once");
  }
}

// Through the resources, as a scene load reaches them: the sprite and the mesh are the prefetched
// decodes, and a scene whose files name nothing decodable decodes nothing.
TEST_F(AssetPrefetchTest, ResourcesLoadedByAnAppTakeThePrefetchedDecodes) {
  App app(AppConfig{.assetsDir = dir.path()});
  InstallRender(app);
  AssetPrefetch prefetch(Config());
  prefetch.WaitForWorker();
  SpritePtr icon = app.resources().Load<Sprite>("Sprite/icon");
  MeshPtr tri = app.resources().Load<Mesh>("Model/Tri");
  ASSERT_TRUE(icon && icon->texture && tri);
  EXPECT_EQ(icon->texture->pixels.size(), 8u);
  EXPECT_EQ(tri->TriangleCount(), 1u);
  EXPECT_EQ(prefetch.counts().taken, 2);

  dir.Write("Scenes/Empty.json", R"({"name": "Empty", "objects": [{"name": "x", "tag": "Sprite/absent"}]})");
  prefetch.Finish();
  AssetPrefetch none({.assetsDir = dir.path(), .scenes = {"Empty", "Missing"}});
  none.WaitForWorker();
  EXPECT_EQ(none.counts().decoded, 0);
}

}  // namespace
