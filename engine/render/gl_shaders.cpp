/*
 * Holds the GLSL text for the scene and the overlay and turns it into linked GL programs. A
 * builder picks its text and defines and hands them to LinkProgram, which compiles both stages
 * through Compile and links them; the builder then looks up uniform locations and ties the
 * samplers to texture units. A compile or link failure is logged where it happens and comes back
 * as an empty Program, which the builders test before touching any uniform. All of this needs a
 * current GL context, and a successful build leaves its new program as the one in use.
 */
#include "engine/render/detail/gl_shaders.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// One source for the three scene shaders; the variant is chosen by the defines put in front.
// One source for every scene shader; the variant is chosen by the defines put in front. Lighting,
// rim and fog are worked out per vertex: on the software renderer the fragment stage is the cost
// (a full-screen pass is several milliseconds), and the game's low-poly meshes light well enough
// per vertex.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform vec2 u_tiling;
uniform vec2 u_offset;
uniform vec4 u_color;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
uniform vec3 u_lightDir;    // the way the light travels, unit length
uniform vec3 u_lightColor;  // colour × intensity; black without a light
uniform vec3 u_ambient;
uniform vec3 u_fresnel;
uniform vec4 u_fog;         // start distance, 1 / (end − start), on (1) or off (0), unused
uniform vec2 u_skyRange;    // lowest y of the mesh, 1 / its height
uniform vec4 u_skyTop;
uniform vec4 u_skyHorizon;
uniform vec4 u_skyBottom;
uniform float u_skyHasHorizon;
// What varies over a triangle and is linear in it is worked out here and interpolated, so the
// fragment stage does no more than it must: every interpolated value and every operation there is
// paid per pixel in software.
#ifdef TEXTURED
out vec2 v_uv;
out vec3 v_add;     // rim light, added after the texture multiply
#endif
out vec4 v_color;   // everything that multiplies the texture (untextured: rim light included)
#ifndef SKY
out float v_fog;    // fog amount before the clamp to [0, 1]; 0 with fog off
#endif
#ifdef REFLECT
uniform float u_reflect;  // the surface's reflection strength
out float v_reflect;      // share of the reflection in the colour
#endif
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  vec3 add = vec3(0.0);
#ifdef TEXTURED
  v_uv = a_uv * u_tiling + u_offset;
#endif
#ifdef SKY
  float t = clamp((a_position.y - u_skyRange.x) * u_skyRange.y, 0.0, 1.0);
  vec4 grad;
  if (u_skyHasHorizon > 0.5)
    grad = t < 0.5 ? mix(u_skyBottom, u_skyHorizon, t * 2.0) : mix(u_skyHorizon, u_skyTop, t * 2.0 - 1.0);
  else
    grad = mix(u_skyBottom, u_skyTop, t);
  v_color = grad * u_color * a_color;
#ifdef TEXTURED
  v_add = add;
#endif
  // On the far plane: the sky is behind everything, and drawn after the opaque pass only where
  // nothing covers it.
  gl_Position = (u_viewProj * world).xyww;
#else
  vec4 base = u_color * a_color;
