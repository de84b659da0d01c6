#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"

using namespace engine;

namespace {

// A fresh app, scene and silent source for each test. The source pointer does not own the
// component, which lives on the "speaker" object in the scene.
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Headless: the dummy driver (kept when the runner already chose one).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The driver variable has to be set before this, because SDL reads it when audio is
    // initialised.
    InstallAudio(app);
    app.NewScene("audio");
    source = CreateObject("speaker")->AddComponent<AudioSource>();
    // Turned off so that a test decides itself when the source starts.
    source->playOnAwake = false;
  }
  // `seconds` long at 8 kHz, mono: lengths in whole frames of 1/60 s are exact enough.
  static AudioClipPtr Tone(float seconds) {
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * 8000));
    // A square wave with a period of 40 samples, 200 Hz at this rate. Only the clip's length
    // matters to the tests.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 40) < 20 ? 3000 : -3000);
    return AudioClip::FromSamples(std::move(pcm), 1, 8000, "tone");
  }
  // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
  // loses none: 0.35 s gives 21 steps.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) app.Step();
  }
  // The fixed frame time makes each step worth exactly one 1/60 s frame, however long the step
  // really takes.
  App app{AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f}};
  AudioSource* source = nullptr;
};

TEST_F(Audio, TheDummyDriverOpensADeviceAndShippedClipsLoad) {
  EXPECT_TRUE(AudioDevice::isOpen()) << "tests run with SDL_AUDIODRIVER=dummy";
  AudioClipPtr tap = app.resources().Load<AudioClip>("Sound/tap");
  ASSERT_TRUE(tap);
  EXPECT_GT(tap->length(), 0.01f);
  EXPECT_EQ(tap->frequency(), 44100);
  EXPECT_NE(tap->chunk(), nullptr);
}

// The music (Ogg Vorbis) is decoded on a worker as soon as it is loaded; its first play gets that
// decode, byte for byte what decoding it there and then gives, also when the device was closed
// and opened again in between (then it is decoded again, for the new device).
TEST_F(Audio, ACompressedClipDecodedAheadIsTheSameAsOneDecodedAtItsFirstPlay) {
  const std::string file = std::string(SC_ASSETS_DIR) + "/Sound/music.ogg";
  AudioClipPtr plain = AudioClip::FromFile(file);
  ASSERT_TRUE(plain);
  Mix_Chunk* expected = plain->chunk();
  ASSERT_NE(expected, nullptr);
  const std::vector<uint8_t> samples(expected->abuf, expected->abuf + expected->alen);
  ASSERT_GT(samples.size(), 100000u);
  for (bool reopen : {false, true}) {
    AudioClipPtr ahead = AudioClip::FromFile(file);
    ASSERT_TRUE(ahead);
    ahead->DecodeAhead();
    if (reopen) {
      AudioDevice::Close();
      ASSERT_TRUE(AudioDevice::Open());
    }
    Mix_Chunk* got = ahead->chunk();
    ASSERT_NE(got, nullptr) << (reopen ? "after a new device" : "ahead");
    EXPECT_EQ(std::vector<uint8_t>(got->abuf, got->abuf + got->alen), samples)
        << (reopen ? "after a new device" : "ahead");
  }
  // Loaded as a resource, it starts its decode at once; a clip dropped before its first play
  // waits for that decode and frees it.
  AudioClipPtr loaded = app.resources().Load<AudioClip>("Sound/music");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(std::vector<uint8_t>(loaded->chunk()->abuf, loaded->chunk()->abuf + loaded->chunk()->alen), samples);
  AudioClipPtr(AudioClip::FromFile(file))->DecodeAhead();
}

