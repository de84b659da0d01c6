#include "game/interface/analytics_delivery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/run_state.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/platform/http_post.h"
#include "game/interface/analytics_outbox.h"
#include "game/interface/game_settings.h"

namespace game {

namespace {

struct Service {
  std::string_view name;
  std::string_view file;
};
constexpr std::array<Service, 2> kServices{
    {{"progression", "analytics_progression.jsonl"}, {"app_event", "analytics_app_event.jsonl"}}};

struct DeliveryState {
  DeliveryOptions options;
  bool open = false;
  bool enabled = false;
  std::string installId;
  std::string collector;
  std::array<AnalyticsOutbox, kServices.size()> outboxes;
  int64_t nextSeq = 1;
  int64_t retired = 0;
  std::unique_ptr<engine::HttpPoster> poster;
  int64_t inFlightThrough = 0;  // the last sequence number of the batch on the way; 0 when none
  int failures = 0;             // in a row
  double retryAt = 0;           // real time of the next attempt after a failure
  double retryDelay = 0;
  std::mt19937_64 jitter;
};

DeliveryState& RunDelivery() { return engine::RunState<DeliveryState>(); }

std::string NewInstallId() {
  std::random_device entropy;
  std::string id;
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", entropy());
  return id;
}

// Sends the frame's outcome back and the next batch out, at the end of every frame.
class DeliveryPump final : public engine::System {
 public:
  void OnFrameEnd() override;
};

void Open() {
  DeliveryState& s = RunDelivery();
  if (s.open) return;
  s.open = true;
  engine::App* app = engine::App::TryCurrent();
  const std::string folder = app ? app->config().dataDir : std::string();
  const GameSettings settings = GameSettings::Load();
  s.enabled = engine::Prefs::GetInt(AnalyticsDelivery::kEnabledKey, settings.analytics ? 1 : 0) == 1;
  s.retired = engine::Prefs::GetInt(AnalyticsDelivery::kRetiredKey, 0);
  for (size_t i = 0; i < kServices.size(); ++i) {
    const std::string file = folder.empty() ? std::string() : folder + "/" + std::string(kServices[i].file);
    s.outboxes[i].Open(file, s.options.outboxCapBytes, s.retired);
    s.nextSeq = std::max(s.nextSeq, s.outboxes[i].maxSeq() + 1);
  }
  s.nextSeq = std::max(s.nextSeq, s.retired + 1);
  for (AnalyticsOutbox& box : s.outboxes) s.nextSeq = box.NumberUnnumbered(s.nextSeq);
  if (!s.enabled) {
    // Switched off before a crash could finish emptying them.
    for (AnalyticsOutbox& box : s.outboxes) box.Clear();
    return;
  }
  s.installId = engine::Prefs::GetString(AnalyticsDelivery::kInstallKey);
  if (s.installId.empty()) {
    // Saved at once: events already numbered must keep travelling under the same install.
    s.installId = NewInstallId();
    engine::Prefs::SetString(AnalyticsDelivery::kInstallKey, s.installId);
    engine::Prefs::Save();
  }
  s.jitter.seed(s.options.jitterSeed ? s.options.jitterSeed : std::random_device{}());
  std::string collector = s.options.collector.empty() ? settings.collector : s.options.collector;
  if (!collector.empty()) {
    if (std::string why = engine::CollectorUrlProblem(collector); !why.empty()) {
      engine::LogErrorF("analytics: not sending to \"{}\": {}; events stay in the outbox", collector, why);
      collector.clear();
    }
  }
  s.collector = std::move(collector);
  if (!s.collector.empty() && app && !app->GetSystem<DeliveryPump>()) app->AddSystem<DeliveryPump>();
}

AnalyticsOutbox* BoxOf(std::string_view service) {
  for (size_t i = 0; i < kServices.size(); ++i)
    if (kServices[i].name == service) return &RunDelivery().outboxes[i];
  return nullptr;
}

// The oldest events of both outboxes, in sequence order, as one batch; 0 events: nothing to send.
std::string BuildBatch(DeliveryState& s, int64_t& through) {
  std::array<size_t, kServices.size()> next{};
  std::string events;
  int count = 0;
  int64_t dropped = 0;
  for (const AnalyticsOutbox& box : s.outboxes) dropped += box.dropped();
  while (count < s.options.maxBatchEvents) {
    const OutboxEvent* oldest = nullptr;
    size_t from = 0;
    for (size_t i = 0; i < s.outboxes.size(); ++i) {
      const auto& events_i = s.outboxes[i].events();
      if (next[i] < events_i.size() && (!oldest || events_i[next[i]].seq < oldest->seq)) {
        oldest = &events_i[next[i]];
        from = i;
      }
    }
    if (!oldest) break;
    ++next[from];
    if (count++) events += ',';
    events += oldest->line;
    through = oldest->seq;
  }
  if (count == 0) return {};
  nlohmann::json head = {{"version", s.options.version}, {"install", s.installId}, {"dropped", dropped}};
  std::string text = head.dump();
  text.pop_back();  // the closing brace: the events follow as they are stored
  return text + ",\"events\":[" + events + "]}";
}

// The preference store is the point of no return: after its save the events count as delivered
// even if the outboxes cannot be tidied before a crash (the next start drops them). Without the
// save nothing is forgotten: forgetting events whose numbers the store does not know would hand
// the same numbers to new events after a restart, and the collector would drop those as repeats.
bool Retire(DeliveryState& s, int64_t through) {
  engine::Prefs::SetInt(AnalyticsDelivery::kRetiredKey, static_cast<int>(std::max(s.retired, through)));
  engine::App* app = engine::App::TryCurrent();
  if (app && !app->prefs().Save()) return false;
  s.retired = std::max(s.retired, through);
  for (AnalyticsOutbox& box : s.outboxes) box.RemoveThrough(s.retired);
  return true;
}

void Failed(DeliveryState& s, const std::string& why) {
  ++s.failures;
  const double base =
      std::min(s.options.maxRetrySeconds, s.options.firstRetrySeconds * std::pow(2.0, std::min(s.failures - 1, 30)));
  std::uniform_real_distribution<double> shorten(0.5, 1.0);
  s.retryDelay = base * shorten(s.jitter);
  s.retryAt = engine::Time::UnscaledNow() + s.retryDelay;
  engine::LogInfoF("analytics: the collector did not take a batch ({}); trying again in {:.1f} s", why, s.retryDelay);
}

void Take(DeliveryState& s, const engine::HttpOutcome& outcome) {
  const int64_t through = s.inFlightThrough;
  s.inFlightThrough = 0;
  if (outcome.status != 200) {
    Failed(s, outcome.status ? fmt::format("status {}", outcome.status) : outcome.body);
    return;
  }
  nlohmann::json answer = nlohmann::json::parse(outcome.body, nullptr, false);
  auto acked = answer.is_object() ? answer.find("acked") : answer.end();
  if (acked == answer.end() || !acked->is_number_integer() || acked->get<int64_t>() != through) {
    Failed(s, "an answer without this batch's acknowledgement");
    return;
  }
  if (!Retire(s, through)) {
    Failed(s, "acknowledged, but the preference store cannot be saved; the batch goes again");
    return;
  }
  if (s.failures) engine::LogInfo("analytics: the collector takes batches again");
  s.failures = 0;
  s.retryDelay = 0;
}

void Pump() {
  DeliveryState& s = RunDelivery();
  if (!s.enabled || s.collector.empty()) return;
  if (!s.poster) {
    s.poster = s.options.makePoster ? s.options.makePoster() : engine::HttpPoster::Create();
    if (!s.poster) return;
  }
  if (s.poster->Busy()) {
    if (auto outcome = s.poster->Poll()) Take(s, *outcome);
    // The next batch waits for the next frame: one request per frame at most.
    return;
  }
  if (s.failures && engine::Time::UnscaledNow() < s.retryAt) return;
  int64_t through = 0;
  std::string batch = BuildBatch(s, through);
  if (batch.empty()) return;
  if (!s.poster->Start(s.collector, std::move(batch))) {
    Failed(s, "the request could not be started");
    return;
  }
  s.inFlightThrough = through;
}

void DeliveryPump::OnFrameEnd() { Pump(); }

}  // namespace

void AnalyticsDelivery::Configure(DeliveryOptions options) { RunDelivery().options = std::move(options); }

bool AnalyticsDelivery::Record(std::string_view service, const std::string& line) {
  Open();
  DeliveryState& s = RunDelivery();
  AnalyticsOutbox* box = BoxOf(service);
  if (!s.enabled || !box) return false;
  box->Append(s.nextSeq++, line);
  return true;
}

bool AnalyticsDelivery::OutboxFailed(std::string_view service) {
  Open();
  const AnalyticsOutbox* box = BoxOf(service);
  return box && box->failed();
}

bool AnalyticsDelivery::Enabled() {
  Open();
  return RunDelivery().enabled;
}

void AnalyticsDelivery::SetEnabled(bool on) {
  Open();
  DeliveryState& s = RunDelivery();
  if (s.enabled == on) return;
  engine::Prefs::SetInt(kEnabledKey, on ? 1 : 0);
  if (!on) {
    // A request on the way is abandoned; its events are thrown away with the rest, and their
    // numbers are never used again.
    s.poster.reset();
    s.inFlightThrough = 0;
    s.failures = 0;
    s.retired = std::max(s.retired, s.nextSeq - 1);
    engine::Prefs::SetInt(kRetiredKey, static_cast<int>(s.retired));
    engine::Prefs::Save();
    for (AnalyticsOutbox& box : s.outboxes) box.Clear();
    s.enabled = false;
    engine::LogInfo("analytics: switched off; the outboxes are emptied and nothing is sent");
    return;
  }
  engine::Prefs::Save();
  // Opened afresh: the install id and the collector are read as at a start with analytics on.
  s.open = false;
  Open();
  engine::LogInfo("analytics: switched on");
}

std::string AnalyticsDelivery::InstallId() {
  Open();
  return RunDelivery().installId;
}

std::string AnalyticsDelivery::Collector() {
  Open();
  return RunDelivery().collector;
}

const AnalyticsOutbox* AnalyticsDelivery::Outbox(std::string_view service) {
  Open();
  return BoxOf(service);
}

double AnalyticsDelivery::RetryDelay() { return RunDelivery().failures ? RunDelivery().retryDelay : 0; }

int64_t AnalyticsDelivery::LastAcknowledged() { return RunDelivery().retired; }

}  // namespace game
