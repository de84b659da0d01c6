#pragma once
// The game's two analytics services. Each service appends its events as JSON lines to an outbox
// file of its own in the data folder ("analytics_progression.jsonl", "analytics_app_event.jsonl")
// and flushes after every line; without a data folder events are kept in memory only. From there
// they are delivered to the studio's collector when one is set (analytics_delivery.h, which also
// holds the player's switch: switched off, nothing is written). Every event written also goes, in
// order, to the run report (RunRecord::AddEvent under the service's name).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

// A parameter or field value: text, 32-bit integer or 32-bit float.
using EventValue = std::variant<std::string, int, float>;

struct EventField {
  std::string key;
  EventValue value;
};

struct AnalyticsEvent {
  std::string service;                 // "progression" or "app_event"
  std::string type;                    // "initialize", "activateApp", "progression", "design", "appEvent", "purchase"
  std::vector<EventField> fields;      // the operation's own values, in order ("status", "progression", …)
  std::vector<EventField> parameters;  // an app event's or purchase's parameter set, in the order set
};

// The event's own fields as one JSON object: {"type":…, fields…, "parameters":{…}} (parameters
// only when any). The run report lists this text under the event's service.
std::string FieldsJson(const AnalyticsEvent& e);
// An outbox line: {"service":…} followed by the same members.
std::string ToJsonLine(const AnalyticsEvent& e);

enum class ProgressionStatus { Start, Complete, Fail };

// The progression service: level start, completion and failure, and design events.
struct ProgressionClient {
  static constexpr std::string_view kService = "progression";
  static void Initialize();
  static bool IsInitialized();
  // `progression` is the level number as plain decimal text.
  static void ProgressionEvent(ProgressionStatus status, const std::string& progression);
  static void DesignEvent(const std::string& eventName, float value);
};

// The app-event service: initialised with a completion callback that runs one frame later (at the
// start of the next frame), then activated; app events with parameters; purchases.
struct AppEventClient {
  static constexpr std::string_view kService = "app_event";
  static bool IsInitialized();
  // Initialisation fails (the callback still runs, IsInitialized stays false) when the outbox
  // cannot be written.
  static void Init(std::function<void()> onInitComplete);
  static void ActivateApp();
  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum, std::vector<EventField> parameters);
  static void LogPurchase(float amount, const std::string& currency, std::vector<EventField> parameters);
};

}  // namespace game
