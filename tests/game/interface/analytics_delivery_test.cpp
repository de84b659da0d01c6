// The outboxes' way to the collector: batches, acknowledgement before anything is forgotten,
// retries that back off, the cap, and the player's switch. Requests go to a scripted poster, so
// every answer and every moment is the test's own; frames are fixed 1/60 s steps.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/http_post.h"
#include "game/common/run_record.h"
#include "game/interface/analytics.h"
#include "game/interface/analytics_delivery.h"
#include "game/interface/analytics_outbox.h"
#include "game/interface/sdk_manager.h"
#include "tests/engine/core/log_match.h"
#include "tests/engine/core/temp_assets.h"
#include "tests/game/game_fixture.h"

namespace {

using game::AnalyticsDelivery;
using game::AnalyticsOutbox;
using json = nlohmann::ordered_json;

// A loopback address, because plain http is accepted only for this machine. The scripted poster
// ignores it, so no connection is opened.
constexpr const char* kCollector = "http://127.0.0.1:9/batch";

// What the scripted network saw and what it is to answer next.
struct Network {
  std::vector<json> batches;                // every request's body, in order
  std::deque<engine::HttpOutcome> answers;  // consumed one per request; empty: acknowledge it
  bool holdAnswers = false;                 // the request stays in flight until released
};

// Stands in for the network with one request in flight at most. What it saw lives in the test's
// Network, not here, because every Configure supplies a factory for new posters and the record has
// to run on across restarts.
class ScriptedPoster final : public engine::HttpPoster {
 public:
  explicit ScriptedPoster(Network& net) : net_(net) {}
  bool Start(const std::string&, std::string body) override {
    // A refused start records nothing, so batches counts only requests that really went out.
    if (busy_) return false;
    net_.batches.push_back(json::parse(body));
    busy_ = true;
    return true;
  }
  std::optional<engine::HttpOutcome> Poll() override {
    // No value means no answer yet, either because nothing was sent or because the test is holding
    // the answer back. Otherwise the request ends here, whatever the answer says.
    if (!busy_ || net_.holdAnswers) return std::nullopt;
    busy_ = false;
    if (!net_.answers.empty()) {
      engine::HttpOutcome a = net_.answers.front();
      net_.answers.pop_front();
      return a;
    }
    // The default answer acknowledges the number of the batch's last event: for events 1, 2 and 3
    // it is {"acked":3}. This covers the whole batch because its events are in rising order.
    return engine::HttpOutcome{200, json{{"acked", net_.batches.back()["events"].back()["seq"]}}.dump()};
  }
  bool Busy() const override { return busy_; }

 private:
  Network& net_;
  bool busy_ = false;
};

// Keeps the order found, without sorting, so comparing with Range checks order and gaps as well as
// content.
std::vector<int64_t> Seqs(const json& batch) {
  std::vector<int64_t> out;
  for (const json& e : batch["events"]) out.push_back(e["seq"].get<int64_t>());
  return out;
}

std::vector<int64_t> Seqs(const AnalyticsOutbox& box) {
  std::vector<int64_t> out;
  for (const auto& e : box.events()) out.push_back(e.seq);
  return out;
}

// Runs the real delivery code and outbox files on the game fixture, with only the poster replaced.
// Delivery advances with the frames, so a test logs events, steps, and then looks at net for what
// was sent and at the outbox for what is still waiting.
class DeliveryTest : public game_test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Configure();
  }

  void Configure(size_t capBytes = 64 * 1024) {
    game::DeliveryOptions o;
    o.version = "9.8.7";
    o.collector = kCollector;
    o.outboxCapBytes = capBytes;
    o.makePoster = [this] { return std::make_unique<ScriptedPoster>(net); };
    // A fixed seed makes the random part of the retry delays the same on every run.
    o.jitterSeed = 7;
    AnalyticsDelivery::Configure(std::move(o));
  }

  // Starts a new run on the same data folder and then applies the options again, in the same order
  // as SetUp. net is not cleared, so batch counts and unused answers carry over.
  void Restart(size_t capBytes = 64 * 1024) {
    Relaunch();
    Configure(capBytes);
  }

  static void Level(int n) { game::SDKManager::SentEventGameStart(std::to_string(n)); }

  const AnalyticsOutbox& Progression() { return *AnalyticsDelivery::Outbox("progression"); }
  std::string ProgressionFile() { return data().path() + "/analytics_progression.jsonl"; }

  // Both ends are included, and the result is empty when from is greater than to.
  static std::vector<int64_t> Range(int64_t from, int64_t to) {
    std::vector<int64_t> out;
    for (int64_t s = from; s <= to; ++s) out.push_back(s);
    return out;
  }

  Network net;
};

