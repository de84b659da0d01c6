#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/play_ui.h"
#include "game/interface/audio_manager.h"
#include "game/interface/bullet_char_panel.h"
#include "game/interface/component_call.h"
#include "game/interface/game_settings.h"
#include "game/interface/gm_panel.h"
#include "game/interface/safe_area.h"
#include "game/interface/settings_ui.h"
#include "game/interface/switch_track.h"
#include "game/interface/toast.h"
#include "game/shop/settlement_panel.h"
#include "game/world/player.h"
#include "tests/game/game_fixture.h"

namespace {

// The screens inside the real play scene: the testing panel's level jumps and top-bar switch
// across reloads, the settings button, the toast and the safe-area fit.
class PlayScreens : public game_test::GameFixture {
 protected:
  // The testing panel is for testers: these tests turn it on, as a tester's build would.
  void Load() {
    game::GameSettings::EnableTesting(true);
    ASSERT_TRUE(LoadScene("PlayScene"));
    Step();
    StepSeconds(game::GM::kInitDelay + 0.05f);  // the testing panel binds its buttons
    gm = Find<game::GM>();
    ASSERT_NE(gm, nullptr);
  }
  // A reload asked for in this frame happens at its end; the new scene starts on the next frame.
  void AfterReload() {
    Step();
    Step();
    StepSeconds(game::GM::kInitDelay + 0.05f);
    gm = Find<game::GM>();
    ASSERT_NE(gm, nullptr);
  }
  bool TopBarShown() {
    game::PlayUI* ui = Find<game::PlayUI>();
    return ui && ui->levelText && ui->levelText->transform().parent()->gameObject().activeInHierarchy() &&
           ui->settingButton->gameObject().activeInHierarchy();
  }
  game::GM* gm = nullptr;
};

TEST_F(PlayScreens, TheChosenLevelNeverDropsBelowOne) {
  Load();
  EXPECT_EQ(gm->levelText->text, "Level:1");
  for (int i = 0; i < 3; ++i) gm->lossLevel->Click();
  EXPECT_EQ(gm->aimLevel, 1);
  EXPECT_EQ(gm->levelText->text, "Level:1");
  gm->addlevel->Click();
  EXPECT_EQ(gm->levelText->text, "Level:2");
}

TEST_F(PlayScreens, GoingToALevelStoresItAndReloadsWithIt) {
  prefs().SetInt("Level", 5);
  Load();
  EXPECT_EQ(gm->levelText->text, "Level:5");
  for (int i = 0; i < 3; ++i) gm->addlevel->Click();
  gm->determineLevel->Click();
  EXPECT_EQ(prefs().GetInt("Level", 0), 8);
  AfterReload();
  EXPECT_EQ(game::GameManager::Instance().curLevel, 8);
  EXPECT_EQ(gm->levelText->text, "Level:8");
}

// In the second between a won level's end and its victory view the level is already won; the
// jump still goes where it was aimed, not back to the won level.
TEST_F(PlayScreens, AJumpRightAfterAWinGoesToTheChosenLevel) {
  prefs().SetInt("Level", 5);
  Load();
  game::GameManager::Instance().GameStartClick();
  game::GameManager::Instance().GameEnd(true);
  Step();
  for (int i = 0; i < 4; ++i) gm->addlevel->Click();
  gm->determineLevel->Click();
  AfterReload();
  EXPECT_EQ(prefs().GetInt("Level", 0), 9);
  EXPECT_EQ(game::GameManager::Instance().curLevel, 9);
}

TEST_F(PlayScreens, TheTopBarSwitchTakesEffectAcrossReloads) {
  Load();
  ASSERT_FALSE(prefs().HasKey("topUi"));
  EXPECT_TRUE(TopBarShown());
  struct Press {
    int stored;
    bool shown;
  };
  // The switch reads "topUi" with the default 0 and the play screen with the default 1: on a fresh
  // install the first press stores 1 and the bar stays.
  for (Press p : {Press{1, true}, Press{0, false}, Press{1, true}, Press{0, false}}) {
    SCOPED_TRACE(p.stored);
    gm->topUI->Click();
    EXPECT_EQ(prefs().GetInt("topUi", -1), p.stored);
    AfterReload();
    EXPECT_EQ(TopBarShown(), p.shown);
  }
}

TEST_F(PlayScreens, ATapOnTheStartButtonStartsTheRunWithoutTurningTheArm) {
  Load();
  game::Player* player = Find<game::Player>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->arm.get(), nullptr);
  const float yaw = player->arm->transform().localEulerAngles().y;
  game::PlayUI* ui = Find<game::PlayUI>();
  Tap(ui->startButton->GetComponent<engine::RectTransform>()->WorldRect().center());
  EXPECT_EQ(game::GameManager::Instance().gp, game::GamePhase::Play);
  EXPECT_FALSE(ui->startButton->gameObject().activeSelf());
  StepSeconds(1.0f);
  EXPECT_EQ(player->armAngle, 0.0f);
  EXPECT_NEAR(player->arm->transform().localEulerAngles().y, yaw, 1e-3f);
}

