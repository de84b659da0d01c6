#pragma once
// A text → integer map carried through JSON as two parallel lists: {"keys":[…],"values":[…]}, in
// that order, without blanks. Position i of both lists makes one entry.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The item map of the saved record. Ordered by key, so the stored lists come out sorted.
using ItemMap = std::map<std::string, int>;

struct TransformDictionary {
  std::vector<std::string> keys;
  std::vector<int> values;

  TransformDictionary() = default;
  explicit TransformDictionary(const ItemMap& dict);

  // keys[i] → values[i] in list order. Lists that do not pair up are read as far as they pair; a
  // repeated key takes its later value. `problem`, when given, describes what did not pair.
  ItemMap ToDictionary(std::string* problem = nullptr) const;

  // {"keys":[…],"values":[…]} with no blanks or line breaks.
  std::string ToJson() const;
  // Empty with `error` set when `text` is not that form (names the member that is wrong).
  static std::optional<TransformDictionary> FromJson(const std::string& text, std::string& error);
};

}  // namespace game
