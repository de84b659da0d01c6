/*
 * Stores a material's properties in three separate lists, for colours, floats and textures, each
 * searched by name. A setter raises the version, then overwrites the entry found or appends a new
 * one; a getter falls back to a default when the name is absent. The same name may exist in more
 * than one list, because a setter looks only in its own.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

namespace {

// The result points into the vector, so a later push_back may invalidate it.
template <class P> P* FindProperty(std::vector<P>& list, std::string_view name) {
  for (P& p : list)
    if (p.name == name) return &p;
  return nullptr;
}
template <class P> const P* FindProperty(const std::vector<P>& list, std::string_view name) {
  for (const P& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

MaterialPtr Material::Create(std::string shaderName) { return std::make_shared<Material>(std::move(shaderName)); }

MaterialPtr Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  // The copy constructor took over the version too; the clone counts its own edits from 1.
  copy->version_ = 1;
  return copy;
}

void Material::SetColor(std::string_view property, const Color& value) {
  ++version_;
  if (auto* p = FindProperty(colors_, property)) {
    p->value = value;
    return;
  }
  colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property) const {
  const auto* p = FindProperty(colors_, property);
  return p ? p->value : Color(1);
}

void Material::SetFloat(std::string_view property, float value) {
  ++version_;
  if (auto* p = FindProperty(floats_, property)) {
    p->value = value;
    return;
  }
  floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
  const auto* p = FindProperty(floats_, property);
  return p ? p->value : 0.0f;
}

void Material::SetTexture(std::string_view property, TexturePtr value) {
  ++version_;
  if (auto* p = FindProperty(textures_, property)) {
    p->value = std::move(value);
    return;
  }
  textures_.push_back({std::string(property), std::move(value)});
}

TexturePtr Material::GetTexture(std::string_view property) const {
  const auto* p = FindProperty(textures_, property);
  return p ? p->value : nullptr;
}

// A texture set to null still counts, since its entry exists.
bool Material::HasProperty(std::string_view property) const {
  return FindProperty(colors_, property) || FindProperty(floats_, property) || FindProperty(textures_, property);
}

}  // namespace engine