TEST_F(PlayScreens, TheSettingsButtonOpensThePanel) {
  Load();
  auto* settings = Find<game::SettingsUI>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->panel->activeSelf());
  game::PlayUI* ui = Find<game::PlayUI>();
  Tap(ui->settingButton->GetComponent<engine::RectTransform>()->WorldRect().center());
  EXPECT_TRUE(settings->panel->activeInHierarchy());
  EXPECT_EQ(game::GameManager::Instance().gp, game::GamePhase::Prepare) << "opening settings starts nothing";
}

TEST_F(PlayScreens, EveryButtonTapsOnceAndTheSettingsSwitchesStaySilent) {
  std::vector<std::string> opened;
  engine::ScopedUrlOpener browser([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Load();
  game::AudioManager* sound = game::AudioManager::instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->srcSfx);
  auto* settings = Find<game::SettingsUI>();
  ASSERT_NE(settings, nullptr);
  const std::vector<engine::Button*> switches{settings->audioSwitch.get(), settings->hapticsSwitch.get(),
                                              settings->analyticsSwitch.get()};
  // A switch's track is part of the switch: it clicks the knob and is as silent.
  std::vector<engine::Button*> tracks;
  for (game::SwitchTrack* t : engine::FindObjectsOfType<game::SwitchTrack>(true))
    tracks.push_back(t->GetComponent<engine::Button>());
  ASSERT_EQ(tracks.size(), switches.size());

  // No frame passes between clicks, so every one-shot started here is still sounding and the count
  // goes up by exactly the taps each click gave: 0 is a silent button, 2 a doubled sound.
  auto tapsOf = [&](engine::Button* b) {
    const int before = sound->srcSfx->oneShotsPlaying();
    b->Click();
    return sound->srcSfx->oneShotsPlaying() - before;
  };
  // The victory view's two buttons end the level once between them, so each is clicked on a scene
  // of its own, over a victory (the panel binds its triple button when it is first shown).
  auto endsVictory = [](const engine::Button* b) {
    auto* panel = engine::FindObjectOfType<game::SettlementPanel>(true);
    if (panel && panel->tripleMoneyButton.get() == b) return true;
    return std::any_of(b->onClick.calls.begin(), b->onClick.calls.end(), [](const engine::UiEventCall& c) {
      return c.component == "SettlementPanel" && c.method == "NextLevel";
    });
  };
  std::vector<std::string> later;
  int clicked = 0;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true)) {
    if (std::find(switches.begin(), switches.end(), b) != switches.end()) continue;
    if (std::find(tracks.begin(), tracks.end(), b) != tracks.end()) continue;
    if (endsVictory(b)) {
      later.push_back(b->gameObject().name);
      continue;
    }
    EXPECT_EQ(tapsOf(b), 1) << b->gameObject().name;
    ++clicked;
  }
  EXPECT_GE(clicked, 20) << "the play screen, result view, settlement, settings and testing panel";
  EXPECT_EQ(opened.size(), 2u) << "privacy and terms";

  for (engine::Button* s : switches) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(tapsOf(s), 0) << s->gameObject().name << " off";
    EXPECT_EQ(tapsOf(s), 0) << s->gameObject().name << " on again";
  }
  ASSERT_EQ(prefs().GetInt("Audio", -1), 1);
  for (engine::Button* t : tracks) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tapsOf(t), 0) << t->gameObject().name << " (a switch's track)";
  }

  ASSERT_EQ(later.size(), 2u);
  for (const std::string& name : later) {
    game::GameManager::Instance().ReloadLevel();
    AfterReload();
    game::GameManager::Instance().VictoryGame();
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true)) {
      if (endsVictory(b) && b->gameObject().name == name) {
        EXPECT_EQ(tapsOf(b), 1) << name;
      }
    }
  }
}

