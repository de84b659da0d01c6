#pragma once
// The render module. InstallRender registers the component types (MeshFilter, MeshRenderer,
// Camera, Light, RenderSettings, PlanarReflection), the resource loaders (.mat materials; .gltf/.glb models as Mesh
// resources and as templates, see gltf_template.h; .png textures and sprites) and the built-in
// meshes ("Builtin/Cube" …), and adds the render system to the app. It needs no GL context, so
// tests and headless runs that never draw can load every scene.
//
// Cost on the software renderer (two threads, 720 × 1280): about 5 ms per full-screen layer of
// pixels; draw calls are cheap next to that, and equal mesh + material pairs share one instanced
// draw anyway. Headless runs therefore draw only the frame a screenshot needs (RenderNow).
//
// Drawing starts once AttachRenderer is called with a current OpenGL ES 3.0 context (the window's or
// the offscreen one). From then on the render phase of each frame draws every camera into the
// context's default framebuffer, then the overlay, unless drawing is switched off for the frame.
// The overlay and the Graphics::DrawMesh draws a render phase saw are cleared when the next
// frame starts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class App;

void InstallRender(App& app);

struct RendererStats {
  int drawCalls = 0;       // GL draw calls of the last rendered frame
  int instancedDraws = 0;  // of which drew more than one copy of a mesh
  int objects = 0;         // mesh draws submitted (renderers and queued draws) × cameras
  int triangles = 0;
  // Screen pixels the overlay's quads cover (overlaps counted each time, clip rectangles not
  // applied): its fill, which is what the interface costs a software renderer.
  int64_t overlayPixels = 0;
  int reflections = 0;     // mirrored views drawn for planar reflections
  int meshUploads = 0;     // meshes sent to GL this frame (new or edited)
  int textureUploads = 0;  // textures sent to GL this frame (new or MarkChanged)
  int residentMeshes = 0;  // GPU copies held after the frame
  int residentTextures = 0;
  // Of those, the ones holding a mip chain: what 3D draws sample, or a picture the overlay shrank.
  int mipmappedTextures = 0;
  int programsLinked = 0;  // shader programs linked so far (each when first needed, or warmed up)
  // Draw states (program, pass, texture shape, target) drawn so far, and of those the ones first
  // drawn in the last frame: where a driver builds a shader variant. On the software renderer one
  // costs up to ~30 ms, so a frame that meets several stalls; the warm-up meets them early instead.
  int drawStates = 0;
  int newDrawStates = 0;
  int warmUpsLeft = 0;  // warm-up steps not yet run
  // Frames in a row that drew exactly what the one before drew (same cameras, objects, materials,
  // meshes and overlay): a screen at rest, where a window can lower its frame rate.
  int unchangedFrames = 0;
  int64_t framesRendered = 0;
  int64_t framesSkipped = 0;  // render phases that drew nothing, the picture being unchanged
};

// The render system of `app` (added by InstallRender), or null.
class RenderSystem;
RenderSystem* GetRenderSystem(App& app);

