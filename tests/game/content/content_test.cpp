// The authored play-world content loads through the engine and has the structure the game's
// components look for: levels with a road, obstacle places, gains, the settlement trigger and the
// finale; obstacle templates with their halves; whole finale fruit; the player and world templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/demolition/demolition.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particles.h"
#include "engine/path/path.h"
#include "engine/path/path_creator.h"
#include "engine/path/road_mesh_creator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/flow/camera_depth_mode.h"
#include "game/flow/camera_manager.h"
#include "game/flow/level_scene.h"
#include "game/world/arm_collider.h"
#include "game/world/effect_manager.h"
#include "game/world/end.h"
#include "game/world/gain.h"
#include "game/world/obstacle.h"
#include "game/world/player.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Loads the authored templates by path and inspects their objects and components directly, mostly
// without placing them in a scene; the test of the first ten levels loads the play scene instead.
// Load records a failure and still returns, so callers test the template again and either move on
// to the next one or stop. Children and Walk flatten a hierarchy where a component or tag may sit
// at any depth. This constant sets how many numbered level templates are visited, starting from 1.
constexpr int kLevelTemplates = 8;

// Template paths of the obstacle kinds, in the order the level scene's list holds them.
const std::vector<std::string> kObstacleTemplates = {"Prefab/Obstacle/Crate",      "Prefab/Obstacle/Enemy",
                                                     "Prefab/Obstacle/Match",      "Prefab/Obstacle/Bomb",
                                                     "Prefab/Obstacle/Spider",     "Prefab/Obstacle/Cockroach",
                                                     "Prefab/Obstacle/Watermelon", "Prefab/Obstacle/MoneyBag",
                                                     "Prefab/Obstacle/CashStacks", "Prefab/Obstacle/Bust"};

class ContentTest : public game_test::GameFixture {
 protected:
  // The modules whose component types the content names; installing twice is harmless, so this
  // holds whether or not the game's own install already covers them.
  void SetUp() override {
    // The fixture has to be set up before the installs, because they register into its app().
    GameFixture::SetUp();
    engine::InstallAnim(app());
    engine::InstallAudio(app());
    engine::InstallRender(app());
    engine::InstallPath(app());
    engine::InstallUI(app());
    engine::InstallParticles(app());
    engine::InstallDemolition(app());
  }
  // Uses EXPECT because a function that returns a value cannot use the fatal ASSERT. The result
  // may therefore be null or have no root, and callers have to check it before following it.
  engine::TemplatePtr Load(const std::string& path) {
    auto t = app().resources().Load<engine::Template>(path);
    EXPECT_TRUE(t && t->root) << path << " did not load (see the log for the file, object and field)";
    return t;
  }
  static std::vector<GameObject*> Children(const GameObject& o) {
    std::vector<GameObject*> out;
    for (int i = 0; i < o.transform().childCount(); ++i) out.push_back(&o.transform().GetChild(i)->gameObject());
    return out;
  }
  // Lists o first and then each child's subtree in sibling order. It appends, so out should start
  // empty when one tree is wanted.
  static void Walk(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : Children(o)) Walk(*c, out);
  }
};

