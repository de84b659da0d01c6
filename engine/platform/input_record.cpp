/*
 * Turns the input events of a run into lines of JSON and back into queued events. When recording,
 * a system added to the app hands each finished frame's events to InputRecorder, which writes one
 * line for a frame that had any. When replaying, the whole file is parsed up front into a map from
 * frame number to events, and a second system queues the coming frame's events one frame ahead.
 * Both directions share the kind table and the predicates below, so the fields the writer emits
 * are the ones the parser demands.
 */
#include "engine/platform/input_record.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/app.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace engine {

using nlohmann::json;

namespace {

// Parse takes any object holding this key for a header, before ParseFrame gets to see it.
constexpr const char* kFormatKey = "swingcutInput";

// These spellings are part of the file format: changing one makes the lines of existing recordings
// that use it unreadable. KindName and KindFrom both search this table, so a new kind needs an
// entry here to survive the round trip.
constexpr std::array<std::pair<InputEvent::Kind, const char*>, 9> kKinds{{
    {InputEvent::Kind::TouchDown, "TouchDown"},
    {InputEvent::Kind::TouchMove, "TouchMove"},
    {InputEvent::Kind::TouchUp, "TouchUp"},
    {InputEvent::Kind::TouchCancel, "TouchCancel"},
    {InputEvent::Kind::MouseMove, "MouseMove"},
    {InputEvent::Kind::MouseDown, "MouseDown"},
    {InputEvent::Kind::MouseUp, "MouseUp"},
    {InputEvent::Kind::KeyDown, "KeyDown"},
    {InputEvent::Kind::KeyUp, "KeyUp"},
}};

const char* KindName(InputEvent::Kind k) {
  for (auto& [kind, name] : kKinds)
    if (kind == k) return name;
  return "MouseMove";
}

std::optional<InputEvent::Kind> KindFrom(std::string_view name) {
  for (auto& [kind, n] : kKinds)
    if (name == n) return kind;
  return std::nullopt;
}

bool IsTouch(InputEvent::Kind k) {
  return k == InputEvent::Kind::TouchDown || k == InputEvent::Kind::TouchMove || k == InputEvent::Kind::TouchUp ||
         k == InputEvent::Kind::TouchCancel;
}

bool IsKey(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }

// A cancelled touch and a key carry no position, so "x" and "y" are neither written nor required
// for them.
bool HasPosition(InputEvent::Kind k) { return k != InputEvent::Kind::TouchCancel && !IsKey(k); }

// Why `line` is not a frame line, or empty; fills `frame` and `events` when it is one.
std::string ParseFrame(const json& j, int64_t& frame, std::vector<InputEvent>& events) {
  if (!j.is_object()) return "not a JSON object";
  auto f = j.find("frame");
  // "frame":12.0 is refused, since the JSON library holds it as a floating-point number. The 1 is
  // the lowest frame a replay can ask for, as BeforeFrame adds one to the app's count.
  if (f == j.end() || !f->is_number_integer() || f->get<int64_t>() < 1)
    return "\"frame\" must be a whole number of 1 or more";
  auto ev = j.find("events");
  if (ev == j.end() || !ev->is_array()) return "\"events\" must be a list";
  frame = f->get<int64_t>();
  // Events are appended as they pass, so a failure at event 2 leaves events 0 and 1 in `events`.
  // The caller must drop the list when a reason is returned, as Parse does.
  for (size_t i = 0; i < ev->size(); ++i) {
    const json& e = (*ev)[i];
    std::string where = "event " + std::to_string(i);
    if (!e.is_object()) return where + " is not an object";
    auto kind = e.find("kind");
    if (kind == e.end() || !kind->is_string()) return where + " has no \"kind\"";
    auto k = KindFrom(kind->get<std::string>());
    if (!k) return where + " has an unknown kind \"" + kind->get<std::string>() + "\"";
    InputEvent out;
    out.kind = *k;
    if (IsTouch(*k)) {
      auto finger = e.find("finger");
      if (finger == e.end() || !finger->is_number_integer() || finger->get<int64_t>() < INT32_MIN ||
          finger->get<int64_t>() > INT32_MAX)
        return where + " needs a whole-number \"finger\"";
      out.fingerId = static_cast<int>(finger->get<int64_t>());
    }
    if (IsKey(*k)) {
      auto key = e.find("key");
      if (key == e.end() || !key->is_number_integer() || key->get<int64_t>() < 0 || key->get<int64_t>() >= kKeyCount)
        return where + " needs a \"key\" from 0 to " + std::to_string(kKeyCount - 1);
      // Key events keep their key code in fingerId; FormatInputFrame reads it back from there.
      out.fingerId = static_cast<int>(key->get<int64_t>());
    }
    if (HasPosition(*k)) {
      auto x = e.find("x"), y = e.find("y");
      if (x == e.end() || y == e.end() || !x->is_number() || !y->is_number())
        return where + " needs numbers \"x\" and \"y\"";
      const double px = x->get<double>(), py = y->get<double>();
      constexpr double kLimit = 1e7;  // far beyond any screen; keeps the float conversion defined
      // Written as a negated "less than" so that NaN, which fails every ordered comparison, is
      // refused too.
      if (!(std::fabs(px) < kLimit) || !(std::fabs(py) < kLimit)) return where + " has a position out of range";
      out.position = Vec2(static_cast<float>(px), static_cast<float>(py));
    }
    events.push_back(out);
  }
  return {};
}

}  // namespace

