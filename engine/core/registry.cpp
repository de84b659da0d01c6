/*
 * Keeps the listing of component, record and enum types and turns JSON nodes into typed field
 * values. Registration fills the tables; a load then finds a type and runs its fields' load
 * functions, which end in the codecs below, and records recurse through RecordLoad. A bad value
 * leaves through LoadContext::Fail as a LoadError whose text is built from the context's
 * breadcrumbs, so those must be current before a codec runs. References are only queued during the
 * load: SetRoots must have been called by the time RunDeferred resolves them.
 */
#include "engine/core/registry.h"

#include <cmath>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

// ---- TypeInfo / registry --------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The first match wins, so of two overloads registered under one name only the earlier can be
// called by name.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Built on the first call, so registration does not depend on the initialisation order of globals.
ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

// An existing entry is refilled in place, so TypeInfo pointers handed out earlier stay valid and
// show the new listing. This is also how an ad hoc type becomes a registered one.
TypeInfo& ComponentRegistry::Upsert(std::type_index type, const char* name, std::unique_ptr<Component> (*factory)()) {
  TypeInfo* info = nullptr;
  if (auto it = byType_.find(type); it != byType_.end()) {
    info = it->second;
    // Without this, a type registered again under another name would still be found by its old
    // one.
    if (info->name != name) byName_.erase(info->name);
  } else {
    // Each TypeInfo has its own allocation because both maps hold raw pointers to it, which must
    // survive growth of the vector.
    types_.push_back(std::make_unique<TypeInfo>());
    info = types_.back().get();
    byType_[type] = info;
  }
  info->name = name;
  info->type = type;
  info->registered = true;
  info->factory = factory;
  // The builder only appends, so a second registration would otherwise list each field and method
  // twice. Pointers to the old FieldInfo and MethodInfo entries dangle from here on.
  info->fields.clear();
  info->methods.clear();
  byName_[info->name] = info;
  return *info;
}

// Returns whatever entry the type already has, registered or not. A new one stays out of byName_,
// so neither Find by name nor All sees it.
const TypeInfo& ComponentRegistry::AdHoc(std::type_index type, std::unique_ptr<Component> (*factory)(),
                                         const char* rawName) {
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  types_.push_back(std::make_unique<TypeInfo>());
  TypeInfo* info = types_.back().get();
  info->name = rawName;
  info->type = type;
  info->factory = factory;
  byType_[type] = info;
  return *info;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The pointer leads into the map's own element, which unordered_map does not move when it grows.
const RecordInfo* ComponentRegistry::FindRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : &it->second;
}

const EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

// Comes out sorted by name, since byName_ is an ordered map.
std::vector<const TypeInfo*> ComponentRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : byName_) out.push_back(info);
  return out;
}

// Both objects must have the same concrete type: the copiers receive void pointers and cast them
// back unchecked.
void ComponentRegistry::CopyFields(const Component& source, Component& copy, const CloneMap& map) {
  for (const FieldInfo& f : source.type().fields) f.copy(&source, &copy, map);
}

// ---- LoadContext ----------------------------------------------------------------------------------

std::string LoadContext::Where() const {
  // With objectPath Level, Door, component Mover and field speed, the result is: file: object
  // "Level/Door", component Mover, field "speed".
  std::string path;
  for (const auto& p : objectPath) path += (path.empty() ? "" : "/") + p;
  std::string w = file_ + ": object \"" + (path.empty() ? std::string("(file)") : path) + "\"";
  if (!component.empty()) w += ", component " + component;
  if (!field.empty()) w += ", field \"" + field + "\"";
  return w;
}

void LoadContext::Fail(std::string_view message) const { throw LoadError(Where() + ": " + std::string(message)); }