TEST_F(DeliveryTest, ABatchCarriesTheVersionTheInstallAndNumberedEventsOfBothServicesInOrder) {
  app().NewScene("Empty");
  Level(1);
  // An event of the second service between two of the first shows that both draw on one sequence
  // and that the batch is merged by number.
  game::AppEventClient::LogAppEvent("ClickBanner", std::nullopt, {{"level", 1}});
  Level(2);
  Step();
  ASSERT_EQ(net.batches.size(), 1u);
  const json& b = net.batches[0];
  EXPECT_EQ(b["version"], "9.8.7");
  EXPECT_EQ(b["install"].get<std::string>().size(), 32u);
  EXPECT_EQ(b["install"], prefs().GetString(AnalyticsDelivery::kInstallKey)) << "kept with the preferences";
  EXPECT_EQ(b["dropped"], 0);
  EXPECT_EQ(Seqs(b), Range(1, 3));
  // The text is compared as a whole, which also fixes the order of the fields: ordered_json keeps
  // them as they were written.
  EXPECT_EQ(b["events"][0].dump(),
            R"({"seq":1,"service":"progression","type":"progression","status":"start","progression":"1"})");
  EXPECT_EQ(b["events"][1]["service"], "app_event");
  EXPECT_EQ(b["events"][2]["progression"], "2");
}

