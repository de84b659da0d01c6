#pragma once
// The game's own settings file, assets/settings.json: where the maker's web pages live. The
// privacy-policy and terms pages are the fixed paths "/privacy" and "/terms" on that site, so the
// file names only the site ("https://host", no path). Until the game has a real site it points at a
// reserved example domain.
//
// Read on demand (the resource cache keeps the text); a missing or malformed file, or a site that
// is not a plain https origin, gives empty addresses and one error line, and the buttons that
// would open them do nothing.
#include <string>
#include <string_view>

namespace game {

struct GameSettings {
  std::string site;  // "https://host[:port]", validated; empty when unusable

  static constexpr std::string_view kPrivacyPath = "/privacy";
  static constexpr std::string_view kTermsPath = "/terms";

  std::string PrivacyPolicyUrl() const { return site.empty() ? std::string() : site + std::string(kPrivacyPath); }
  std::string UserTermsUrl() const { return site.empty() ? std::string() : site + std::string(kTermsPath); }

  // The file "settings" of the running app's resources.
  static GameSettings Load();
  // From a document's text; `source` names it in error lines.
  static GameSettings Parse(std::string_view text, std::string_view source);
};

}  // namespace game
