// The .mat reader. Kept apart from material.cpp so that only this file pays for nlohmann/json.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"

namespace engine {

namespace {

// Beyond float range a conversion is undefined (and would give infinity at best).
bool FitsFloat(double d) { return std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }

using Json = nlohmann::json;

// Gives 0 to 15, or -1 for anything else. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(std::string_view text, Color& out) {
  // Length is the only shape check here; the leading '#' is tested by the caller.
  if (text.size() != 7 && text.size() != 9) return false;
  float channels[4] = {1, 1, 1, 1};
  // Each pass reads the two digits at i + 1 and i + 2. "#ff8000" runs with i = 0, 2, 4 and gives
  // 255, 128 and 0 over 255, about (1, 0.502, 0), with alpha left at 1; nine characters add a pass
  // at i = 6 that fills alpha.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Returns false in every case so that a bool caller can log and leave in one statement;
// ParseMaterial discards the value and returns null.
bool Fail(const std::string& path, const std::string& what) {
  LogErrorF("material {}: {} (see the .mat format in engine/README.md)", path, what);
  return false;
}

// The JSON kind alone picks the list a value goes into: numbers and booleans become floats, arrays
// and '#' strings become colours, other strings and null become textures. The property name is not
// checked against the shader.
bool ReadProperty(Material& m, const std::string& key, const Json& v, const std::string& path, Resources& resources) {
  if (v.is_number()) {
    // The range is tested on the double, before the narrowing read below.
    if (!FitsFloat(v.get<double>())) return Fail(path, "property \"" + key + "\" is out of the float range");
    m.SetFloat(key, v.get<float>());
    return true;
  }
  if (v.is_boolean()) {
    m.SetFloat(key, v.get<bool>() ? 1.0f : 0.0f);
    return true;
  }
  if (v.is_array()) {
    if (v.size() < 2 || v.size() > 4) return Fail(path, "property \"" + key + "\" needs 2 to 4 numbers");
    // Components the array leaves out keep these values: [2, 3] is stored as (2, 3, 0, 1).
    Vec4 c(0, 0, 0, 1);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return Fail(path, "property \"" + key + "\" holds a value that is not a number");
      if (!FitsFloat(v[i].get<double>()))
        return Fail(path, "property \"" + key + "\" holds a number out of the float range");
      c[static_cast<int>(i)] = v[i].get<float>();
    }
    m.SetColor(key, c);
    return true;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') {
      Color c;
      if (!ParseHexColor(s, c))
        return Fail(path, "property \"" + key + "\" is not a #rrggbb or #rrggbbaa colour: " + s);
      m.SetColor(key, c);
      return true;
    }
    // A texture by resource path; a missing one is logged by the loader and leaves the slot empty,
    // which draws as white rather than failing the whole material.
    m.SetTexture(key, s.empty() ? nullptr : resources.Load<Texture>(s));
    return true;
  }
  if (v.is_null()) {
    // Stores an empty slot, so HasProperty reports the name as present.
    m.SetTexture(key, nullptr);
    return true;
  }
  return Fail(path, "property \"" + key + "\" has a value of an unknown kind");
}

}  // namespace

// Builds the material key by key; the first bad key or value drops the whole material and returns
// null. Every key is optional, so an empty object gives a Standard, opaque, alpha-blended
// material.
MaterialPtr ParseMaterial(std::string_view text, const std::string& path, Resources& resources) {
  Json doc;
  std::string error;
  if (!ParseJsonText(text, doc, error) || !doc.is_object()) {
    Fail(path, error.empty() ? "not a JSON object" : error);
    return nullptr;
  }
  auto m = Material::Create();
  m->name = path;
  // The Sky rule runs after this loop, so a "renderQueue" key cannot override it.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "shader") {
      // The comma operator logs through Fail, then makes null the returned value.
      if (!v.is_string()) return Fail(path, "\"shader\" must be a name"), nullptr;
      m->shader = v.get<std::string>();
    } else if (key == "renderQueue") {
      std::string q = v.is_string() ? v.get<std::string>() : "";
      // "Geometry" is accepted as a second name for "Opaque".
      if (q == "Opaque" || q == "Geometry")
        m->renderQueue = RenderQueue::Opaque;
      else if (q == "Transparent")
        m->renderQueue = RenderQueue::Transparent;
      else if (q == "Background")
        m->renderQueue = RenderQueue::Background;
      else
        return Fail(path, "\"renderQueue\" must be \"Background\", \"Opaque\" or \"Transparent\""), nullptr;
    } else if (key == "blend") {
      std::string b = v.is_string() ? v.get<std::string>() : "";
      if (b == "Alpha")
        m->blend = BlendMode::Alpha;
      else if (b == "Additive")
        m->blend = BlendMode::Additive;
      else
        return Fail(path, "\"blend\" must be \"Alpha\" or \"Additive\""), nullptr;
    } else if (key == "doubleSided") {
      if (!v.is_boolean()) return Fail(path, "\"doubleSided\" must be true or false"), nullptr;
      m->doubleSided = v.get<bool>();
    } else if (key == "properties") {
      if (!v.is_object()) return Fail(path, "\"properties\" must be an object"), nullptr;
      for (auto p = v.begin(); p != v.end(); ++p)
        if (!ReadProperty(*m, p.key(), p.value(), path, resources)) return nullptr;
    } else {
      Fail(path, "unknown key \"" + key + "\"");
      return nullptr;
    }
  }
  // The sky always sits behind the scene, whatever the file says.
  if (m->shader == "Sky") m->renderQueue = RenderQueue::Background;
  return m;
}

}  // namespace engine
