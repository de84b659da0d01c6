// The two analytics clients and the facade: exact event names, keys and values, the outbox files
// and the run report's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/interface/analytics.h"
#include "game/interface/sdk_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using game::RunRecord;
using game::SDKManager;

// Events are read back from the run report, where an entry holds its fields as one JSON text.
// Comparing whole texts pins the order of the keys as well as their names and values.
class AnalyticsTest : public game_test::GameFixture {
 protected:
  // With nothing reported yet this gives an empty text, so a missing event shows as a failed
  // comparison instead of a read past an empty list.
  std::string Last() const { return RunRecord::Events().empty() ? "" : RunRecord::Events().back().fieldsJson; }
};

TEST_F(AnalyticsTest, AppEventInitialisationCompletesThroughItsCallbackOneFrameLater) {
  app().NewScene("Empty");
  SDKManager::FBInit();
  EXPECT_FALSE(game::AppEventClient::IsInitialized());
  // The initialisation request is reported at once, before the service counts as initialised. The
  // next frame's callback adds activateApp as the second entry.
  ASSERT_EQ(RunRecord::Events().size(), 1u);
  Step();
  EXPECT_TRUE(game::AppEventClient::IsInitialized());
  ASSERT_EQ(RunRecord::Events().size(), 2u);
  EXPECT_EQ(Last(), R"({"type":"activateApp"})");
  SDKManager::FBInit();  // already initialised: only activates
  EXPECT_EQ(RunRecord::Events().size(), 3u);
  EXPECT_EQ(Last(), R"({"type":"activateApp"})");
}

TEST_F(AnalyticsTest, AnOutboxThatCannotBeWrittenFailsTheInitialisationOnceAndKeepsTheReport) {
  app().NewScene("Empty");
  // A directory that already has the outbox file's name makes writing that file fail.
  std::filesystem::create_directories(std::filesystem::path(data().path()) / "analytics_app_event.jsonl");
  // The capture spans the initialisation and the banner event after it, so the final count of 1
  // covers both attempts.
  engine::LogCapture log;
  SDKManager::FBInit();
  Step();
  EXPECT_FALSE(game::AppEventClient::IsInitialized());
  EXPECT_EQ(log.Count("the app-event service failed to initialise"), 1);
  EXPECT_EQ(log.Count("cannot write the outbox"), 1);
  SDKManager::LogClickBanner(3);  // handed over as usual; the report still lists it
  EXPECT_EQ(Last(), R"({"type":"appEvent","name":"ClickBanner","parameters":{"level":3}})");
  EXPECT_EQ(log.Count("cannot write the outbox"), 1) << "said once";
}

