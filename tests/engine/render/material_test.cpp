// Materials: .mat files, properties, and the renderer's own instance against the shared one.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"
#include "tests/engine/core/temp_assets.h"

namespace {

using namespace engine;

// Checks how a material stores its values, how it is read from JSON text, and how renderers share
// it or take a private copy. The first two tests work on bare Material objects. The others build
// an App and call InstallRender before they parse, load or attach anything, and the renderer tests
// also open a scene before creating objects. Parse failures are checked from two sides: the null
// result, and a captured log line with the path given to the parser.
TEST(Material, UnsetPropertiesReadAsTheShaderDefaults) {
  Material m;
  EXPECT_EQ(m.color(), Color(1));
  EXPECT_EQ(m.GetFloat("_offset_U"), 0);
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_FALSE(m.HasProperty("_FresnelColor"));
  m.SetColor("_FresnelColor", Color(0.1f, 0.2f, 0.3f, 1));
  m.SetFloat("_offset_U", 0.25f);
  EXPECT_EQ(m.GetColor("_FresnelColor"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m.GetFloat("_offset_U"), 0.25f);
}

TEST(Material, EditsBumpTheVersionAndClonesAreIndependent) {
  auto a = Material::Create();
  a->SetColor(Color(1, 0, 0, 1));
  // Taken after the first edit, so the later comparison covers only the cloning and the edit made
  // to the clone. Neither may move this number; the next edit to the source must raise it.
  const uint64_t v = a->Version();
  auto b = a->Clone();
  b->SetColor(Color(0, 1, 0, 1));
  EXPECT_EQ(a->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(b->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(a->Version(), v);
  a->SetFloat("_offset_U", 1);
  EXPECT_GT(a->Version(), v);
}

TEST(Material, ParsesEveryKindOfValue) {
  App app;
  InstallRender(app);
  auto m = ParseMaterial(R"({"shader": "Unlit", "renderQueue": "Transparent", "blend": "Additive",
      "doubleSided": true,
      "properties": {"_Color": "#ff800040", "_FresnelColor": [0.5, 0.25, 0, 1], "_offset_U": 0.75,
                     "_Tiling": [2, 3]}})",
                         "Material/test", app.resources());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->shader, "Unlit");
  EXPECT_EQ(m->renderQueue, RenderQueue::Transparent);
  EXPECT_EQ(m->blend, BlendMode::Additive);
  EXPECT_TRUE(m->doubleSided);
  // The hex digits run red, green, blue, alpha: in #ff800040 green is 0x80, or 128 of 255, and
  // alpha is 0x40, or 64 of 255.
  EXPECT_NEAR(m->color().g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(m->color().a, 64 / 255.0f, 1e-6);
  EXPECT_EQ(m->GetColor("_FresnelColor"), Color(0.5f, 0.25f, 0, 1));
  EXPECT_EQ(m->GetFloat("_offset_U"), 0.75f);
  // A two-number array fills x and y; the rest come out as z = 0 and w = 1.
  EXPECT_EQ(m->GetVector("_Tiling"), Vec4(2, 3, 0, 1));
}

TEST(Material, BadFilesGiveNoMaterialAndALogLineNamingThePath) {
  App app;
  InstallRender(app);
  // Each text breaks one rule, and one bad value rejects the whole material. An unknown key such
  // as "colour" counts as an error too. 1e39 and 1e300 are valid JSON numbers but exceed the
  // largest float, about 3.4e38.
  const char* bad[] = {
      "not json",
      R"({"renderQueue": "Sideways"})",
      R"({"blend": 3})",
      R"({"properties": {"_Color": "#12"}})",
      R"({"properties": {"_Color": [1, "x", 0]}})",
      R"({"colour": "#ffffff"})",
      R"({"properties": {"_Glossiness": 1e39}})",
      R"({"properties": {"_Color": [1, 1e300, 0]}})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // A fresh capture for each text, so that a line logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_EQ(ParseMaterial(text, "Material/broken", app.resources()), nullptr);
    EXPECT_TRUE(log.Contains("Material/broken"));
  }
  LogCapture deep;
  // 100000 unclosed brackets: a parser that recursed once per level could exhaust the stack, so
  // this must end in an ordinary logged failure.
  EXPECT_EQ(ParseMaterial("{\"properties\": " + std::string(100000, '['), "Material/deep", app.resources()), nullptr);
  EXPECT_TRUE(deep.Contains("Material/deep"));
}

TEST(Material, LoadsFromAssetsAndIsShared) {
  // Declared before the App, so it is destroyed after it.
  testing_support::TempDir dir;
  dir.Write("Material/Blade.mat", R"({"shader": "Standard", "properties": {"_Color": "#00ff00"}})");
  dir.Write("Material/Broken.mat", "{");
  App app(AppConfig{.assetsDir = dir.path()});
  InstallRender(app);
  auto a = app.resources().Load<Material>("Material/Blade");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->color(), Color(0, 1, 0, 1));
  // Compares pointers, not contents: a second load must return the same object.
  EXPECT_EQ(app.resources().Load<Material>("Material/Blade"), a);
  LogCapture log;
  EXPECT_EQ(app.resources().Load<Material>("Material/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Material/Broken"));
}

TEST(Material, AMissingOrDamagedTextureLeavesTheSlotEmptyAndTheMaterialUsable) {
  testing_support::TempDir dir;
  dir.Write("Sprite/broken.png", "not a picture");
  App app(AppConfig{.assetsDir = dir.path()});
  InstallRender(app);
  for (const char* tex : {"Sprite/absent", "Sprite/broken"}) {
    SCOPED_TRACE(tex);
    LogCapture log;
    // Unlike a malformed colour, a texture that fails to load does not reject the material. The
    // colour beside it must survive, and the log names the texture path.
    auto m = ParseMaterial(std::string(R"({"properties": {"_Color": "#ff0000", "_MainTex": ")") + tex + "\"}}",
                           "Material/Road", app.resources());
    ASSERT_TRUE(m);  // draws untextured rather than not at all
    EXPECT_EQ(m->mainTexture(), nullptr);
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
    EXPECT_TRUE(log.Contains(tex));
  }
}

TEST(MeshRendererMaterial, OwnInstanceIsMadeOnceAndLeavesTheSharedOneAlone) {
  App app;
  InstallRender(app);
  app.NewScene("s");
  auto shared = Material::Create();
  shared->SetColor("_FresnelColor", Color(0, 0, 0, 1));
  GameObject* a = CreateObject("a");
  GameObject* b = CreateObject("b");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  ra->materials = {shared};
  rb->materials = {shared};

  // The first call puts a private instance in the renderer's slot, which is why sharedMaterial()
  // returns it afterwards, while rb still holds the original.
  MaterialPtr own = ra->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(ra->material(), own);  // made once
  own->SetColor("_FresnelColor", Color(0.7f));
  EXPECT_EQ(shared->GetColor("_FresnelColor"), Color(0, 0, 0, 1));
  EXPECT_EQ(rb->sharedMaterial(), shared);
  EXPECT_EQ(ra->sharedMaterial(), own);  // the instance now sits in the renderer's slot

  // Replacing the slot (a sky getting the level's material) makes the next instance from it.
  auto other = Material::Create("Sky");
  ra->SetSharedMaterial(other);
  EXPECT_EQ(ra->sharedMaterial(), other);
  // The shader name shows that the new instance was made from the replacement and that the earlier
  // one was not reused.
  EXPECT_EQ(ra->material()->shader, "Sky");
  EXPECT_NE(ra->material(), other);
}

// Nothing calls material() before the copy, so the slot still holds the authored pointer, and
// Instantiate must carry over that same pointer rather than a clone.
TEST(MeshRendererMaterial, CopyOfAnObjectSharesTheAuthoredMaterial) {
  App app;
  InstallRender(app);
  app.NewScene("s");
  auto shared = Material::Create();
  GameObject* a = CreateObject("a");
  a->AddComponent<MeshRenderer>()->materials = {shared};
  GameObject* copy = Instantiate(*a);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
}

}  // namespace
