#pragma once
// Audio clips: decoded sounds (".wav", ".ogg"; "Sound/tap" loads assets/Sound/tap.wav). A clip
// always knows its length and format, even where no audio device could be opened (headless runs
// without the dummy driver), so sources keep their timing everywhere; it only carries mixer data
// when the device is open.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class Resources;

class AudioClip {
 public:
  // Empty (with a log line naming the file) when the file is missing or cannot be decoded.
  static std::shared_ptr<AudioClip> FromFile(const std::string& file);
  // A clip from samples (tests, generated sounds): interleaved 16-bit PCM.
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> pcm, int channels, int frequency,
                                                std::string name = {});
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  std::string name;
  float length() const { return length_; }  // seconds
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The mixer's copy, converted to the device format; null while no device is open. Waits for a
  // decode started ahead (DecodeAhead) when there is one.
  Mix_Chunk* chunk();
  // With the device open, starts the mixer's decode of a compressed clip (Ogg Vorbis) on a worker
  // thread, so the first play of it does not decode it there and then (music: some 10-20 ms in
  // the frame a level starts). The result is the decode chunk() makes itself; nothing heard
  // changes. A WAV clip is left alone (its decode is a copy).
  void DecodeAhead();

 private:
  AudioClip() = default;
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };
  Decoded Decode() const;
  std::future<Decoded> ahead_;    // a decode started by DecodeAhead, not yet taken
  uint64_t aheadGeneration_ = 0;  // the device it was decoded for
  bool compressed_ = false;
  std::vector<uint8_t> wav_;  // the file's bytes, kept so a device opened later can still decode them
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
  uint64_t deviceGeneration_ = 0;
  float length_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// Registers ".wav" and ".ogg" as the AudioClip loader.
void RegisterAudioLoaders(Resources& resources);

}  // namespace engine