std::string FormatInputFrame(int64_t frame, const std::vector<InputEvent>& events) {
  // Starts as an explicit array so that an empty event list is written as [] and not as null,
  // which ParseFrame would refuse.
  json list = json::array();
  for (const InputEvent& e : events) {
    json o = {{"kind", KindName(e.kind)}};
    if (IsTouch(e.kind)) o["finger"] = e.fingerId;
    if (IsKey(e.kind)) o["key"] = e.fingerId;
    if (HasPosition(e.kind)) {
      // float → double is exact and the writer prints the shortest text that reads back to the same
      // double, so the float comes back bit for bit.
      o["x"] = static_cast<double>(e.position.x);
      o["y"] = static_cast<double>(e.position.y);
    }
    list.push_back(std::move(o));
  }
  return json{{"frame", frame}, {"events", std::move(list)}}.dump();
}

InputRecorder::InputRecorder(const std::string& file, int width, int height) : file_(file) {
  // Binary mode keeps '\n' a single byte on every platform.
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    LogErrorF("--record: cannot write {} (check that its folder exists and is writable); the input is not recorded",
              file);
    return;
  }
  out_ << json{{kFormatKey, 1}, {"width", width}, {"height", height}}.dump() << '\n';
  out_.flush();
  // Tested after the flush, so a file that opens but cannot take the header leaves ok_ false.
  ok_ = static_cast<bool>(out_);
}

void InputRecorder::AfterFrame(int64_t frame, const std::vector<InputEvent>& events) {
  if (!ok_ || events.empty()) return;
  // Flushed per line: a run that is killed keeps every frame recorded so far.
  out_ << FormatInputFrame(frame, events) << '\n';
  out_.flush();
  if (!out_) {
    LogErrorF("--record: writing {} failed (disk full?); recording stops at frame {}", file_, frame);
    ok_ = false;
    return;
  }
  ++framesWritten_;
}

// Meant for the end of a frame, when frameCount is still the number of the frame that just ran.
void InputRecorder::AfterFrame(App& app) { AfterFrame(app.time().frameCount, app.input().FrameEvents()); }

std::optional<InputReplay> InputReplay::Load(const std::string& file) {
  std::string text, error;
  if (!ReadWholeFile(file, text, error)) {
    LogErrorF("--replay: {}: {} (check the path); nothing is replayed", file, error);
    return std::nullopt;
  }
  InputReplay r = Parse(text, file);
  // Either part is enough: a header alone is a recording in which nothing was touched, and frame
  // lines without a header still play, with the size left at 0 for unknown.
  if (!r.hasHeader_ && r.frames_.empty()) {
    LogErrorF("--replay: {} holds no recording (no header line and no frame); nothing is replayed", file);
    return std::nullopt;
  }
  return r;
}

namespace {

// A screen size in a header line: absent is 0 (unknown); anything else must be a whole number of
// pixels that a screen can have.
std::string HeaderSize(const json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end()) return {};
  if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 65536)
    return fmt::format("header \"{}\" must be a whole number of pixels from 0 to 65536, got {}", key,
                       it->dump().substr(0, 40));
  out = static_cast<int>(it->get<int64_t>());
  return {};
}

}  // namespace

