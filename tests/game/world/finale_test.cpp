// The finale: fifteen waves of thirteen fruit thrown up, gravity lowered, the level won.
#include <glm/geometric.hpp>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/demolition/demolishable.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/common/constants.h"
#include "game/flow/level_scene.h"
#include "game/world/blade_reach.h"
#include "game/world/end.h"
#include "game/world/fruit_tumble.h"
#include "game/world/player.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vec3;

// Most tests start the finale directly with StartCreateFruits instead of playing up to it, then
// watch the fruit that appear as children of the End object.
class Finale : public world_test::WorldFixture {
 protected:
  // Dereferences the scene manager and its end unchecked, so a level must be loaded before the
  // call.
  game::End& End() { return *game::GameSceneManager::TryInstance()->end; }
  // Looks at direct children only and in child order. The layer and the rigidbody together tell
  // fruit from the other children, such as the stage. The list is a snapshot: fruit made later
  // need a new call.
  std::vector<engine::GameObject*> Fruits() {
    std::vector<engine::GameObject*> out;
    engine::Transform& t = End().transform();
    for (int i = 0; i < t.childCount(); ++i) {
      engine::GameObject& c = t.GetChild(i)->gameObject();
      if (c.layer == game::Layer::CUT_OBJECT && c.GetComponent<engine::Rigidbody>()) out.push_back(&c);
    }
    return out;
  }
};

TEST_F(Finale, FifteenWavesOfThirteenFromTheMiddleOfTheSegment) {
  LoadLevel(1);
  game::End& end = End();
  const Vec3 a = end.createPoint1->transform().position();
  const Vec3 b = end.createPoint2->transform().position();
  end.StartCreateFruits();
  const double start = engine::Time::Now();
  std::set<engine::GameObject*> seen;
  int waves = 0;
  // Stepping frame by frame for 2.5 s leaves room for all fifteen waves after the first half
  // second, and a sixteenth within that time would be counted too.
  while (engine::Time::Now() - start < 2.5) {
    Step();
    int fresh = 0;
    for (engine::GameObject* f : Fruits()) {
      // insert reports false for a fruit met in an earlier frame, so each one is measured once, in
      // the frame it appears.
      if (!seen.insert(f).second) continue;
      ++fresh;
      // Seen in the frame it was made, before physics has moved it.
      const Vec3 p = f->transform().position() + Vec3(0, 1, 0);
      // Adding 1 to y undoes the drop below the segment. t is then the projection on it, 0 at
      // createPoint1 and 1 at createPoint2, so 0.2 to 0.8 is its middle part.
      const float t = glm::dot(p - a, b - a) / glm::dot(b - a, b - a);
      EXPECT_GE(t, 0.2f - 1e-4f);
      EXPECT_LE(t, 0.8f + 1e-4f);
      // The projection alone would accept a point beside the segment; the leftover distance has to
      // vanish as well.
      EXPECT_NEAR(glm::length(a + (b - a) * t - p), 0, 1e-3f) << "on the segment, one unit below it";
      // Turns an Euler angle such as 330 into -30, so the range can be checked as one interval
      // around zero.
      const float tilt = engine::DeltaAngle(0, f->transform().localEulerAngles().z);
      EXPECT_GE(tilt, -30.001f);
      EXPECT_LE(tilt, 29.001f);
    }
    // Frames without new fruit are not waves. Two waves landing in the same frame would show as 26
    // and fail.
    if (fresh > 0) {
      EXPECT_EQ(fresh, 13) << "a wave is thirteen fruit at once";
      if (waves == 0) {
        EXPECT_NEAR(engine::Time::Now() - start, 0.5, 0.02) << "the first wave comes after half a second";
      }
      ++waves;
    }
  }
  EXPECT_EQ(waves, 15);
  // 15 × 13 = 195, counted by the End object and by the run record apart from the children seen
  // above.
  EXPECT_EQ(end.launched(), 195);
  EXPECT_EQ(game::RunRecord::Current().fruitsLaunched, 195);
}

