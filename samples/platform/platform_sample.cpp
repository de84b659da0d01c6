// engine/platform's services in one screen: screen and safe area, a haptic pulse, opening a web
// address (refused and accepted), a POST to a collector that is not there (its outcome polled
// without waiting), recording a few frames of input and replaying them, and the
// frame pacer's rates.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/haptics.h"
#include "engine/platform/http_post.h"
#include "engine/platform/input_record.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"

using namespace engine;

int main() {
  ApplyPlatformSettings({.safeAreaTop = 80, .headless = true});
  const ScreenRect safe = Screen::safeArea();
  LogInfoF("screen {} x {}, safe area {} x {} from the bottom", Screen::width(), Screen::height(), safe.width,
           safe.height);

  HapticPulse(0.5f, 30);  // a log line on a machine without a rumble device

  OpenUrl("http://example.com/privacy");   // refused: not https
  OpenUrl("https://example.com/privacy");  // logged: no browser in a headless run

  LogInfoF("http to another machine: {}", CollectorUrlProblem("http://example.com/batch"));
  {
    // Nothing listens on port 9: the outcome is "no connection" (status 0). A game polls once per
    // frame; the sample has no frames, so it asks until the answer is there.
    auto poster = HttpPoster::Create({.timeoutMs = 2000});
    poster->Start("http://127.0.0.1:9/batch", R"({"events":[]})");
    std::optional<HttpOutcome> outcome;
    while (!(outcome = poster->Poll())) std::this_thread::yield();
    LogInfoF("POST to 127.0.0.1:9: status {} ({})", outcome->status, outcome->body);
  }

  const std::string file = (std::filesystem::temp_directory_path() / "sample_platform.input").string();
  {
    App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
    AttachInputRecorder(app, file);
    app.input().TouchDown(0, {100, 200});
    app.Step();
    app.input().TouchUp(0, {120, 200});
    app.Step();
  }
  {
    App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
    AttachInputReplay(app, file);
    app.Step();
    LogInfoF("replayed frame 1: {} touch(es)", app.input().touchCount());
  }
  std::remove(file.c_str());

  FramePacer pacer;
  pacer.SetScreenStatic(true);
  const double atRest = pacer.FrameInterval(10);
  pacer.NoteInput(10);
  LogInfoF("frame interval at rest: {:.3f} s, after a touch: {:.3f} s", atRest, pacer.FrameInterval(10));
  return 0;
}
