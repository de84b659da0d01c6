// Files damaged by accident or on purpose: each is refused with a message naming the file and
// what is wrong, never a crash, and a damaged preference store loses only its bad entries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "temp_assets.h"
#include "tests/engine/core/log_match.h"

using namespace engine;

namespace {

const std::string kFixtures = SC_TEST_FIXTURES "/damaged";

std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// An object "name" that is not a text used to escape the loader as a JSON type error.
TEST(DamagedFiles, AnObjectNameThatIsNotTextIsALoadErrorNamingTheField) {
  AppConfig cfg;
  cfg.assetsDir = kFixtures;
  App app(cfg);
  LogCapture log;
  std::shared_ptr<Template> tpl =
      LoadTemplateFile(kFixtures + "/object_name_number.json", "object_name_number", app.resources());
  EXPECT_EQ(tpl, nullptr);
  EXPECT_TRUE(testing_support::AnErrorHas(log, {"object_name_number", "name", "expected a text", "number 7"}));

  for (const char* scene : {R"({"objects": [{"name": {"a": 1}}]})",
                            R"({"objects": [{"name": "A", "components": [{"type": "X", "enabled": "yes"}]}]})",
                            R"({"objects": [{"layer": 4294967297}]})", R"({"objects": [{"scale": 1e39}]})"}) {
    SCOPED_TRACE(scene);
    LogCapture each;
    EXPECT_EQ(LoadSceneText(scene, "Scenes/Bad.json", "Bad", app.resources()), nullptr);
    EXPECT_TRUE(testing_support::AnErrorHas(each, {"Bad"}));
  }
}

// A value nested 100,000 deep used to overflow the stack as soon as anything walked it (dumping it
// into an error message, copying it). It is refused before it is parsed.
TEST(DamagedFiles, DeepNestingIsRefusedBeforeAnythingWalksIt) {
  AppConfig cfg;
  cfg.assetsDir = kFixtures;
  App app(cfg);
  const std::string deep = R"({"objects": [{"name": "A", "position": )" + Nested(100000) + "}]}";
  LogCapture log;
  EXPECT_EQ(LoadSceneText(deep, "Scenes/Deep.json", "Deep", app.resources()), nullptr);
  EXPECT_TRUE(testing_support::AnErrorHas(log, {"Scenes/Deep.json", "nested more than"}));

  nlohmann::json out;
  std::string error;
  EXPECT_TRUE(ParseJsonText(Nested(kJsonMaxDepth), out, error)) << error;
  EXPECT_FALSE(ParseJsonText(Nested(kJsonMaxDepth + 1), out, error));
  // Brackets inside strings do not count; escaped quotes do not end a string.
  EXPECT_TRUE(ParseJsonText("[\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"]", out, error))
      << error;
  EXPECT_FALSE(ParseJsonText("[1e309]", out, error));
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  EXPECT_TRUE(out.is_null());
}

std::string AsideFile(const testing_support::TempDir& dir) {
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) return e.path().filename().string();
  return {};
}

// One bad entry costs only itself: the other entries load, the file as it was is kept aside with
// the bad entry in it, and the next save writes the store without it.
TEST(DamagedFiles, APrefsEntryThatCannotBeReadIsSetAsideAlone) {
  struct Case {
    const char* entry;
    const char* why;
  };
  const Case cases[] = {
      {R"({"int": 4294967298})", "outside the 32-bit range"},
      {R"({"int": -2147483649})", "outside the 32-bit range"},
      {R"({"int": 18446744073709551615})", "outside the 32-bit range"},
      {R"({"int": "3"})", "not a whole number"},
      {R"({"float": null})", "not a number"},
      {R"({"float": 1e39})", "outside the float range"},
      {R"({"string": 5})", "not a text"},
      {R"({"bool": true})", "is not"},
      {R"([1])", "is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    testing_support::TempDir dir;
    const std::string text = std::string(R"({"entries": {"Level": {"int": 7}, "Bad": )") + c.entry +
                             R"(, "data_center": {"string": "{\"keys\":[\"Money\"],\"values\":[250]}"}}})";
    dir.Write("prefs.json", text);
    LogCapture log;
    PrefStore s(dir.path());
    EXPECT_EQ(s.GetInt("Level", 1), 7);
    EXPECT_EQ(s.GetString("data_center"), R"({"keys":["Money"],"values":[250]})");
    EXPECT_FALSE(s.HasKey("Bad"));
    const std::string aside = AsideFile(dir);
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(dir.Read(aside), text);
    EXPECT_TRUE(testing_support::AnErrorHas(log, {"\"Bad\"", c.why, aside}));
    ASSERT_TRUE(s.Save());
    LogCapture again;
    PrefStore reread(dir.path());
    EXPECT_EQ(again.Errors(), 0);
    EXPECT_EQ(reread.GetInt("Level", 1), 7);
    EXPECT_EQ(dir.Read(aside), text);
  }
}

// A float the store could not read back is refused where it is set, so a save never writes it.
TEST(DamagedFiles, APrefsStoreNeverWritesAFloatItWouldRefuse) {
  testing_support::TempDir dir;
  PrefStore s(dir.path());
  s.SetFloat("Volume", 0.25f);
  LogCapture log;
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
    s.SetFloat("Volume", bad);
  EXPECT_EQ(log.Count("SetFloat(\"Volume\""), 3);
  EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 0.25f);
  ASSERT_TRUE(s.Save());
  LogCapture reload;
  PrefStore again(dir.path());
  EXPECT_EQ(reload.Errors(), 0);
  EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.25f);
  EXPECT_TRUE(AsideFile(dir).empty());
}

}  // namespace