TEST_F(Finale, GravityDropsOnceAfterFiveSecondsAndTheLevelIsWonAfterTheLastWave) {
  LoadLevel(1);
  End().StartCreateFruits();
  // The checks fall at 4.9, 5.1, 7.4 and 8.0 s after the start, on either side of the gravity
  // change at 5 s and of the win.
  StepSeconds(4.9f);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -9.81f);
  StepSeconds(0.2f);
  // -9.81 × 0.7 = -6.867; a second drop would give about -4.81, which the later check would catch.
  EXPECT_NEAR(engine::Physics::gravity().y, -6.867f, 1e-4f);
  StepSeconds(2.3f);
  EXPECT_EQ(gm()->gp, game::GamePhase::Prepare) << "not won before about 7.7 s";
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -6.867f) << "gravity changes once";
  StepSeconds(0.6f);
  EXPECT_EQ(gm()->gp, game::GamePhase::GameOver) << "won although no fruit was touched";
}

TEST_F(Finale, LaunchIsNineHundredUpwardsScaledOnlyForShortSteps) {
  // Momentum is force × step. At 0.02 s that is 900 × 0.02 = 18. At 0.01 s the force is doubled,
  // 1800 × 0.01 = 18. At 0.04 s it is not reduced, so 900 × 0.04 = 36.
  struct Case {
    float step;
    float momentum;  // upward momentum the launch gives in its step
  } cases[] = {{0.01f, 18}, {0.02f, 18}, {0.04f, 36}};
  for (const Case& c : cases) {
    LoadLevel(1);
    engine::Time::SetFixedDeltaTime(c.step);
    // Launched well clear of the ground, so no contact acts in the first step.
    for (auto* p : {End().createPoint1.get(), End().createPoint2.get()})
      p->transform().SetPosition(p->transform().position() + Vec3(0, 5, 0));
    End().StartCreateFruits();
    while (End().launched() == 0) Step();
    engine::GameObject* fruit = Fruits().front();
    auto& body = *fruit->GetComponent<engine::Rigidbody>();
    // fixedTime moves only when physics runs, so waiting for it to change stops at the first frame
    // in which the launch force has acted.
    const double before = app().time().fixedTime;
    while (app().time().fixedTime == before) Step();
    const double stepped = app().time().fixedTime - before;

    // One frame may run several physics steps. Gravity acts in all of them, so its share over the
    // whole elapsed time is taken out before multiplying by the mass.
    const float launched = (body.velocity.y - engine::Physics::gravity().y * static_cast<float>(stepped)) * body.mass;
    EXPECT_NEAR(launched, c.momentum, 0.25f) << "step " << c.step;
  }
  // The fixed step is a global setting and would otherwise stay at 0.04 for whatever runs next.
  engine::Time::SetFixedDeltaTime(0.02f);
}

// Needs no level: ChooseForceIndex takes its random source as a callable and the remembered index
// by reference, so scripted draws replace chance.
TEST(FinaleForce, AnIndexEqualToTheLastIsRedrawnTenTimesAtMostAndOnlyADifferentOneIsRemembered) {
  // Each script holds the first draw and then the redraws. In the fourth case the first draw and
  // nine redraws equal 0; the tenth redraw, 2, is returned as it is, and the remembered index
  // stays 0.
  struct Case {
    const char* what;
    int last;
    std::vector<int> draws;
    int chosen;
    int lastAfter;
  } cases[] = {
      {"a first draw that differs", 0, {2}, 2, 2},
      {"equal twice, then different", 1, {1, 1, 3}, 3, 3},
      {"the ninth redraw is still checked", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 1},
      {"the tenth redraw is used unchecked and not remembered", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 2, 0},
      {"the tenth redraw may equal the last", 3, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 3, 3},
  };
  for (const Case& c : cases) {
    size_t used = 0;
    int last = c.last;
    // A draw past the end of the script yields -1, which differs from every remembered index and
    // so would be returned, failing the check on the chosen one.
    const int chosen = game::ChooseForceIndex(last, [&] { return used < c.draws.size() ? c.draws[used++] : -1; });
    EXPECT_EQ(chosen, c.chosen) << c.what;
    EXPECT_EQ(last, c.lastAfter) << c.what;
    EXPECT_EQ(used, c.draws.size()) << c.what << ": every scripted draw and no more";
  }
}

