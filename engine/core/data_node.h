#pragma once
// A read-only view of one value of a JSON document. Lets field codecs live in headers without
// pulling nlohmann/json.hpp (slow to compile) into every file that registers a component.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class DataNode {
 public:
  DataNode() = default;
  explicit DataNode(const nlohmann::json* value) : value_(value) {}

  bool IsMissing() const { return value_ == nullptr; }
  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsInteger() const;  // a whole number, also one written with a fraction part ("3.0")
  bool FitsInt64() const;  // a number inside the 64-bit signed range
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  bool AsBool() const;
  double AsNumber() const;
  long long AsInteger() const;  // saturates outside the 64-bit range
  std::string AsString() const;

  size_t Size() const;                       // elements of an array or object
  DataNode operator[](size_t index) const;   // array element
  DataNode Get(std::string_view key) const;  // object member; missing when absent
  std::vector<std::string> Keys() const;     // object member names, in document order
  std::string Describe() const;              // short text of the value, for error messages

  const nlohmann::json* raw() const { return value_; }

 private:
  const nlohmann::json* value_ = nullptr;
};

}  // namespace engine