#ifdef LIT
  // For a rotation-and-scale matrix M = R·S the normal matrix R·S⁻¹ equals M·S⁻², and S² is the
  // squared length of M's columns: exact under non-uniform scale (not under shear) at a fraction of
  // a per-vertex inverse, which cost the game's frame about a quarter of its time in software.
  mat3 m = mat3(a_model);
  vec3 n = normalize(m * (a_normal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
  vec3 toEye = normalize(u_cameraPos - world.xyz);
  float diffuse = max(dot(n, -u_lightDir), 0.0);
  base.rgb *= u_ambient + u_lightColor * diffuse;
  float rim = 1.0 - max(dot(n, toEye), 0.0);
  add = u_fresnel * (rim * rim * rim);
#ifdef REFLECT
  // Fresnel: a mirror reflects more the flatter it is seen. Per vertex, like the rest of the
  // lighting; the surfaces that reflect are meshes of many quads (roads, stages), not one.
  v_reflect = u_reflect * (0.4 + 0.6 * rim * rim * rim);
#endif
#endif
#ifdef TEXTURED
  v_color = base;
  v_add = add;
#else
  // Without a texture the rim light adds straight to the colour; both are interpolated linearly,
  // so their sum interpolates to the same value.
  v_color = vec4(base.rgb + add, base.a);
#endif
  // Depth along the view axis is linear in the triangle, and so is the fog amount before its
  // clamp: interpolating it is exact even over a large ground triangle (a clamped fog factor per
  // vertex would not be).
  float depth = dot(world.xyz - u_cameraPos, u_cameraForward);
  v_fog = u_fog.z * (depth - u_fog.x) * u_fog.y;
  gl_Position = u_viewProj * world;
#endif
}
)";

// The fragment stage only combines interpolated values: texture times colour, plus rim light, then
// fog, then the reflection. Fog is clamped here and not in the vertex stage: with fog from 10 to
// 50, a depth of 30 gives (30 - 10) / 40 = 0.5, while a depth of 70 gives 1.5 and is cut to 1. The
// reflection lookup takes the viewport's corner off the pixel position first, so a viewport
// starting at x = 100 and 800 wide maps pixel 500 to 0.5. The inputs must stay under the same
// defines as the vertex outputs, or the stages no longer link.
const char* kSceneFragment = R"(
precision highp float;
#ifdef TEXTURED
in vec2 v_uv;
in vec3 v_add;
#endif
in vec4 v_color;
#ifndef SKY
in float v_fog;
#endif
uniform sampler2D u_mainTex;
uniform vec3 u_fogColor;
#ifdef REFLECT
in float v_reflect;
uniform sampler2D u_reflectTex;
uniform vec4 u_viewport;  // the camera's viewport: x, y in framebuffer pixels, 1 / width, 1 / height
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
  vec4 c = texture(u_mainTex, v_uv) * v_color;
  c.rgb += v_add;
#else
  vec4 c = v_color;
#endif
#ifdef SKY
  o_color = c;
#else
  o_color = vec4(mix(c.rgb, u_fogColor, clamp(v_fog, 0.0, 1.0)), c.a);
#endif
#ifdef REFLECT
  // The reflection was drawn with this view's screen mapping, fogged over its own path, so it is
  // looked up where this pixel sits and mixed over the fogged surface.
  vec3 mirrored = texture(u_reflectTex, (gl_FragCoord.xy - u_viewport.xy) * u_viewport.zw).rgb;
  o_color.rgb = mix(o_color.rgb, mirrored, v_reflect);
#endif
}
)";

// Positions are in the units of u_screen with the origin at the bottom left, because y is not
// flipped: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. The attribute locations
// here are separate from the scene layout, so vertex data set up for one does not fit the other.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is multiplied along with the colour, and how the result blends with the frame is left to
// the GL state at draw time. GLSL ES gives fragment floats no default precision, so the precision
// line is required.
const char* kOverlayFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

// Returns a shader object the caller must delete, or 0 after logging the driver's message; on
// failure the object is already deleted here. The name in `what` is used for the log only.
GLuint Compile(GLenum kind, const std::string& source, const char* what) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The length may be reported as 0 when the driver has no message; one zeroed byte is kept so
    // that log.data() is still a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    LogErrorF("render: the {} {} shader does not compile: {}", what, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
              log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Both stages get the same defines, which keeps the outputs of one matched to the inputs of the
