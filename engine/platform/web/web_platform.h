#pragma once
// The platform services of the browser build (this folder is compiled only there). A page is a
// phone-shaped screen with no system services of its own, so each service the desktop gets from
// SDL or the system comes from the page instead:
//   - web addresses open in a new tab (only those IsOpenableUrl accepts);
//   - haptic pulses go to navigator.vibrate where the browser has it, and are dropped where not;
//   - the safe area is the page's safe-area insets (viewport-fit=cover), in drawable pixels;
//   - the data folder lives in IndexedDB (mounted and read in by the page's script before main
//     runs); every preference write and every trip to the background copies it out, so a reload
//     or a closed tab keeps the player's progress;
//   - hiding the page (another tab, the phone's home screen) flushes the store and copies it out
//     at once, inside the browser's event, because no animation frame runs while a page is hidden;
//   - a lost WebGL context is reported so the loop stops drawing; when the browser restores it,
//     the loop is told once, to make the renderer again (every GPU resource comes back from the
//     CPU copies the renderer keeps; the renderer sits above this module).
//
// WebPlatform is owned by the page's run and must outlive every frame; one per process.
#include <cstdint>
#include <string>

namespace engine {

class App;

struct WebPlatformConfig {
  bool safeAreaFromPage = true;  // false: keep a safe area the command line set
};

class WebPlatform {
 public:
  WebPlatform(App& app, const WebPlatformConfig& config);
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  enum class Context { Ok, Lost, Restored };
  // Once per animation frame, before the app's step: copies the data folder out after a write and
  // follows the page's insets for a drawable of `width` × `height`. Lost: the frame must not draw.
  // Restored (once, after a loss): the GL objects are gone; make the renderer again, then draw.
  Context BeforeFrame(int width, int height);
  // Copies the data folder to IndexedDB now (also after the store's own flush).
  void PersistNow();
  bool contextLost() const { return contextLost_; }

  // Called from the browser's events (internal).
  void OnContextLost();
  void OnContextRestored();
  void OnHidden();

 private:
  void UpdateSafeArea(int width, int height);

  App& app_;
  WebPlatformConfig config_;
  uint64_t persistedWrites_ = 0;
  bool contextLost_ = false;
  bool restorePending_ = false;
  int insetWidth_ = 0;  // the size the safe area was last read for
  int insetHeight_ = 0;
};

}  // namespace engine
