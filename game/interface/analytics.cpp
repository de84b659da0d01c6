/*
 * Turns service calls into AnalyticsEvent values, writes them as JSON, and passes them through
 * Send to the delivery outbox and then the run report. Progression counts as initialised at once,
 * while the app-event service finishes in two steps: Init stores the callback and frame number in
 * the shared AnalyticsState, and AppEventPump completes the request at the start of a later frame.
 */
#include "game/interface/analytics.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "game/common/run_record.h"
#include "game/interface/analytics_delivery.h"

namespace game {

namespace {

struct AnalyticsState {
  bool progressionInit = false;
  bool appInit = false;
  std::function<void()> pendingCallback;
  int64_t initFrame = -1;  // the frame the app-event initialisation was asked in; -1 when none pending
};

AnalyticsState& RunAnalytics() { return engine::RunState<AnalyticsState>(); }

// Into the service's outbox and the run report; with analytics switched off, into neither.
void Send(const AnalyticsEvent& e) {
  // Record comes first because its result decides whether the run report gets the event, which
  // keeps the two in step.
  if (!AnalyticsDelivery::Record(e.service, ToJsonLine(e))) return;
  RunRecord::AddEvent(e.service, FieldsJson(e));
}

nlohmann::ordered_json ValueJson(const EventValue& v) {
  if (const float* f = std::get_if<float>(&v)) {
    // Through the float's shortest text, so 0.1f is written 0.1 rather than 0.10000000149011612.
    std::string text = fmt::format("{}", *f);
    // A whole float stays a floating-point number: 5.0f is written 5.0, while the int 5 is written
    // 5.
    double d = 0;
    fast_float::from_chars(text.data(), text.data() + text.size(), d);
    return d;
  }
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

// The ordered JSON type keeps keys as inserted, so "type" leads and the fields follow in their
// given order. A repeated key keeps its first place and takes the last value. Parameters sit in
// their own object, so one named "type" cannot replace the event's type.
nlohmann::ordered_json EventJson(const AnalyticsEvent& e) {
  nlohmann::ordered_json j;
  j["type"] = e.type;
  for (const EventField& f : e.fields) j[f.key] = ValueJson(f.value);
  if (!e.parameters.empty()) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const EventField& f : e.parameters) p[f.key] = ValueJson(f.value);
    j["parameters"] = p;
  }
  return j;
}

// Completes a pending app-event initialisation at the start of the frame after the request.
class AppEventPump final : public engine::System {
 public:
  void OnFrameStart() override {
    AnalyticsState& s = RunAnalytics();
    // A request made in frame 10 is still held back if the pump runs in frame 10, and completes in
    // frame 11.
    if (s.initFrame < 0 || engine::Time::FrameCount() <= s.initFrame) return;
    s.initFrame = -1;
    // The outbox must be writable for the service to count as initialised.
    s.appInit = !AnalyticsDelivery::OutboxFailed(AppEventClient::kService);
    // The request is cleared from the state before the callback runs, so a callback that calls
    // Init again leaves a new request that nothing here wipes afterwards.
    auto callback = std::move(s.pendingCallback);
    s.pendingCallback = nullptr;
    if (callback) callback();
  }
};

}  // namespace

// Keys and text values must be valid UTF-8, since dump throws on anything else.
std::string FieldsJson(const AnalyticsEvent& e) { return EventJson(e).dump(); }

std::string ToJsonLine(const AnalyticsEvent& e) {
  nlohmann::ordered_json j;
  j["service"] = e.service;
  // Merging into an object that already holds "service" keeps that key first, as in
  // {"service":"app_event","type":"activateApp"}.
  j.update(EventJson(e));
  return j.dump();
}

// ---- progression ----------------------------------------------------------------------------------

void ProgressionClient::Initialize() {
  AnalyticsState& s = RunAnalytics();
  s.progressionInit = true;
  Send({std::string(kService), "initialize", {}, {}});
}

bool ProgressionClient::IsInitialized() { return RunAnalytics().progressionInit; }

void ProgressionClient::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
  const char* text = status == ProgressionStatus::Start      ? "start"
                     : status == ProgressionStatus::Complete ? "complete"
                                                             : "fail";
  Send({std::string(kService), "progression", {{"status", std::string(text)}, {"progression", progression}}, {}});
}

void ProgressionClient::DesignEvent(const std::string& eventName, float value) {
  Send({std::string(kService), "design", {{"eventName", eventName}, {"value", value}}, {}});
}

// ---- app events -----------------------------------------------------------------------------------

bool AppEventClient::IsInitialized() { return RunAnalytics().appInit; }

// A second call before the first completes replaces the stored callback, so only the later one
// runs, and the wait restarts from the current frame.
void AppEventClient::Init(std::function<void()> onInitComplete) {
  AnalyticsState& s = RunAnalytics();
  Send({std::string(kService), "initialize", {}, {}});
  s.pendingCallback = std::move(onInitComplete);
  s.initFrame = engine::Time::FrameCount();
  engine::App& app = engine::App::Current();
  // The pump stays in the app once added and idles while initFrame is -1, so later calls reuse it.
  if (!app.GetSystem<AppEventPump>()) app.AddSystem<AppEventPump>();
}

void AppEventClient::ActivateApp() { Send({std::string(kService), "activateApp", {}, {}}); }

void AppEventClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                 std::vector<EventField> parameters) {
  AnalyticsEvent e{std::string(kService), "appEvent", {{"name", name}}, std::move(parameters)};
  // Without a value the key is left out altogether, whereas a given 0 is still written.
  if (valueToSum) e.fields.push_back({"valueToSum", *valueToSum});
  Send(e);
}

void AppEventClient::LogPurchase(float amount, const std::string& currency, std::vector<EventField> parameters) {
  Send({std::string(kService), "purchase", {{"amount", amount}, {"currency", currency}}, std::move(parameters)});
}

}  // namespace game