// other. Both are compiled before either result is tested, so errors in the two stages show up in
// one run.
Program LinkProgram(const std::string& defines, const char* vs, const char* fs, const char* what) {
  // The version line must come before everything else in a GLSL ES 3.00 source, so the defines go
  // after it and the shader texts carry no version line of their own.
  const std::string head = "#version 300 es\n" + defines;
  GLuint v = Compile(GL_VERTEX_SHADER, head + vs, what);
  GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, what);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return Program();
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The linked program no longer needs the shader objects. GL only marks an attached shader for
  // deletion and frees it once the program goes, so nothing else has to keep track of v and f.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    // A longer message is cut to fit the buffer, and GL terminates what it writes.
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogErrorF("render: the {} shader does not link: {}", what, log);
    glDeleteProgram(p);
    return Program();
  }
  return Program(p);
}

// Each pair of shader kind and textured flag gives its own program. Unlit adds no define of its
// own, so it keeps the fog but skips the lighting; a textured Sky, for example, is built with SKY
// and TEXTURED.
SceneProgram BuildSceneProgram(SceneShader which, bool textured) {
  std::string defines = which == SceneShader::Standard ? "#define LIT 1\n"
                        : which == SceneShader::Sky    ? "#define SKY 1\n"
                                                       : "";
  // REFLECT needs LIT beside it: v_reflect is computed from the rim term, which exists only inside
  // the LIT block.
  if (which == SceneShader::Reflective) defines = "#define LIT 1\n#define REFLECT 1\n";
  if (textured) defines += "#define TEXTURED 1\n";
  const char* name = which == SceneShader::Standard ? "Standard"
                     : which == SceneShader::Sky    ? "Sky"
                     : which == SceneShader::Unlit  ? "Unlit"
                                                    : "Reflective";
  SceneProgram sp;
  sp.program = LinkProgram(defines, kSceneVertex, kSceneFragment, name);
  if (!sp.program) return sp;
  GLuint p = sp.program.get();
  // A uniform the variant does not use has location -1, and GL ignores values set through -1. That
  // is why one list of lookups serves every variant and why the sky locations, for instance, may
  // be set without a check.
  auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
  sp.viewProj = u("u_viewProj");
  sp.cameraPos = u("u_cameraPos");
  sp.cameraForward = u("u_cameraForward");
  sp.lightDir = u("u_lightDir");
  sp.lightColor = u("u_lightColor");
  sp.ambient = u("u_ambient");
  sp.fog = u("u_fog");
  sp.fogColor = u("u_fogColor");
  sp.color = u("u_color");
  sp.fresnel = u("u_fresnel");
  sp.tiling = u("u_tiling");
  sp.offset = u("u_offset");
  sp.mainTex = u("u_mainTex");
  sp.skyRange = u("u_skyRange");
  sp.skyTop = u("u_skyTop");
  sp.skyHorizon = u("u_skyHorizon");
  sp.skyBottom = u("u_skyBottom");
  sp.skyHasHorizon = u("u_skyHasHorizon");
  sp.reflectTex = u("u_reflectTex");
  sp.reflect = u("u_reflect");
  sp.viewport = u("u_viewport");
  // glUniform acts on the program in use, so this must come before the sampler setup. Sampler
  // bindings are stored in the program, which means they are set once here: unit 0 for the main
  // texture, unit 1 for the reflection. Draw code has to bind its textures to those units.
  glUseProgram(p);
  glUniform1i(sp.mainTex, 0);
  if (sp.reflectTex >= 0) glUniform1i(sp.reflectTex, 1);
  return sp;
}

OverlayProgram BuildOverlayProgram() {
  OverlayProgram op;
  op.program = LinkProgram("", kOverlayVertex, kOverlayFragment, "overlay");
  if (!op.program) return op;
  op.screen = glGetUniformLocation(op.program.get(), "u_screen");
  op.tex = glGetUniformLocation(op.program.get(), "u_tex");
  // As with the scene programs, the program must be in use before its sampler is tied to unit 0.
  glUseProgram(op.program.get());
  glUniform1i(op.tex, 0);
  return op;
}

}  // namespace engine::gl
