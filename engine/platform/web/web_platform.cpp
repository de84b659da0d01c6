#include "engine/platform/web/web_platform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"

namespace engine {

namespace {

// The EM_JS bodies are JavaScript, which the C++ formatter would break ("===" becomes "== =").
// clang-format off
// The page's script (app/web/page.js) mounts the data folder and defines swingcutPersist; without
// it (a page of someone else's) the folder stays in memory and this says so once.
EM_JS(void, sc_web_persist, (), {
  if (typeof Module.swingcutPersist === 'function') Module.swingcutPersist();
});

// noopener: the new tab gets no handle back to the game's page. The tap that asked for it was
// seen moments ago, inside the browser's short grace period for pop-ups after a user gesture.
EM_JS(int, sc_web_open_tab, (const char* url), {
  var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  return 1;
});

EM_JS(int, sc_web_can_vibrate, (), { return (typeof navigator.vibrate === 'function') ? 1 : 0; });
EM_JS(void, sc_web_vibrate, (int ms), { try { navigator.vibrate(ms); } catch (e) {} });

// The page's safe-area insets in CSS pixels, read from a probe element padded by env(); the page
// must declare viewport-fit=cover for the browser to report anything but zeros.
EM_JS(void, sc_web_insets, (float* out), {
  var probe = document.getElementById('swingcut-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'swingcut-safe-area';
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var s = getComputedStyle(probe);
  HEAPF32[(out >> 2) + 0] = parseFloat(s.paddingTop) || 0;
  HEAPF32[(out >> 2) + 1] = parseFloat(s.paddingRight) || 0;
  HEAPF32[(out >> 2) + 2] = parseFloat(s.paddingBottom) || 0;
  HEAPF32[(out >> 2) + 3] = parseFloat(s.paddingLeft) || 0;
  var canvas = Module.canvas;
  HEAPF32[(out >> 2) + 4] = canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : (window.devicePixelRatio || 1);
});

// WebGL extensions must be asked for again on a restored context.
EM_JS(void, sc_web_reinit_gl_extensions, (), {
  if (typeof GL !== 'undefined' && GL.currentContext) {
    GL.currentContext.initExtensionsDone = false;
    GL.initExtensions(GL.currentContext);
  }
});
// clang-format on

class BrowserHaptics final : public HapticsBackend {
 public:
  BrowserHaptics() : available_(sc_web_can_vibrate() != 0) {}
  void Pulse(float, int milliseconds) override {
    if (available_) sc_web_vibrate(milliseconds);
  }
  std::string Name() const override { return available_ ? "browser vibration" : "none (the browser cannot vibrate)"; }

 private:
  bool available_;
};

WebPlatform* g_platform = nullptr;

EM_BOOL ContextLost(int, const void*, void* user) {
  static_cast<WebPlatform*>(user)->OnContextLost();
  return EM_TRUE;  // preventDefault: asks the browser to restore the context later
}

EM_BOOL ContextRestored(int, const void*, void* user) {
  static_cast<WebPlatform*>(user)->OnContextRestored();
  return EM_TRUE;
}

// SDL calls event watchers as it queues an event, that is inside the browser's own event, which is
// the last moment a hidden or closing page is sure to run code.
int WatchEvents(void* user, SDL_Event* e) {
  const bool hidden = e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN;
  if (hidden || e->type == SDL_APP_TERMINATING || e->type == SDL_APP_WILLENTERBACKGROUND)
    static_cast<WebPlatform*>(user)->OnHidden();
  return 1;
}

}  // namespace

WebPlatform::WebPlatform(App& app, const WebPlatformConfig& config) : app_(app), config_(config) {
  assert(!g_platform && "one WebPlatform per page");
  g_platform = this;
  SetUrlOpener([](const std::string& url) { return sc_web_open_tab(url.c_str()) != 0; });
  SetHapticsBackend(std::make_unique<BrowserHaptics>());
  LogInfoF("platform: haptics through {}", CurrentHaptics().Name());
  emscripten_set_webglcontextlost_callback("#canvas", this, EM_TRUE, ContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", this, EM_TRUE, ContextRestored);
  SDL_AddEventWatch(WatchEvents, this);
  persistedWrites_ = app_.prefs().writes();
}

WebPlatform::~WebPlatform() {
  SDL_DelEventWatch(WatchEvents, this);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, nullptr);
  SetUrlOpener({});
  SetHapticsBackend(nullptr);
  g_platform = nullptr;
}

WebPlatform::Context WebPlatform::BeforeFrame(int width, int height) {
  if (app_.prefs().writes() != persistedWrites_) PersistNow();
  if (width != insetWidth_ || height != insetHeight_) UpdateSafeArea(width, height);
  if (restorePending_) {
    restorePending_ = false;
    contextLost_ = false;
    sc_web_reinit_gl_extensions();
    LogInfo("platform: the WebGL context is back");
    return Context::Restored;
  }
  return contextLost_ ? Context::Lost : Context::Ok;
}

void WebPlatform::PersistNow() {
  persistedWrites_ = app_.prefs().writes();
  sc_web_persist();
}

void WebPlatform::OnContextLost() {
  contextLost_ = true;
  LogInfo("platform: the WebGL context was lost; drawing stops until the browser restores it");
}

void WebPlatform::OnContextRestored() { restorePending_ = true; }

void WebPlatform::OnHidden() {
  app_.OnPause();
  PersistNow();
}

void WebPlatform::UpdateSafeArea(int width, int height) {
  insetWidth_ = width;
  insetHeight_ = height;
  if (!config_.safeAreaFromPage) return;
  float v[5] = {};
  sc_web_insets(v);
  const float scale = v[4] > 0 ? v[4] : 1.0f;
  const float top = v[0] * scale, right = v[1] * scale, bottom = v[2] * scale, left = v[3] * scale;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Origin at the bottom left, as every screen position in the engine.
  Screen::SetSafeArea(ScreenRect{left, bottom, std::max(0.0f, w - left - right), std::max(0.0f, h - top - bottom)});
}

}  // namespace engine