TEST_F(PlayScreens, SwitchingSoundOffSilencesTheNextEffect) {
  Load();
  game::AudioManager* sound = game::AudioManager::instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->srcSfx);
  auto* settings = Find<game::SettingsUI>();
  settings->Show();
  StepSeconds(0.3f);
  struct Case {
    bool audioOn;
    bool plays;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.audioOn);
    settings->audioSwitch->Click();  // off, then on again
    StepSeconds(0.3f);               // earlier one-shots have ended
    ASSERT_EQ(sound->srcSfx->oneShotsPlaying(), 0);
    sound->Tap();
    EXPECT_EQ(sound->srcSfx->oneShotsPlaying() > 0, c.plays);
  }
}

TEST_F(PlayScreens, SwitchingHapticsOffStopsTheCoinFlightPulses) {
  Load();
  auto* settings = Find<game::SettingsUI>();
  game::PlayUI* ui = Find<game::PlayUI>();
  settings->Show();
  StepSeconds(0.3f);
  struct Case {
    bool hapticsOn;
    bool pulses;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.hapticsOn);
    settings->hapticsSwitch->Click();  // off, then on again
    StepSeconds(0.3f);
    EXPECT_EQ(settings->hapticsOn, c.hapticsOn);
    const size_t before = pulses().size();
    const int audio = prefs().GetInt("Audio", -1);
    ui->TestFlyMoney();
    StepSeconds(1.5f);
    EXPECT_EQ(pulses().size() > before, c.pulses);
    EXPECT_EQ(prefs().GetInt("Audio", -1), audio) << "the sound setting is left alone";
  }
}

TEST_F(PlayScreens, TheTestToastShowsOnThePlayScreen) {
  Load();
  Find<game::PlayUI>()->TestToast();
  game::Toast* toast = game::ToastManager::curToast();
  ASSERT_NE(toast, nullptr);
  StepSeconds(0.3f);
  EXPECT_EQ(toast->cg->alpha, 1.0f);
  EXPECT_EQ(toast->toastText->text, "This is a test toast!");
  StepSeconds(1.3f);
  EXPECT_FALSE(toast->gameObject().activeSelf());
}

TEST_F(PlayScreens, TheTestingPanelsTestControlsReachTheOtherScreens) {
  Load();
  gm->showPanelButton->Click();
  StepSeconds(0.4f);
  auto tap = [&](const char* name) {
    engine::Transform* t = gm->panel->transform().Find(std::string("Board/Tests/") + name);
    ASSERT_NE(t, nullptr) << name;
    Tap(t->gameObject().GetComponent<engine::RectTransform>()->WorldRect().center());
  };
  tap("Toast");
  game::Toast* toast = game::ToastManager::curToast();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->gameObject().activeSelf());
  EXPECT_EQ(toast->toastText->text, "This is a test toast!");

  auto* emojis = Find<game::BulletCharPanel>();
  ASSERT_NE(emojis, nullptr);
  tap("Sad");
  ASSERT_TRUE(emojis->emoji);
  engine::SpritePtr shown = emojis->emoji->GetComponent<engine::Image>()->sprite;
  EXPECT_NE(std::find(emojis->badSprite.begin(), emojis->badSprite.end(), shown), emojis->badSprite.end());
  tap("Happy");
  shown = emojis->emoji->GetComponent<engine::Image>()->sprite;
  EXPECT_NE(std::find(emojis->happySprite.begin(), emojis->happySprite.end(), shown), emojis->happySprite.end());
}