TEST_F(ContentTest, EveryLevelTemplateHasRoadPlacesGainsTriggerAndFinale) {
  for (int level = 1; level <= kLevelTemplates; ++level) {
    SCOPED_TRACE("Level_" + std::to_string(level));
    auto tpl = Load("Level/Level_" + std::to_string(level));
    // Load has already recorded the failure, so going on here costs nothing and lets the remaining
    // levels be checked in the same run.
    if (!tpl || !tpl->root) continue;
    GameObject& root = *tpl->root;

    Transform* road = root.transform().Find("plane/PathCreate");
    ASSERT_NE(road, nullptr);
    auto* path = road->gameObject().GetComponent<engine::PathCreator>();
    ASSERT_NE(path, nullptr);
    EXPECT_NE(road->gameObject().GetComponent<engine::RoadMeshCreator>(), nullptr);
    const float length = path->length();
    EXPECT_GT(length, 150.0f);

    Transform* places = root.transform().Find("Obstacle");
    ASSERT_NE(places, nullptr);
    EXPECT_GE(places->childCount(), 15);
    EXPECT_LE(places->childCount(), 40);
    // Every place lies on the road, between the start point (10 units in) and the settlement trigger.
    for (GameObject* place : Children(places->gameObject())) {
      const engine::Vec3 p = place->transform().position();
      // The place is projected onto the road: first the distance along the path nearest to it,
      // then the point at that distance. The gap between the two points is how far the place lies
      // off the road, height included.
      const float d = path->GetClosestDistanceAlongPath(p);
      // Stop holds a distance at the ends of the road instead of wrapping round, so a place near
      // the finish is not compared with the start.
      const engine::Vec3 onRoad = path->GetPointAtDistance(d, engine::EndOfPathInstruction::Stop);
      EXPECT_LT(glm::length(p - onRoad), 3.0f) << place->name;
      // With the start point 10 units in, this leaves the runner at least 5 units of road before
      // the first obstacle.
      EXPECT_GT(d, 15.0f) << place->name;
    }

    std::vector<GameObject*> all;
    Walk(root, all);
    // A set, because the question is which amounts occur and not how often; the range is checked
    // once the whole level has been walked.
    std::set<int> amounts;
    int settlements = 0;
    GameObject* settlement = nullptr;
    for (GameObject* o : all) {
      // Gains are found by component and then checked for their tag, so a gain with a wrong tag is
      // reported instead of being passed over.
      if (auto* g = o->GetComponent<game::Gain>()) {
        EXPECT_EQ(o->tag, "gain");
        // On the road, within the blade's reach of the runner, who keeps to the road's middle.
        const engine::Vec3 p = o->transform().position();
        const engine::Vec3 onRoad =
            path->GetPointAtDistance(path->GetClosestDistanceAlongPath(p), engine::EndOfPathInstruction::Stop);
        EXPECT_LT(glm::length(p - onRoad), 3.0f) << o->name;
        EXPECT_NE(o->GetComponent<engine::Collider>(), nullptr);
        amounts.insert(g->amount);
      }
      // The settlement trigger is found by tag alone. If there were several, the last would be
      // kept, but the count below fails in that case.
      if (o->tag == "game_settlement") {
        ++settlements;
        settlement = o;
        auto* c = o->GetComponent<engine::Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger);
      }
    }
    EXPECT_EQ(settlements, 1);
    // Without this check a level with no gains would pass, since the range loop would have nothing
    // to look at.
    EXPECT_FALSE(amounts.empty());
    for (int a : amounts) {
      EXPECT_GE(a, 1);
      EXPECT_LE(a, 3);
    }

    Transform* endT = root.transform().Find("End");
    ASSERT_NE(endT, nullptr);
    auto* end = endT->gameObject().GetComponent<game::End>();
    ASSERT_NE(end, nullptr);
    ASSERT_NE(endT->Find("CutPoint"), nullptr);
    ASSERT_TRUE(end->createPoint1 && end->createPoint2);
    // Both points must sit under this End, so that they move with it when the level is placed or
    // the finale is shifted.
    EXPECT_TRUE(end->createPoint1->transform().IsChildOf(*endT));
    EXPECT_TRUE(end->createPoint2->transform().IsChildOf(*endT));
    EXPECT_GE(end->fruits.size(), 4u);
    // The trigger comes near the end of the road, before the cutting point.
    if (settlement) {
      // Both positions become distances along the road, which keeps their order meaningful on
      // bends, where straight-line distances would mislead.
      const float dTrigger = path->GetClosestDistanceAlongPath(settlement->transform().position());
      const float dCut = path->GetClosestDistanceAlongPath(endT->Find("CutPoint")->position());
      // On a road 200 units long the trigger has to lie beyond 150, and the cutting point between
      // the trigger and 200.
      EXPECT_GT(dTrigger, length * 0.75f);
      EXPECT_LT(dTrigger, dCut);
      EXPECT_LE(dCut, length);
    }
  }
}

