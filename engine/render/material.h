#pragma once
// Materials: a shader name plus named properties (colours, floats, textures). Shared by every
// renderer that holds the same pointer; MeshRenderer::material() hands out a renderer's own copy
// when one object must change alone (a blade flash, a scrolling trail).
//
// Shaders the renderer knows ("shader" in a .mat file):
//   "Standard"  lit by the directional light and ambient light, fogged. "_Color" (tint, alpha),
//               "_MainTex" (multiplied in), "_FresnelColor" (rim light added towards grazing
//               angles; black or absent: none), "_offset_U" (added to the horizontal texture
//               coordinate, a scrolling texture), "_Tiling" (x, y repeat of the texture),
//               vertex colours multiplied in.
//   "Unlit"     "_Color" × "_MainTex" × vertex colour; fogged, no lighting. Particles use it.
//   "Sky"       a vertical gradient from "_BottomColor" to "_TopColor" (and "_HorizonColor" at
//               the middle when set) over the mesh's own height, times "_MainTex" when set;
//               drawn behind everything, never fogged.
// An unknown shader name draws as "Standard" (and is logged once by the renderer).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Pass order: background (sky) first, then opaque front to back, then transparent back to front.
enum class RenderQueue { Background, Opaque, Transparent };
// How a transparent material combines with what is behind it. Opaque materials ignore it.
enum class BlendMode { Alpha, Additive };

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  std::string name;
  std::string shader = "Standard";
  RenderQueue renderQueue = RenderQueue::Opaque;
  BlendMode blend = BlendMode::Alpha;
  // Back faces are culled unless set (quads seen from both sides, leaves, ribbons).
  bool doubleSided = false;

  static MaterialPtr Create(std::string shaderName = "Standard");
  // A copy with the same shader and properties; editing it leaves this one untouched.
  MaterialPtr Clone() const;

  // Properties. A getter of a property never set returns the shader's default (white colour,
  // 0 float, null texture) so a material authored without "_Color" draws white.
  void SetColor(std::string_view property, const Color& value);
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetVector(std::string_view property, const Vec4& value) { SetColor(property, value); }
  Vec4 GetVector(std::string_view property) const { return GetColor(property); }
  void SetTexture(std::string_view property, TexturePtr value);
  TexturePtr GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  // "_Color" and "_MainTex", the two every shader reads.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr value) { SetTexture("_MainTex", std::move(value)); }

  // Bumped by every edit, so cached GPU state knows when to refresh.
  uint64_t Version() const { return version_; }

  struct ColorProperty {
    std::string name;
    Color value{1};
  };
  struct FloatProperty {
    std::string name;
    float value = 0;
  };
  struct TextureProperty {
    std::string name;
    TexturePtr value;
  };
  const std::vector<ColorProperty>& colors() const { return colors_; }
  const std::vector<FloatProperty>& floats() const { return floats_; }
  const std::vector<TextureProperty>& textures() const { return textures_; }

 private:
  // A handful of properties per material: linear search beats a map here.
  std::vector<ColorProperty> colors_;
  std::vector<FloatProperty> floats_;
  std::vector<TextureProperty> textures_;
  uint64_t version_ = 1;
};

class Resources;
// Parses a .mat JSON text (format in engine/README.md). Texture paths load through `resources`.
// On a syntax or value error returns null and logs a line naming `path` and the bad key.
MaterialPtr ParseMaterial(std::string_view json, const std::string& path, Resources& resources);

}  // namespace engine
