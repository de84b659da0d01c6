// What the executable says about itself: --version prints the version with the build type, the run
// report carries them, and the options listed by --help, by the usage line of a bad argument and by
// the manual page are the same set (an option added to one and not the others fails here).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/report.h"
#include "app/version.h"

namespace {

app::ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "swingcut");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return app::ParseOptions(static_cast<int>(args.size()), argv.data());
}

// Every "--name" in a text ("\-\-name" in troff).
std::set<std::string> LongOptions(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> names;
  const std::regex option(R"(--([a-z][a-z-]*[a-z]))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

std::string ManPageOptions() {
  std::ifstream in(SC_MAN_PAGE);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string page = ss.str();
  // Only the OPTIONS section: the example further down names options too.
  const size_t from = page.find(".SH OPTIONS");
  if (from == std::string::npos) return {};
  const size_t to = page.find(".SH", from + 1);
  return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(Version, VersionPrintsTheVersionAndBuildTypeAndStops) {
  for (const char* arg : {"--quiet", "--headless"}) {
    SCOPED_TRACE(arg);
    app::ParseResult r = Parse({arg, "--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.message, app::VersionLine());
  }
  EXPECT_TRUE(std::regex_match(app::VersionLine(), std::regex(R"(swingcut \d+\.\d+\.\d+ \(.+\))"))) << app::VersionLine();
  EXPECT_NE(app::VersionLine().find(std::string(app::Version())), std::string::npos);
  EXPECT_NE(app::VersionLine().find(app::BuildType()), std::string::npos);
  // An unknown option beside it is still a usage error, not a version line.
  app::ParseResult unknown = Parse({"--version", "--no-such-option"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.message.find(app::UsageLine()), std::string::npos) << unknown.message;
}

TEST(Version, TheReportSaysWhichBuildMadeIt) {
  nlohmann::json r = nlohmann::json::parse(app::BuildReport(3, 0.5, {}, R"({"levels":[{"level":1}]})"));
  EXPECT_EQ(r["version"], app::Version());
  EXPECT_EQ(r["buildType"], app::BuildType());
  EXPECT_EQ(r["levels"].size(), 1u);
  EXPECT_EQ(r["frames"], 3);
}

TEST(Help, HelpUsageAndManualListTheSameOptions) {
  const std::string helpText = Parse({"--help"}).message;
  const std::set<std::string> help = LongOptions(helpText);
  const std::set<std::string> usage = LongOptions(app::UsageLine());
  const std::set<std::string> manual = LongOptions(ManPageOptions());
  ASSERT_GT(help.size(), 10u) << helpText;
  ASSERT_FALSE(manual.empty()) << "no OPTIONS section in " << SC_MAN_PAGE;
  auto list = [](const std::set<std::string>& s) {
    std::string out;
    for (const std::string& n : s) out += " --" + n;
    return out;
  };
  EXPECT_EQ(usage, help) << "usage line:" << list(usage) << "\n--help:" << list(help);
  EXPECT_EQ(manual, help) << SC_MAN_PAGE << ":" << list(manual) << "\n--help:" << list(help);
  EXPECT_TRUE(help.count("version") && help.count("data-dir") && help.count("help"));
}

}  // namespace