TEST_F(Finale, EachFruitOfAWaveTumblesOnItsOwnAndTheWaveFansOutInHeight) {
  StartLevel(1);
  End().StartCreateFruits();
  StepSeconds(0.52f);  // the first wave is up
  std::vector<engine::GameObject*> wave = Fruits();
  ASSERT_EQ(wave.size(), 13u);
  // Spin about x and drag are paired, so two fruit count as alike only when both values are equal;
  // a set as large as the wave means no pair repeats.
  std::set<std::pair<float, float>> spins;
  for (engine::GameObject* f : wave) {
    auto* body = f->GetComponent<engine::Rigidbody>();
    auto* tumble = f->GetComponent<game::FruitTumble>();
    ASSERT_NE(tumble, nullptr) << "the fruit templates carry their tumble";
    EXPECT_GE(glm::length(body->angularVelocity), tumble->minSpin - 1e-3f);
    EXPECT_GE(body->drag, tumble->minDrag);
    EXPECT_LE(body->drag, tumble->maxDrag);
    spins.insert({body->angularVelocity.x, body->drag});
  }
  EXPECT_EQ(spins.size(), wave.size()) << "no two fruit of a wave alike";
  StepSeconds(1.0f);
  // Starting from extremes beyond any height here lets the first fruit set both bounds.
  float lo = 1e9f, hi = -1e9f;
  for (engine::GameObject* f : wave) {
    lo = std::min(lo, f->transform().position().y);
    hi = std::max(hi, f->transform().position().y);
  }
  EXPECT_GT(hi - lo, 0.5f) << "a second up, the wave is no longer one row";
}

TEST_F(Finale, TheBladesBodyCutsAFruitTheThinWedgeMisses) {
  // The second pass is the control: with the body's collider off the same fruit must stay whole,
  // which proves that the wedge did not do the cutting in the first.
  for (bool reach : {true, false}) {
    SCOPED_TRACE(reach ? "with the blade's body" : "wedge alone");
    StartLevel(1);
    game::Player& p = *player();
    p.isForward = false;
    engine::Transform* holder = p.BladeHolder();
    ASSERT_NE(holder, nullptr);
    engine::Transform* box = holder->Find("Reach");
    ASSERT_NE(box, nullptr);
    for (int l = 0; l < engine::Physics::kLayerCount; ++l)
      ASSERT_EQ(engine::Physics::GetIgnoreLayerCollision(box->gameObject().layer, l), l != game::Layer::CUT_OBJECT)
          << "the blade's body meets finale fruit only (layer " << l << ")";
    // Only the collider is switched off. The Reach object stays, because its transform still
    // places the fruit below.
    if (!reach) box->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
    // Over the middle of the steel, clear of the wedge's sheet (0.02 under the blade's plane) but
    // inside the blade's body.
    auto templ = app().resources().Load<engine::Template>("Prefab/Fruit/Apple");
    engine::GameObject* fruit = engine::Instantiate(templ);
    // The blade's body ignores every other layer, so without this the fruit would pass through it.
    fruit->layer = game::Layer::CUT_OBJECT;
    auto* body = fruit->AddComponent<engine::Rigidbody>();
    // Within 0.1 s gravity would pull the fruit down about 0.05, enough to reach the wedge's sheet
    // and spoil the control pass.
    body->useGravity = false;
    // The broken original is destroyed at the end of its frame: held by reference, it reads empty.
    engine::Ref<engine::Demolishable> breaks = fruit->AddComponent<engine::Demolishable>();
    const float radius = 0.342f;
    const float halfThickness = 0.07f * holder->lossyScale().y;
    // The fruit's lowest point is halfThickness - 0.08 above the blade's plane. Above 0.1 this
    // leaves at least 0.02, plus the 0.02 down to the wedge's sheet.
    ASSERT_GT(halfThickness, 0.1f);
    const engine::Vec3 midSteel = box->TransformPoint(engine::Vec3(0, 0, 0.55f));
    fruit->transform().SetPosition(midSteel + engine::Vec3(0, halfThickness + radius - 0.08f, 0));
    StepSeconds(0.1f);
    // An empty reference means the fruit broke and is already destroyed, so it counts as cut.
    EXPECT_EQ(!breaks || breaks->broken(), reach);
    Relaunch();
  }
}

