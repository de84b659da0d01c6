// Telling a software rasteriser from a GPU by its renderer string, and the default render scale
// that follows from it.
#include "engine/render/detail/gl.h"
#include "engine/render/render.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

TEST(SoftwareRendererTest, NamesOfSoftwareRasterisersAreKnownAndGpusAreNot) {
  struct Case {
    const char* name;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"Adreno (TM) 640", false},
      {"Mali-G78", false},
      {"WebKit WebGL", false},  // a page's masked name: treated as a GPU
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(gl::IsSoftwareRenderer(c.name), c.software) << (c.name ? c.name : "(null)");
}

using DefaultScaleTest = RenderFixture;

TEST_F(DefaultScaleTest, DefaultRenderScaleIsLowerOnASoftwareRendererAndOneWithoutARenderer) {
  const bool software = gl::RendererIsSoftware();
  EXPECT_FLOAT_EQ(DefaultRenderScale(*app), software ? kSoftwareRenderScale : 1.0f);
  EXPECT_LT(kSoftwareRenderScale, 1.0f);
  DetachRenderer(*app);
  EXPECT_FLOAT_EQ(DefaultRenderScale(*app), 1.0f);
}

}  // namespace
}  // namespace render_test