InputReplay InputReplay::Parse(std::string_view text, std::string_view name) {
  InputReplay r;
  size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline; `start` then moves past the end of the text and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are passed over without counting as skipped, but lineNo has already advanced, so
    // logged numbers match what an editor shows.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

    json j;
    std::string parseError;
    const bool parsed = ParseJsonText(line, j, parseError);
    if (parsed && j.is_object() && j.contains(kFormatKey)) {
      int width = 0, height = 0;
      std::string why = HeaderSize(j, "width", width);
      if (why.empty()) why = HeaderSize(j, "height", height);
      // Both sizes are checked before either is stored, so a header with a good width and a bad
      // height changes nothing in the result.
      if (!why.empty()) {
        LogErrorF("--replay: {} line {}: {}; the header is skipped", name, lineNo, why);
        ++r.skipped_;
        continue;
      }
      r.hasHeader_ = true;
      if (width > 0) r.width_ = width;
      if (height > 0) r.height_ = height;
      continue;
    }
    int64_t frame = 0;
    std::vector<InputEvent> events;
    std::string why = !parsed ? parseError : ParseFrame(j, frame, events);
    if (!why.empty()) {
      LogErrorF("--replay: {} line {}: {}; the line is skipped", name, lineNo, why);
      ++r.skipped_;
      continue;
    }
    // Lines may come in any order, and two for the same frame are joined in file order: one event
    // and then two more for frame 12 give three.
    auto& slot = r.frames_[frame];
    slot.insert(slot.end(), events.begin(), events.end());
  }
  return r;
}

// Null means the frame has no line. The pointer leads into the map, so it is good only as long as
// this replay exists and is not moved from or assigned to.
const std::vector<InputEvent>* InputReplay::EventsOf(int64_t frame) const {
  auto it = frames_.find(frame);
  return it == frames_.end() ? nullptr : &it->second;
}

// Queues copies in recorded order and consumes nothing, so calling it twice for one frame would
// queue that frame's events twice.
void InputReplay::BeforeFrame(int64_t frame, InputState& input) const {
  if (const auto* events = EventsOf(frame))
    for (const InputEvent& e : *events) input.Queue(e);
}

// At the end of frame 11 frameCount is 11, so this queues the events recorded for frame 12.
void InputReplay::BeforeFrame(App& app) const { BeforeFrame(app.time().frameCount + 1, app.input()); }

}  // namespace engine

namespace engine {

namespace {

// Owns the recorder, and with it the open file, for as long as the system lives; the app is only
// referenced and must outlive it.
class RecorderSystem final : public System {
 public:
  RecorderSystem(App& app, InputRecorder recorder) : app_(app), recorder_(std::move(recorder)) {}
  void OnFrameEnd() override { recorder_.AfterFrame(app_); }

 private:
  App& app_;
  InputRecorder recorder_;
};

// The constructor covers the one frame that no earlier OnFrameEnd could prepare. Attached at
// frameCount 0, it queues frame 1, and the end of frame 1 queues frame 2. Recorded frames numbered
// at or below the count at attachment are not played.
class ReplaySystem final : public System {
 public:
  ReplaySystem(App& app, InputReplay replay) : app_(app), replay_(std::move(replay)) {
    replay_.BeforeFrame(app_);  // the first frame to come
  }
  // At the end of a frame, so the next frame's events are queued before its input is applied.
  void OnFrameEnd() override { replay_.BeforeFrame(app_); }

 private:
  App& app_;
  InputReplay replay_;
};

}  // namespace

bool AttachInputRecorder(App& app, const std::string& file) {
  // The header takes the screen size as it is now, so the screen must already have its final size
  // when this is called.
  InputRecorder recorder(file, Screen::width(), Screen::height());
  if (!recorder.ok()) return false;
  app.AddSystem<RecorderSystem>(app, std::move(recorder));
  return true;
}

bool AttachInputReplay(App& app, const std::string& file) {
  std::optional<InputReplay> replay = InputReplay::Load(file);
  if (!replay) return false;
  // A width of 0 means the recording named none, so there is nothing to compare. A mismatch is
  // only logged and the replay is still attached.
  if (replay->width() > 0 && (replay->width() != Screen::width() || replay->height() != Screen::height()))
    LogErrorF("--replay: {} was recorded at {} x {} and plays on {} x {}; positions are replayed unchanged", file,
              replay->width(), replay->height(), Screen::width(), Screen::height());
  app.AddSystem<ReplaySystem>(app, std::move(*replay));
  return true;
}

}  // namespace engine
