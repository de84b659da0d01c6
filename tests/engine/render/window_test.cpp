// The headless window, its events and screenshots.
#include <SDL.h>

#include <stb/stb_image.h>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/system.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window_events.h"
#include "engine/render/png_writer.h"
#include "tests/engine/core/temp_assets.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using WindowTest = RenderFixture;

TEST_F(WindowTest, HeadlessWindowHasTheAskedSizeAndAContext) {
  // Positions expected further down, such as the touch at (16, 48), are worked out from this
  // window's size, so a mismatch here would make those tests fail too.
  SdlWindow& w = SharedWindow(kSize);
  EXPECT_TRUE(w.headless());
  EXPECT_TRUE(w.hasContext());
  EXPECT_EQ(w.drawableWidth(), kSize);
  EXPECT_EQ(w.drawableHeight(), kSize);
}

TEST_F(WindowTest, ScreenshotWritesTheLastFrameUprightAsPng) {
  AddCamera(Color(0, 0, 1, 1));
  // Red in the top half only: an upside-down file would have it at the bottom.
  AddMesh("top", primitives::Quad(Vec2(10, 5)), Unlit(Color(1, 0, 0, 1)), Vec3(0, 2.5f, 0));
  Frame();
  testing_support::TempDir dir;
  const std::string file = dir.path() + "/shot.png";
  ASSERT_TRUE(SaveScreenshot(*app, file));
  int w = 0, h = 0, n = 0;
  // The last argument makes stb return four bytes per pixel whatever the file holds; n receives
  // the file's own channel count, so the row arithmetic below uses 4 and not n.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);
  const unsigned char* firstRow = px;                                      // top of the image
  // Skips h - 1 full rows of w * 4 bytes; for a 64 by 64 image that is 63 * 64 * 4 = 16128. The
  // cast comes first so that the whole product is computed as size_t.
  const unsigned char* lastRow = px + static_cast<size_t>(h - 1) * w * 4;  // bottom
  EXPECT_EQ(firstRow[0], 255);
  EXPECT_EQ(firstRow[2], 0);
  EXPECT_EQ(lastRow[0], 0);
  EXPECT_EQ(lastRow[2], 255);
  // firstRow and lastRow point into this buffer, so it is released after the last check that reads
  // them.
  stbi_image_free(px);
}

TEST_F(WindowTest, ScreenshotBeforeAnyFrameOrIntoAMissingFolderFails) {
  testing_support::TempDir dir;
  // The capture has to exist before the first failing call. The two attempts use different file
  // names, so the message of the first cannot satisfy the check of the second.
  LogCapture log;
  EXPECT_FALSE(SaveScreenshot(*app, dir.path() + "/early.png"));
  EXPECT_TRUE(log.Contains("early.png"));
  AddCamera();
  // With a frame drawn, the missing folder is what is left to make the second attempt fail.
  Frame();
  EXPECT_FALSE(SaveScreenshot(*app, dir.path() + "/no/such/folder/shot.png"));
  EXPECT_TRUE(log.Contains("no/such/folder/shot.png"));
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

class WindowEventsTest : public RenderFixture {
 protected:
  // x and y are fractions of the window from 0 to 1, with y counted downwards from the top as SDL
  // does, not pixels.
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // SDL_Event is a union: motion and button events keep the window id and position in different
  // members, so the type decides which one is filled. The which field stays 0, so the event counts
  // as coming from a real mouse until a test changes it.
  SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SharedWindow(kSize).id();
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SharedWindow(kSize).id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SharedWindow(kSize).id();
    e.window.event = event;
    return e;
  }
};

TEST_F(WindowEventsTest, FingersBecomeTouchesWithSmallIdsAndABottomLeftOrigin) {
  SdlWindowEvents events(*app, SharedWindow(kSize));
  // The fingers go down in the order 9001, 42 and get ids 0 and 1 by arrival, not by the size of
  // SDL's number. In a 64-pixel window (0.25, 0.25) becomes x = 0.25 * 64 = 16 and y = (1 - 0.25)
  // * 64 = 48.
  events.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  events.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
  Frame();
  InputState& in = app->input();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(16, 48));  // a quarter down from the top
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  EXPECT_EQ(in.GetTouch(1).position, Vec2(32, 0));

  events.Handle(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
  // A lifted finger is still reported for one frame, as Ended; its id becomes free only after that
  // frame.
  events.Handle(Finger(SDL_FINGERUP, 42, 0.5f, 1.0f));
  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(32, 32));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
  // The freed id goes to the next new finger.
  events.Handle(Finger(SDL_FINGERDOWN, 7, 0, 0));
  Frame();
  // Two touches again: 9001, which is still down under id 0, and the new finger 7, which took over
  // id 1.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
}