GameObject* LoadContext::Resolve(std::string_view path) const {
  if (roots_.empty()) return nullptr;
  if (templateFile_) {
    GameObject* root = roots_.front();
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  size_t slash = path.find('/');
  // Without a slash the length is npos and the whole path is the root's name. "Level/Door/Key"
  // gives "Level" here and "Door/Key" for Find below.
  std::string_view first = path.substr(0, slash);
  // Roots may share a name, so one that lacks the rest of the path does not end the search.
  for (GameObject* r : roots_) {
    if (r->name != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

// The fixups of Ref fields hold the field and this context by reference, so neither may move or
// die before RunDeferred.
void LoadContext::Defer(std::function<void()> fixup) { deferred_.push_back(std::move(fixup)); }

void LoadContext::RunDeferred() {
  // The list is taken out first, so a fixup that calls Defer does not grow the vector being
  // walked; its entry waits for the next run. If a fixup throws, the ones after it are dropped.
  auto list = std::move(deferred_);
  deferred_.clear();
  for (auto& f : list) f();
}

// ---- codecs ---------------------------------------------------------------------------------------

namespace {
float ReadFloat(const DataNode& n, LoadContext& ctx) {
  if (!n.IsNumber()) ctx.Fail("expected a number, got " + n.Describe());
  // The negated comparison below also rejects NaN, which compares false with everything.
  const double d = n.AsNumber();
  // Beyond float range the value would load as infinity and poison every sum it enters.
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
    ctx.Fail("number out of the float range: " + n.Describe());
  return static_cast<float>(d);
}

// The fill value shows only where minCount is below N: a colour of three numbers gets 1 as its
// fourth. With minCount equal to N the list must match exactly.
template <int N> glm::vec<N, float> ReadVec(const DataNode& n, LoadContext& ctx, int minCount, float fill) {
  glm::vec<N, float> v(fill);
  if (!n.IsArray() || static_cast<int>(n.Size()) < minCount || static_cast<int>(n.Size()) > N)
    ctx.Fail("expected a list of " + std::to_string(minCount == N ? N : minCount) +
             (minCount == N ? "" : " to " + std::to_string(N)) + " numbers, got " + n.Describe());
  for (size_t i = 0; i < n.Size(); ++i) v[static_cast<int>(i)] = ReadFloat(n[i], ctx);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void Codec<bool>::Load(bool& v, const DataNode& n, LoadContext& ctx) {
  if (!n.IsBool()) ctx.Fail("expected true or false, got " + n.Describe());
  v = n.AsBool();
}
std::string Codec<bool>::Kind() { return "bool"; }

void Codec<int>::Load(int& v, const DataNode& n, LoadContext& ctx) {
  if (!n.IsInteger()) ctx.Fail("expected a whole number, got " + n.Describe());
  // Kept wide until the range is checked: 3000000000 must fail here, not wrap in the cast.
  long long x = n.AsInteger();
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    ctx.Fail("number out of the 32-bit range: " + n.Describe());
  v = static_cast<int>(x);
}
std::string Codec<int>::Kind() { return "int"; }

void Codec<int64_t>::Load(int64_t& v, const DataNode& n, LoadContext& ctx) {
  if (!n.IsInteger()) ctx.Fail("expected a whole number, got " + n.Describe());
  if (!n.FitsInt64()) ctx.Fail("number out of the 64-bit range: " + n.Describe());
  v = n.AsInteger();
}
std::string Codec<int64_t>::Kind() { return "int64"; }

void Codec<float>::Load(float& v, const DataNode& n, LoadContext& ctx) { v = ReadFloat(n, ctx); }
std::string Codec<float>::Kind() { return "float"; }

// Unlike float, no range check is needed, as nothing is narrowed.
void Codec<double>::Load(double& v, const DataNode& n, LoadContext& ctx) {
  if (!n.IsNumber()) ctx.Fail("expected a number, got " + n.Describe());
  v = n.AsNumber();
}
std::string Codec<double>::Kind() { return "double"; }

void Codec<std::string>::Load(std::string& v, const DataNode& n, LoadContext& ctx) {
  if (!n.IsString()) ctx.Fail("expected a text, got " + n.Describe());
  v = n.AsString();
}
std::string Codec<std::string>::Kind() { return "string"; }

void Codec<Vec2>::Load(Vec2& v, const DataNode& n, LoadContext& ctx) { v = ReadVec<2>(n, ctx, 2, 0); }
std::string Codec<Vec2>::Kind() { return "vec2"; }
void Codec<Vec3>::Load(Vec3& v, const DataNode& n, LoadContext& ctx) { v = ReadVec<3>(n, ctx, 3, 0); }
std::string Codec<Vec3>::Kind() { return "vec3"; }

void Codec<Vec4>::Load(Vec4& v, const DataNode& n, LoadContext& ctx) {
  if (n.IsString()) {
    std::string s = n.AsString();
    // The # is optional, so "FF8000" and "#FF8000" give the same colour.
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + n.Describe());
    // Six digits fill only three channels, which leaves alpha at 1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) ctx.Fail("bad hexadecimal digit in colour " + n.Describe());
      // "80" becomes 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = Vec4(c[0], c[1], c[2], c[3]);
    return;
  }
  v = ReadVec<4>(n, ctx, 3, 1);
}
std::string Codec<Vec4>::Kind() { return "vec4"; }

void Codec<Quat>::Load(Quat& v, const DataNode& n, LoadContext& ctx) { v = EulerToQuat(ReadVec<3>(n, ctx, 3, 0)); }
std::string Codec<Quat>::Kind() { return "rotation"; }

namespace codec_detail {

// A name's position is its value, so the enumerators must run from 0 without gaps and be
// registered in that order.
int EnumValue(std::type_index type, const char* cppName, const DataNode& n, LoadContext& ctx) {
  const EnumInfo* e = ComponentRegistry::Get().FindEnum(type);
  if (!e) ctx.Fail(std::string("enumeration ") + cppName + " is not registered (RegisterEnum)");
  if (n.IsString()) {
    std::string s = n.AsString();
    for (size_t i = 0; i < e->names.size(); ++i)
      if (e->names[i] == s) return static_cast<int>(i);
    std::string all;
    for (auto& name : e->names) all += (all.empty() ? "" : ", ") + name;
    ctx.Fail("\"" + s + "\" is not a " + e->name + " (one of: " + all + ")");
  }
  if (n.IsInteger()) {
    // With three names, 0 to 2 pass and 3 fails.
    long long x = n.AsInteger();
    if (x < 0 || x >= static_cast<long long>(e->names.size()))
      ctx.Fail(e->name + " value " + std::to_string(x) + " is out of range");
    return static_cast<int>(x);
  }
  ctx.Fail("expected a " + e->name + " name, got " + n.Describe());
}

// MakeField asks for the kind while a field is being registered, so an enum registered later
// leaves "?" in that field's kind.
std::string EnumKind(std::type_index type) {
  const EnumInfo* e = ComponentRegistry::Get().FindEnum(type);
  return "enum " + (e ? e->name : std::string("?"));
}

// The node's keys drive the load, so listed fields it does not mention keep the value they had.
void RecordLoad(std::type_index type, void* value, const DataNode& n, LoadContext& ctx) {
  const RecordInfo* r = ComponentRegistry::Get().FindRecord(type);
  if (!r) ctx.Fail("this record type is not registered (RegisterRecord)");
  if (!n.IsObject()) ctx.Fail("expected a record {…} of " + r->name + ", got " + n.Describe());
  // Saved because each key overwrites the breadcrumb: key "speed" inside "stats" reports as
  // "stats.speed".
  std::string outer = ctx.field;
  for (const std::string& key : n.Keys()) {
    const FieldInfo* f = nullptr;
    for (const auto& fi : r->fields)
      if (fi.name == key) f = &fi;
    // Set before the test for an unknown key, so that the message names that key.
    ctx.field = outer + "." + key;
    if (!f) ctx.Fail(r->name + " has no field of that name");
    f->load(value, n.Get(key), ctx);
  }
  ctx.field = outer;
}

// The record codec has already assigned the whole struct; this second pass re-points the
// references in its listed fields. An unregistered record just keeps the plain copy.
void RecordCopy(std::type_index type, const void* source, void* copy, const CloneMap& map) {
  if (const RecordInfo* r = ComponentRegistry::Get().FindRecord(type))
    for (const auto& f : r->fields) f.copy(source, copy, map);
}

std::string RecordKind(std::type_index type) {
  const RecordInfo* r = ComponentRegistry::Get().FindRecord(type);
  return "record " + (r ? r->name : std::string("?"));
}

std::string RefPath(const DataNode& n, LoadContext& ctx) {
  if (!n.IsString()) ctx.Fail("expected the path of an object in this file, got " + n.Describe());
  return n.AsString();
}

std::shared_ptr<void> LoadResource(std::type_index type, const DataNode& n, LoadContext& ctx) {
  // An authored null is a valid empty resource, whereas a null from LoadErased below is a failure.
  if (n.IsNull()) return nullptr;
  if (!n.IsString()) ctx.Fail("expected a resource path, got " + n.Describe());
  if (!ctx.resources()) ctx.Fail("no resources to load from");
  std::string path = n.AsString();
  auto value = ctx.resources()->LoadErased(type, path);
  if (!value) ctx.Fail("resource \"" + path + "\" could not be loaded (see the line above)");
  return value;
}

}  // namespace codec_detail
}  // namespace engine
