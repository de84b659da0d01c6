/*
 * Evaluates keyframe curves and loads them from JSON. Evaluate folds a time outside the key range
 * back into it by the wrap mode of that side, finds the segment by binary search and blends its
 * two keys with Hermite. The search needs keys_ in time order: SetKeys sorts, AddKey inserts in
 * place, and the JSON loader, whose record path fills keys_ directly, finishes with SetKeys.
 * Inline curves and curve files both go through Codec<AnimationCurve>::Load.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

// Compares times alone, so keys at the same time count as equal and the stable sort in SetKeys
// keeps their given order.
bool TimeLess(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Maps a time outside [t0, t0 + span] back inside it; span > 0.
float WrapTime(float time, float t0, float span, WrapMode mode) {
  float u = time - t0;
  if (mode == WrapMode::Loop) {
    // fmod keeps the sign of u, so times before t0 need one span added. With keys from 0 to 2,
    // time -0.5 gives -0.5, then 1.5.
    float m = std::fmod(u, span);
    if (m < 0) m += span;
    return t0 + m;
  }
  // One period is a run forth and a run back, hence 2 * span; the second half is mirrored. With
  // keys from 0 to 2, time 2.5 gives 4 - 2.5 = 1.5.
  float m = std::fmod(u, 2 * span);
  if (m < 0) m += 2 * span;
  if (m > span) m = 2 * span - m;
  return t0 + m;
}

float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
  float dt = k1.time - k0.time;
  // Two keys may share a time. When they are the last two and time is the end time, the later one
  // wins, and the division below is avoided.
  if (dt <= 0) return k1.value;
  // An infinite tangent on either side of the segment makes it a step: k0's value until k1's time.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return time >= k1.time ? k1.value : k0.value;
  // s runs from 0 to 1 over the segment, while tangents are slopes per unit of time, so each is
  // multiplied by dt below. From (0, 0) to (2, 4) with both slopes 2, the middle gives 0.5 + 2 -
  // 0.5 = 2.
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  std::stable_sort(keys_.begin(), keys_.end(), TimeLess);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, TimeLess);
  // lower_bound stops at the first key not earlier than the new one, so a key at the same time can
  // only be here.
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) {
    assert(false && "AnimationCurve::RemoveKey: index out of range");
    LogErrorF("AnimationCurve::RemoveKey({}): the curve has {} keys; nothing removed", index, length());
    return;
  }
  keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Infinite times also end here, whatever the wrap mode; fmod on them would give NaN.
  if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
  const float t0 = keys_.front().time, t1 = keys_.back().time;
  const float span = t1 - t0;
  if (time < t0) {
    // A zero span means all keys share one time, and WrapTime would divide by it.
    if (preWrapMode == WrapMode::Clamp || span <= 0) return keys_.front().value;
    time = WrapTime(time, t0, span, preWrapMode);
  } else if (time > t1) {
    if (postWrapMode == WrapMode::Clamp || span <= 0) return keys_.back().value;
    time = WrapTime(time, t0, span, postWrapMode);
  }
  // The segment whose start is the last key at or before `time`; the end time belongs to the
  // last segment.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  size_t hi = static_cast<size_t>(it - keys_.begin());
  if (hi == 0) return keys_.front().value;
  // At exactly the end time upper_bound finds no later key, so hi is stepped back to make the last
  // two keys the segment.
  if (hi >= keys_.size()) hi = keys_.size() - 1;
  return Hermite(keys_[hi - 1], keys_[hi], time);
}

// ---- JSON ---------------------------------------------------------------------------------------

void RegisterCurveRecords() {
  auto& reg = ComponentRegistry::Get();
  reg.RegisterEnum<WrapMode>("WrapMode", {"Clamp", "PingPong", "Loop"});
  reg.RegisterRecord<Keyframe>("Keyframe")
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
  // keys_ is private, which is why this function is a friend. Loading through this field bypasses
  // SetKeys and leaves the keys in authored order.
  reg.RegisterRecord<AnimationCurve>("AnimationCurve")
      .Field("keys", &AnimationCurve::keys_)
      .Field("preWrapMode", &AnimationCurve::preWrapMode)
      .Field("postWrapMode", &AnimationCurve::postWrapMode);
}

void Codec<Keyframe>::Load(Keyframe& k, const DataNode& n, LoadContext& ctx) {
  if (n.IsArray()) {
    if (n.Size() != 2 && n.Size() != 4)
      ctx.Fail("a key is [time, value] or [time, value, inTangent, outTangent], got " + n.Describe());
    float* parts[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    // Clears whatever the key held, so the two-number form gets flat tangents: [0.5, 1] leaves
    // both at 0.
    k = Keyframe{};
    for (size_t i = 0; i < n.Size(); ++i) Codec<float>::Load(*parts[i], n[i], ctx);
  } else {
    if (!n.IsObject()) ctx.Fail("a key is a list [time, value, …] or a Keyframe record, got " + n.Describe());
    if (n.Get("time").IsMissing() || n.Get("value").IsMissing()) ctx.Fail("a key needs both \"time\" and \"value\"");
    k = Keyframe{};
    codec_detail::RecordLoad(typeid(Keyframe), &k, n, ctx);
  }
  // A NaN time would break the ordering that sorting and searching rely on. Tangents are not
  // checked, because an infinite one is a valid step.
  if (!std::isfinite(k.time) || !std::isfinite(k.value)) ctx.Fail("a key's time and value must be finite");
}

void Codec<AnimationCurve>::Load(AnimationCurve& curve, const DataNode& node, LoadContext& ctx) {
  curve = AnimationCurve();
  std::vector<Keyframe> keys;
  if (node.IsArray()) {
    Codec<std::vector<Keyframe>>::Load(keys, node, ctx);
  } else {
    if (!node.IsObject()) ctx.Fail("expected a curve {\"keys\": […]} or a list of keys, got " + node.Describe());
    codec_detail::RecordLoad(typeid(AnimationCurve), &curve, node, ctx);
    keys = curve.keys();
  }
  curve.SetKeys(std::move(keys));  // sorts: authored keys may come in any order
}

void Codec<AnimationCurvePtr>::Load(AnimationCurvePtr& value, const DataNode& node, LoadContext& ctx) {
  if (node.IsNull()) {
    value.reset();
    return;
  }
  if (node.IsString()) {
    value = std::static_pointer_cast<AnimationCurve>(codec_detail::LoadResource(typeid(AnimationCurve), node, ctx));
    return;
  }
  // Built aside and assigned last, so a LoadError thrown on the way leaves the previous curve in
  // value.
  auto curve = std::make_shared<AnimationCurve>();
  Codec<AnimationCurve>::Load(*curve, node, ctx);
  value = std::move(curve);
}

AnimationCurvePtr LoadCurveFile(const std::string& file, const std::string& path) {
  std::string text, error;
  if (!ReadResourceFile(file, text, error)) {
    LogErrorF("{}: {}", file, error);
    return nullptr;
  }
  nlohmann::json doc;
  if (!ParseJsonText(text, doc, error)) {
    LogErrorF("{}: {}; a curve file holds {{\"keys\": [[time, value, in, out], …]}}", file, error);
    return nullptr;
  }
  // The file name and the field set here give load errors their context. LoadError is caught
  // below, so a malformed curve ends as a log line and null, like an unreadable file.
  LoadContext ctx(file, nullptr);
  ctx.field = "curve " + path;
  auto curve = std::make_shared<AnimationCurve>();
  try {
    Codec<AnimationCurve>::Load(*curve, DataNode(&doc), ctx);
  } catch (const LoadError& e) {
    LogError(e.what());
    return nullptr;
  }
  return curve;
}

}  // namespace engine
