// The sound player in the play scene: the "Audio" setting read at every request, delayed effects,
// music requests, and one surviving player across reloads.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/interface/audio_manager.h"
#include "game/interface/settings_ui.h"
#include "tests/game/flow/play_scene_fixture.h"

namespace {

using game::AudioManager;

// Exercises the sound player of a loaded play scene through its effects source and its music
// source. Requests go either straight to the player or through the real settings buttons, and the
// tests then read the state of the two sources. The sound setting counts at the moment of a
// request, so changing the stored value alone does not touch music that is already playing.
class AudioManagerTest : public game_test::PlaySceneFixture {
 protected:
  // Dereferences the current player, so it may be used only after StartLevel() has brought one
  // into being.
  AudioManager& player() { return *AudioManager::instance(); }
  engine::AudioSource& sfx() { return *player().srcSfx; }
  engine::AudioSource& bgm() { return *player().srcBgm; }
};

TEST_F(AudioManagerTest, TheSettingIsReadAtEveryRequest) {
  StartLevel();
  ASSERT_NE(AudioManager::instance(), nullptr);
  ASSERT_TRUE(player().srcSfx && player().srcBgm);
  player().Tap();
  EXPECT_EQ(sfx().oneShotsPlaying(), 1) << "a fresh install plays effects";
  player().PlayBgm();
  EXPECT_TRUE(bgm().isPlaying());

  prefs().SetInt("Audio", 0);
  player().Tap();
  player().Pick();
  // No frame has passed since the first tap, so that effect still counts; the two refused requests
  // must not raise the count to 3.
  EXPECT_EQ(sfx().oneShotsPlaying(), 1) << "nothing more once sound is off";
  EXPECT_TRUE(bgm().isPlaying()) << "music already playing goes on until the next music request";
  player().PlayBgm();
  EXPECT_TRUE(bgm().isPaused());

  prefs().SetInt("Audio", 1);
  player().PlayBgm();
  EXPECT_FALSE(bgm().isPaused());
  EXPECT_TRUE(bgm().isPlaying());
}

TEST_F(AudioManagerTest, MusicStartsWithThePlaySceneAndFollowsTheSoundSwitch) {
  StartLevel();
  ASSERT_TRUE(player().srcBgm);
  EXPECT_TRUE(bgm().isPlaying()) << "music plays from the scene's first frame";
  ASSERT_NE(bgm().clip, nullptr);

  // The player's own taps: the settings button, then the sound switch once the knobs have slid in.
  Press(ui().settingButton.get());
  auto settings = engine::FindObjectsOfType<game::SettingsUI>(true);
  ASSERT_EQ(settings.size(), 1u);
  StepSeconds(0.3f);
  Press(settings[0]->audioSwitch.get());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  ASSERT_EQ(prefs().GetInt("Audio", -1), 0);
  StepSeconds(0.3f);
  EXPECT_TRUE(bgm().isPaused()) << "sound off silences the music";
  EXPECT_FALSE(bgm().isPlaying());
  const float heldAt = bgm().time();

  StepSeconds(0.3f);  // the switch's slide has ended, so it takes the next tap
  Press(settings[0]->audioSwitch.get());
  ASSERT_EQ(prefs().GetInt("Audio", -1), 1);
  StepSeconds(0.3f);
  EXPECT_TRUE(bgm().isPlaying()) << "sound on resumes the music";
  EXPECT_GE(bgm().time(), heldAt) << "resumed where it was held, not restarted";
}

TEST_F(AudioManagerTest, ADelayedEffectPlaysLaterAndASecondReplacesTheFirst) {
  StartLevel();
  player().PlaySfx(player().pick, 0.5f, 0.8f);
  EXPECT_TRUE(sfx().hasPendingPlay());
  // The volume is set when the request is made, not when the delayed sound begins.
  EXPECT_FLOAT_EQ(sfx().volume, 0.8f);
  StepSeconds(0.25f);
  // The first effect was due at 0.5 s. This one, asked for at 0.25 s, is due at 0.75 s, so the
  // source must be silent at 0.55 s and playing at 0.8 s.
  player().PlaySfx(player().ticking, 0.5f, 0.6f);
  StepSeconds(0.3f);
  EXPECT_FALSE(sfx().isPlaying()) << "the first request was replaced";
  StepSeconds(0.25f);
  EXPECT_TRUE(sfx().isPlaying());
  EXPECT_EQ(sfx().clip, player().ticking);
}

TEST_F(AudioManagerTest, OneSoundPlayerSurvivesEveryReload) {
  StartLevel();
  engine::Ref<AudioManager> first = AudioManager::instance();
  gm()->ReloadLevel();
  // The reload happens at the end of the first frame, and the new scene's components start in the
  // second.
  Step(2);
  EXPECT_TRUE(first) << "the first player survives the load";
  EXPECT_EQ(AudioManager::instance(), first.get());
  // Inactive objects are included, so a duplicate that was merely hidden would be counted too.
  EXPECT_EQ(engine::FindObjectsOfType<AudioManager>(true).size(), 1u) << "the reloaded scene's copy is gone";
}

}  // namespace
