#pragma once
// Delivery of the analytics outboxes to the studio's collector, and the player's switch.
//
// Every event the two services write gets the install's next sequence number and goes into its
// service's outbox (analytics_outbox.h). When a collector address is known (assets/settings.json
// "collector", or the command line's --collector; empty in what ships, so the game stays offline)
// the events are sent in batches, oldest first, one request at a time, from the frame loop's end
// without ever waiting for the network:
//
//   {"version":"1.0.0","install":"<32 hex digits>","dropped":0,"events":[{"seq":7,"service":…},…]}
//
// "install" is made once at random and kept in the preference store ("install_id"); "dropped" is
// how many events this install's outboxes have ever had to drop for room (a total, so the
// collector keeps the largest it has seen and a batch sent twice counts nothing twice).
//
// Nothing lost, nothing twice: the collector answers a batch it has stored with {"acked":N}, N the
// batch's last sequence number. Only then are its events retired: N is saved in the preference
// store ("analytics_seq") and the events up to N are removed from the outboxes. A crash, kill or
// network fault before that sends them again with the same numbers, and the collector drops the
// repeats. A failed request is tried again after 1, 2, 4 … seconds (real time, at most 60), each
// delay shortened at random by up to half so that many phones do not retry in step.
//
// The switch (preference "Analytics", 1 on, 0 off; absent: the settings file's "analytics"):
// off writes no event, empties the outboxes and sends nothing, not even what was waiting; on
// again, delivery resumes with events written from then on, numbered after the old ones.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class HttpPoster;
}

namespace game {

class AnalyticsOutbox;

struct DeliveryOptions {
  std::string version = "0";  // the game's version, as batches carry it
  std::string collector;      // overrides the settings file's address when set
  size_t outboxCapBytes = 64 * 1024;
  int maxBatchEvents = 100;
  double firstRetrySeconds = 1;
  double maxRetrySeconds = 60;
  // How requests go out (tests put a scripted one here); empty: engine::HttpPoster::Create.
  std::function<std::unique_ptr<engine::HttpPoster>()> makePoster;
  uint64_t jitterSeed = 0;  // 0: from the system's entropy
};

class AnalyticsDelivery {
 public:
  // For this run, before the first event (a later call applies to outboxes opened after it).
  static void Configure(DeliveryOptions options);

  // Records one event (an outbox line without "seq": ToJsonLine's text) in `service`'s outbox.
  // False when analytics are switched off: nothing was written.
  static bool Record(std::string_view service, const std::string& line);
  // Whether `service`'s outbox could not be written (its events are in memory only).
  static bool OutboxFailed(std::string_view service);

  static bool Enabled();
  static void SetEnabled(bool on);

  static std::string InstallId();
  // The collector events are sent to; empty when none (or the address was refused).
  static std::string Collector();
  // `service`'s outbox, opened on first use; nullptr for an unknown service.
  static const AnalyticsOutbox* Outbox(std::string_view service);
  // The retry delay before the next attempt, 0 when none is waiting (tests and logs).
  static double RetryDelay();
  static int64_t LastAcknowledged();

  static constexpr std::string_view kEnabledKey = "Analytics";
  static constexpr std::string_view kInstallKey = "install_id";
  static constexpr std::string_view kRetiredKey = "analytics_seq";
};

}  // namespace game
