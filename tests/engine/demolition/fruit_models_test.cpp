// The finale's real fruit models slice into closed pieces: authored meshes bring seams, split
// vertices and uneven triangles that generated shapes do not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/mesh.h"
#include "engine/demolition/slicer.h"
#include "engine/render/render.h"
#include "mesh_checks.h"

namespace demolition_test {
namespace {

using namespace engine;

class FruitModels : public ::testing::TestWithParam<const char*> {};

TEST_P(FruitModels, SliceIntoClosedPiecesThroughTheMiddleAndOffIt) {
  App app(AppConfig{.assetsDir = SC_ASSETS_DIR});
  InstallRender(app);
  MeshPtr fruit = app.resources().Load<Mesh>(GetParam());
  ASSERT_TRUE(fruit) << GetParam();
  const bool closedInput = IsClosed(*fruit);
  const Bounds b = fruit->GetBounds();
  SliceWorkspace ws;
  SlicePieces out;
  for (const SlicePlane& plane : {SlicePlane{b.Center(), Vec3(0, 1, 0)}, SlicePlane{b.Center(), Vec3(1, 0.3f, -0.2f)},
                                  SlicePlane{b.Center() + Vec3(0, b.Size().y * 0.3f, 0), Vec3(0.2f, 1, 0.5f)}}) {
    ASSERT_EQ(SliceMesh(*fruit, plane, out, ws), SliceResult::Sliced);
    if (!closedInput) continue;  // an open model gives open pieces; only no crash is owed
    EXPECT_TRUE(IsClosed(out.front));
    EXPECT_TRUE(IsClosed(out.back));
    EXPECT_NEAR(out.front.Volume() + out.back.Volume(), fruit->Volume(), 1e-4 * std::fabs(fruit->Volume()));
  }
  EXPECT_TRUE(closedInput) << GetParam() << " is not closed: its pieces cannot be either";
}

INSTANTIATE_TEST_SUITE_P(Finale, FruitModels,
                         ::testing::Values("Model/Fruit/Apple", "Model/Fruit/Orange", "Model/Fruit/Lemon",
                                           "Model/Fruit/Pear", "Model/Fruit/Plum"));

}  // namespace
}  // namespace demolition_test