// Creates the GL renderer on the current context, drawing `width` × `height` pixels. Returns false
// (with a log line) when the context is not usable (not GL ES 3.0, shaders that fail to build).
bool AttachRenderer(App& app, int width, int height);
// Drops the GL renderer and every GL object it made; call while the context is still current.
void DetachRenderer(App& app);
bool HasRenderer(App& app);
// Changes the size drawn (a resized window).
void ResizeRenderer(App& app, int width, int height);
// Whether the next render phases draw (default true). Headless runs switch it off and on around
// the frames they need, so simulation-only frames cost nothing on the GPU side.
void SetRenderingEnabled(App& app, bool enabled);
bool RenderingEnabled(App& app);
// While set, a render phase whose picture would equal the last one drawn draws nothing (and issues
// no GL call): the default framebuffer keeps the last picture, so a window must then not swap
// (framesRendered tells whether the phase drew). For screens at rest; off by default.
void SetSkipUnchangedFrames(App& app, bool skip);
// The 3D scene's resolution as a fraction of the screen's (0.25 … 1, default 1): below 1 the
// cameras draw into a smaller target that is stretched over the screen (nearest filtering on a
// software renderer, linear on a GPU); the overlay (the interface) is always drawn at full
// resolution. A software renderer's cost is per pixel, so the scene then costs about scale² as
// much, plus the stretch, which on two llvmpipe threads at 720 × 1280 costs about what a shaded
// full-screen pass does (detail/scene_target.h).
void SetRenderScale(App& app, float scale);
float RenderScale(App& app);
// The scale a run starts at unless told otherwise: kSoftwareRenderScale when the attached renderer
// draws in software (llvmpipe, softpipe, SwiftShader), 1 on a GPU and without a renderer.
// Measured in the play scene at 720 × 1280 on two llvmpipe threads, frame median (paired runs):
// 1: 12.8 ms, 0.75: 12.4 ms, 0.5: 9.9 ms. 0.75 keeps the picture all but unchanged; 0.5 shows
// steps along long edges (the road's border), so it is the player's choice, not the default.
inline constexpr float kSoftwareRenderScale = 0.75f;
float DefaultRenderScale(App& app);
// Small things (up to 600 vertices and 3 units across: fruit, pieces, debris) whose bounds'
// diagonal covers fewer than `pixels` of what is drawn (so at the render scale) draw a coarser
// copy of themselves (detail/mesh_lod.h): about a third of the triangles, the same outline,
// colours and cut faces at that size. The copy is made from the mesh when first needed and again
// after it is edited. 0 switches it off. On two software threads the finale's ~750 pieces cost
// more in triangles than in pixels: at 100 its triangles fall from 59k to 37k a frame (mean).
inline constexpr float kDefaultCoarseBelowPixels = 100;
void SetCoarseBelowPixels(App& app, float pixels);
float CoarseBelowPixels(App& app);
const RendererStats& GetRendererStats(App& app);
// Planar reflections (planar_reflection.h): Auto draws them on a GPU and leaves them off on a
// software rasteriser (llvmpipe, SwiftShader), where a surface filling a third of the screen adds
// 35–45 % to the frame even at a quarter-size texture (the screen-space look-up and the wait for
// the mirrored view cost that alone). Off: every surface draws plain, no mirrored view is drawn.
enum class ReflectionMode { Auto, On, Off };
void SetReflectionMode(App& app, ReflectionMode mode);
ReflectionMode GetReflectionMode(App& app);
// Whether the attached renderer draws reflections now (Auto resolved); false without a renderer.
bool ReflectionsDrawn(App& app);

// Warm-up: links every shader program and draws one pixel in each state a frame can draw in (each
// pass, each kind of texture), `stepsPerFrame` of them in each frame drawn after the first one, so
// that the driver builds its shader variants then rather than in the frames that first need them.
// Meant for a screen that shows little (a launch screen) before the one where frames must be smooth.
// Nothing depends on it finishing: a draw whose state was not warmed builds it when first drawn.
// Warming again after it finished does nothing. 0 pauses it.
void WarmUpRenderer(App& app, int stepsPerFrame);
// Whether warm-up steps are left that the coming frames will run (a renderer attached, drawing
// enabled, a warm-up asked for and not finished).
bool RendererWarmingUp(App& app);

// Waits until every GL command issued so far has finished (timing; GL otherwise runs behind).
void WaitForRenderer(App& app);

// Draws the current state once more, outside the frame loop: the scene as it stands, with the last
// frame's queued draws and overlay. The image equals that of the last frame, so a headless run can
// skip drawing every frame and draw only the one it writes. False without a renderer.
bool RenderNow(App& app);

// Reads the frame last drawn (the default framebuffer) and writes it as a PNG. Returns false with a
// log line naming `file` when there is no renderer, nothing was drawn yet, or the file cannot be
// written.
bool SaveScreenshot(App& app, const std::string& file);
// The same pixels in memory: RGBA8 rows bottom-up (tests check colours at points).
bool ReadFramePixels(App& app, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace engine