TEST_F(ContentTest, RoadsDifferInShapeWithCurvesAndHills) {
  // Three figures that together describe a road well enough to tell two levels apart.
  struct Shape {
    float turn = 0;   // the largest heading change over 40 units of road, degrees
    float climb = 0;  // highest minus lowest point
    float length = 0;
  };
  std::vector<Shape> shapes;
  for (int level = 1; level <= kLevelTemplates; ++level) {
    auto tpl = Load("Level/Level_" + std::to_string(level));
    if (!tpl || !tpl->root) continue;
    auto* path = tpl->root->transform().Find("plane/PathCreate")->gameObject().GetComponent<engine::PathCreator>();
    ASSERT_NE(path, nullptr);
    Shape s;
    s.length = path->length();
    // The limits start far outside the expected heights, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (float d = 0; d <= s.length; d += 2.0f) {
      const engine::Vec3 p = path->GetPointAtDistance(d, engine::EndOfPathInstruction::Stop);
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
      // The last 40 units have no point far enough ahead to compare headings with. The height was
      // already taken above, so they still count towards the climb.
      if (d + 40.0f > s.length) continue;
      engine::Vec3 a = path->GetDirectionAtDistance(d, engine::EndOfPathInstruction::Stop);
      engine::Vec3 b = path->GetDirectionAtDistance(d + 40.0f, engine::EndOfPathInstruction::Stop);
      // Dropping the height leaves the compass heading, so a hill on a straight road does not
      // count as a curve.
      a.y = b.y = 0;
      const float c = glm::dot(glm::normalize(a), glm::normalize(b));
      // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
      // NaN, hence the clamp. The angle has no sign, so left and right bends count alike.
      s.turn = std::max(s.turn, glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f))));
    }
    s.climb = hi - lo;
    shapes.push_back(s);
  }
  // A level that did not load adds no shape, and then index i would no longer stand for Level_(i +
  // 1) in the messages below.
  ASSERT_EQ(shapes.size(), static_cast<size_t>(kLevelTemplates));
  int hilly = 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_GT(shapes[i].turn, 30.0f) << "Level_" << i + 1 << " has no real curve";
    if (shapes[i].climb >= 2.0f) ++hilly;
    // Starting j below i compares each pair once. Two roads count as repeats when length, turn and
    // climb are all close, so a clear difference in one of them is enough.
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(std::abs(shapes[i].length - shapes[j].length) < 0.5f &&
                   std::abs(shapes[i].turn - shapes[j].turn) < 1.0f &&
                   std::abs(shapes[i].climb - shapes[j].climb) < 0.1f)
          << "Level_" << i + 1 << " repeats Level_" << j + 1;
  }
  // With eight levels, at least four must climb 2 units or more.
  EXPECT_GE(hilly, kLevelTemplates / 2);
}

TEST_F(ContentTest, ObstacleTemplatesHaveTheirHalvesOrPiecePairs) {
  // Collects the type of each template, so that the size check at the end fails if two templates
  // share one.
  std::set<game::ObstacleType> kinds;
  for (const std::string& path : kObstacleTemplates) {
    SCOPED_TRACE(path);
    auto tpl = Load(path);
    if (!tpl || !tpl->root) continue;
    GameObject& root = *tpl->root;
    auto* obstacle = root.GetComponent<game::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    kinds.insert(obstacle->obstacleType);
    EXPECT_EQ(root.tag, "obstacle");
    auto* collider = root.GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger);
    // Fatal, because children 0 and 1 are fetched next. Their order matters: the first two
    // children are the halves, or the groups of pieces.
    ASSERT_GE(root.transform().childCount(), 2);
    GameObject& first = root.transform().GetChild(0)->gameObject();
    GameObject& second = root.transform().GetChild(1)->gameObject();
    // What a half or piece needs: a mesh to show, a collider, and a body that is kinematic so that
    // gravity and forces do not move it while the obstacle is whole.
    auto kinematicBody = [](GameObject& o) {
      auto* rb = o.GetComponent<engine::Rigidbody>();
      return rb && rb->isKinematic && o.GetComponent<engine::MeshRenderer>() && o.GetComponent<engine::Collider>();
    };
    // For this type the first two children are groups of pieces rather than halves. The groups
    // must have equal counts, so that each piece on one side has a partner on the other.
    if (obstacle->obstacleType == game::ObstacleType::Cash) {
      ASSERT_GE(first.transform().childCount(), 2);
      EXPECT_EQ(first.transform().childCount(), second.transform().childCount());
      for (GameObject* piece : Children(first)) EXPECT_TRUE(kinematicBody(*piece)) << piece->name;
      for (GameObject* piece : Children(second)) EXPECT_TRUE(kinematicBody(*piece)) << piece->name;
    } else {
      EXPECT_TRUE(kinematicBody(first));
      EXPECT_TRUE(kinematicBody(second));
      // The first half (thrown upwards) is the upper one.
      EXPECT_GT(first.transform().localPosition().y, second.transform().localPosition().y);
    }
  }
  EXPECT_EQ(kinds.size(), kObstacleTemplates.size());
}

