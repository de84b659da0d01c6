// The blended-screen budget: the width cap it solves for, the quads drawn under it and what a
// frame reports, with the simulation left as it was.
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/particles/detail/particle_updater.h"
#include "engine/particles/particle_renderer.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "particle_fixture.h"

using namespace particles_test;

namespace {

// Sums the squared widths after limiting each to `cap`, with a cap of 0 leaving them as they are.
// Widths 10, 20 and 50 under a cap of 20 give 100 + 400 + 400 = 900.
double SquaresCapped(const std::vector<float>& widths, float cap) {
  double sum = 0;
  for (float w : widths) {
    const double d = cap > 0 ? std::min(w, cap) : w;
    sum += d * d;
  }
  return sum;
}

struct CapCase {
  const char* what;
  std::vector<float> widths;
  double budget;
  // The cap stops here even if the squares then exceed the budget.
  float floor;
  float expected;  // 0: no cap needed
};

class WidthCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(WidthCap, IsTheWidestWidthThatKeepsTheSquaresInTheBudget) {
  const CapCase& c = GetParam();
  // The call gets its own copy, so the sum below runs over the case's widths whatever happens to
  // the argument.
  std::vector<float> widths = c.widths;
  const float cap = ParticleWidthCap(widths, c.budget, c.floor);
  EXPECT_NEAR(cap, c.expected, 1e-3f);
  // The squares fill the budget exactly only when a cap was needed and the floor did not decide
  // it: four widths of 8 at the floor of 3 sum to 36 against a budget of 4.
  if (cap > c.floor) {
    EXPECT_NEAR(SquaresCapped(c.widths, cap), c.budget, c.budget * 1e-5);
  }
}

// Uncapped, 10, 20 and 30 sum to 1400, so that budget needs no cap. For four equal widths, 4L² =
// 64 gives 4, while 4L² = 4 would give 1 and the floor of 3 wins.
INSTANTIATE_TEST_SUITE_P(Cases, WidthCap,
                         ::testing::Values(CapCase{"fits as they are", {10, 20, 30}, 1400, 1, 0},
                                           CapCase{"exactly at the budget", {10, 20, 30}, 1400, 1, 0},
                                           // 100 + 400 + L² = 900: only the widest is capped, at 20.
                                           CapCase{"one wide among narrow ones", {10, 20, 50}, 900, 1, 20},
                                           // Two capped: 100 + 2L² = 600, L = √250, between 10 and 20.
                                           CapCase{"the cap falls between two widths", {10, 20, 50}, 600, 1, 15.8114f},
                                           CapCase{"all equal share alike", {8, 8, 8, 8}, 64, 1, 4},
                                           CapCase{"the floor holds past the budget", {8, 8, 8, 8}, 4, 3, 3},
                                           CapCase{"nothing to draw", {}, 0, 2, 0}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, so spaces are replaced.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

class Budget : public ParticleScene {
 protected:
  void SetUp() override {
    ParticleScene::SetUp();
    // A fixed size makes one screen 200 × 100 = 20,000 pixels, the number the budgets below are
    // measured against.
    Screen::SetSize(200, 100);
    GameObject* cam = CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
  }

  // `count` still particles of `size` spread across the view `distance` ahead.
  ParticleSystemRenderer* Still(int count, float size, float distance) {
    GameObject* o = CreateObject("Still");
    o->transform().SetPosition({0, 0, distance});
    auto* s = o->AddComponent<ParticleSystem>();
    s->playOnAwake = false;
    s->useAutoRandomSeed = false;
    s->rateOverTime = 0;
    // With no steady rate and equal minimum and maximum, this one burst emits exactly `count`
    // particles.
    s->bursts = {{.time = 0, .minCount = count, .maxCount = count}};
    s->startSpeed = 0;
    s->startSize = size;
    s->startLifetime = 10;
    // No thickness along z, so the particles share one distance from the camera.
    s->shape = {.type = ParticleShapeType::Box, .boxSize = Vec3(1, 1, 0)};
    s->Play();
    return o->AddComponent<ParticleSystemRenderer>();
  }

  float PixelsPerUnitAt(float distance) const {
    // For a perspective projection, element [1][1] scales height over distance to a half-screen of
    // 1, so half the pixel height turns it into pixels. Only its size matters, not the sign of the
    // y axis.
    return std::fabs(camera->projectionMatrix()[1][1]) * camera->pixelHeight() * 0.5f / distance;
  }

  static float QuadWidth(const Mesh& m, int i, const Quat& rotation) {
    // Each particle owns four consecutive vertices; the edge from corner 0 to corner 3 is measured
    // along the camera's right axis.
    return glm::dot(m.positions[4 * i + 3] - m.positions[4 * i], rotation * Vec3(1, 0, 0));
  }

  Camera* camera = nullptr;
};

TEST_F(Budget, NearQuadsShrinkToFitAndFarOnesKeepTheirSize) {
  // Near: large on screen; far: a few pixels. Together well over a screen.
  ParticleSystemRenderer* near = Still(100, 1.0f, 3);
  ParticleSystemRenderer* far = Still(40, 0.05f, 20);
  app.Run(2);
  // A copy, because it is compared with the numbers of a later frame.
  const ParticleFrameStats open = GetParticleFrameStats(app);
  const double picture = 200.0 * 100.0;
  ASSERT_GT(open.screenPixels, 2 * picture) << "the fixture must be over the budget to test it";
  EXPECT_EQ(open.drawnPixels, open.screenPixels);
  EXPECT_EQ(open.maxWidthPixels, 0);
  EXPECT_EQ(open.particles, 140);
  const std::vector<Particle> before = near->GetComponent<ParticleSystem>()->particles();

  SetParticleBudget(app, {.maxScreens = 0.5f, .minPixels = 2});
  app.Run(1);
  const ParticleFrameStats& capped = GetParticleFrameStats(app);
  EXPECT_EQ(capped.screenPixels, open.screenPixels) << "the budget changes what is drawn, not what is simulated";
  EXPECT_NEAR(static_cast<double>(capped.drawnPixels), 0.5 * picture, 0.01 * picture);
  EXPECT_NEAR(capped.screens, 0.5f, 0.01f);
  EXPECT_GT(capped.screensAsSimulated, 2.0f);
  const float cap = capped.maxWidthPixels;
  // Above the floor of 2 pixels, so the budget alone set the cap and the drawn area can meet it.
  ASSERT_GT(cap, 2);

  const Quat rotation = camera->transform().rotation();
  const ParticleSystem& nearSystem = *near->GetComponent<ParticleSystem>();
  for (int i = 0; i < nearSystem.particleCount(); ++i) {
    EXPECT_EQ(nearSystem.particles()[i].size, before[static_cast<size_t>(i)].size);
    const Vec3 world = near->transform().TransformPoint(nearSystem.particles()[i].position);
    // Under a perspective projection, clip-space w is the depth in front of the camera, which
    // turns the scale at distance 1 into the scale at this particle.
    const float w = (camera->viewProjectionMatrix() * Vec4(world, 1)).w;
    EXPECT_NEAR(QuadWidth(*near->mesh(), i, rotation) * PixelsPerUnitAt(1) / w, cap, 0.01f * cap);
  }
  const ParticleSystem& farSystem = *far->GetComponent<ParticleSystem>();
  for (int i = 0; i < farSystem.particleCount(); ++i)
    EXPECT_NEAR(QuadWidth(*far->mesh(), i, rotation), farSystem.particles()[i].size, 1e-5f)
        << "a quad narrower than the cap keeps its size";

  SetParticleBudget(app, {});
  app.Run(1);
  EXPECT_EQ(GetParticleFrameStats(app).drawnPixels, GetParticleFrameStats(app).screenPixels);
  EXPECT_NEAR(QuadWidth(*near->mesh(), 0, rotation), 1.0f, 1e-5f) << "without a budget every quad is as simulated";
}

TEST_F(Budget, QuadsBehindTheCameraCountForNothingAndKeepTheirSize) {
  ParticleSystemRenderer* behind = Still(10, 2.0f, -4);
  // A budget of 200 pixels, tight enough that these quads would shrink if they were counted.
  SetParticleBudget(app, {.maxScreens = 0.01f, .minPixels = 1});
  app.Run(1);
  EXPECT_EQ(GetParticleFrameStats(app).screenPixels, 0);
  EXPECT_EQ(GetParticleFrameStats(app).maxWidthPixels, 0);
  EXPECT_NEAR(QuadWidth(*behind->mesh(), 0, camera->transform().rotation()), 2.0f, 1e-5f);
}

}  // namespace
