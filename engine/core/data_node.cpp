/*
 * Answers questions about one JSON value through a pointer it does not own. Reads do not fail on a
 * wrong type: they give false, 0, an empty string or a missing node, so a chain of lookups can run
 * through absent data and be checked once at the end. Nodes point into the document, which must
 * outlive them.
 */
#include "engine/core/data_node.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {
constexpr unsigned long long kMaxInt64 = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
}

// True for a missing node as well as for a JSON null; IsMissing tells the two apart.
bool DataNode::IsNull() const { return !value_ || value_->is_null(); }
bool DataNode::IsBool() const { return value_ && value_->is_boolean(); }
bool DataNode::IsNumber() const { return value_ && value_->is_number(); }
bool DataNode::IsInteger() const {
  if (!value_) return false;
  if (value_->is_number_integer()) return true;
  if (value_->is_number_float()) {
    double d = value_->get<double>();
    // 3.0 passes and 3.5 does not. The finite test is needed because infinity equals its own
    // floor.
    return std::isfinite(d) && d == std::floor(d);
  }
  return false;
}
bool DataNode::FitsInt64() const {
  if (!value_) return false;
  // Unsigned comes first because the library's is_number_integer is also true for unsigned values,
  // which would let those above the signed maximum through.
  if (value_->is_number_unsigned()) return value_->get<unsigned long long>() <= kMaxInt64;
  if (value_->is_number_integer()) return true;
  if (value_->is_number_float()) {
    // 2^63 is exact in a double; anything at or above it is outside.
    double d = value_->get<double>();
    // This tests range only, so 2.5 fits. NaN fails both comparisons and does not.
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0;
  }
  return false;
}
bool DataNode::IsString() const { return value_ && value_->is_string(); }
bool DataNode::IsArray() const { return value_ && value_->is_array(); }
bool DataNode::IsObject() const { return value_ && value_->is_object(); }

bool DataNode::AsBool() const { return IsBool() && value_->get<bool>(); }
double DataNode::AsNumber() const { return IsNumber() ? value_->get<double>() : 0.0; }
long long DataNode::AsInteger() const {
  if (!IsNumber()) return 0;
  // Out-of-range values saturate (a conversion would be undefined): callers that range-check see
  // them as too large, never as a wrapped small number.
  if (value_->is_number_unsigned())
    return value_->get<unsigned long long>() > kMaxInt64 ? std::numeric_limits<long long>::max()
                                                         : static_cast<long long>(value_->get<unsigned long long>());
  if (value_->is_number_integer()) return value_->get<long long>();
  const double d = value_->get<double>();
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775808.0) return std::numeric_limits<long long>::max();
  // Strictly less, since -2^63 itself is a valid result and converts exactly.
  if (d < -9223372036854775808.0) return std::numeric_limits<long long>::min();
  // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<long long>(d);
}
std::string DataNode::AsString() const { return IsString() ? value_->get<std::string>() : std::string(); }

size_t DataNode::Size() const { return (IsArray() || IsObject()) ? value_->size() : 0; }

DataNode DataNode::operator[](size_t index) const {
  // An index past the end gives a missing node, as does indexing something that is not an array.
  if (!IsArray() || index >= value_->size()) return DataNode();
  return DataNode(&(*value_)[index]);
}

DataNode DataNode::Get(std::string_view key) const {
  if (!IsObject()) return DataNode();
  auto it = value_->find(key);
  return it == value_->end() ? DataNode() : DataNode(&*it);
}

std::vector<std::string> DataNode::Keys() const {
  std::vector<std::string> keys;
  if (IsObject())
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
  return keys;
}

std::string DataNode::Describe() const {
  if (!value_) return "nothing";
  std::string s = value_->dump();
  // Text of 41 bytes or more becomes its first 37 plus three dots, 40 in all; the kind word comes
  // on top of that.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  const char* kind = value_->is_string()    ? "text "
                     : value_->is_number()  ? "number "
                     : value_->is_boolean() ? "bool "
                     : value_->is_array()   ? "list "
                     : value_->is_object()  ? "record "
                                            : "";
  return std::string(kind) + s;
}

}  // namespace engine
