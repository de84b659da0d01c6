/*
 * Turns typed calls from the game into named analytics events and forwards them at once, keeping
 * nothing between calls. Advertising, registration, level and purchase events go to
 * AppEventClient, while design and progression events go to ProgressionClient. FBInit is the
 * start-up step for the first of these clients: it either activates the app directly or leaves
 * that to InitCallback once initialisation has finished.
 */
#include "game/interface/sdk_manager.h"

#include "engine/core/log.h"
#include "game/interface/analytics.h"

namespace game {

void SDKManager::FBInit() {
  if (AppEventClient::IsInitialized())
    AppEventClient::ActivateApp();
  else
    AppEventClient::Init(&SDKManager::InitCallback);
}

// Tests the state again because the callback receives no result: being called means that the
// attempt ended, not that it succeeded. On failure the app is not activated, and an error is
// logged.
void SDKManager::InitCallback() {
  if (AppEventClient::IsInitialized())
    AppEventClient::ActivateApp();
  else
    engine::LogError("SDKManager: the app-event service failed to initialise");
}

void SDKManager::LogPlayRewardAdEvent(const std::string& type, int level) {
  // The type is sent twice, in the event name and as a parameter: type "coins" at level 7 is sent
  // as "playRewardAd_coins" with type "coins" and level 7. Each distinct type therefore creates an
  // event name of its own. The empty optional means that the event carries no numeric value.
  AppEventClient::LogAppEvent("playRewardAd_" + type, std::nullopt, {{"type", type}, {"level", level}});
}

void SDKManager::LogPlayInterstitialAdEvent(const std::string& type, int level) {
  AppEventClient::LogAppEvent("playInterstitialAd_" + type, std::nullopt, {{"type", type}, {"level", level}});
}

void SDKManager::LogClickBanner(int level) {
  AppEventClient::LogAppEvent("ClickBanner", std::nullopt, {{"level", level}});
}

void SDKManager::LogCompletedRegistrationEvent(const std::string& registrationMethod) {
  AppEventClient::LogAppEvent("fb_mobile_complete_registration", std::nullopt,
                              {{"fb_registration_method", registrationMethod}});
}

void SDKManager::LogCompletedTutorialEvent(const std::string& contentId, bool success) {
  AppEventClient::LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                              {{"fb_content_id", contentId}, {"fb_success", success ? 1 : 0}});
}

void SDKManager::LogAchievedLevelEvent(const std::string& level) {
  // Before initialisation the event is dropped, not queued for later.
  if (!AppEventClient::IsInitialized()) return;
  AppEventClient::LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", level}});
}

void SDKManager::LogUnlockedAchievementEvent(const std::string& description) {
  AppEventClient::LogAppEvent("fb_mobile_achievement_unlocked", std::nullopt, {{"fb_description", description}});
}

void SDKManager::LogInitiatedCheckoutEvent(const std::string& contentId, const std::string& contentType, int numItems,
                                           bool paymentInfoAvailable, const std::string& currency, double totalPrice) {
  // The total travels as the event's own value and not among the parameters. The cast to float
  // keeps about seven significant digits, so a total of 16777217 goes out as 16777216.
  AppEventClient::LogAppEvent("fb_mobile_initiated_checkout", static_cast<float>(totalPrice),
                              {{"fb_content_id", contentId},
                               {"fb_content_type", contentType},
                               {"fb_num_items", numItems},
                               {"fb_payment_info_available", paymentInfoAvailable ? 1 : 0},
                               {"fb_currency", currency}});
}

void SDKManager::LogPurchasedEvent(int numItems, const std::string& contentType, const std::string& contentId,
                                   const std::string& currency, double price) {
  // Purchases use the client's dedicated call, which takes the amount and currency as arguments;
  // the currency is repeated among the parameters.
  AppEventClient::LogPurchase(static_cast<float>(price), currency,
                              {{"fb_num_items", numItems},
                               {"fb_content_type", contentType},
                               {"fb_content_id", contentId},
                               {"fb_currency", currency}});
}

void SDKManager::LogAchievedStageEvent(const std::string& story) {
  std::vector<EventField> parameters{{"level", story}};
  (void)parameters;  // no event name exists for it: nothing is sent
}

void SDKManager::SentEventLog(const std::string& eventName, float value) {
  ProgressionClient::DesignEvent(eventName, value);
}

void SDKManager::SentEventGameStart(const std::string& level) {
  ProgressionClient::ProgressionEvent(ProgressionStatus::Start, level);
}

void SDKManager::SentEventGameComplete(const std::string& level) {
  ProgressionClient::ProgressionEvent(ProgressionStatus::Complete, level);
}

}  // namespace game
