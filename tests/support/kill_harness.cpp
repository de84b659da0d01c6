#include "tests/support/kill_harness.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

#include <fmt/format.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/common/run_record.h"
#include "game/common/transform_dictionary.h"
#include "game/install.h"
#include "game/run/run_hooks.h"

namespace kill_harness {

namespace fs = std::filesystem;

namespace {

// The store's temporary files: this prefix and a unique ending.
constexpr const char* kTempPrefix = "prefs.json.tmp-";

bool HasTempFile(const std::string& folder) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(kTempPrefix, 0) == 0) return true;
  return false;
}

struct Stored {
  int level = 1;
  int64_t money = 0;
};

// What the next start would read, as the game reads it; nullopt (with why) when it does not load.
std::optional<Stored> ReadStore(const std::string& dir, std::string& why) {
  engine::LogCapture log;
  engine::PrefStore store(dir);
  if (log.Errors() > 0) {
    why = log.Lines().front().text;
    return std::nullopt;
  }
  Stored s;
  s.level = store.GetInt("Level", 1);
  const std::string record = store.GetString("data_center");
  if (!record.empty()) {
    std::string error;
    auto dict = game::TransformDictionary::FromJson(record, error);
    if (!dict) {
      why = "the money record does not read: " + error;
      return std::nullopt;
    }
    std::string problem;
    auto items = dict->ToDictionary(&problem);
    if (auto it = items.find("Money"); it != items.end()) s.money = it->second;
  }
  return s;
}

int TempFiles(const std::string& dir) {
  int n = 0;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) n += e.path().filename().string().find(".tmp") != std::string::npos;
  return n;
}

// The child: plays until killed. Writes 'f' after each frame and "p<level> <money>\n" after each
// frame in which a reward was paid (the payment's save has returned by then).
[[noreturn]] void Play(const Settings& s, uint64_t seed, int out) {
  engine::SetLogEcho(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::AppConfig cfg;
  cfg.assetsDir = s.assetsDir;
  cfg.dataDir = s.dataDir;
  cfg.fixedFrameTime = 1.0f / 60.0f;
  cfg.seed = seed;
  cfg.hasSeed = true;
  engine::App app(cfg);
  game::InstallAll(app);
  game::RunRecord::Reset();
  game::ConfigureRun(app, game::RunSettings{.autoplay = true});
  if (!app.LoadSceneNow("Launch")) _exit(3);
  size_t reported = 0;
  int64_t reportedMoney = -1;
  for (;;) {
    app.Step(1.0f / 60.0f);
    std::string msg = "f";
    const auto& levels = game::RunRecord::Levels();
    if (!levels.empty() && (levels.size() != reported || levels.back().moneyAfter != reportedMoney) &&
        levels.back().reward > 0) {
      reported = levels.size();
      reportedMoney = levels.back().moneyAfter;
      msg += fmt::format("p{} {}\n", levels.back().level, levels.back().moneyAfter);
    }
    if (write(out, msg.data(), msg.size()) != static_cast<ssize_t>(msg.size())) _exit(4);
    if (app.quitRequested()) _exit(5);
  }
}

struct ChildReport {
  std::vector<std::pair<int, int64_t>> paid;
  int frames = 0;
  bool inMessage = false;  // between a 'p' and its line end
  std::string pending;
  void Take(const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const char c = data[i];
      if (inMessage) {
        if (c != '\n') {
          pending.push_back(c);
          continue;
        }
        int level = 0;
        long long money = 0;
        if (std::sscanf(pending.c_str(), "%d %lld", &level, &money) == 2) paid.emplace_back(level, money);
        pending.clear();
        inMessage = false;
      } else if (c == 'f') {
        ++frames;
      } else if (c == 'p') {
        inMessage = true;
      }
    }
  }
};

}  // namespace