TEST_F(Audio, PlayRunsForTheClipsLengthUnlessItLoops) {
  source->clip = Tone(0.5f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 24 of the clip's 30 frames have passed here; the next 12 bring the total to 36, beyond its
  // end.
  Seconds(0.4f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->Play();
  // Four times the clip's length, so only looping can keep it playing.
  Seconds(2);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, PauseHoldsTheClipAndUnPauseGoesOnWhereItWas) {
  source->clip = Tone(0.5f);
  source->Play();
  Seconds(0.25f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // These 60 paused frames must not count: the position stays at the 15 frames played before the
  // pause.
  Seconds(1);
  EXPECT_NEAR(source->time(), 0.25f, 1e-3);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // Playing time is now 0.45 s, just short of the end. The 0.1 s below takes it to 0.55 s.
  Seconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, OneShotsOverlapEachOtherAndTheMainClip) {
  source->clip = Tone(1);
  source->loop = true;
  source->Play();
  AudioClipPtr blip = Tone(0.3f);
  source->PlayOneShot(blip);
  Seconds(0.1f);
  // The first blip runs from 0 to 0.3 s and this one from 0.1 to 0.4 s. The checks at 0.35 s and
  // 0.45 s therefore find one and then none.
  source->PlayOneShot(blip, 0.5f);
  EXPECT_EQ(source->oneShotsPlaying(), 2);
  EXPECT_TRUE(source->isPlaying());  // the main clip goes on under them
  Seconds(0.25f);
  EXPECT_EQ(source->oneShotsPlaying(), 1);  // the first has ended
  Seconds(0.1f);
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_TRUE(source->isPlaying());
  source->PlayOneShot(blip);
  source->Stop();  // silences everything the source plays
  EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(Audio, ASecondDelayedPlayReplacesThePendingOne) {
  source->clip = Tone(0.3f);
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->hasPendingPlay());
  Seconds(0.2f);
  source->PlayDelayed(0.5f);  // now due at 0.7 s, not 0.5 s
  // The clock reads 0.55 s, past the first due time but before the second, so a source playing
  // here would show that the first request survived.
  Seconds(0.35f);
  EXPECT_FALSE(source->isPlaying());
  // At 0.75 s the clip has been running for about 0.05 s of its 0.3 s, which is why it is still
  // playing.
  Seconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->hasPendingPlay());

  source->PlayDelayed(0.5f);
  source->Play();  // a direct play drops the pending one
  Seconds(0.6f);
  EXPECT_FALSE(source->hasPendingPlay());
}

TEST_F(Audio, WithoutADeviceEverySourceBehavesTheSameSilently) {
  AudioDevice::Close();
  source->clip = Tone(0.5f);
  source->Play();
  source->PlayOneShot(Tone(0.2f));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  // Both sounds are over after 36 frames, so the end of a clip must come from frame time and not
  // from the device.
  Seconds(0.6f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  // Opened again so that the closed device does not outlast this test.
  EXPECT_TRUE(AudioDevice::Open());
}

TEST_F(Audio, PlayOnAwakeStartsWhenTheObjectIsEnabledAndDeactivationStops) {
  GameObject* o = CreateObject("music");
  // Deactivated before the component is added, which leaves time to set the clip and looping
  // before anything awakes. The automatic start is left at its default and does the rest.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = Tone(1);
  s->loop = true;
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, MissingAndDamagedFilesAreEmptyWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(app.resources().Load<AudioClip>("Sound/no_such_sound"));
  // An image that exists but is no sound, so this covers decoding failure, while the load above
  // covers a file that is absent.
  EXPECT_FALSE(AudioClip::FromFile(std::string(SC_ASSETS_DIR) + "/Sprite/coin.png"));
  EXPECT_TRUE(log.Contains("coin.png"));
  source->PlayOneShot(nullptr);  // nothing to play, nothing breaks
  EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(Audio, MasterVolumeIsClampedAndMuteIsRemembered) {
  AudioDevice::SetMasterVolume(3);
  EXPECT_EQ(AudioDevice::masterVolume(), 1);
  AudioDevice::SetMasterVolume(-1);
  EXPECT_EQ(AudioDevice::masterVolume(), 0);
  AudioDevice::SetMute(true);
  EXPECT_TRUE(AudioDevice::muted());
  // Mute and master volume are static, so they are put back for whatever runs next in this
  // process.
  AudioDevice::SetMute(false);
  AudioDevice::SetMasterVolume(1);
}

TEST_F(Audio, TheMusicChannelPlaysOneTrackAtATime) {
  AudioClipPtr a = Tone(1), b = Tone(1);
  Music::Play(a);
  Music::Play(b);
  EXPECT_EQ(Music::clip(), b);
  Music::Pause();
  EXPECT_FALSE(Music::isPlaying());
  Music::Resume();
  // Three times the track's length, enough to tell looping from a track still on its first pass.
  Seconds(3);
  EXPECT_TRUE(Music::isPlaying());  // loops by default
  Music::Stop();
  EXPECT_FALSE(Music::isPlaying());
}

TEST_F(Audio, AwayFromTheAppNothingSoundsAndComingBackResumesWhatThePlayerHeard) {
  AudioClipPtr tone = Tone(1);
  const int music = AudioDevice::Start(*tone, true, 1);
  const int effect = AudioDevice::Start(*tone, true, 1);
  const int pausedByGame = AudioDevice::Start(*tone, true, 1);
  ASSERT_TRUE(music && effect && pausedByGame);
  AudioDevice::Pause(pausedByGame);
  ASSERT_TRUE(AudioDevice::Audible(music));

  app.OnPause();  // minimised, focus lost, page hidden
  EXPECT_TRUE(AudioDevice::held());
  for (int v : {music, effect, pausedByGame}) EXPECT_FALSE(AudioDevice::Audible(v)) << "voice " << v;
  // What the game does while away takes effect on return, silently until then.
  const int startedAway = AudioDevice::Start(*tone, true, 1);
  AudioDevice::Pause(effect);
  EXPECT_FALSE(AudioDevice::Audible(startedAway));
  app.OnPause();  // a second away event (hidden after minimised) changes nothing
  app.OnResume();

  EXPECT_FALSE(AudioDevice::held());
  EXPECT_TRUE(AudioDevice::Audible(music));
  EXPECT_TRUE(AudioDevice::Audible(startedAway));
  EXPECT_FALSE(AudioDevice::Audible(effect)) << "paused by the game while away";
  EXPECT_FALSE(AudioDevice::Audible(pausedByGame)) << "the game's own pause outlives the trip away";
  AudioDevice::Resume(pausedByGame);
  EXPECT_TRUE(AudioDevice::Audible(pausedByGame));
  for (int v : {music, effect, pausedByGame, startedAway}) AudioDevice::Stop(v);
}

}  // namespace
