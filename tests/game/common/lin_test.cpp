// The shared helpers: look-ups with their log line, hierarchy order, curves, the view test, the
// scene singletons, the pool and the two-list map.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/common/game_data.h"
#include "game/common/lin.h"
#include "game/common/object_pool.h"
#include "game/common/transform_dictionary.h"
#include "game/flow/game_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::Vec3;
using game::Lin;

// Checks the shared helpers against results worked out by hand or measured by the engine itself.
// The LinTest cases run in a scene named Helpers, opened after the fixture is up, and create the
// objects they need there. The singleton case replaces that scene halfway to see what the helper
// does once its object is gone. The TransformDictionary case needs no application and is a plain
// test.
class LinTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the next line already uses app().
    GameFixture::SetUp();
    app().NewScene("Helpers");
  }
  static std::vector<std::string> Names(const std::vector<engine::Transform*>& list) {
    std::vector<std::string> out;
    for (auto* t : list) out.push_back(t->gameObject().name);
    return out;
  }
};

TEST_F(LinTest, AMissedLookUpLogsTheTableTypeAndTheKey) {
  game::InsertionMap<int, game::LevelData> levels;
  levels[3] = game::LevelData{3, 7, 0};
  game::LevelData found;
  engine::LogCapture log;
  EXPECT_TRUE(Lin::CheckDictionary(levels, 3, found));
  EXPECT_EQ(found.mapId, 7);
  EXPECT_FALSE(Lin::CheckDictionary(levels, 21, found));
  // found still held the record of key 3 from the hit before, so the 0 proves that a miss clears
  // the output instead of leaving it alone.
  EXPECT_EQ(found.mapId, 0) << "a miss gives the empty value";
  std::map<std::string, int> items{{"Money", 5}};
  int amount = 9;
  EXPECT_FALSE(Lin::CheckDictionary(items, std::string("Gem"), amount));
  EXPECT_EQ(amount, 0);
  // Three look-ups give two lines, because a hit logs nothing.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "配置表ValueCollection中找不到键值：21");
  EXPECT_EQ(log.Lines()[1].text, "配置表ValueCollection中找不到键值：Gem");
}

TEST_F(LinTest, DescendantsComeInPreOrderAndSiblingOrderIsClamped) {
  engine::GameObject* root = engine::CreateObject("Root");
  engine::GameObject* a = engine::CreateObject("A", &root->transform());
  engine::CreateObject("A1", &a->transform());
  engine::GameObject* b = engine::CreateObject("B", &root->transform());
  std::vector<engine::Transform*> list;
  Lin::GetAllChild(list, root->transform(), true);
  // A1 stands before B because a child's whole subtree is listed before its next sibling; going
  // level by level would give A, B, A1.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Root", "A", "A1", "B"}));
  list.clear();
  Lin::GetAllChild(list, root->transform(), false);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "A1", "B"}));

  // Root has two children, so the last index is 1. Asking for 7 puts A there and B moves down to
  // 0.
  Lin::SetChildOrder(a->transform(), 7);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 0);
}

TEST_F(LinTest, AnglesAndCurves) {
  // Angles are in degrees, measured from the positive x axis: straight up is 90 and straight left
  // is 180.
  EXPECT_FLOAT_EQ(Lin::PointToAngle({0, 0}, {0, 1}), 90.0f);
  EXPECT_FLOAT_EQ(Lin::PointToAngle({0, 0}, {-1, 0}), 180.0f);
  const Vec3 p0(0, 0, 0), p1(4, 4, 0), p2(8, 0, 0), p3(8, 8, 8);
  // At 0.5 the three points weigh 1/4, 1/2 and 1/4, so x = 0 + 2 + 2 = 4 and y = 0 + 2 + 0 = 2.
  EXPECT_EQ(Lin::Bezier(p0, p1, p2, 0.5f), Vec3(4, 2, 0));
  EXPECT_EQ(Lin::Bezier(p0, p1, p2, 3.0f), p2) << "time is clamped";
  EXPECT_EQ(Lin::Bezier(p0, p1, p2, p3, -1.0f), p0);
  // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8: x = 1.5 + 3 + 1 = 5.5, y = 1.5 + 0 + 1 =
  // 2.5, z = 1.
  EXPECT_EQ(Lin::Bezier(p0, p1, p2, p3, 0.5f), Vec3(5.5f, 2.5f, 1));
  // The result is the plain cross product, not scaled to length 1: inputs of length 1 and 2 give
  // length 2.
  EXPECT_EQ(Lin::GetNormal(Vec3(1, 0, 0), Vec3(0, 2, 0)), Vec3(0, 0, 2));
}

