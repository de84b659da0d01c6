/*
 * Exercises the copying of object trees and the loading of templates from JSON, both of which rely
 * on the fields a component has registered. One test builds a tree in code and copies it, another
 * copies a tree loaded from a file, and the last feeds the loader faulty files and reads the log.
 * Component types have to be registered before a template naming them is loaded. Callbacks are
 * observed through the shared journal, which is cleared just before the call under test.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "probe.h"
#include "temp_assets.h"

using namespace engine;
using probe::Journal;
using Strings = std::vector<std::string>;

namespace {

enum class Kind { Small, Large };

// A record nested in a component. Its reference shows that re-pointing also reaches inside
// records, not just top-level fields.
struct Stats {
  int hp = 1;
  Ref<GameObject> focus;
};

// Carries one field of each sort the copy has to handle: references to objects and components, a
// list, an enum, a record and a colour.
class Holder : public Component {
 public:
  Ref<GameObject> inside;   // points into its own tree: re-pointed in copies
  Ref<GameObject> outside;  // points elsewhere: kept
  Ref<Holder> peer;         // a component inside the tree
  std::vector<float> weights;
  Kind kind = Kind::Small;
  Stats stats;
  Color tint{1};
  int runtimeOnly = 0;  // not listed: copies start from the default
};

// Two tests call this and may share a process, so registering the same names a second time has to
// be harmless. A new Holder field must be added here too, or copies will not carry it over.
void RegisterHolder() {
  auto& reg = ComponentRegistry::Get();
  // The names stand in the order of the enumerators.
  reg.RegisterEnum<Kind>("Kind", {"Small", "Large"});
  reg.RegisterRecord<Stats>("Stats").Field("hp", &Stats::hp).Field("focus", &Stats::focus);
  reg.Register<Holder>("Holder")
      .Field("inside", &Holder::inside)
      .Field("outside", &Holder::outside)
      .Field("peer", &Holder::peer)
      .Field("weights", &Holder::weights)
      .Field("kind", &Holder::kind)
      .Field("stats", &Holder::stats)
      .Field("tint", &Holder::tint);
}

TEST(Copy, RepointsInternalReferencesKeepsExternalOnesAndCopiesEveryListedField) {
  RegisterHolder();
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  app.NewScene("S");
  GameObject* world = CreateObject("world");
  GameObject* tpl = CreateObject("Enemy");
  GameObject* arm = CreateObject("Arm", &tpl->transform());
  // Position, rotation and scale all differ from the defaults, so a copy that dropped the
  // placement would show.
  arm->transform().SetLocal({0, 1, 2}, EulerToQuat({0, 45, 0}), Vec3(3));
  auto* h = tpl->AddComponent<Holder>();
  auto* armHolder = arm->AddComponent<Holder>();
  h->inside = arm;
  h->outside = world;
  h->peer = armHolder;
  h->weights = {1, 2, 3};
  h->kind = Kind::Large;
  h->stats.hp = 7;
  h->stats.focus = arm;
  h->tint = Color(0.5f, 0.25f, 1, 1);
  // Set on the original to prove that the copy does not take it over: the clone must read 0.
  h->runtimeOnly = 42;

  // Copies the whole tree under tpl. Only the root's name gains the suffix; the child stays "Arm",
  // which is what lets the lookup by name below find it.
  GameObject* copy = Instantiate(*tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Enemy (Clone)");
  auto* ch = copy->GetComponent<Holder>();
  GameObject* copyArm = &copy->transform().Find("Arm")->gameObject();
  EXPECT_EQ(copyArm->name, "Arm");
  // Compared with the copy's own arm. A plain pointer copy would still lead to the template's arm,
  // and changing the clone would then alter the original.
  EXPECT_EQ(ch->inside.get(), copyArm);
  EXPECT_EQ(ch->outside.get(), world);
  EXPECT_EQ(ch->peer.get(), copyArm->GetComponent<Holder>());
  EXPECT_EQ(ch->stats.focus.get(), copyArm);
  EXPECT_EQ(ch->weights, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(ch->kind, Kind::Large);
  EXPECT_EQ(ch->stats.hp, 7);
  EXPECT_EQ(ch->tint, Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(ch->runtimeOnly, 0);
  EXPECT_EQ(copyArm->transform().localPosition(), Vec3(0, 1, 2));
  EXPECT_EQ(copyArm->transform().localScale(), Vec3(3));
}

TEST(Copy, KeepsTheLocalPlacementUnderAParentAndRunsCreationInsideTheCall) {
  probe::RegisterProbes();
  testing_support::TempDir assets;
  assets.Write("Enemy/Bug.json", R"({"name": "Bug", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "Probe", "label": "bug"}],
      "children": [{"name": "Half", "active": false, "components": [{"type": "Probe", "label": "half"}]}]})");
  App app(AppConfig{.assetsDir = assets.path(), .fixedFrameTime = 1.0f / 60.0f});
  app.NewScene("S");
  GameObject* parent = CreateObject("parent");
  parent->transform().SetLocalPosition({100, 0, 0});
  auto tpl = app.resources().Load<Template>("Enemy/Bug");
  ASSERT_TRUE(tpl);
  // Emptied after loading, so the journal below holds only what Instantiate itself caused.
  Journal().clear();
  GameObject* copy = Instantiate(tpl, &parent->transform());
  // No frame has been stepped yet, so both calls must have run before Instantiate returned.
  EXPECT_EQ(Journal(), (Strings{"bug.Awake", "bug.OnEnable"}));  // the inactive half waits
  EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
  // The parent is at x = 100 without rotation or scale, and the file's local x is 1, hence 101.
  EXPECT_NEAR(copy->transform().position().x, 101, 1e-4f);
  // The template itself never receives callbacks and is unchanged by the copy.
  EXPECT_EQ(tpl->root->name, "Bug");
  EXPECT_FALSE(tpl->root->activeInHierarchy());
  app.Step();
  // LateUpdate closes the frame, and the inactive child adds nothing after it.
  EXPECT_EQ(Journal().back(), "bug.LateUpdate");
}

TEST(TemplateLoad, ErrorsNameTheFileTheObjectPathAndTheField) {
  RegisterHolder();
  testing_support::TempDir assets;
  // A faulty template and the part of the log message that has to point at the fault.
  struct Case {
    const char* json;
    const char* expect;
  };
  // Misspelled keys such as "positon" must stay as they are, since the expected messages quote
  // them. Paths show how deep a message must reach: "weights[1]" is the second list element and
  // "stats.hp" a field within a record.
  const Case cases[] = {
      {R"({"name": "R", "children": [{"name": "Arm", "components": [{"type": "Holder", "kind": "Huge"}]}]})",
       "object \"R/Arm\", component Holder, field \"kind\": \"Huge\" is not a Kind"},
      {R"({"name": "R", "components": [{"type": "Holder", "colour": [1, 0, 0]}]})",
       "object \"R\", component Holder, field \"colour\": unknown field"},
      {R"({"name": "R", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
      {R"({"name": "R", "components": [{"type": "Holder", "inside": "Missing/Arm"}]})",
       "no object at path \"Missing/Arm\""},
      {R"({"name": "R", "components": [{"type": "Holder", "weights": [1, "x"]}]})",
       "field \"weights[1]\": expected a number"},
      {R"({"name": "R", "positon": [0, 0, 0]})", "field \"positon\": unknown object key"},
      {R"({"name": "R", "components": [{"type": "Holder", "stats": {"hp": 2.5}}]})",
       "field \"stats.hp\": expected a whole number"},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Resource paths carry no extension; the file is written with ".json" added. Each case gets
    // its own name and its own App, so no earlier load can influence it.
    std::string path = "Bad/Case" + std::to_string(i++);
    assets.Write(path + ".json", c.json);
    App app(AppConfig{.assetsDir = assets.path()});
    LogCapture log;
    EXPECT_FALSE(app.resources().Load<Template>(path)) << c.json;
    EXPECT_TRUE(log.Contains(path + ".json: " + std::string("object"))) << c.json;
    EXPECT_TRUE(log.Contains(c.expect)) << "missing \"" << c.expect << "\" for " << c.json;
  }
}

}  // namespace