TEST_F(WindowEventsTest, LeftMouseButtonHeldAndReleasedWithFlippedRows) {
  SdlWindowEvents events(*app, SharedWindow(kSize));
  events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0));
  Frame();
  InputState& in = app->input();
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  // Mouse rows are whole pixels, so the flip is kSize - 1 - y: row 0 becomes kSize - 1, and row
  // kSize - 1 becomes 0 in the motion below. Finger positions are flipped as fractions, without
  // the - 1.
  EXPECT_EQ(in.mousePosition(), Vec2(10, kSize - 1));  // SDL's top row
  events.Handle(Mouse(SDL_MOUSEMOTION, 20, kSize - 1));
  Frame();
  EXPECT_TRUE(in.GetMouseButton());
  // The down flag lasts for the frame of the press, while the held flag stays until the release.
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), Vec2(20, 0));
  events.Handle(Mouse(SDL_MOUSEBUTTONUP, 20, kSize - 1));
  Frame();
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.touchCount(), 0);  // the mouse is not a finger
}

TEST_F(WindowEventsTest, MouseEventsSynthesisedFromTouchAreDropped) {
  SdlWindowEvents events(*app, SharedWindow(kSize));
  SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  // SDL marks the mouse events it makes out of touches with this id. The finger event already
  // reports the same press, so taking both would count it twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  events.Handle(e);
  Frame();
  EXPECT_FALSE(app->input().GetMouseButton());
}

TEST_F(WindowEventsTest, BackgroundFlushesPreferencesCancelsTouchesAndForegroundResumes) {
  testing_support::TempDir dir;
  // The fixture's own app is taken down first, because this test needs one whose dataDir is the
  // temporary folder that the second PrefStore can open as well.
  TearDown();
  app = std::make_unique<App>(AppConfig{.dataDir = dir.path(), .fixedFrameTime = 1.0f / 60.0f});
  InstallRender(*app);
  SdlWindowEvents events(*app, SharedWindow(kSize));
  app->prefs().SetInt("Level", 7);
  events.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Frame();
  // No frame runs between this event and the reading of the file, so the flush has to happen
  // inside Handle itself.
  events.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(events.state().background);
  {
    // A second store on the same folder sees the flushed value.
    PrefStore other(dir.path());
    // The fallback of 0 differs from the stored 7, so a value that was never written would show.
    EXPECT_EQ(other.GetInt("Level", 0), 7);
  }
  Frame();
  // Cancelling reaches the game as a touch phase in the next frame, so a drag or press under way
  // can end without counting as a normal release.
  EXPECT_EQ(app->input().GetTouch(0).phase, TouchPhase::Canceled);
  events.Handle(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(events.state().background);
}

// A system that keeps what the app told it, as the audio module's does.
struct AwayProbe : System {
  // Calls are kept in order, so comparing with {"pause", "resume"} checks both how many came and
  // which was first.
  std::vector<std::string> heard;
  void OnAppPause() override { heard.push_back("pause"); }
  void OnAppResume() override { heard.push_back("resume"); }
};

TEST_F(WindowEventsTest, GoingAwayAndComingBackPauseAndResumeTheAppOncePerTrip) {
  struct Trip {
    const char* what;
    Uint8 away, back;
    bool pauses;  // with the desktop's setting
  };
  const Trip trips[] = {
      {"minimised and restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, true},
      {"hidden and shown (a page's tab)", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, true},
      {"focus lost and gained", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, true},
  };
  AwayProbe& probe = app->AddSystem<AwayProbe>();
  for (const Trip& t : trips) {
    // The app owns one probe for all the trips, so what it heard on the previous one is dropped.
    // The event handler is made anew each time and starts with a fresh state.
    probe.heard.clear();
    SdlWindowEvents events(*app, SharedWindow(kSize));
    events.Handle(Window(t.away));
    events.Handle(Window(t.away));  // told twice: still one pause
    EXPECT_TRUE(events.state().background) << t.what;
    EXPECT_TRUE(app->paused()) << t.what;
    events.Handle(Window(t.back));
    EXPECT_FALSE(events.state().background) << t.what;
    EXPECT_FALSE(app->paused()) << t.what;
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"pause", "resume"})) << t.what;
  }
  // A page keeps playing when it only loses the focus (the browser's own bar took it).
  probe.heard.clear();
  SdlWindowEvents page(*app, SharedWindow(kSize), WindowEventsConfig{.pauseOnFocusLoss = false});
  page.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(page.state().background);
  // The probe was cleared just before, so an empty list means this focus loss sent no pause.
  EXPECT_TRUE(probe.heard.empty());
}

