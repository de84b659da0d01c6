// Templates that copy each other: a cycle (a template naming itself, or one that leads back to it)
// is refused with the chain of templates, a chain nested too deep with its own message, and a file
// with more objects than a level could hold with a count; none of them may recurse until the stack
// runs out or take minutes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/transform.h"
#include "temp_assets.h"
#include "tests/engine/core/log_match.h"

using namespace engine;

namespace {

struct TemplateFile {
  std::string name;  // under Prefab/
  std::string text;
};

struct CycleCase {
  const char* what;
  std::vector<TemplateFile> files;  // the first is loaded
  std::vector<std::string> logged;  // every piece appears in one error line
};

std::string ChildOf(const std::string& name, const std::string& tpl) {
  return R"({"name": ")" + name + R"(", "children": [{"template": "Prefab/)" + tpl + R"("}]})";
}

TEST(TemplateCycles, ACycleIsRefusedWithTheChainOfTemplates) {
  const std::vector<CycleCase> cases = {
      {"a template that lists itself as a child",
       {{"Self", ChildOf("Self", "Self")}},
       {"Prefab/Self → Prefab/Self", "a cycle"}},
      {"a template that is a copy of itself", {{"Me", R"({"template": "Prefab/Me"})"}}, {"Prefab/Me → Prefab/Me"}},
      {"two templates that list each other",
       {{"A", ChildOf("A", "B")}, {"B", ChildOf("B", "A")}},
       {"Prefab/A → Prefab/B → Prefab/A", "a cycle"}},
      {"three templates in a ring, entered from outside it",
       {{"Top", ChildOf("Top", "R1")},
        {"R1", ChildOf("R1", "R2")},
        {"R2", ChildOf("R2", "R3")},
        {"R3", ChildOf("R3", "R1")}},
       {"Prefab/Top → Prefab/R1 → Prefab/R2 → Prefab/R3 → Prefab/R1"}},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    for (const TemplateFile& f : c.files) dir.Write("Prefab/" + f.name + ".json", f.text);
    AppConfig cfg;
    cfg.assetsDir = dir.path();
    App app(cfg);
    LogCapture log;
    EXPECT_EQ(app.resources().Load<Template>("Prefab/" + c.files.front().name), nullptr);
    EXPECT_TRUE(testing_support::AnErrorHasAll(log, c.logged));
    // The refusal is not remembered as a success: asking again is refused again, not served a
    // half-built tree.
    EXPECT_EQ(app.resources().Load<Template>("Prefab/" + c.files.front().name), nullptr);
  }
}

// Templates that share a child without a cycle (a diamond) still load: only a template reached again
// while it is being built is refused, not one reached twice.
TEST(TemplateCycles, ATemplateUsedTwiceWithoutACycleLoads) {
  testing_support::TempDir dir;
  dir.Write("Prefab/Top.json",
            R"({"name": "Top", "children": [{"template": "Prefab/Left"}, {"template": "Prefab/Right"}]})");
  dir.Write("Prefab/Left.json", ChildOf("Left", "Leaf"));
  dir.Write("Prefab/Right.json", ChildOf("Right", "Leaf"));
  dir.Write("Prefab/Leaf.json", R"({"name": "Leaf"})");
  AppConfig cfg;
  cfg.assetsDir = dir.path();
  App app(cfg);
  LogCapture log;
  TemplatePtr top = app.resources().Load<Template>("Prefab/Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_NE(top->root->transform().Find("Left/Leaf"), nullptr);
  EXPECT_NE(top->root->transform().Find("Right/Leaf"), nullptr);
}

TEST(TemplateCycles, NestingHasADepthLimitWithItsOwnMessage) {
  testing_support::TempDir dir;
  // T0 → T1 → … → T{n}: no cycle, only deep.
  auto write = [&](int n) {
    for (int i = 0; i < n; ++i)
      dir.Write("Prefab/T" + std::to_string(i) + ".json", ChildOf("T", "T" + std::to_string(i + 1)));
    dir.Write("Prefab/T" + std::to_string(n) + ".json", R"({"name": "Leaf"})");
  };
  AppConfig cfg;
  cfg.assetsDir = dir.path();
  {
    write(kMaxResourceNesting - 1);
    App app(cfg);
    LogCapture log;
    EXPECT_NE(app.resources().Load<Template>("Prefab/T0"), nullptr);
    EXPECT_EQ(log.Errors(), 0);
  }
  {
    write(kMaxResourceNesting + 4);
    App app(cfg);
    LogCapture log;
    EXPECT_EQ(app.resources().Load<Template>("Prefab/T0"), nullptr);
    EXPECT_TRUE(
        testing_support::AnErrorHasAll(log, {"nested more than " + std::to_string(kMaxResourceNesting) + " deep",
                                             "Prefab/T0 → Prefab/T1"}));
    EXPECT_FALSE(testing_support::AnErrorHasAll(log, {"a cycle"}));
  }
}

std::string ManyChildren(int n, const std::string& child) {
  std::string text = R"({"name": "Many", "children": [)";
  for (int i = 0; i < n; ++i) text += (i ? "," : "") + child;
  return text + "]}";
}

// 20,000 children once took over a minute and 430 MB; such a file is refused at once, naming the
// file and the object. Copies of templates count with all their objects.
TEST(TemplateCycles, ObjectCountsHaveLimitsThatNameTheFile) {
  testing_support::TempDir dir;
  std::string hundred = R"({"name": "Hundred", "children": [)";
  for (int i = 0; i < 99; ++i) hundred += std::string(i ? "," : "") + R"({"name": "c"})";
  dir.Write("Prefab/Hundred.json", hundred + "]}");
  AppConfig cfg;
  cfg.assetsDir = dir.path();
  App app(cfg);
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> logged;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"children at the limit", ManyChildren(1000, R"({"name": "c"})"), {}, true},
      {"one child past the limit",
       ManyChildren(1001, R"({"name": "c"})"),
       {"Prefab/Many.json", "Many", "children", "1001 children, more than the 1000"},
       false},
      {"twenty thousand children", ManyChildren(20000, R"({})"), {"20000 children"}, false},
      {"few children, each a copy of a big template",
       ManyChildren(200, R"({"template": "Prefab/Hundred"})"),
       {"Prefab/Many.json", "more than 10000 objects in one file"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    TemplatePtr t = LoadTemplateText(c.text, "Prefab/Many.json", "Prefab/Many", app.resources());
    EXPECT_EQ(t != nullptr, c.loads);
    if (c.loads) {
      EXPECT_EQ(log.Errors(), 0);
    } else {
      EXPECT_TRUE(testing_support::AnErrorHasAll(log, c.logged));
    }
  }
}

}  // namespace