TEST_F(PlayScreens, AComponentCallWithoutATargetSaysWhy) {
  Load();
  struct Case {
    const char* component;
    const char* method;
  };
  for (Case c :
       {Case{"NoSuchType", "Call"}, Case{"PlayUI", "NoSuchMethod"}, Case{"SettlementPanel", "TripleMoneyButton"}}) {
    SCOPED_TRACE(c.component);
    auto* call = engine::CreateObject("Caller")->AddComponent<game::ComponentCall>();
    call->component = c.component;
    call->method = c.method;
    engine::LogCapture log;
    call->Call();  // the settlement panel exists but is hidden: no live target either
    EXPECT_EQ(log.Errors(), 1);
  }
}

TEST_F(PlayScreens, TheTestingButtonShowsOnlyWhereTestingIsEnabled) {
  EXPECT_FALSE(game::GameSettings::Load().testing) << "what ships has testing off";
  for (bool testing : {false, true}) {
    SCOPED_TRACE(testing);
    game::GameSettings::EnableTesting(testing);
    ASSERT_TRUE(LoadScene("PlayScene"));
    StepSeconds(game::GM::kInitDelay + 0.05f);
    gm = Find<game::GM>();
    ASSERT_NE(gm, nullptr);
    engine::GameObject& button = gm->showPanelButton->gameObject();
    EXPECT_EQ(button.activeInHierarchy(), testing);
    // A tap where the button sits opens the panel only where testing is on.
    Tap(button.GetComponent<engine::RectTransform>()->WorldRect().center());
    StepSeconds(0.2f);
    EXPECT_EQ(gm->panel->gameObject().activeInHierarchy(), testing);
    Relaunch();
  }
}

TEST_F(PlayScreens, ASwitchTogglesOnATapAnywhereOnItsTrackAndNowhereElse) {
  Load();
  Find<game::PlayUI>()->settingButton->Click();
  auto* settings = Find<game::SettingsUI>();
  Step(20);
  engine::Transform* track = settings->audioSwitch->transform().parent();
  ASSERT_NE(track, nullptr);
  const engine::Rect r = track->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
  struct Case {
    float fx, fy;  // within the track's rectangle (0 … 1); outside it beyond
    bool toggles;
  };
  const Case cases[] = {
      {0.08f, 0.5f, true}, {0.5f, 0.5f, true},   {0.92f, 0.5f, true},  {0.5f, 0.1f, true},
      {0.5f, 0.9f, true},  {1.15f, 0.5f, false}, {-0.1f, 0.5f, false}, {0.5f, 1.4f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fx << ", " << c.fy);
    const bool before = settings->audioOn;
    Tap({r.x + r.width * c.fx, r.y + r.height * c.fy});
    Step(20);  // the slide ends
    EXPECT_EQ(settings->audioOn != before, c.toggles);
    EXPECT_EQ(prefs().GetInt("Audio", 1) == 1, settings->audioOn);
  }
  // A tap on the track while the knob slides is ignored, as one on the knob is.
  const bool before = settings->audioOn;
  Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  Step(20);
  EXPECT_NE(settings->audioOn, before) << "one toggle for two quick taps";
}

TEST_F(PlayScreens, TheTopBarsPillsKeepApartOnTallScreens) {
  struct Case {
    int width, height, strip;
  };
  for (Case c : {Case{720, 1280, 0}, Case{720, 1560, 80}, Case{720, 1600, 0}, Case{1080, 2400, 120}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " strip " << c.strip);
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetUnsafeTop(c.strip);
    Load();
    game::PlayUI* ui = Find<game::PlayUI>();
    auto rectOf = [](const engine::GameObject& o) { return o.GetComponent<engine::RectTransform>()->WorldRect(); };
    const engine::Rect settings = rectOf(ui->settingButton->gameObject());
    const engine::Rect level = rectOf(ui->levelText->transform().parent()->gameObject());
    const engine::Rect money = rectOf(ui->coinText->transform().parent()->gameObject());
    // At least 16 canvas units (of 720 reference) between neighbours, in screen pixels.
    const float gap = 16.0f * c.width / 720.0f * 0.9f;
    EXPECT_GE(level.x - settings.xMax(), gap) << "settings button and level pill";
    EXPECT_GE(money.x - level.xMax(), gap) << "level and money pills";
    EXPECT_LE(money.xMax(), c.width + 0.5f) << "the money pill stays on screen";
    Relaunch();
  }
  engine::Screen::Reset();
}