Result Run(const Settings& s) {
  Result r;
  std::mt19937_64 rng(s.seed);
  fs::create_directories(s.dataDir);
  std::set<int> paidLevels;
  int64_t savedMoney = 0;  // the largest money a run reported as saved
  std::optional<Stored> previous;

  auto check = [&](const std::string& when) -> std::optional<Stored> {
    std::string why;
    std::optional<Stored> now = ReadStore(s.dataDir, why);
    if (!now) {
      r.violations.push_back(when + ": the store does not load: " + why);
      return std::nullopt;
    }
    if (previous && now->money < previous->money)
      r.violations.push_back(fmt::format("{}: money went down from {} to {}", when, previous->money, now->money));
    if (previous && now->level < previous->level)
      r.violations.push_back(fmt::format("{}: the level went back from {} to {}", when, previous->level, now->level));
    if (now->money < savedMoney)
      r.violations.push_back(fmt::format("{}: {} money was saved, the store holds {}", when, savedMoney, now->money));
    if (paidLevels.count(now->level))
      r.violations.push_back(fmt::format("{}: level {} was paid for and would be played again", when, now->level));
    // Money only grows by the rewards of won levels, and a won level's reward is stored with the
    // next level number: more money on the same level means its reward is in, and it would be
    // played (and paid) again. This also catches a reward whose save the kill cut short.
    if (previous && now->level == previous->level && now->money > previous->money)
      r.violations.push_back(
          fmt::format("{}: the money grew from {} to {} while the level stayed {}: a paid level "
                      "would be played again",
                      when, previous->money, now->money, now->level));
    r.maxTempFiles = std::max(r.maxTempFiles, TempFiles(s.dataDir));
    previous = now;
    return now;
  };

  if (auto first = check("before the first run")) {
    r.firstLevel = first->level;
    r.firstMoney = first->money;
  }
  for (int k = 0; k < s.kills && r.violations.size() < 10; ++k) {
    const bool atSave = static_cast<int>(rng() % 100) < s.saveKillPercent;
    const int saveNumber = 1 + static_cast<int>(rng() % static_cast<uint64_t>(std::max(1, s.maxSaveNumber)));
    const int frame = 1 + static_cast<int>(rng() % static_cast<uint64_t>(std::max(1, s.maxFrames)));

    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, s.dataDir.c_str(), IN_CREATE | IN_MOVED_FROM) < 0) {
      r.violations.push_back(std::string("inotify is not available: ") + std::strerror(errno));
      break;
    }
    int pipefd[2];
    if (pipe(pipefd) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(pipefd[0]);
      close(watch);
      Play(s, rng(), pipefd[1]);
    }
    (void)rng();  // the child's seed, kept in step with it
    close(pipefd[1]);
    ChildReport report;
    int saves = 0, renamed = 0;  // the store's temporary file created and renamed in this run
    auto drain = [&] {
      alignas(inotify_event) char buf[4096];
      for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
        for (ssize_t off = 0; off < n;) {
          auto* ev = reinterpret_cast<inotify_event*>(buf + off);
          if (ev->len > 0 && std::strncmp(ev->name, kTempPrefix, std::strlen(kTempPrefix)) == 0)
            ++((ev->mask & IN_CREATE) ? saves : renamed);
          off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    };
    bool killed = false, ended = false;
    while (!killed && !ended) {
      pollfd fds[2] = {{pipefd[0], POLLIN, 0}, {watch, POLLIN, 0}};
      // A safety net only: a run that reports nothing for a minute is stuck.
      if (poll(fds, 2, 60000) <= 0) {
        r.violations.push_back(fmt::format("kill {}: the run stopped reporting", k + 1));
        break;
      }
      if (fds[1].revents & POLLIN) {
        drain();
        if (atSave && saves >= saveNumber) {
          kill(pid, SIGKILL);
          killed = true;
        }
      }
      if (!killed && (fds[0].revents & (POLLIN | POLLHUP))) {
        char buf[4096];
        ssize_t n = read(pipefd[0], buf, sizeof buf);
        if (n <= 0) {
          ended = true;
        } else {
          report.Take(buf, static_cast<size_t>(n));
          // Aimed at a save that never came (a run of few frames): a random frame instead.
          if ((!atSave && report.frames >= frame) || (atSave && report.frames >= 20 * s.maxFrames)) {
            kill(pid, SIGKILL);
            killed = true;
          }
        }
      }
    }
    if (!killed) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // What the child wrote before it died is still in the pipe.
    char buf[4096];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) report.Take(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    drain();
    close(watch);
    if (ended)
      r.violations.push_back(fmt::format("kill {}: the run ended by itself (status {})", k + 1, WEXITSTATUS(status)));

    ++r.kills;
    if (atSave)
      ++r.aimedAtSaves;
    else
      ++r.randomFrames;
    // Inside a save: its temporary file was made in this run and not yet renamed over the store.
    if (saves > renamed && HasTempFile(s.dataDir)) ++r.landedInsideSaves;
    for (const auto& [level, money] : report.paid) {
      paidLevels.insert(level);
      savedMoney = std::max<int64_t>(savedMoney, money);
      ++r.rewardsPaid;
    }
    if (auto now = check(fmt::format("after kill {} ({})", k + 1, atSave ? "inside a save" : "at a random frame"))) {
      r.lastLevel = now->level;
      r.lastMoney = now->money;
    }
  }
  return r;
}

std::string Describe(const Result& r) {
  std::string out = fmt::format(
      "{} kills ({} aimed inside saves, {} at random frames; {} landed between a save's write and its rename); "
      "{} rewards paid; level {} -> {}, money {} -> {}; at most {} temporary file(s) at once; {} violation(s)",
      r.kills, r.aimedAtSaves, r.randomFrames, r.landedInsideSaves, r.rewardsPaid, r.firstLevel, r.lastLevel,
      r.firstMoney, r.lastMoney, r.maxTempFiles, r.violations.size());
  for (const std::string& v : r.violations) out += "\n  " + v;
  return out;
}

}  // namespace kill_harness
