/*
 * Turns the settings text into a GameSettings value and keeps the run's testing switch apart from
 * it. Load takes the text from the current app's resources and hands it to Parse, which starts
 * from the defaults and replaces a field only when its value passes the checks. The parsed result
 * is not kept, so each Load parses again.
 */
#include "game/interface/game_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/platform/url.h"

namespace game {

namespace {

constexpr std::string_view kResource = "settings";

// The command line's switch belongs to the run (a new App starts with it off).
struct TestingSwitchState {
  bool on = false;
};
bool& TestingSwitch() { return engine::RunState<TestingSwitchState>().on; }

// A site is an origin: the page paths are appended to it, so anything after the host would
// silently point the buttons somewhere else.
bool IsOrigin(std::string_view site) {
  constexpr std::string_view kScheme = "https://";
  // The scheme alone, with no host after it, is refused here.
  if (site.size() <= kScheme.size()) return false;
  return site.substr(kScheme.size()).find_first_of("/?#") == std::string_view::npos;
}

}  // namespace

GameSettings GameSettings::Parse(std::string_view text, std::string_view source) {
  GameSettings out;
  nlohmann::json doc;
  std::string error;
  if (!engine::ParseJsonText(text, doc, error) || !doc.is_object()) {
    // The error is still empty when the text parsed but its top value is, say, an array, hence the
    // second wording.
    engine::LogErrorF("{}: {}; the privacy and terms buttons stay inactive", source,
                      error.empty() ? "not a JSON object" : error);
    return out;
  }
  if (auto t = doc.find("testing"); t != doc.end()) {
    if (t->is_boolean())
      out.testing = t->get<bool>();
    else
      engine::LogErrorF("{}: \"testing\" must be true or false; the testing panel stays off", source);
  }
  if (auto a = doc.find("analytics"); a != doc.end()) {
    if (a->is_boolean())
      out.analytics = a->get<bool>();
    else
      engine::LogErrorF("{}: \"analytics\" must be true or false; analytics stay off", source);
  }
  if (auto c = doc.find("collector"); c != doc.end()) {
    if (c->is_string())
      out.collector = c->get<std::string>();
    else
      engine::LogErrorF("{}: \"collector\" must be an address in quotes (or \"\" for none); nothing is sent", source);
  }
  // The site comes last because its failures return early; the fields read above are already in
  // the result and are kept.
  auto it = doc.find("site");
  if (it == doc.end() || !it->is_string()) {
    engine::LogErrorF("{}: \"site\" must be the game's https address, like \"https://swingcut.example.com\"", source);
    return out;
  }
  std::string site = it->get<std::string>();
  if (!IsOrigin(site) || !engine::IsOpenableUrl(site)) {
    engine::LogErrorF("{}: \"site\" is \"{}\"; it must be an https origin without a path (\"https://host\")", source,
                      site);
    return out;
  }
  out.site = std::move(site);
  return out;
}

// The switch is asked first, so a run that has it on does not load the file here.
bool GameSettings::TestingEnabled() { return TestingSwitch() || Load().testing; }

void GameSettings::EnableTesting(bool on) { TestingSwitch() = on; }

GameSettings GameSettings::Load() {
  engine::App* app = engine::App::TryCurrent();
  if (!app) return {};
  auto text = app->resources().Load<engine::TextAsset>(kResource);
  if (!text) return {};  // the resource layer has logged the missing file
  return Parse(text->text, text->file.empty() ? std::string(kResource) : text->file);
}

}  // namespace game
