#pragma once
// Recording the input of a run and playing it back. The file is JSON lines:
//
//   {"swingcutInput":1,"width":720,"height":1280}
//   {"frame":12,"events":[{"kind":"TouchDown","finger":0,"x":360,"y":200}]}
//
// The first line names the format and the screen size of the recording; then one line per frame
// that applied any events (the frame number is App::time().frameCount of that frame), holding
// exactly the events InputState applied, in order. Positions are written so that they read back
// bit for bit, so a replay with the same fixed frame time reproduces the run frame by frame.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace engine {

class App;

// One frame's line (no newline).
std::string FormatInputFrame(int64_t frame, const std::vector<InputEvent>& events);

class InputRecorder {
 public:
  // Creates (or truncates) `file` and writes the first line. ok() is false, with a log line naming
  // the file, when it cannot be written; the other calls then do nothing.
  InputRecorder(const std::string& file, int width, int height);
  bool ok() const { return ok_; }
  const std::string& file() const { return file_; }

  // After a frame ran: records what it applied. A frame without events writes nothing.
  void AfterFrame(int64_t frame, const std::vector<InputEvent>& events);
  void AfterFrame(App& app);
  int64_t framesWritten() const { return framesWritten_; }

 private:
  std::string file_;
  std::ofstream out_;
  bool ok_ = false;
  int64_t framesWritten_ = 0;
};

// The most events one frame of a recording may hold: far above what a frame applies (a few
// touches and moves), low enough that a damaged file cannot make one frame cost hundreds of
// megabytes. A line with more is refused before it is parsed.
inline constexpr size_t kMaxEventsPerFrame = 10000;

class InputReplay {
 public:
  // Reads a recording. A missing, unreadable or empty file, a folder, or text without a header or a
  // single frame line is no recording (nullopt, with a log line); a line that is not a valid frame
  // is logged with its line number and skipped; the rest still plays.
  static std::optional<InputReplay> Load(const std::string& file);
  // The same from text (`name` appears in log lines).
  static InputReplay Parse(std::string_view text, std::string_view name);

  // Before the frame numbered `frame` runs: queues that frame's recorded events.
  void BeforeFrame(int64_t frame, InputState& input) const;
  // The same for the app's next frame (frameCount + 1).
  void BeforeFrame(App& app) const;

  const std::vector<InputEvent>* EventsOf(int64_t frame) const;
  size_t frameCount() const { return frames_.size(); }
  int64_t lastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }
  int width() const { return width_; }
  int height() const { return height_; }
  int skippedLines() const { return skipped_; }

 private:
  std::map<int64_t, std::vector<InputEvent>> frames_;
  int width_ = 0;
  int height_ = 0;
  int skipped_ = 0;
  bool hasHeader_ = false;
};

// Records every frame of `app` from now on into `file`. False (logged, naming the file) when the
// file cannot be written.
bool AttachInputRecorder(App& app, const std::string& file);
// Plays `file` back into `app`: the events recorded for frame N are applied at the start of frame
// N. False when the file cannot be read; damaged lines are logged with their line number and
// skipped. A recording made at another screen size is logged, and positions are used unscaled.
bool AttachInputReplay(App& app, const std::string& file);

}  // namespace engine
