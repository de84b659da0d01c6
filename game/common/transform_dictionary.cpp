/*
 * Converts between an item map, two parallel lists and their JSON text. Reading is split in two:
 * FromJson checks only the type of each element, while ToDictionary deals with lists of unequal
 * length and repeated keys and reports them as a problem, not a failure.
 */
#include "game/common/transform_dictionary.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace game {

using nlohmann::json;

TransformDictionary::TransformDictionary(const ItemMap& dict) {
  for (const auto& [k, v] : dict) {
    keys.push_back(k);
    values.push_back(v);
  }
}

ItemMap TransformDictionary::ToDictionary(std::string* problem) const {
  ItemMap out;
  // The shorter list decides: 3 keys with 2 values give 2 pairs, and the third key is dropped.
  const size_t n = std::min(keys.size(), values.size());
  std::string repeated;
  for (size_t i = 0; i < n; ++i) {
    // Tested before the assignment, because operator[] would itself create the key. A key that
    // occurs three times is named twice here.
    if (out.count(keys[i])) repeated += (repeated.empty() ? "" : ", ") + ("\"" + keys[i] + "\"");
    out[keys[i]] = values[i];
  }
  // Cleared first, so an empty text afterwards means that everything paired.
  if (problem) {
    problem->clear();
    if (keys.size() != values.size())
      *problem = fmt::format("{} keys but {} values; the first {} pairs were read", keys.size(), values.size(), n);
    if (!repeated.empty())
      *problem += (problem->empty() ? "" : "; ") + ("repeated keys " + repeated + " took their later values");
  }
  return out;
}

std::string TransformDictionary::ToJson() const {
  // Built by hand so the member order is fixed ("keys" first) whatever the JSON library sorts.
  std::string out = "{\"keys\":" + json(keys).dump() + ",\"values\":" + json(values).dump() + "}";
  return out;
}

// A missing "keys" or "values" member is no error and leaves that list empty; the first element of
// a wrong type rejects the whole text.
std::optional<TransformDictionary> TransformDictionary::FromJson(const std::string& text, std::string& error) {
  json doc;
  if (!engine::ParseJsonText(text, doc, error)) return std::nullopt;
  if (!doc.is_object()) {
    error = "not a record with \"keys\" and \"values\"";
    return std::nullopt;
  }
  TransformDictionary d;
  if (auto k = doc.find("keys"); k != doc.end()) {
    if (!k->is_array()) {
      error = "\"keys\" is not a list";
      return std::nullopt;
    }
    for (size_t i = 0; i < k->size(); ++i) {
      if (!(*k)[i].is_string()) {
        error = fmt::format("\"keys\"[{}] is not a text", i);
        return std::nullopt;
      }
      d.keys.push_back((*k)[i].get<std::string>());
    }
  }
  if (auto v = doc.find("values"); v != doc.end()) {
    if (!v->is_array()) {
      error = "\"values\" is not a list";
      return std::nullopt;
    }
    for (size_t i = 0; i < v->size(); ++i) {
      const json& e = (*v)[i];
      // Unsigned values are compared as unsigned, so a huge one cannot wrap into range. 2147483647
      // and -2147483648 pass; 2147483648 and 1.0 do not.
      bool isInt32 =
          e.is_number_unsigned()
              ? e.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
              : e.is_number_integer() && e.get<long long>() >= std::numeric_limits<int>::min() &&
                    e.get<long long>() <= std::numeric_limits<int>::max();
      if (!isInt32) {
        error = fmt::format("\"values\"[{}] is not a 32-bit integer ({})", i, e.dump().substr(0, 40));
        return std::nullopt;
      }
      d.values.push_back(e.get<int>());
    }
  }
  return d;
}

}  // namespace game
