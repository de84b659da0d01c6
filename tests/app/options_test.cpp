// The command line's --scene option: a scene name of letters, digits and '_' is taken as given;
// anything else is a usage error (status 2) that names the option, and the usage text lists it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "parse_args.h"

namespace {

// One row of the table. A refused row leaves scene empty, and the loop compares scene only when
// exitCode is negative.
struct SceneCase {
  std::vector<std::string> args;
  int exitCode;       // -1: parsed, the run goes on
  std::string scene;  // when parsed
};

TEST(SceneOption, NamesAreCheckedAndKept) {
  // No option at all parses and leaves the scene empty, while an option with an empty value or
  // none is refused, so an empty scene after a good parse means none was asked for. The row with
  // bytes above 0x7f holds letters to ASCII.
  const std::vector<SceneCase> cases = {
      {{}, -1, ""},
      {{"--scene", "Sample"}, -1, "Sample"},
      {{"--scene=Sample"}, -1, "Sample"},
      {{"--scene", "Play_Scene2"}, -1, "Play_Scene2"},
      {{"--headless", "--scene", "x", "--frames", "3"}, -1, "x"},
      {{"--scene", ""}, 2, ""},
      {{"--scene", "Sample.json"}, 2, ""},
      {{"--scene", "../Sample"}, 2, ""},
      {{"--scene", "Scenes/Sample"}, 2, ""},
      {{"--scene", "two words"}, 2, ""},
      {{"--scene", "Sample-1"}, 2, ""},
      {{"--scene", "S\xc3\xa4mple"}, 2, ""},
      {{"--scene"}, 2, ""},
  };
  for (const SceneCase& c : cases) {
    std::string shown;
    // Brackets keep an empty argument visible: {"--scene", ""} traces as "[--scene] []", the bare
    // option as "[--scene]".
    for (const std::string& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    app::ParseResult r = ParseArgs(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
    if (c.exitCode < 0) {
      EXPECT_EQ(r.options.scene, c.scene);
    } else {
      EXPECT_NE(r.message.find("--scene"), std::string::npos) << r.message;
      EXPECT_NE(r.message.find(app::UsageLine()), std::string::npos) << r.message;
    }
  }
}

// Left out, the option still yields the word "auto", not an empty string. Values are matched by
// case, so "ON" is refused where "on" is taken.
TEST(ReflectionsOption, AutoUnlessOnOrOffIsAsked) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string value;
  };
  for (const Case& c : std::vector<Case>{{{}, -1, "auto"},
                                         {{"--reflections", "on"}, -1, "on"},
                                         {{"--reflections=off"}, -1, "off"},
                                         {{"--reflections", "auto"}, -1, "auto"},
                                         {{"--reflections", "yes"}, 2, ""},
                                         {{"--reflections", "ON"}, 2, ""},
                                         {{"--reflections"}, 2, ""}}) {
    // back() on an empty vector is undefined, so the row without arguments gets a label of its
    // own.
    SCOPED_TRACE(c.args.empty() ? std::string("none") : c.args.back());
    app::ParseResult r = ParseArgs(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
    if (c.exitCode < 0)
      EXPECT_EQ(r.options.reflections, c.value);
    else
      EXPECT_NE(r.message.find("--reflections"), std::string::npos) << r.message;
  }
}

TEST(SceneOption, UsageAndHelpShowIt) {
  EXPECT_NE(app::UsageLine().find("[--scene NAME]"), std::string::npos) << app::UsageLine();
  app::ParseResult help = ParseArgs({"--help"});
  // Help ends with status 0, apart from both -1 (go on) and 2 (usage error); its text travels in
  // message.
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.message.find("--scene"), std::string::npos) << help.message;
  EXPECT_NE(help.message.find("start from this scene"), std::string::npos);
}

TEST(SceneOption, OtherOptionsParseAsBefore) {
  app::ParseResult r = ParseArgs({"--scene", "Sample", "--headless", "--size", "90x160"});
  // An assertion that stops the test, since the option values below mean something only after a
  // good parse.
  ASSERT_EQ(r.exitCode, -1) << r.message;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.width, 90);
  EXPECT_EQ(r.options.height, 160);
  // No --fixed-dt was passed, so this pins the default.
  EXPECT_FLOAT_EQ(r.options.fixedDt, 1.0f / 60.0f);
}

// A frame time outside 1/1000 … 1/10 s freezes game time or tunnels the blade: a usage error.
TEST(FixedDtOption, OnlySaneFrameTimesAreTaken) {
  // Both ends belong to the range: 0.001 and 0.1 pass, 0.0009 and 0.11 do not. "nan" has its own
  // row because every ordered comparison with NaN is false, so a plain below-or-above check would
  // let it through; "0.01s" demands that the whole text be a number.
  const std::vector<std::pair<std::string, int>> cases = {
      {"0.001", -1}, {"0.016666667", -1}, {"0.1", -1}, {"0.0009", 2}, {"1e-30", 2}, {"0.11", 2}, {"1", 2},
      {"0", 2},      {"-0.01", 2},        {"nan", 2},  {"0.01s", 2}};
  for (const auto& [text, code] : cases) {
    SCOPED_TRACE(text);
    app::ParseResult r = ParseArgs({"--fixed-dt", text});
    EXPECT_EQ(r.exitCode, code) << r.message;
    if (code == 2) {
      EXPECT_NE(r.message.find("--fixed-dt"), std::string::npos) << r.message;
    }
  }
}

}  // namespace

namespace {

TEST(RenderScaleOption, FractionsFromAQuarterToOneAreTaken) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    // Zero can stand for "not given" because it lies below 0.25, the smallest scale taken here.
    float scale;  // when parsed; 0: not given
  };
  const std::vector<Case> cases = {
      {{}, -1, 0},
      {{"--render-scale", "0.75"}, -1, 0.75f},
      {{"--render-scale=1"}, -1, 1.0f},
      {{"--render-scale", "0.25"}, -1, 0.25f},
      {{"--render-scale", "0.2"}, 2, 0},
      {{"--render-scale", "1.5"}, 2, 0},
      {{"--render-scale", "0.5x"}, 2, 0},
      {{"--render-scale", "nan"}, 2, 0},
      {{"--render-scale", ""}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
    app::ParseResult r = ParseArgs(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
    if (c.exitCode == 2) {
      EXPECT_NE(r.message.find("--render-scale"), std::string::npos) << r.message;
    } else {
      // An unset scale reads as 0 and so matches the first row. Exact comparison works because
      // 0.25, 0.75 and 1 have exact binary forms; a row such as 0.3 would depend on how the text
      // is rounded.
      EXPECT_EQ(r.options.renderScale.value_or(0), c.scale);
    }
  }
}

}  // namespace
