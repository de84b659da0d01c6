#pragma once
// The facade that fixes the app events' names and parameter keys. Class-wide, without state of its
// own. Booleans go out as the integers 1 and 0; prices as 32-bit floats.
#include <string>

namespace game {

struct SDKManager {
  // Activates the app when the app-event service is initialised; otherwise initialises it with
  // InitCallback, which completes one frame later.
  static void FBInit();
  static void InitCallback();

  static void LogPlayRewardAdEvent(const std::string& type, int level);
  static void LogPlayInterstitialAdEvent(const std::string& type, int level);
  static void LogClickBanner(int level);
  static void LogCompletedRegistrationEvent(const std::string& registrationMethod);
  static void LogCompletedTutorialEvent(const std::string& contentId, bool success);
  // Only while the app-event service is initialised.
  static void LogAchievedLevelEvent(const std::string& level);
  static void LogUnlockedAchievementEvent(const std::string& description);
  static void LogInitiatedCheckoutEvent(const std::string& contentId, const std::string& contentType, int numItems,
                                        bool paymentInfoAvailable, const std::string& currency, double totalPrice);
  static void LogPurchasedEvent(int numItems, const std::string& contentType, const std::string& contentId,
                                const std::string& currency, double price);
  // Builds its parameter set and sends nothing: no event name exists for it.
  static void LogAchievedStageEvent(const std::string& story);

  static void SentEventLog(const std::string& eventName, float value);
  static void SentEventGameStart(const std::string& level);
  static void SentEventGameComplete(const std::string& level);
};

}  // namespace game
