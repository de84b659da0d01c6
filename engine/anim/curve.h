#pragma once
// Animation curves: keyframes of (time, value, inTangent, outTangent) joined by cubic Hermite
// segments, with a wrap mode before the first key and after the last one.
//
//   AnimationCurvePtr curve = AnimationCurve::Make({{0, 0, 0, 2}, {0.5f, 1, 0, 0}});
//   curve->postWrapMode = WrapMode::PingPong;   // every holder of `curve` sees the change
//   float v = curve->Evaluate(0.8f);
//
// Sharing: a field of type AnimationCurvePtr holds a curve by reference, so components that were
// handed the same curve share one wrap-mode setting (the interface animation relies on this).
// Copying an object or a template gives the copy curves of its own, as authored, so a copy that
// changes its curve never edits the template resource or its siblings.
//
// Authored in JSON as the record "AnimationCurve" (or, for a pointer field, a resource path
// "Curve/pop" that loads assets/Curve/pop.json, shared like every resource):
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, [1, 1, 1, 0]],
//    "preWrapMode": "Clamp", "postWrapMode": "PingPong"}
// A key is the record "Keyframe" or the short list [time, value] (flat tangents) or
// [time, value, inTangent, outTangent]; a bare list of keys is a curve that clamps on both sides.
// Keys are sorted by time on load.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

// What the curve does outside its keys' time range. Inside the range the keys apply.
enum class WrapMode {
  Clamp,     // holds the first (or last) key's value
  PingPong,  // runs back and forth between the first and the last key
  Loop,      // starts again from the other end
};

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope (value per second) arriving at the key; infinite: a step
  float outTangent = 0;  // slope leaving the key; infinite: hold this value until the next key
};

class AnimationCurve;
using AnimationCurvePtr = std::shared_ptr<AnimationCurve>;

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurvePtr Make(std::vector<Keyframe> keys) {
    return std::make_shared<AnimationCurve>(std::move(keys));
  }
  // A straight line from (t0, v0) to (t1, v1): both tangents equal the line's slope.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: slow in, slow out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // 0 for a curve without keys; the key's value for a single key. A time that is not a number
  // gives the first key's value.
  float Evaluate(float time) const;

  int length() const { return static_cast<int>(keys_.size()); }  // number of keys
  const std::vector<Keyframe>& keys() const { return keys_; }
  const Keyframe& operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }
  // Inserts in time order; returns the key's index, or -1 (nothing added) when a key already sits
  // at exactly that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void RemoveKey(int index);  // out of range: asserts in debug; logged, nothing removed in release
  void SetKeys(std::vector<Keyframe> keys);
  float firstTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float lastTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

 private:
  friend void RegisterCurveRecords();
  std::vector<Keyframe> keys_;  // sorted by time
};

// Registers the records "Keyframe" and "AnimationCurve" and the enum "WrapMode" (InstallAnim does).
void RegisterCurveRecords();

// ---- JSON ---------------------------------------------------------------------------------------

// Reads a curve file (the resource loader of AnimationCurve); null and a log line on any error.
AnimationCurvePtr LoadCurveFile(const std::string& file, const std::string& path);

template <> struct Codec<Keyframe> : PlainCopy<Keyframe> {
  static void Load(Keyframe& value, const DataNode& node, LoadContext& ctx);
  static std::string Kind() { return "record Keyframe"; }
};

template <> struct Codec<AnimationCurve> : PlainCopy<AnimationCurve> {
  static void Load(AnimationCurve& value, const DataNode& node, LoadContext& ctx);
  static std::string Kind() { return "record AnimationCurve"; }
};

// Inline curves become a new curve; a text is a resource path; null leaves no curve. Copies get a
// curve of their own (see the top of this file).
template <> struct Codec<AnimationCurvePtr> {
  static void Load(AnimationCurvePtr& value, const DataNode& node, LoadContext& ctx);
  static void Copy(const AnimationCurvePtr& s, AnimationCurvePtr& d, const CloneMap&) {
    d = s ? std::make_shared<AnimationCurve>(*s) : nullptr;
  }
  static std::string Kind() { return "record AnimationCurve"; }
};

}  // namespace engine