TEST_F(ContentTest, LevelsOneToTenMeetTenDifferentKinds) {
  // The play scene's level builder holds the obstacle templates; level n gets entry (n − 1) mod size.
  if (!app().resources().Exists("Scenes/PlayScene.json")) GTEST_SKIP() << "no play scene yet";
  ASSERT_TRUE(LoadScene("PlayScene"));
  auto* builder = Find<game::GameSceneManager>();
  ASSERT_NE(builder, nullptr);
  // Fatal, because the size is the divisor of the remainder below.
  ASSERT_FALSE(builder->obstacles.empty());
  std::set<game::ObstacleType> kinds;
  for (int level = 1; level <= 10; ++level) {
    // Level 1 takes entry 0 and level 10 entry 9. With eight entries level 9 would come back to
    // entry 0, and the kinds counted at the end would fall short of ten.
    const auto& tpl = builder->obstacles[(level - 1) % builder->obstacles.size()];
    ASSERT_TRUE(tpl && tpl->root);
    auto* o = tpl->root->GetComponent<game::Obstacle>();
    ASSERT_NE(o, nullptr);
    kinds.insert(o->obstacleType);
  }
  EXPECT_EQ(kinds.size(), 10u);
  EXPECT_GE(builder->skys.size(), 3u);
}

TEST_F(ContentTest, FinaleFruitAreWholeFruitWithoutBodyObstacleOrTag) {
  auto level = Load("Level/Level_1");
  ASSERT_TRUE(level && level->root);
  auto* end = level->root->transform().Find("End")->gameObject().GetComponent<game::End>();
  ASSERT_NE(end, nullptr);
  std::set<std::string> distinct;
  for (const auto& fruit : end->fruits) {
    ASSERT_TRUE(fruit && fruit->root);
    GameObject& f = *fruit->root;
    // The list may name the same fruit more than once, so variety is counted by object name.
    distinct.insert(f.name);
    EXPECT_EQ(f.tag, "Untagged");
    EXPECT_EQ(f.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(f.GetComponent<game::Obstacle>(), nullptr);
    EXPECT_NE(f.GetComponent<engine::Collider>(), nullptr);
    // One mesh and no children: the fruit is a single solid, unlike the obstacle templates, which
    // come already divided into halves or pieces.
    EXPECT_EQ(f.GetComponents<engine::MeshFilter>().size(), 1u);
    EXPECT_EQ(f.transform().childCount(), 0);
  }
  EXPECT_GE(distinct.size(), 4u);
}

TEST_F(ContentTest, PlayerTemplateHasBodyArmBladeAndCameraRig) {
  auto tpl = Load("Prefab/Player");
  ASSERT_TRUE(tpl && tpl->root);
  GameObject& player = *tpl->root;
  EXPECT_EQ(player.tag, "Player");
  auto* p = player.GetComponent<game::Player>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->darwSpeed, 180.0f);
  auto* rb = player.GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->isKinematic);
  ASSERT_NE(player.GetComponent<engine::Collider>(), nullptr);
  // The player's own collider is a trigger while those of the obstacles are not, so changing
  // either side alters how the two meet.
  EXPECT_TRUE(player.GetComponent<engine::Collider>()->isTrigger);

  Transform* model = player.transform().Find("ModelParent/Model");
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
  Transform* arm = player.transform().Find("ArmParent/Arm");
  ASSERT_NE(arm, nullptr);
  // The holder and the blade are reached by index and not by name, so each has to stay the first
  // child of its parent.
  Transform* holder = arm->GetChild(0);
  ASSERT_NE(holder, nullptr);
  // The scale must be the same on all three axes; an uneven one would distort the blade as it
  // turns.
  EXPECT_FLOAT_EQ(holder->localScale().x, 3.0f);
  EXPECT_FLOAT_EQ(holder->localScale().y, 3.0f);
  EXPECT_FLOAT_EQ(holder->localScale().z, 3.0f);
  Transform* blade = holder->GetChild(0);
  ASSERT_NE(blade, nullptr);
  auto* renderer = blade->gameObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_FresnelColor"));
  auto* armCollider = arm->gameObject().GetComponent<game::ArmCollider>();
  ASSERT_NE(armCollider, nullptr);
  ASSERT_TRUE(armCollider->knifeTop);
  // The tip has to hang below the holder, so that it follows the blade's movement and its scale.
  EXPECT_TRUE(armCollider->knifeTop->transform().IsChildOf(*holder));
  // The tip is at the far end of the blade: farther from the pivot than the blade holder.
  EXPECT_GT(glm::length(armCollider->knifeTop->transform().position() - arm->position()), 2.5f);

  std::vector<GameObject*> all;
  Walk(player, all);
  int cameras = 0;
  for (GameObject* o : all) {
    if (!o->GetComponent<engine::Camera>()) continue;
    ++cameras;
    EXPECT_FLOAT_EQ(o->GetComponent<engine::Camera>()->fieldOfView, 50.0f);
    EXPECT_NE(o->GetComponent<game::CameraManager>(), nullptr);
    EXPECT_NE(o->GetComponent<game::CameraDepthMode>(), nullptr);
    // From the camera upwards there is a parent, then the root of the rig, then the player. Both
    // levels between are needed, and an extra one breaks the check below.
    Transform* parent = o->transform().parent();
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(parent->parent(), nullptr);
    EXPECT_EQ(parent->parent()->parent(), &player.transform());  // the rig's root is a child of the player
    // The direct parent adds no offset of its own, so the camera's place comes from its own
    // position and the rig's root.
    EXPECT_EQ(parent->localPosition(), engine::Vec3(0));
  }
  // The checks in the loop run just for objects that have a camera, so a player without one would
  // pass if this count were missing.
  EXPECT_EQ(cameras, 1);
}