TEST_F(WindowEventsTest, PlayingKeysBecomeKeysOfTheGameAndGoingAwayReleasesThem) {
  const auto key = [](Uint32 type, SDL_Keycode code, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SharedWindow(kSize).id();
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  };
  struct Case {
    SDL_Keycode code;
    // Empty for a key the game does not use; such a code must leave every game key up.
    std::optional<Key> key;
  };
  const Case cases[] = {{SDLK_LEFT, Key::Left},        {SDLK_a, Key::Left},        {SDLK_RIGHT, Key::Right},
                        {SDLK_d, Key::Right},          {SDLK_SPACE, Key::Confirm}, {SDLK_RETURN, Key::Confirm},
                        {SDLK_KP_ENTER, Key::Confirm}, {SDLK_ESCAPE, Key::Back},   {SDLK_w, std::nullopt}};
  SdlWindowEvents events(*app, SharedWindow(kSize));
  InputState& in = app->input();
  for (const Case& c : cases) {
    events.Handle(key(SDL_KEYDOWN, c.code));
    Frame();
    // Going through every game key, not just the expected one, also catches a code that sets a
    // second key. For SDLK_a only Key::Left may be down.
    for (int k = 0; k < kKeyCount; ++k) {
      // The test of c.key comes first so that an empty optional is never dereferenced.
      const bool expected = c.key && static_cast<int>(*c.key) == k;
      EXPECT_EQ(in.GetKeyDown(static_cast<Key>(k)), expected) << SDL_GetKeyName(c.code) << " / key " << k;
      EXPECT_EQ(in.GetKey(static_cast<Key>(k)), expected) << SDL_GetKeyName(c.code) << " / key " << k;
    }
    events.Handle(key(SDL_KEYDOWN, c.code, 0, 1));  // the system's repeat
    Frame();
    if (c.key) {
      EXPECT_FALSE(in.GetKeyDown(*c.key)) << "a repeat is not a new press";
      EXPECT_TRUE(in.GetKey(*c.key));
    }
    events.Handle(key(SDL_KEYUP, c.code));
    Frame();
    if (c.key) {
      EXPECT_FALSE(in.GetKey(*c.key)) << SDL_GetKeyName(c.code);
    }
  }
  // Alt+Enter is the fullscreen switch, not a confirmation.
  events.Handle(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  Frame();
  EXPECT_FALSE(in.GetKey(Key::Confirm));
  // A key held while the window goes away never sees its release: it counts as released.
  events.Handle(key(SDL_KEYDOWN, SDLK_RIGHT));
  Frame();
  // Makes sure the key really was down; otherwise the check after the focus loss would pass
  // without proving anything.
  ASSERT_TRUE(in.GetKey(Key::Right));
  events.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  EXPECT_FALSE(in.GetKey(Key::Right));
  // With the default configuration losing the focus pauses the app, so the focus is given back
  // before the test ends.
  events.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
}

TEST_F(WindowEventsTest, ClosingTheWindowAsksToQuit) {
  SdlWindowEvents events(*app, SharedWindow(kSize));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // This quit goes through SDL's own queue and is picked up by Pump, while the close event below
  // is handed straight to Handle; both routes must set the same flag.
  SDL_PushEvent(&quit);
  EXPECT_TRUE(events.Pump().quit);
  // A new handler, since the first one already has its quit flag set and would hide a close event
  // that did nothing.
  SdlWindowEvents again(*app, SharedWindow(kSize));
  again.Handle(Window(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(again.state().quit);
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST(EglOffscreenContext, DrawsWithoutAnyWindow) {
  // The context is made before the app and so outlives it. Attaching, drawing and detaching the
  // renderer all need it current. Unequal sides of 32 and 16 would reveal a swapped width and
  // height.
  EglOffscreenContext ctx(32, 16);
  ASSERT_TRUE(ctx.ok());
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallRender(app);
  ASSERT_TRUE(AttachRenderer(app, 32, 16));
  app.NewScene("egl");
  GameObject* o = CreateObject("cam");
  auto* cam = o->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 1, 0, 1);
  app.Step();
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadFramePixels(app, px, w, h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  // Pixels are four bytes each in the order red, green, blue, alpha, so px[1] is the green of the
  // first pixel and px[0] its red.
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[0], 0);
  DetachRenderer(app);
}

TEST(EglOffscreenContext, LeavesTheWindowContextCurrentWhenItEnds) {
  SdlWindow& window = SharedWindow(RenderFixture::kSize);
  // The window's context is made current first, so that the short-lived offscreen one below has
  // something to hand back when it is destroyed.
  ASSERT_TRUE(window.MakeCurrent());
  { EglOffscreenContext ctx(8, 8); }
  // SDL still believes its context current; it must really be, or the next render tests draw nowhere.
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  InstallRender(app);
  EXPECT_TRUE(AttachRenderer(app, RenderFixture::kSize, RenderFixture::kSize));
  DetachRenderer(app);
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST(WindowResize, ANewDrawableSizeIsReportedAndSetsTheScreen) {
  // Needs no GL context: only the size bookkeeping is tested, and no renderer is attached.
  SdlWindow window(WindowConfig{.width = 32, .height = 32, .headless = true, .glContext = false});
  ASSERT_TRUE(window.ok());
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f});
  SdlWindowEvents events(app, window);
  SDL_SetWindowSize(window.sdl(), 48, 40);
  // The event is built by hand and its size fields stay 0, so the 48 and 40 expected below have to
  // be read from the window itself.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window.id();
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  events.Handle(e);
  EXPECT_TRUE(events.state().resized);
  EXPECT_EQ(events.state().width, 48);
  EXPECT_EQ(events.state().height, 40);
  EXPECT_EQ(Screen::width(), 48);
  EXPECT_EQ(Screen::height(), 40);
  // Screen is static and outlives this app and window, so the 48 by 40 size is cleared here to
  // keep it from leaking into later tests.
  Screen::Reset();
}

}  // namespace
}  // namespace render_test