TEST_F(DeliveryTest, EventsLeaveTheOutboxOnlyOnceTheirBatchIsAcknowledged) {
  app().NewScene("Empty");
  net.holdAnswers = true;
  Level(1);
  Level(2);
  Step();
  ASSERT_EQ(net.batches.size(), 1u);
  Level(3);  // written while the batch is on the way: not part of it
  Step(5);
  EXPECT_EQ(net.batches.size(), 1u) << "one request at a time";
  EXPECT_EQ(Seqs(Progression()), Range(1, 3)) << "nothing forgotten before the answer";
  net.holdAnswers = false;
  Step();  // the answer
  EXPECT_EQ(Seqs(Progression()), std::vector<int64_t>{3});
  // The store keeps the highest acknowledged number, so a later start can tell which events in the
  // file were already delivered.
  EXPECT_EQ(prefs().GetInt(AnalyticsDelivery::kRetiredKey), 2);
  Step();
  ASSERT_EQ(net.batches.size(), 2u);
  EXPECT_EQ(Seqs(net.batches[1]), std::vector<int64_t>{3});
  Step();
  EXPECT_TRUE(Progression().events().empty());
  std::ifstream file(ProgressionFile());
  // Reads the whole file; an empty file and a missing one both give an empty string.
  std::string rest((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(rest, "") << "the file holds nothing delivered";
}

TEST_F(DeliveryTest, AnAcknowledgementThatCannotBeSavedForgetsNothing) {
  app().NewScene("Empty");
  Level(1);
  // A folder stands where the store's file goes, so the store cannot rename its new file over it:
  // its save fails (temporary names are unique, so blocking one of them no longer would).
  const std::string store = data().path() + "/prefs.json";
  std::filesystem::remove(store);
  // The inner folder keeps the blocking one from being empty, so a plain remove could not clear it
  // either.
  std::filesystem::create_directories(store + "/in-the-way");
  Step(2);  // sent and acknowledged
  ASSERT_EQ(net.batches.size(), 1u);
  EXPECT_EQ(Seqs(Progression()), std::vector<int64_t>{1}) << "kept: its number is not saved anywhere else";
  EXPECT_GT(AnalyticsDelivery::RetryDelay(), 0);
  std::filesystem::remove_all(store);
  // The first delay is at most 1 s, so 1.1 s covers it and leaves about six frames for sending and
  // for the answer.
  StepSeconds(1.1f);
  ASSERT_EQ(net.batches.size(), 2u);
  EXPECT_EQ(Seqs(net.batches[1]), std::vector<int64_t>{1}) << "sent again; the collector drops the repeat";
  EXPECT_TRUE(Progression().events().empty());
  // The outbox is empty by now, so after the restart only the saved number 1 can tell the new run
  // to go on with 2.
  Restart();
  Level(2);
  EXPECT_EQ(Seqs(Progression()), std::vector<int64_t>{2}) << "numbering goes on after the saved acknowledgement";
}

TEST_F(DeliveryTest, AFailedOrUnacknowledgedBatchIsSentAgainWithTheSameNumbersAfterABackOff) {
  app().NewScene("Empty");
  // A refusal, a lost connection, and an answer that acknowledges something else.
  net.answers = {{503, "busy"}, {0, "Connection reset"}, {200, R"({"acked":1})"}};
  Level(1);
  Level(2);
  Step(2);  // sent, failed
  ASSERT_EQ(net.batches.size(), 1u);
  double expectFirst = AnalyticsDelivery::RetryDelay();
  EXPECT_GE(expectFirst, 0.5);
  EXPECT_LE(expectFirst, 1.0);
  std::vector<double> delays{expectFirst};
  // Every round waits out the delay set by the previous failure. It stops 0.05 s, or three frames,
  // short to show that nothing leaves early, then allows six frames for the send, which absorbs
  // the rounding to whole frames.
  for (size_t attempt = 2; attempt <= 4; ++attempt) {
    const size_t before = net.batches.size();
    StepSeconds(static_cast<float>(delays.back()) - 0.05f);
    EXPECT_EQ(net.batches.size(), before) << "nothing sent before the delay is over";
    for (int frame = 0; frame < 6 && net.batches.size() == before; ++frame) Step();
    ASSERT_EQ(net.batches.size(), before + 1) << "sent again once it is";
    Step();  // its answer
    // The three scripted answers are used up by the fourth try, which gets the default
    // acknowledgement and so leaves no delay to note.
    if (attempt < 4) delays.push_back(AnalyticsDelivery::RetryDelay());
  }
  // The third answer acknowledged 1 for a batch ending in 2. That counts as a failure of the whole
  // batch, so event 1 is sent again too.
  for (const json& b : net.batches) EXPECT_EQ(Seqs(b), Range(1, 2)) << "the same events, the same numbers";
  EXPECT_TRUE(Progression().events().empty()) << "the fourth try was acknowledged";
  EXPECT_EQ(AnalyticsDelivery::RetryDelay(), 0);
  // Each delay lies in [half, all] of 1, 2, 4 s.
  for (size_t i = 0; i < delays.size(); ++i) {
    const double base = 1 << i;
    EXPECT_GE(delays[i], base / 2) << i;
    EXPECT_LE(delays[i], base) << i;
  }
}

TEST_F(DeliveryTest, BackOffDoublesUpToItsCap) {
  app().NewScene("Empty");
  // Eleven requests go out, the first and one per round below, so twelve refusals make sure the
  // default acknowledgement never steps in and resets the delay.
  for (int i = 0; i < 12; ++i) net.answers.push_back({503, ""});
  Level(1);
  Step(2);
  std::vector<double> delays;
  for (int i = 0; i < 10; ++i) {
    delays.push_back(AnalyticsDelivery::RetryDelay());
    const size_t before = net.batches.size();
    while (net.batches.size() == before) Step();
    // One more frame lets the refusal arrive, so the next round reads the new delay and not the
    // old one.
    Step();
  }
  for (size_t i = 0; i < delays.size(); ++i) {
    // The bases run 1, 2, 4, 8, 16, 32 and then stay at 60, since the seventh would be 64. From
    // there on a delay lies between 30 and 60 s.
    const double base = std::min(60.0, static_cast<double>(1 << i));
    EXPECT_GE(delays[i], base / 2) << i;
    EXPECT_LE(delays[i], base) << i;
  }
}

TEST_F(DeliveryTest, AnOutboxPastItsCapKeepsItsNewestEventsAndTheNextBatchReportsTheDropped) {
  net.holdAnswers = true;  // nothing delivered while it fills
  Restart(/*capBytes=*/1000);
  app().NewScene("Empty");
  // A line takes about 90 bytes, so forty come to some 3,600, far past the cap of 1000; roughly
  // ten can stay.
  for (int i = 1; i <= 40; ++i) Level(i);
  const AnalyticsOutbox& box = Progression();
  const std::vector<int64_t> kept = Seqs(box);
  ASSERT_FALSE(kept.empty());
  ASSERT_LT(kept.size(), 40u) << "the cap was reached";
  // The kept numbers must run without a gap up to 40: with ten kept they are 31 to 40, and dropped
  // is 30.
  EXPECT_EQ(kept, Range(41 - static_cast<int64_t>(kept.size()), 40)) << "the newest, every one of them";
  EXPECT_EQ(box.dropped(), 40 - static_cast<int64_t>(kept.size()));
  // The 20 bytes to spare are for the line with the count, such as {"dropped":30}, which takes 15
  // with its line end.
  EXPECT_LE(std::filesystem::file_size(ProgressionFile()), 1000u + 20) << "the file keeps to the cap (and a count)";

  // What the next start finds, and what it sends.
  net.holdAnswers = false;
  Restart(1000);
  app().NewScene("Empty");
  EXPECT_EQ(Seqs(Progression()), kept);
  EXPECT_EQ(Progression().dropped(), 40 - static_cast<int64_t>(kept.size()));
  Step();
  ASSERT_EQ(net.batches.size(), 1u);
  EXPECT_EQ(net.batches[0]["dropped"], 40 - static_cast<int>(kept.size()));
  EXPECT_EQ(Seqs(net.batches[0]), kept);
  // A total: acknowledged, it stays what the install has lost, so a repeat counts nothing twice.
  Step(2);
  // A new event is needed to get a second batch, whose dropped count can then be compared with the
  // first.
  Level(41);
  Step();
  ASSERT_EQ(net.batches.size(), 2u);
  EXPECT_EQ(net.batches[1]["dropped"], 40 - static_cast<int>(kept.size()));
  EXPECT_EQ(Seqs(net.batches[1]), std::vector<int64_t>{41});
}

// The cap keeps a whole outbox small, so a file far past it is damage: read whole, a 2 GB one took
// minutes and 4 GB of memory at start. Only its newest cap's worth is read, and the file is
// rewritten within the cap.
TEST(AnalyticsOutboxFile, AFileFarPastItsCapIsReadFromItsNewestEventsOnly) {
  auto events = [](int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "{\"seq\":" + std::to_string(i) + ",\"e\":\"a\"}\n";
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    int64_t newest;  // 0: nothing kept
    size_t atLeast;  // events kept
  };
  // Only the last 1000 bytes or so count. In the first case they hold the end of the long line and
  // all three events. In the second they lie wholly inside the long line, so the events before it
  // are lost. In the third a line takes 21 bytes, so about 47 fit and 40 is a careful lower bound.
  const Case cases[] = {
      {"a huge line before whole events", "{\"dropped\":2}\n" + std::string(200000, 'x') + "\n" + events(1, 3), 3, 3},
      {"whole events before a huge last line", events(1, 3) + std::string(200000, '0'), 0, 0},
      {"many whole events", events(1, 5000), 5000, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    dir.Write("outbox.jsonl", c.text);
    const std::string file = dir.path() + "/outbox.jsonl";
    AnalyticsOutbox box;
    // Capturing must begin before Open, which is where the oversized file is noticed and logged.
    engine::LogCapture log;
    box.Open(file, /*capBytes=*/1000, /*retiredSeq=*/0);
    const std::vector<int64_t> kept = Seqs(box);
    if (c.newest == 0) {
      EXPECT_TRUE(kept.empty());
    } else {
      ASSERT_GE(kept.size(), c.atLeast);
      std::vector<int64_t> newest;
      // Counts back from the newest by the number kept: 47 events ending at 5000 must be 4954 to
      // 5000.
      for (int64_t seq = c.newest + 1 - static_cast<int64_t>(kept.size()); seq <= c.newest; ++seq)
        newest.push_back(seq);
      EXPECT_EQ(kept, newest) << "the newest, in order";
    }
    EXPECT_TRUE(testing_support::AnErrorHas(log, {file, "cap of 1000", "newest"}));
    EXPECT_LE(std::filesystem::file_size(file), 1000u + 20) << "rewritten within the cap";
  }
}

TEST_F(DeliveryTest, SwitchedOffNothingIsWrittenOrSentAndOnAgainOnlyNewEventsGo) {
  app().NewScene("Empty");
  net.holdAnswers = true;
  Level(1);
  Level(2);
  Step();
  ASSERT_EQ(net.batches.size(), 1u);
  // Switched off while the first batch is still unanswered, so the test covers a request on the
  // way as well as the waiting events.
  AnalyticsDelivery::SetEnabled(false);
  EXPECT_EQ(prefs().GetInt(AnalyticsDelivery::kEnabledKey, -1), 0);
  EXPECT_FALSE(std::filesystem::exists(ProgressionFile())) << "the outbox is emptied";
  // Taken after switching off; the check further down shows that later events do not even reach
  // the run's record.
  const size_t reported = game::RunRecord::Events().size();
  Level(3);
  game::AppEventClient::LogAppEvent("ClickBanner", std::nullopt, {});
  net.holdAnswers = false;
  // Two minutes is twice the longest retry delay of 60 s, so a retry still pending would have
  // shown up.
  StepSeconds(120);
  EXPECT_EQ(net.batches.size(), 1u) << "nothing sent, not even a retry";
  EXPECT_TRUE(Progression().events().empty());
  EXPECT_FALSE(std::filesystem::exists(ProgressionFile())) << "nothing written";
  EXPECT_EQ(game::RunRecord::Events().size(), reported);

  // Off survives a restart.
  Restart();
  app().NewScene("Empty");
  Level(4);
  Step(10);
  EXPECT_FALSE(AnalyticsDelivery::Enabled());
  EXPECT_TRUE(net.batches.size() == 1u && Progression().events().empty());

  AnalyticsDelivery::SetEnabled(true);
  Level(5);
  Step();
  ASSERT_EQ(net.batches.size(), 2u);
  // Numbers 1 and 2 were used before the switch-off and are not given out again, although their
  // events were thrown away. The events logged while it was off took no numbers, so the next is 3.
  EXPECT_EQ(Seqs(net.batches[1]), std::vector<int64_t>{3}) << "numbered after every earlier one";
  EXPECT_EQ(net.batches[1]["events"][0]["progression"], "5") << "only the new event";
}

TEST_F(DeliveryTest, ANewStartDropsWhatWasAcknowledgedBeforeTheOutboxCouldBeTidied) {
  // A kill after the acknowledgement was saved but before the outbox was rewritten: the file still
  // holds events up to 3, the store says 2 are delivered.
  {
    std::ofstream f(ProgressionFile());
    f << R"({"seq":1,"service":"progression","type":"initialize"})"
      << "\n"
      << R"({"seq":2,"service":"progression","type":"progression","status":"start","progression":"1"})"
      << "\n"
      << R"({"seq":3,"service":"progression","type":"progression","status":"complete","progression":"1"})"
      << "\n"
      << R"({"seq":4,"service":"progr)";  // torn by a power cut
  }
  prefs().SetInt(AnalyticsDelivery::kRetiredKey, 2);
  // The store has to be on disk before the restart, because the new run reads the acknowledged
  // number back from there.
  prefs().Save();
  // Begins before the restart so that the complaint about the torn line is caught whenever the
  // file is read.
  engine::LogCapture log;
  Restart();
  app().NewScene("Empty");
  // 1 and 2 go because they are not above the saved number, and the torn fourth line is skipped,
  // which leaves 3.
  EXPECT_EQ(Seqs(Progression()), std::vector<int64_t>{3});
  EXPECT_EQ(log.Count("line 4 is not a whole event"), 1);
  Level(2);
  Step();
  ASSERT_EQ(net.batches.size(), 1u);
  EXPECT_EQ(Seqs(net.batches[0]), Range(3, 4)) << "the torn event's number is used again: it never existed";
}

TEST_F(DeliveryTest, EventsAnEarlierVersionWroteWithoutNumbersAreNumberedAndSent) {
  {
    std::ofstream f(ProgressionFile());
    f << R"({"service":"progression","type":"initialize"})"
      << "\n"
      << R"({"service":"progression","type":"progression","status":"start","progression":"4"})"
      << "\n";
  }
  {
    std::ofstream f(data().path() + "/analytics_app_event.jsonl");
    f << R"({"service":"app_event","type":"activateApp"})"
      << "\n";
  }
  Restart();
  app().NewScene("Empty");
  Level(5);
  Step();
  ASSERT_EQ(net.batches.size(), 1u);
  // The two old progression events become 1 and 2, the old app event 3, and the new level start 4.
  EXPECT_EQ(Seqs(net.batches[0]), Range(1, 4)) << "unique numbers across both outboxes";
  EXPECT_EQ(net.batches[0]["events"][1]["progression"], "4");
  EXPECT_EQ(net.batches[0]["events"][3]["progression"], "5") << "after the old ones";
  // The numbers must be written back to the file, or a later start could number the same events
  // differently and the collector could not recognise a repeat.
  EXPECT_EQ(data().Read("analytics_progression.jsonl").rfind("{\"seq\":1,", 0), 0u) << "numbered on disk too";
}

TEST_F(DeliveryTest, TheInstallIdIsMadeOnceAndKept) {
  app().NewScene("Empty");
  const std::string id = AnalyticsDelivery::InstallId();
  ASSERT_EQ(id.size(), 32u);
  // Finds no character outside lower-case hexadecimal digits.
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  Restart();
  EXPECT_EQ(AnalyticsDelivery::InstallId(), id);
}

TEST_F(DeliveryTest, AnAddressThatIsNeitherHttpsNorThisMachineIsRefusedWithALogLine) {
  game::DeliveryOptions o;
  o.collector = "http://collect.example.com/";
  o.makePoster = [this] { return std::make_unique<ScriptedPoster>(net); };
  engine::LogCapture log;
  // Replaces the options the fixture set up, with the poster still in place, so a request sent in
  // spite of the refusal would show up in net.
  AnalyticsDelivery::Configure(std::move(o));
  app().NewScene("Empty");
  Level(1);
  // Ten frames, where one is enough to send a batch in the other tests.
  Step(10);
  EXPECT_TRUE(net.batches.empty());
  // A refused address is left empty, not kept, so delivery has nowhere to send to while logging
  // goes on as usual.
  EXPECT_EQ(AnalyticsDelivery::Collector(), "");
  EXPECT_EQ(log.Count("plain http is allowed only to this machine"), 1);
  EXPECT_EQ(Seqs(Progression()), std::vector<int64_t>{1}) << "the event waits in the outbox";
}

}  // namespace
