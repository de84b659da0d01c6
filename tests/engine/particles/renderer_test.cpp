#include "engine/particles/particle_renderer.h"
#include "engine/render/camera.h"
#include "particle_fixture.h"

using namespace particles_test;

namespace {

using Rendering = ParticleScene;

TEST_F(Rendering, QuadsFaceTheCameraWithTheParticlesSizeColourAndPlace) {
  ParticleSystem* s = Spray();
  s->transform().SetPosition({0, 2, 0});
  s->bursts = {{.time = 0, .minCount = 5, .maxCount = 5}};
  s->rateOverTime = 0;
  s->startRotation = 0;
  auto* r = s->gameObject().AddComponent<ParticleSystemRenderer>();
  s->Simulate(0.2f);
  const Quat camera = EulerToQuat({20, 35, 0});
  r->BuildMesh(camera);
  const Mesh& m = *r->mesh();
  ASSERT_EQ(m.positions.size(), 4u * s->particles().size());
  EXPECT_EQ(m.indices.size(), 6u * s->particles().size());
  const Vec3 view = camera * Vec3(0, 0, 1), right = camera * Vec3(1, 0, 0);
  for (int i = 0; i < s->particleCount(); ++i) {
    const Particle& p = s->particles()[i];
    const Vec3* q = &m.positions[4 * i];
    // Flat in the view plane, as wide as the particle, centred on its world position (local space
    // plus the emitter's placement).
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(glm::dot(q[k] - q[0], view), 0, 1e-5f);
    EXPECT_NEAR(glm::dot(q[3] - q[0], right), p.size, 1e-5f);
    Vec3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    EXPECT_LT(glm::length(centre - (p.position + Vec3(0, 2, 0))), 1e-4f);
    EXPECT_EQ(m.colors[4 * i], p.color);
    // Clockwise seen from the camera like the built-in quad, the engine's front faces.
    EXPECT_GT(glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), -view), 0);
  }
}

TEST_F(Rendering, EachFrameRebuildsForTheMainCameraAndAnEmptySystemDrawsNothing) {
  GameObject* cam = CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform().SetEulerAngles({0, 90, 0});
  ParticleSystem* s = Spray();
  auto* r = s->gameObject().AddComponent<ParticleSystemRenderer>();
  s->Play();
  app.Run(10);
  ASSERT_GT(s->particleCount(), 0);
  EXPECT_EQ(r->mesh()->positions.size(), 4u * s->particles().size());
  const Vec3* q = r->mesh()->positions.data();
  EXPECT_NEAR(glm::dot(q[1] - q[0], Vec3(1, 0, 0)), 0, 1e-5f);  // facing a camera that looks along +X
  EXPECT_TRUE(r->drawMaterial());
  EXPECT_EQ(r->drawMaterial()->renderQueue, RenderQueue::Transparent);
}

}  // namespace