// The window changes size while the play screen is up (a desktop window dragged, a phone turned):
// the counter's pill and its coin stay on the level pill's line, inside the top bar, at every size.
TEST_F(PlayScreens, TheTopBarsPillsStayOnOneLineAfterALiveResize) {
  Load();
  game::PlayUI* ui = Find<game::PlayUI>();
  auto rectOf = [](const engine::GameObject& o) { return o.GetComponent<engine::RectTransform>()->WorldRect(); };
  // Where the coin sits on its pill, in pill heights, as laid out at the start.
  const float coinAlong =
      (rectOf(ui->moneyIcon->gameObject()).x - rectOf(ui->coinText->transform().parent()->gameObject()).x) /
      rectOf(ui->coinText->transform().parent()->gameObject()).height;
  struct Size {
    int width, height;
  };
  for (Size s : {Size{900, 1400}, Size{1080, 1920}, Size{720, 1600}, Size{1400, 900}, Size{720, 1280}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    engine::Screen::SetSize(s.width, s.height);
    Step();
    const engine::Rect settings = rectOf(ui->settingButton->gameObject());
    const engine::Rect level = rectOf(ui->levelText->transform().parent()->gameObject());
    const engine::Rect money = rectOf(ui->coinText->transform().parent()->gameObject());
    const engine::Rect coin = rectOf(ui->moneyIcon->gameObject());
    EXPECT_NEAR(money.center().y, level.center().y, 0.5f) << "the pills share one line";
    EXPECT_NEAR(money.height, level.height, 0.5f);
    EXPECT_NEAR(coin.center().y, money.center().y, 0.5f) << "the coin sits on its pill";
    EXPECT_NEAR((coin.x - money.x) / money.height, coinAlong, 0.01f) << "the coin keeps its place on the pill";
    EXPECT_NEAR(settings.center().y, level.center().y, 0.5f);
    EXPECT_LT(money.yMax(), s.height - 1.0f) << "clear of the top edge";
    EXPECT_LE(money.xMax(), s.width + 0.5f) << "on screen";
    EXPECT_GT(money.x, level.xMax()) << "right of the level pill";
  }
  engine::Screen::Reset();
}

TEST_F(PlayScreens, TheTopBarSitsBelowTheUnsafeStrip) {
  // The same screen with and without an 80-pixel unsafe strip at the top: the strip is covered by
  // "Safe_Image" and everything of the top bar moves down by exactly the strip.
  float barTop[2] = {0, 0};
  const int strips[2] = {0, 80};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(strips[i]);
    engine::Screen::SetUnsafeTop(strips[i]);
    Load();
    game::PlayUI* ui = Find<game::PlayUI>();
    engine::Rect bar = ui->settingButton->GetComponent<engine::RectTransform>()->WorldRect();
    engine::Transform* filler = engine::FindObject("Canvas")->transform().Find("Safe_Image");
    ASSERT_NE(filler, nullptr);
    engine::Rect strip = filler->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_NEAR(strip.height, strips[i], 0.5f);
    EXPECT_NEAR(strip.yMax(), engine::Screen::height(), 0.5f);
    EXPECT_LE(bar.yMax(), engine::Screen::height() - strips[i] + 0.5f) << "the top bar stays out of the strip";
    barTop[i] = bar.yMax();
  }
  EXPECT_NEAR(barTop[1], barTop[0] - 80, 0.5f);
  engine::Screen::Reset();
}

}  // namespace