// FBInit is not called here: these facade calls are reported without it, unlike the level event in
// the next test.
TEST_F(AnalyticsTest, FacadeEventsCarryTheirExactNamesKeysAndValues) {
  // Booleans go out as numbers: false gives fb_success 0 and true gives fb_payment_info_available
  // 1. A purchase has its own type with the amount and currency beside it, while a checkout puts
  // its price in valueToSum.
  struct Case {
    std::function<void()> send;
    const char* fields;
  } cases[] = {
      {[] { SDKManager::LogPlayRewardAdEvent("double", 7); },
       R"({"type":"appEvent","name":"playRewardAd_double","parameters":{"type":"double","level":7}})"},
      {[] { SDKManager::LogPlayInterstitialAdEvent("next", 3); },
       R"({"type":"appEvent","name":"playInterstitialAd_next","parameters":{"type":"next","level":3}})"},
      {[] { SDKManager::LogClickBanner(12); }, R"({"type":"appEvent","name":"ClickBanner","parameters":{"level":12}})"},
      {[] { SDKManager::LogCompletedRegistrationEvent("email"); },
       R"({"type":"appEvent","name":"fb_mobile_complete_registration","parameters":{"fb_registration_method":"email"}})"},
      {[] { SDKManager::LogCompletedTutorialEvent("intro", false); },
       R"({"type":"appEvent","name":"fb_mobile_tutorial_completion","parameters":{"fb_content_id":"intro","fb_success":0}})"},
      {[] { SDKManager::LogUnlockedAchievementEvent("first cut"); },
       R"({"type":"appEvent","name":"fb_mobile_achievement_unlocked","parameters":{"fb_description":"first cut"}})"},
      {[] { SDKManager::LogInitiatedCheckoutEvent("blade_3", "blade", 2, true, "USD", 0.1); },
       R"({"type":"appEvent","name":"fb_mobile_initiated_checkout","valueToSum":0.1,"parameters":{"fb_content_id":"blade_3","fb_content_type":"blade","fb_num_items":2,"fb_payment_info_available":1,"fb_currency":"USD"}})"},
      {[] { SDKManager::LogPurchasedEvent(1, "outfit", "outfit_2", "EUR", 1.99); },
       R"({"type":"purchase","amount":1.99,"currency":"EUR","parameters":{"fb_num_items":1,"fb_content_type":"outfit","fb_content_id":"outfit_2","fb_currency":"EUR"}})"},
      {[] { SDKManager::SentEventLog("shop_open", 2.5f); }, R"({"type":"design","eventName":"shop_open","value":2.5})"},
      {[] { SDKManager::SentEventGameStart("12"); }, R"({"type":"progression","status":"start","progression":"12"})"},
      {[] { SDKManager::SentEventGameComplete("12"); },
       R"({"type":"progression","status":"complete","progression":"12"})"},
  };
  // The expected texts all differ, so a call that reports nothing is caught: Last() would still
  // give the text of the case before.
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ(Last(), c.fields);
  }
}

// The same call with "4" is made on both sides of the initialisation: before it the report stays
// empty, and after FBInit and one frame the event appears.
TEST_F(AnalyticsTest, LevelAchievedWaitsForTheInitialisedServiceAndStageSendsNothing) {
  app().NewScene("Empty");
  SDKManager::LogAchievedLevelEvent("4");
  SDKManager::LogAchievedStageEvent("chapter 1");
  EXPECT_TRUE(RunRecord::Events().empty());
  SDKManager::FBInit();
  Step();
  SDKManager::LogAchievedLevelEvent("4");
  EXPECT_EQ(Last(), R"({"type":"appEvent","name":"fb_mobile_level_achieved","parameters":{"fb_level":"4"}})");
}

// The sequence number is shared between the services, not counted per file. The progression client
// writes 1 and 2, so the app-event file begins at 3.
TEST_F(AnalyticsTest, EachServiceAppendsNumberedJsonLinesToItsOwnOutbox) {
  app().NewScene("Empty");
  game::ProgressionClient::Initialize();
  game::ProgressionClient::ProgressionEvent(game::ProgressionStatus::Fail, "7");
  SDKManager::FBInit();
  Step();
  // The whole file is compared, so an extra line, a missing final newline or an event in the wrong
  // outbox fails here.
  EXPECT_EQ(
      data().Read("analytics_progression.jsonl"),
      "{\"seq\":1,\"service\":\"progression\",\"type\":\"initialize\"}\n"
      "{\"seq\":2,\"service\":\"progression\",\"type\":\"progression\",\"status\":\"fail\",\"progression\":\"7\"}\n");
  EXPECT_EQ(data().Read("analytics_app_event.jsonl"),
            "{\"seq\":3,\"service\":\"app_event\",\"type\":\"initialize\"}\n"
            "{\"seq\":4,\"service\":\"app_event\",\"type\":\"activateApp\"}\n");

  Relaunch();  // a new run appends, numbering on; nothing written before is lost
  app().NewScene("Empty");
  game::ProgressionClient::Initialize();
  const std::string text = data().Read("analytics_progression.jsonl");
  // The last "{"seq"" is where the newest line begins. Its number is 5 because the earlier run
  // used 1 to 4 over both files, although this file held only 1 and 2.
  EXPECT_EQ(text.substr(text.rfind("{\"seq\"")), "{\"seq\":5,\"service\":\"progression\",\"type\":\"initialize\"}\n");
  // Two lines from the first run and one from this run.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

}  // namespace
