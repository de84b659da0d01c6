#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>
// Debian ships stb_vorbis compiled into libstb; the header alone would also carry the decoder.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/audio/audio_device.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

AudioClip::~AudioClip() {
  // The worker reads this clip's bytes: it is waited for, and its chunk freed, before they go.
  if (ahead_.valid())
    if (Mix_Chunk* c = ahead_.get().chunk) Mix_FreeChunk(c);
}

namespace {
// One decode of a compressed clip at a time in the process (the frame thread's and a worker's):
// the mixer's Ogg decoder keeps a little shared state of its own. WAV decodes do not touch it.
std::mutex& DecodeLock() {
  static std::mutex m;
  return m;
}
}  // namespace

AudioClip::Decoded AudioClip::Decode() const {
  std::unique_lock lock(DecodeLock(), std::defer_lock);
  if (compressed_) lock.lock();
  Decoded out;
  SDL_RWops* rw = SDL_RWFromConstMem(wav_.data(), static_cast<int>(wav_.size()));
  out.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!out.chunk) out.error = Mix_GetError();  // the error is this thread's
  return out;
}

void AudioClip::DecodeAhead() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads: the first play decodes it.
#else
  if (!compressed_ || !AudioDevice::isOpen() || ahead_.valid() || deviceGeneration_ == AudioDevice::generation())
    return;
  aheadGeneration_ = AudioDevice::generation();
  try {
    ahead_ = std::async(std::launch::async, [this] { return Decode(); });
  } catch (const std::system_error&) {
    // No worker thread: the first play decodes it, as without this.
  }
#endif
}

namespace {

// The size check must come first: with a name shorter than the suffix, the unsigned subtraction
// would wrap.
bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Length and format from the bytes alone, without an audio device.
bool ProbeWav(const std::vector<uint8_t>& bytes, float& length, int& channels, int& frequency) {
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 size = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands the stream over to SDL, which closes it even when loading fails, so neither path
  // here frees it.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &size)) return false;
  // A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so 176400
  // bytes at 44100 Hz are 44100 frames, or 1 second.
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  channels = wav.channels;
  frequency = wav.freq;
  length = bytesPerFrame > 0 && wav.freq > 0
               ? static_cast<float>(size / static_cast<Uint32>(bytesPerFrame)) / static_cast<float>(wav.freq)
               : 0;
  SDL_FreeWAV(buffer);
  return true;
}

bool ProbeOgg(const std::vector<uint8_t>& bytes, float& length, int& channels, int& frequency) {
  int error = 0;
  // stb_vorbis reads straight from the vector without copying it, so the decoder must be closed
  // while the bytes still exist.
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return false;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  channels = info.channels;
  frequency = static_cast<int>(info.sample_rate);
  length = stb_vorbis_stream_length_in_seconds(v);
  stb_vorbis_close(v);
  return true;
}

// WAV stores numbers low byte first, and shifting gives that order on any host: 0x1234 goes out as
// 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
  // Capped like every file read: a sound is a few seconds, and SDL takes the size as an int.
  std::string bytes, error;
  if (!ReadResourceFile(file, bytes, error)) {
    LogErrorF("audio clip {}: {}", file, error);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = file;
  clip->wav_.assign(bytes.begin(), bytes.end());
  const bool ok = EndsWith(file, ".ogg") ? ProbeOgg(clip->wav_, clip->length_, clip->channels_, clip->frequency_)
                                         : ProbeWav(clip->wav_, clip->length_, clip->channels_, clip->frequency_);
  if (!ok || clip->wav_.empty()) {
    LogErrorF("audio clip {}: not a readable WAV or Ogg Vorbis file ({})", file, SDL_GetError());
    return nullptr;
  }
  clip->compressed_ = EndsWith(file, ".ogg");
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> pcm, int channels, int frequency,
                                                  std::string name) {
  if (channels < 1 || channels > 8 || frequency < 1000 || frequency > 192000) {
    LogErrorF("AudioClip::FromSamples(\"{}\"): {} channels at {} Hz is not a usable format; no clip made", name,
              channels, frequency);
    return nullptr;
  }
  // Wrapped as an in-memory WAV file, so generated sounds reach the mixer the same way as files.
  const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::vector<uint8_t> wav;
  wav.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out the first 8 bytes of the file: 44 header bytes minus 8 is 36.
  Put32(wav, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
  Put32(wav, 16);
  Put16(wav, 1);
  Put16(wav, static_cast<uint32_t>(channels));
  Put32(wav, static_cast<uint32_t>(frequency));
  // Bytes per second, followed by bytes per frame: 22050 Hz stereo gives 88200 and 4.
  Put32(wav, static_cast<uint32_t>(frequency * channels * 2));
  Put16(wav, static_cast<uint32_t>(channels * 2));
  Put16(wav, 16);
  for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
  Put32(wav, dataBytes);
  for (int16_t s : pcm) Put16(wav, static_cast<uint16_t>(s));

  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name = std::move(name);
  clip->wav_ = std::move(wav);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Integer division counts whole frames only: 5 stereo samples make 2 frames.
  clip->length_ = static_cast<float>(pcm.size() / static_cast<size_t>(channels)) / static_cast<float>(frequency);
  return clip;
}

Mix_Chunk* AudioClip::chunk() {
  if (!AudioDevice::isOpen()) return nullptr;
  // Cached for this device, or already failed on it (logged once).
  if (deviceGeneration_ == AudioDevice::generation()) return chunk_.get();
  chunk_.reset();
  deviceGeneration_ = AudioDevice::generation();
  Decoded d;
  if (ahead_.valid()) {
    d = ahead_.get();
    // Decoded for a device since closed: its format may not be this one's.
    if (aheadGeneration_ != deviceGeneration_) {
      if (d.chunk) Mix_FreeChunk(d.chunk);
      d = Decode();
    }
  } else {
    d = Decode();
  }
  chunk_.reset(d.chunk);
  if (!chunk_) LogErrorF("audio clip {}: the mixer cannot decode it ({}); it plays silently", name, d.error);
  return chunk_.get();
}

void RegisterAudioLoaders(Resources& resources) {
  resources.RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::string& file, const std::string& path) {
    auto clip = AudioClip::FromFile(file);
    if (clip) {
      clip->name = path;
      clip->DecodeAhead();
    }
    return clip;
  });
}

}  // namespace engine
