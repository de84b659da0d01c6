// What the executable says about itself: --version prints the version with the build type, the run
// report carries them, and the options listed by --help, by the usage line of a bad argument and by
// the manual page are the same set (an option added to one and not the others fails here).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/report.h"
#include "app/version.h"
#include "parse_args.h"

namespace {

// Every "--name" in a text ("\-\-name" in troff). Scanned by hand: std::regex trips g++ 12's
// maybe-uninitialized warning under the sanitizers.
std::set<std::string> LongOptions(std::string text) {
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  auto nameChar = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  std::set<std::string> names;
  for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() && nameChar(text[end])) ++end;
    while (end > at + 2 && text[end - 1] == '-') --end;
    if (end > at + 2 && text[at + 2] != '-') names.insert(text.substr(at + 2, end - at - 2));
  }
  return names;
}

// "swingcut 1.2.3 (Something)"
bool LooksLikeVersionLine(const std::string& line) {
  const std::string head = "swingcut ";
  if (line.rfind(head, 0) != 0 || line.size() < head.size() + 8 || line.back() != ')') return false;
  const size_t open = line.find(" (", head.size());
  if (open == std::string::npos || open + 3 > line.size()) return false;
  int dots = 0;
  bool digit = false;
  for (size_t i = head.size(); i < open; ++i) {
    if (line[i] == '.') {
      if (!digit) return false;
      ++dots;
      digit = false;
    } else if (line[i] >= '0' && line[i] <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return dots == 2 && digit;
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
    app::ParseResult r = ParseArgs({arg, "--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.message, app::VersionLine());
  }
  EXPECT_TRUE(LooksLikeVersionLine(app::VersionLine())) << app::VersionLine();
  EXPECT_NE(app::VersionLine().find(std::string(app::Version())), std::string::npos);
  EXPECT_NE(app::VersionLine().find(app::BuildType()), std::string::npos);
  // An unknown option beside it is still a usage error, not a version line.
  app::ParseResult unknown = ParseArgs({"--version", "--no-such-option"});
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
  const std::string helpText = ParseArgs({"--help"}).message;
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