// Under the stage the road's collider loses the triangles the solid stage encloses (the drawn road
// keeps them), and nothing a piece can reach changes: on the stage it rests on the stage's top,
// past its rim it lands on the road.
TEST_F(Finale, TheRoadUnderTheStageLeavesItsColliderAndPiecesStillLandOnBoth) {
  LoadLevel(1);
  game::End& end = End();
  engine::Transform* level = end.transform().parent();
  ASSERT_NE(level, nullptr);
  engine::Transform* roadAt = level->Find("plane/PathCreate");
  engine::Transform* stageAt = end.transform().Find("Stage");
  ASSERT_TRUE(roadAt && stageAt);
  auto* road = roadAt->gameObject().GetComponent<engine::MeshCollider>();
  auto* stage = stageAt->gameObject().GetComponent<engine::CylinderCollider>();
  auto* drawn = roadAt->gameObject().GetComponent<engine::MeshFilter>();
  ASSERT_TRUE(road && stage && drawn && road->mesh);
  // Both counts are taken before StartCreateFruits, since that call is what removes the collider's
  // triangles.
  const size_t before = road->mesh->TriangleCount();
  const size_t drawnBefore = drawn->mesh->TriangleCount();

  end.StartCreateFruits();
  ASSERT_LT(road->mesh->TriangleCount(), before) << "the road runs on under level 1's stage";
  EXPECT_EQ(drawn->mesh->TriangleCount(), drawnBefore);
  // Collider and drawing must hold separate meshes after the call, or trimming one would cut a
  // hole in the visible road.
  EXPECT_NE(drawn->mesh, road->mesh);
  const engine::Transform& rt = road->transform();
  for (size_t t = 0; t < road->mesh->indices.size(); t += 3) {
    int inside = 0;
    // Each vertex goes from road space through world space into the stage's own space, where the
    // cylinder test is a radius in x and z and half the height in y.
    for (size_t k = 0; k < 3; ++k) {
      const Vec3 p = stage->transform().InverseTransformPoint(
                         rt.TransformPoint(road->mesh->positions[road->mesh->indices[t + k]])) -
                     stage->center;
      inside += std::sqrt(p.x * p.x + p.z * p.z) <= stage->radius && std::fabs(p.y) <= stage->height * 0.5f;
    }
    // A triangle with one or two corners inside crosses the stage's surface and has to stay; only
    // those with all three inside are gone.
    ASSERT_LT(inside, 3) << "triangle " << t / 3 << " lies inside the stage";
  }

  // The stage's top, and the middle of the road's top a little past the stage's rim (the road's
  // cross-sections are rings of 8 vertices, the first two its top corners).
  const Vec3 centre = stage->transform().TransformPoint(stage->center);
  // Adds the collider's own height in world units, which relies on the stage standing upright and
  // unscaled.
  const float top = centre.y + stage->height * 0.5f;
  std::optional<Vec3> pastRim;
  const auto& ring = drawn->mesh->positions;
  // Walks the drawn mesh, which keeps all its rings, and stops at the first one whose top middle
  // lies 0.8 to 1.6 past the rim.
  for (size_t i = 0; i + 1 < ring.size() && !pastRim; i += 8) {
    const Vec3 mid = rt.TransformPoint((ring[i] + ring[i + 1]) * 0.5f);
    const float d = glm::length(Vec3(mid.x - centre.x, 0, mid.z - centre.z));
    if (d > stage->radius + 0.8f && d < stage->radius + 1.6f) pastRim = mid;
  }
  ASSERT_TRUE(pastRim) << "the road goes on past the stage";
  // The piece is a box with sides of 0.2, so at rest its centre lies 0.1 above the surface; the
  // final checks add that.
  auto drop = [&](Vec3 at) {
    engine::GameObject* piece = engine::CreateObject("Piece");
    piece->layer = game::Layer::CUT_OBJECT;
    piece->transform().SetPosition(at);
    piece->AddComponent<engine::BoxCollider>()->size = Vec3(0.2f);
    piece->AddComponent<engine::Rigidbody>();
    return piece;
  };
  engine::GameObject* onStage = drop(centre + Vec3(1.5f, 1.0f, 0.5f));
  engine::GameObject* onRoad = drop(*pastRim + Vec3(0, 1.0f, 0));
  // Both pieces fall and settle within these 120 frames.
  Step(120);
  EXPECT_NEAR(onStage->transform().position().y, top + 0.1f, 0.03f);
  EXPECT_NEAR(onRoad->transform().position().y, pastRim->y + 0.1f, 0.03f);
}

}  // namespace