TEST_F(LinTest, InViewportOnlyStrictlyInsideAndInFront) {
  engine::GameObject* cam = engine::CreateObject("Main Camera");
  // IsInViewport is handed the target alone, so the scene has to hold a camera that the helper can
  // find by itself.
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  engine::GameObject* target = engine::CreateObject("Target");
  struct Case {
    Vec3 at;
    bool inside;
  } cases[] = {{{0, 0, 10}, true}, {{0, 0, -10}, false}, {{100, 0, 10}, false}, {{0, 0, 0}, false}};
  for (const Case& c : cases) {
    target->transform().SetPosition(c.at);
    EXPECT_EQ(Lin::IsInViewport(target->transform()), c.inside) << c.at.x << "," << c.at.z;
  }
}

TEST_F(LinTest, TextLengthIsTheWidthTheLabelLaysOut) {
  engine::GameObject* o = engine::CreateObject("Label");
  auto* label = o->AddComponent<engine::Text>();
  label->fontSize = 40;
  for (const char* message : {"Level 12", "WWW", "1.5K"}) {
    label->SetText(message);
    const int width = Lin::CalculateLengthOfText(message, *label);
    EXPECT_GT(width, 0) << message;
    // The helper returns a whole number and the label a fraction, so they may differ by up to one
    // unit.
    EXPECT_NEAR(width, label->preferredWidth(), 1.0f) << message;
  }
  EXPECT_EQ(Lin::CalculateLengthOfText("", *label), 0);
  // Measured by UTF-16 units: the emoji is two surrogate halves, and neither has an advance.
  EXPECT_EQ(Lin::CalculateLengthOfText("A\U0001F600B", *label), Lin::CalculateLengthOfText("AB", *label));
  EXPECT_GT(Lin::CalculateLengthOfText("A\u00e9B", *label), Lin::CalculateLengthOfText("AB", *label))
      << "a character of the basic plane is one unit with its own advance";
}

TEST_F(LinTest, ASingletonIsFoundAgainAfterItsSceneWasReplaced) {
  engine::CreateObject("Manager")->AddComponent<game::GameManager>();
  // Held as a Ref because it turns false when the scene takes the object away, where a raw pointer
  // would dangle.
  engine::Ref<game::GameManager> first = &game::GameManager::Instance();
  EXPECT_EQ(first->gameObject().name, "Manager");
  app().NewScene("Next");
  EXPECT_FALSE(first);
  game::GameManager* second = &game::GameManager::Instance();
  EXPECT_EQ(second->gameObject().name, "Singleton ofGameManager") << "none in the new scene: one is made";
  // The made object must be found again by the next call; otherwise each call would add another
  // manager.
  EXPECT_EQ(&game::GameManager::Instance(), second);
}

TEST_F(LinTest, PoolReusesTheMemberReturnedLongestAgo) {
  engine::GameObject* templ = engine::CreateObject("Spark");
  game::ObjectPool pool(templ);
  engine::GameObject* a = pool.GetObject();
  engine::GameObject* b = pool.GetObject();
  ASSERT_NE(a, b);
  // b goes back before a although it was handed out later, so getting b first shows a queue. A
  // stack would give a.
  pool.RemoveObject(b);
  pool.RemoveObject(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.GetObject(), b);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(pool.GetObject(), a);
  EXPECT_NE(pool.GetObject(), templ) << "then a new copy";
}

TEST(TransformDictionaryTest, AMapSurvivesTheTwoLists) {
  game::ItemMap items{{"Money", 250}, {"Gem", -3}};
  game::TransformDictionary d(items);
  std::string error;
  auto back = game::TransformDictionary::FromJson(d.ToJson(), error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->ToDictionary(), items);
  // One entry keeps the exact text independent of the order of the items. Each key belongs to the
  // value at the same position in the other list.
  EXPECT_EQ(game::TransformDictionary(game::ItemMap{{"Money", 250}}).ToJson(), R"({"keys":["Money"],"values":[250]})");
}

}  // namespace