TEST_F(ContentTest, WorldTemplateHasLightSkyAndGround) {
  auto tpl = Load("Prefab/World");
  ASSERT_TRUE(tpl && tpl->root);
  GameObject& world = *tpl->root;
  ASSERT_NE(world.transform().Find("Ground"), nullptr);
  Transform* sky = world.transform().Find("Sky");
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(sky->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
  // The sky materials are numbered from 1, like the level templates.
  for (int i = 1; i <= 3; ++i) {
    auto m = app().resources().Load<engine::Material>("Material/Sky_" + std::to_string(i));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Sky");
  }
}

TEST_F(ContentTest, EachCutEffectIsAParticleTemplateThatEndsWithinItsThreeSeconds) {
  for (const char* name : {"Effect/Knife", "Effect/Cockroach", "Effect/Cucumber", "Effect/Cash", "Effect/MuskHead"}) {
    SCOPED_TRACE(name);
    auto tpl = Load(name);
    if (!tpl || !tpl->root) continue;
    auto systems = tpl->root->GetComponentsInChildren<engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    for (engine::ParticleSystem* ps : systems) {
      // A looping system would not end, and the sum of times checked below would then mean
      // nothing.
      EXPECT_FALSE(ps->looping);
      EXPECT_TRUE(ps->playOnAwake);
      // The last particle can be born at the end of the duration and still live its longest
      // lifetime. A duration of 1 with lifetimes up to 2 just fits into the three seconds.
      EXPECT_LE(ps->duration + ps->startLifetime.max, 3.0f) << "still visible when the pool takes it back";
      auto* r = ps->gameObject().GetComponent<engine::ParticleSystemRenderer>();
      ASSERT_NE(r, nullptr);
      ASSERT_NE(r->material, nullptr);
      EXPECT_NE(r->material->mainTexture(), nullptr);
    }
  }
  // The world's effect manager points at these five.
  auto world = Load("Prefab/World");
  ASSERT_TRUE(world && world->root);
  auto* manager = world->root->GetComponentInChildren<game::EffectManager>(true);
  ASSERT_NE(manager, nullptr);
  // Pointers to the manager's own fields, so the loop reads the references as they are. The
  // reference is tested before its root, because an unset one has no root to look at.
  for (const auto* t : {&manager->knife, &manager->cockroach, &manager->cucumber, &manager->cash, &manager->muskHead})
    EXPECT_TRUE(*t && (*t)->root);
}

}  // namespace
