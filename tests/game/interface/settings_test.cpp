/*
 * Checks the settings from the file and the stored preferences through to what the panel shows and
 * does. The first tests need no scene: they cover the knob's slide as a function of the time left,
 * and the parsing of the settings file with the errors it logs. The rest build a small panel in
 * code, press its switches and page buttons, and compare the preferences, sprites, knob positions,
 * outbox and opened addresses. Preferences must be set before Build(), because the panel reads
 * them when it starts. A switch takes no clicks while its knob slides, so the tests step past a
 * slide before they press again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "game/common/run_record.h"
#include "game/interface/analytics_delivery.h"
#include "game/interface/analytics_outbox.h"
#include "game/interface/game_settings.h"
#include "game/interface/sdk_manager.h"
#include "game/interface/settings_ui.h"
#include "tests/engine/core/log_match.h"
#include "tests/engine/core/temp_assets.h"
#include "tests/game/game_fixture.h"
#include "tests/game/interface/ui_builders.h"

namespace {

using game::SettingsUI;
using game::SwitchSlide;

// A slide lasts 0.2 s and runs between x 4 (on) and x 110 (off). Halfway, with 0.1 s left, both
// directions give (4 + 110) / 2 = 57. Times outside the slide are held to its ends: -0.05 gives
// the resting place and 0.3 the starting place.
TEST(SwitchSlide, PositionsAlongTheSlide) {
  struct Case {
    bool on;
    // Seconds left in the slide, so it counts down to 0 as the knob arrives.
    float remaining;
    float x;
  };
  const Case cases[] = {
      {true, 0.2f, 110}, {true, 0.1f, 57},  {true, 0.0f, 4},    {true, -0.05f, 4},
      {false, 0.2f, 4},  {false, 0.1f, 57}, {false, 0.0f, 110}, {false, 0.3f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.on << " " << c.remaining);
    engine::Vec2 p = SwitchSlide::PositionAt(c.on, c.remaining);
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_EQ(p.y, 0.0f);
  }
}

// The page addresses are made by appending to the site, so it has to be a bare origin: a port is
// accepted, but a path, a missing host or another scheme is refused.
TEST(GameSettings, TheSiteMustBeAnHttpsOrigin) {
  struct Case {
    const char* text;
    const char* privacy;  // empty: refused
  };
  const Case cases[] = {
      {R"({"site": "https://swingcut.example.com"})", "https://swingcut.example.com/privacy"},
      {R"({"site": "https://example.org:8443"})", "https://example.org:8443/privacy"},
      {R"({"site": "http://swingcut.example.com"})", ""},
      {R"({"site": "https://swingcut.example.com/app"})", ""},
      {R"({"site": "https://"})", ""},
      {R"({"site": "javascript:void"})", ""},
      {R"({"site": 7})", ""},
      {R"({})", ""},
      {R"(not json)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    game::GameSettings s = game::GameSettings::Parse(c.text, "test");
    EXPECT_EQ(s.PrivacyPolicyUrl(), c.privacy);
    if (*c.privacy) {
      EXPECT_EQ(s.UserTermsUrl(), s.site + "/terms");
      EXPECT_EQ(log.Errors(), 0);
    } else {
      // A refused site leaves both addresses empty and logs one error, whether the key is missing,
      // has the wrong type or the text is not JSON at all.
      EXPECT_EQ(s.UserTermsUrl(), "");
      EXPECT_EQ(log.Errors(), 1);
    }
  }
}

// A damaged settings file is named by the file a player or packager would open, not by its
// resource name, like every other damaged file.
TEST(GameSettings, ADamagedFileIsNamedByItsPath) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The cases fail at different depths: text that does not parse, JSON that is not an object, and
  // single keys of the wrong type, which the message has to name.
  const Case cases[] = {
      {R"({"site": "https://swing)", "not valid JSON"},
      {"\x89PNG\r\n\x1a\n", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"site": 7})", "\"site\""},
      {R"({"site": "https://swingcut.example.com", "testing": "yes"})", "\"testing\""},
      {R"({"site": "https://swingcut.example.com", "collector": 5})", "\"collector\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing_support::TempDir assets;
    assets.Write("settings.json", c.text);
    // Load() finds the file through the running app's assets directory, so each case starts an app
    // on a directory holding only its damaged file.
    engine::AppConfig cfg;
    cfg.assetsDir = assets.path();
    engine::App app(cfg);
    // Opened after the app has started, so messages from the start-up are not searched.
    engine::LogCapture log;
    game::GameSettings::Load();
    EXPECT_TRUE(testing_support::AnErrorHas(log, {assets.path() + "/settings.json", c.reason}));
  }
}

// Only a JSON true turns testing on. "yes" and 1 are not converted: they leave it off and log one
// error, while a missing key is simply off with no error.
TEST(GameSettings, TestingIsOffUnlessTheFileSaysTrue) {
  struct Case {
    const char* text;
    bool testing;
    int errors;
  };
  const Case cases[] = {
      {R"({"site": "https://swingcut.example.com"})", false, 0},
      {R"({"site": "https://swingcut.example.com", "testing": false})", false, 0},
      {R"({"site": "https://swingcut.example.com", "testing": true})", true, 0},
      {R"({"site": "https://swingcut.example.com", "testing": "yes"})", false, 1},
      {R"({"site": "https://swingcut.example.com", "testing": 1})", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    EXPECT_EQ(game::GameSettings::Parse(c.text, "test").testing, c.testing);
    EXPECT_EQ(log.Errors(), c.errors);
  }
}

class SettingsTest : public game_test::GameFixture {
 protected:
  void SetUp() override { GameFixture::SetUp(); }

  // A settings panel as the play screen has it: the component on an always-active holder, the
  // panel below it hidden, two switches on tracks and the two page buttons.
  void Build() {
    engine::InstallUI(app());  // the pointer events that carry real taps (idempotent)
    app().NewScene("Settings");
    engine::GameObject* canvas = ui_test::MakeCanvas();
    engine::GameObject* holder = ui_test::MakeStretched("SettingsPanel", canvas);
    engine::GameObject* panel = ui_test::MakeElement("Panel", holder, {360, 640}, {600, 700});
    settings = holder->AddComponent<SettingsUI>();
    settings->panel = panel;
    settings->audioSwitch = MakeSwitch("Audio", panel, 500);
    settings->hapticsSwitch = MakeSwitch("Haptics", panel, 400);
    settings->analyticsSwitch = MakeSwitch("Analytics", panel, 300);
    settings->privacyPolicy =
        ui_test::MakeElement("Privacy", panel, {300, 200}, {200, 80})->AddComponent<engine::Button>();
    settings->userTerms = ui_test::MakeElement("Terms", panel, {300, 100}, {200, 80})->AddComponent<engine::Button>();
    // Two blank sprites are enough, since the tests only compare which of the two pointers the
    // knob shows.
    on = std::make_shared<engine::Sprite>();
    off = std::make_shared<engine::Sprite>();
    settings->siwtchON = on;
    settings->siwtchOFF = off;
    // Hidden before the first frame, so the component starts with its panel closed and a test has
    // to call Show() itself.
    panel->SetActive(false);
    Step();  // Start: the stored settings are read and the listeners bound
  }

  // The knob is anchored and pivoted at the track's left edge, so its anchored x is its distance
  // from that edge. With a knob 90 wide on a track 200 wide, x 110 puts it against the right edge.
  // It is created at 57, midway, so a knob that was never placed matches neither resting position.
  engine::Button* MakeSwitch(const char* name, engine::GameObject* panel, float y) {
    engine::GameObject* track = ui_test::MakeElement(std::string(name) + "Track", panel, {400, y}, {200, 90});
    engine::GameObject* knob = engine::CreateUiObject("Knob", &track->transform());
    auto* rt = knob->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({90, 90});
    rt->SetAnchoredPosition({57, 0});
    knob->AddComponent<engine::Image>();
    return knob->AddComponent<engine::Button>();
  }

  static float X(engine::Button* b) { return b->GetComponent<engine::RectTransform>()->anchoredPosition().x; }
  engine::SpritePtr Shown(engine::Button* b) { return b->GetComponent<engine::Image>()->sprite; }

  // The knob's x after each frame until it rests (interactable again), at most `frames`.
  std::vector<float> Slide(engine::Button* b, int frames = 30) {
    // The first entry is the position before stepping, so the list's size minus one is the number
    // of frames the slide still took.
    std::vector<float> xs{X(b)};
    // The button becoming interactable marks the end of the slide. The frame limit keeps a knob
    // that never comes to rest from hanging the test.
    for (int i = 0; i < frames && !b->IsInteractable(); ++i) {
      Step();
      xs.push_back(X(b));
    }
    return xs;
  }

  SettingsUI* settings = nullptr;
  engine::SpritePtr on, off;
};

// A missing key counts as on, and of the stored values only 1 does: 0, 2 and -3 all show as off.
TEST_F(SettingsTest, StoredValuesShowAsOnOnlyWhenExactlyOne) {
  struct Case {
    const char* what;
    int audio;  // -1: absent
    int haptics;
    bool audioOn, hapticsOn;
  };
  const Case cases[] = {
      {"fresh install", -1, -1, true, true},     {"sound off", 0, -1, false, true},
      {"haptics off", -1, 0, true, false},       {"a stray 2 shows as off", 2, 1, false, true},
      {"a negative value", -3, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case stored, so that a value of -1 really means an absent key.
    prefs().DeleteAll();
    if (c.audio != -1) prefs().SetInt("Audio", c.audio);
    if (c.haptics != -1) prefs().SetInt("Haptics", c.haptics);
    Build();
    EXPECT_EQ(settings->audioOn, c.audioOn);
    EXPECT_EQ(settings->hapticsOn, c.hapticsOn);

    settings->Show();
    EXPECT_TRUE(settings->panel->activeSelf());
    EXPECT_EQ(Shown(settings->audioSwitch.get()), c.audioOn ? on : off);
    EXPECT_EQ(Shown(settings->hapticsSwitch.get()), c.hapticsOn ? on : off);
    // Opening slides each knob from the other side to its own in 0.2 s.
    std::vector<float> xs = Slide(settings->audioSwitch.get());
    // Both knobs set off in Show(), so the frames stepped for the first one have moved this one
    // too.
    Slide(settings->hapticsSwitch.get());
    EXPECT_NEAR(static_cast<float>(xs.size() - 1), 12.0f, 1.0f) << "0.2 s at 60 frames per second";
    EXPECT_EQ(xs.back(), c.audioOn ? 4.0f : 110.0f) << "the last step lands exactly";
    // The way from 110 to 4 is 106 units over 12 frames, about 8.83 a frame. Show() already makes
    // the first move, so before any frame is stepped an on knob stands near 101.17 and an off knob
    // near 12.83.
    EXPECT_NEAR(xs.front(), c.audioOn ? 110 - 106.0f / 12 : 4 + 106.0f / 12, 0.01f) << "the first step moves one frame";
    EXPECT_EQ(X(settings->hapticsSwitch.get()), c.hapticsOn ? 4.0f : 110.0f);
    // Slide() also returns when its frame limit runs out, so this confirms that the knob really
    // came to rest.
    EXPECT_TRUE(settings->audioSwitch->IsInteractable());
    // Opening the panel writes nothing.
    EXPECT_EQ(prefs().HasKey("Audio"), c.audio != -1);
  }
}

TEST_F(SettingsTest, SwitchingStoresOneOrZeroAndSlides) {
  Build();
  settings->Show();
  // 15 frames are 0.25 s at 60 frames per second, longer than the 0.2 s opening slide, so the
  // click that follows is accepted.
  Step(15);
  engine::Button* audio = settings->audioSwitch.get();

  audio->Click();
  EXPECT_FALSE(settings->audioOn);
  EXPECT_EQ(prefs().GetInt("Audio", -1), 0);
  EXPECT_FALSE(prefs().HasKey("Haptics")) << "the other setting is left alone";
  EXPECT_EQ(Shown(audio), off);
  EXPECT_FALSE(audio->IsInteractable()) << "no clicks while it slides";
  std::vector<float> xs = Slide(audio);
  EXPECT_EQ(xs.back(), 110.0f);
  // Switching off moves the knob from 4 up to 110, and it must not step back on the way.
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);

  audio->Click();
  EXPECT_EQ(prefs().GetInt("Audio", -1), 1);
  EXPECT_EQ(Shown(audio), on);
  EXPECT_EQ(Slide(audio).back(), 4.0f);

  settings->hapticsSwitch->Click();
  EXPECT_EQ(prefs().GetInt("Haptics", -1), 0);
  EXPECT_EQ(prefs().GetInt("Audio", -1), 1);
  Slide(settings->hapticsSwitch.get());

  // Stored at once: a new run reads the same values and the panel shows them.
  Relaunch();
  EXPECT_EQ(prefs().GetInt("Audio", -1), 1);
  EXPECT_EQ(prefs().GetInt("Haptics", -1), 0);
  // The panel belonged to the earlier run, so it is built anew before settings is used again.
  Build();
  EXPECT_TRUE(settings->audioOn);
  EXPECT_FALSE(settings->hapticsOn);
}

TEST_F(SettingsTest, TheAnalyticsSwitchStopsEveryEventAndEmptiesTheOutboxUntilSwitchedOnAgain) {
  using game::AnalyticsDelivery;
  Build();
  const game::AnalyticsOutbox& outbox = *AnalyticsDelivery::Outbox("progression");
  game::SDKManager::SentEventGameStart("3");
  ASSERT_EQ(outbox.events().size(), 1u);
  settings->Show();
  Step(15);
  engine::Button* analytics = settings->analyticsSwitch.get();
  EXPECT_TRUE(settings->analyticsOn) << "on where the settings file says so";
  EXPECT_EQ(Shown(analytics), on);

  analytics->Click();
  EXPECT_EQ(prefs().GetInt("Analytics", -1), 0);
  EXPECT_EQ(Shown(analytics), off);
  EXPECT_TRUE(outbox.events().empty()) << "what was waiting is gone";
  // Switching off removes the file from disk as well as clearing the events in memory.
  EXPECT_FALSE(std::filesystem::exists(data().path() + "/analytics_progression.jsonl"));
  // Counted after the switch is off, so the equal count below shows that the event is kept out of
  // the run report as well as the outbox.
  const size_t reported = game::RunRecord::Events().size();
  game::SDKManager::SentEventGameStart("3");
  EXPECT_TRUE(outbox.events().empty());
  EXPECT_EQ(game::RunRecord::Events().size(), reported);
  EXPECT_EQ(Slide(analytics).back(), 110.0f);

  Relaunch();  // off is kept
  Build();
  EXPECT_FALSE(settings->analyticsOn);
  settings->Show();
  // The opening slide has to end first, or the click would be ignored and analytics would stay
  // off.
  Slide(settings->analyticsSwitch.get());
  settings->analyticsSwitch->Click();
  EXPECT_EQ(prefs().GetInt("Analytics", -1), 1);
  game::SDKManager::SentEventGameStart("4");
  // Fetched again after the relaunch instead of using the reference taken in the first run.
  const game::AnalyticsOutbox& after = *AnalyticsDelivery::Outbox("progression");
  // A single event, for level 4: the one sent while the switch was off was not held back for
  // later.
  ASSERT_EQ(after.events().size(), 1u);
  EXPECT_NE(after.events()[0].line.find("\"progression\":\"4\""), std::string::npos);
}

TEST_F(SettingsTest, ATapOnASlidingSwitchIsIgnored) {
  Build();
  settings->Show();
  Step(15);
  engine::Button* audio = settings->audioSwitch.get();
  // Worked out afresh for each tap because the knob moves. The second tap therefore lands on the
  // sliding knob and is not ignored merely for missing it.
  auto centre = [&] { return audio->GetComponent<engine::RectTransform>()->WorldRect().center(); };

  Tap(centre());  // a real tap: press and release on the knob
  ASSERT_EQ(prefs().GetInt("Audio", -1), 0) << "the tap reached the switch";
  Tap(centre());  // the knob is still on its way
  EXPECT_EQ(prefs().GetInt("Audio", -1), 0);
  EXPECT_FALSE(settings->audioOn);
  Step(15);
  Tap(centre());
  EXPECT_EQ(prefs().GetInt("Audio", -1), 1);
}

TEST_F(SettingsTest, ThePageButtonsOpenTheGamesOwnHttpsPages) {
  Build();
  std::vector<std::string> opened;
  // Stands in for the browser while it is in scope, noting each address and reporting that it was
  // opened.
  engine::ScopedUrlOpener recorder([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  settings->Show();
  settings->privacyPolicy->Click();
  settings->userTerms->Click();
  // The expected addresses come from the same settings file the panel uses, so the test holds when
  // the site changes.
  const game::GameSettings site = game::GameSettings::Load();
  ASSERT_FALSE(site.site.empty()) << "assets/settings.json names the site";
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], site.site + "/privacy");
  EXPECT_EQ(opened[1], site.site + "/terms");
  // The recorder accepts whatever it is given, so the addresses are also put to the engine's own
  // check.
  for (const std::string& url : opened) EXPECT_TRUE(engine::IsOpenableUrl(url)) << url;
}

// No frame passes between the calls, so the panel has to close at once, even with its knobs still
// sliding.
TEST_F(SettingsTest, HideHidesThePanel) {
  Build();
  settings->Show();
  settings->Hide();
  EXPECT_FALSE(settings->panel->activeSelf());
}

}  // namespace
