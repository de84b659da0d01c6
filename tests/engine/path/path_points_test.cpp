// A level's road as authored: points a path cannot be built from (too few, two in a row at one
// place, coordinates far beyond any level) are refused when the file loads, naming the file, the
// object and the field, instead of running a road of length 0 or of overflowing numbers that ended
// the level without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../core/temp_assets.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/path/path.h"
#include "engine/path/path_creator.h"
#include "tests/engine/core/log_match.h"

using namespace engine;

namespace {

// A level as the game authors one, cut to its road: "plane/PathCreate" carries the PathCreator.
std::string LevelWithPoints(const nlohmann::json& points) {
  nlohmann::json road = {{"name", "PathCreate"}, {"components", {{{"type", "PathCreator"}, {"points", points}}}}};
  nlohmann::json plane = {{"name", "plane"}, {"children", {road}}};
  return nlohmann::json{{"name", "Level_1"}, {"children", {plane}}}.dump();
}

TEST(PathPoints, ALevelWhoseRoadCannotBeBuiltIsRefusedNamingTheLevelFileAndObject) {
  using nlohmann::json;
  const struct {
    const char* what;
    json points;
    const char* problem;
  } cases[] = {
      {"no point", json::array(), "a path needs at least 2 points"},
      {"one point", json::array({json::array({0, 0, 0})}), "a path needs at least 2 points"},
      {"two points at one place", json::array({json::array({1, 0, 5}), json::array({1, 0, 5})}),
       "two points in a row are at the same place"},
      {"a repeated point inside a good road",
       json::array({json::array({0, 0, 0}), json::array({0, 0, 10}), json::array({0, 0, 10}), json::array({0, 0, 20})}),
       "two points in a row are at the same place"},
      {"a coordinate of 1e38", json::array({json::array({0, 0, 0}), json::array({1e38, 0, 10})}),
       "beyond 100000 units"},
      {"a coordinate just past the range", json::array({json::array({0, 0, 0}), json::array({0, -100001, 10})}),
       "beyond 100000 units"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    dir.Write("Level/Level_1.json", LevelWithPoints(c.points));
    App app(AppConfig{.assetsDir = dir.path()});
    InstallPath(app);
    LogCapture log;
    EXPECT_EQ(app.resources().Load<Template>("Level/Level_1"), nullptr);
    EXPECT_TRUE(testing_support::AnErrorHas(log, {dir.path() + "/Level/Level_1.json", "plane/PathCreate", "PathCreator",
                                                  "\"points\"", c.problem}));
  }
}

TEST(PathPoints, TheShippedRoadsAndTheEdgesOfTheRangePass) {
  EXPECT_EQ(PathCreator::PointsProblem({{0, 0, 0}, {0, 0, 1e-3f}}), nullptr);
  EXPECT_EQ(PathCreator::PointsProblem({{-100000, 0, 0}, {100000, 100000, -100000}}), nullptr);
  for (const auto& file : std::filesystem::directory_iterator(SC_ASSETS_DIR "/Level")) {
    SCOPED_TRACE(file.path().string());
    std::ifstream in(file.path());
    nlohmann::json level = nlohmann::json::parse(in);
    int roads = 0;
    for (auto& plane : level["children"])
      for (auto& child : plane.value("children", nlohmann::json::array()))
        for (auto& c : child.value("components", nlohmann::json::array()))
          if (c["type"] == "PathCreator") {
            std::vector<Vec3> points;
            for (auto& p : c["points"]) points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            EXPECT_EQ(PathCreator::PointsProblem(points), nullptr);
            ++roads;
          }
    EXPECT_EQ(roads, 1);
  }
}

}  // namespace
