#pragma once
// The game's own settings file, assets/settings.json: where the maker's web pages live, and whether
// the testers' panel is offered. The privacy-policy and terms pages are the fixed paths "/privacy"
// and "/terms" on that site, so the file names only the site ("https://host", no path). Until the
// game has a real site it points at a reserved example domain.
//
// "testing" (true or false, false when absent) shows the testing panel's button on the play
// screen; what ships has it false. A run can also turn it on from the command line (--testing),
// through EnableTesting, without touching the file.
//
// "analytics" (true or false, false when absent) is whether analytics are on for a player who has
// not touched the settings panel's switch; "collector" (empty or absent: none) is the address the
// analytics batches are delivered to: https, or http to this machine only (analytics_delivery.h).
// What ships has analytics on and no collector, so events stay in the capped outboxes.
//
// Read on demand (the resource cache keeps the text); a missing or malformed file, or a site that
// is not a plain https origin, gives empty addresses and one error line naming the file, and the
// buttons that would open them do nothing.
#include <string>
#include <string_view>

namespace game {

struct GameSettings {
  std::string site;  // "https://host[:port]", validated; empty when unusable
  bool testing = false;
  bool analytics = false;
  std::string collector;  // validated when the delivery starts, which says why it refuses one

  static constexpr std::string_view kPrivacyPath = "/privacy";
  static constexpr std::string_view kTermsPath = "/terms";

  std::string PrivacyPolicyUrl() const { return site.empty() ? std::string() : site + std::string(kPrivacyPath); }
  std::string UserTermsUrl() const { return site.empty() ? std::string() : site + std::string(kTermsPath); }

  // The file "settings" of the running app's resources.
  static GameSettings Load();
  // From a document's text; `source` names it in error lines.
  static GameSettings Parse(std::string_view text, std::string_view source);

  // Whether testers' controls are offered: the command line's switch, or the file's "testing".
  static bool TestingEnabled();
  // The command line's switch for this run (a new App starts with it off).
  static void EnableTesting(bool on);
};

}  // namespace game
