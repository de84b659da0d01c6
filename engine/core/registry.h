#pragma once
// The component registry. Each component type registers its name, execution order, fields and
// callable methods once, in its class's own `static void Describe()` beside its code; each engine
// module and each game folder has one list that calls them at start-up (no static initialisers,
// which phone linkers may drop). That one listing serves:
//   - loading scene and template JSON (fields by their code names; unknown names are errors),
//   - copying templates (every listed field is copied, references into the copied tree re-pointed),
//   - calls by method name: delayed calls (Invoke), buttons' authored calls, animation events,
//   - tests, which can walk the listing.
// Methods take no argument or one int, bool, float or text; a call by name carries the arguments it
// has (MethodArgs) and each method takes the kind it was registered with, so there is one table of
// named methods for every caller.
// Fields not listed are run-time state: they start from the type's defaults in every copy.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/data_node.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Component;
class GameObject;
class Resources;

// A load error: names the file, the object path and the field. Caught at the load's boundary.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Source object/component → its copy, for re-pointing references while copying a tree.
class CloneMap {
 public:
  void Add(const Trackable* source, Trackable* copy) { map_[source] = copy; }
  template <class T> T* Remap(T* source) const {
    if (!source) return nullptr;
    auto it = map_.find(static_cast<const Trackable*>(source));
    return it == map_.end() ? source : static_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Trackable*, Trackable*> map_;
};

// What a field load needs: where it is (for messages), how to reach objects by path and resources.
class LoadContext {
 public:
  LoadContext(std::string file, Resources* resources) : file_(std::move(file)), resources_(resources) {}

  [[noreturn]] void Fail(std::string_view message) const;
  std::string Where() const;

  // Objects of the file being loaded, by "a/b/c" path. In a template the path starts below the
  // template's root ("." is the root itself); in a scene the first name is a root object.
  void SetRoots(std::vector<GameObject*> roots, bool templateFile) {
    roots_ = std::move(roots);
    templateFile_ = templateFile;
  }
  GameObject* Resolve(std::string_view path) const;
  // Reference fields resolve after the whole file is built, so they may point forwards.
  void Defer(std::function<void()> fixup);
  void RunDeferred();

  Resources* resources() const { return resources_; }
  const std::string& file() const { return file_; }

  // Breadcrumbs for messages, pushed and popped by the loader.
  std::vector<std::string> objectPath;
  std::string component;
  std::string field;

 private:
  std::string file_;
  Resources* resources_;
  std::vector<GameObject*> roots_;
  bool templateFile_ = false;
  std::vector<std::function<void()>> deferred_;
};

struct FieldInfo {
  std::string name;
  std::string kind;  // "bool", "int", "float", "string", "vec3", "enum ObstacleType", "list<float>", …
  std::function<void(void* owner, const DataNode&, LoadContext&)> load;
  std::function<void(const void* source, void* copy, const CloneMap&)> copy;
};

// What a call by name carries: at most one value of each kind. A method registered with an int (or
// bool: non-zero is true), float or text argument takes that value, or the kind's empty value when
// the call has none; a method without an argument ignores them.
struct MethodArgs {
  std::optional<int> intValue;
  std::optional<float> floatValue;
  std::optional<std::string> text;
};

struct MethodInfo {
  std::string name;
  std::string argument;  // "", "int", "bool", "float", "string" or "string?" (may be absent)
  std::function<void(Component&, const MethodArgs&)> invoke;

  void call(Component& c) const { invoke(c, MethodArgs{}); }
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  int executionOrder = 0;
  bool registered = false;  // false for a type only ever added from code, never listed
  std::unique_ptr<Component> (*factory)() = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
};

struct EnumInfo {
  std::string name;
  std::vector<std::string> names;  // index = underlying value
};

// Codec<V>: how one field type loads from JSON and copies.
template <class V, class Enable = void> struct Codec;

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T> class TypeBuilder {
   public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    TypeBuilder& Order(int order) {
      info_.executionOrder = order;
      return *this;
    }
    template <class V, class C> TypeBuilder& Field(const char* name, V C::*member) {
      static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
      info_.fields.push_back(MakeField<T>(name, static_cast<V T::*>(member)));
      return *this;
    }
    // A field whose loaded value must pass `check`, which returns null for a good value and otherwise
    // what is wrong with it; the load then fails naming the file, object, component and field.
    template <class V, class C> TypeBuilder& Field(const char* name, V C::*member, const char* (*check)(const V&)) {
      Field(name, member);
      FieldInfo& f = info_.fields.back();
      f.load = [load = std::move(f.load), member, check](void* owner, const DataNode& node, LoadContext& ctx) {
        load(owner, node, ctx);
        if (const char* problem = check(static_cast<T*>(owner)->*member)) ctx.Fail(problem);
      };
      return *this;
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*method)()) {
      return Add<C>(name, "", [method](T& t, const MethodArgs&) { (t.*method)(); });
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*method)(int)) {
      return Add<C>(name, "int", [method](T& t, const MethodArgs& a) { (t.*method)(a.intValue.value_or(0)); });
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*method)(bool)) {
      return Add<C>(name, "bool", [method](T& t, const MethodArgs& a) { (t.*method)(a.intValue.value_or(0) != 0); });
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*method)(float)) {
      return Add<C>(name, "float", [method](T& t, const MethodArgs& a) { (t.*method)(a.floatValue.value_or(0.0f)); });
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*method)(const std::string&)) {
      return Add<C>(name, "string",
                    [method](T& t, const MethodArgs& a) { (t.*method)(a.text.value_or(std::string())); });
    }
    template <class C> TypeBuilder& Method(const char* name, void (C::*method)(std::optional<std::string>)) {
      return Add<C>(name, "string?", [method](T& t, const MethodArgs& a) { (t.*method)(a.text); });
    }
    // A field scene files may carry that the type does not keep: loading accepts and drops it, so an
    // authored value nothing reads needs no member of its own.
    TypeBuilder& Ignore(const char* name) {
      info_.fields.push_back(FieldInfo{name, "ignored", [](void*, const DataNode&, LoadContext&) {},
                                       [](const void*, void*, const CloneMap&) {}});
      return *this;
    }

   private:
    template <class C, class F> TypeBuilder& Add(const char* name, const char* argument, F f) {
      static_assert(std::is_base_of_v<C, T>, "the method must belong to the registered type");
      info_.methods.push_back({name, argument, [f](Component& c, const MethodArgs& a) { f(static_cast<T&>(c), a); }});
      return *this;
    }
    TypeInfo& info_;
  };

  template <class R> class RecordBuilder {
   public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class V, class C> RecordBuilder& Field(const char* name, V C::*member) {
      info_.fields.push_back(MakeField<R>(name, static_cast<V R::*>(member)));
      return *this;
    }

   private:
    RecordInfo& info_;
  };

  // Registering a type again replaces its listing (registration functions may run once per test).
  template <class T> TypeBuilder<T> Register(const char* name) {
    TypeInfo& info = Upsert(typeid(T), name, [] { return std::unique_ptr<Component>(new T()); });
    return TypeBuilder<T>(info);
  }
  template <class R> RecordBuilder<R> RegisterRecord(const char* name) {
    RecordInfo& info = records_[typeid(R)];
    info.name = name;
    info.fields.clear();
    return RecordBuilder<R>(info);
  }
  template <class E> void RegisterEnum(const char* name, std::vector<std::string> names) {
    enums_[typeid(E)] = EnumInfo{name, std::move(names)};
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const RecordInfo* FindRecord(std::type_index type) const;
  const EnumInfo* FindEnum(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

  // For types added from code without a listing: a record with a factory and no fields.
  const TypeInfo& AdHoc(std::type_index type, std::unique_ptr<Component> (*factory)(), const char* rawName);

  // Copies every listed field of `source` into `copy` (same type), re-pointing references.
  static void CopyFields(const Component& source, Component& copy, const CloneMap& map);

 private:
  TypeInfo& Upsert(std::type_index type, const char* name, std::unique_ptr<Component> (*factory)());

  template <class Owner, class V> static FieldInfo MakeField(const char* name, V Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = Codec<V>::Kind();
    f.load = [member](void* owner, const DataNode& node, LoadContext& ctx) {
      Codec<V>::Load(static_cast<Owner*>(owner)->*member, node, ctx);
    };
    f.copy = [member](const void* source, void* copy, const CloneMap& map) {
      Codec<V>::Copy(static_cast<const Owner*>(source)->*member, static_cast<Owner*>(copy)->*member, map);
    };
    return f;
  }

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::unordered_map<std::type_index, RecordInfo> records_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
};

// ---- codecs -------------------------------------------------------------------------------------

template <class V> struct PlainCopy {
  static void Copy(const V& s, V& d, const CloneMap&) { d = s; }
};

#define SC_DECLARE_CODEC(T)                                             \
  template <> struct Codec<T> : PlainCopy<T> {                          \
    static void Load(T& value, const DataNode& node, LoadContext& ctx); \
    static std::string Kind();                                          \
  };
SC_DECLARE_CODEC(bool)
SC_DECLARE_CODEC(int)
SC_DECLARE_CODEC(int64_t)
SC_DECLARE_CODEC(float)
SC_DECLARE_CODEC(double)
SC_DECLARE_CODEC(std::string)
SC_DECLARE_CODEC(Vec2)
SC_DECLARE_CODEC(Vec3)
SC_DECLARE_CODEC(Vec4)  // also colours: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA"
SC_DECLARE_CODEC(Quat)  // Euler degrees [x, y, z]
#undef SC_DECLARE_CODEC

namespace codec_detail {
int EnumValue(std::type_index type, const char* cppName, const DataNode& node, LoadContext& ctx);
std::string EnumKind(std::type_index type);
void RecordLoad(std::type_index type, void* value, const DataNode& node, LoadContext& ctx);
void RecordCopy(std::type_index type, const void* source, void* copy, const CloneMap& map);
std::string RecordKind(std::type_index type);
std::string RefPath(const DataNode& node, LoadContext& ctx);
std::shared_ptr<void> LoadResource(std::type_index type, const DataNode& node, LoadContext& ctx);
}  // namespace codec_detail

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static void Load(E& value, const DataNode& node, LoadContext& ctx) {
    value = static_cast<E>(codec_detail::EnumValue(typeid(E), typeid(E).name(), node, ctx));
  }
  static std::string Kind() { return codec_detail::EnumKind(typeid(E)); }
};

template <class X> struct Codec<std::vector<X>> {
  static void Load(std::vector<X>& value, const DataNode& node, LoadContext& ctx) {
    if (!node.IsArray()) ctx.Fail("expected a list, got " + node.Describe());
    value.clear();
    value.resize(node.Size());
    std::string field = ctx.field;
    for (size_t i = 0; i < node.Size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      Codec<X>::Load(value[i], node[i], ctx);
    }
    ctx.field = field;
  }
  static void Copy(const std::vector<X>& s, std::vector<X>& d, const CloneMap& map) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) Codec<X>::Copy(s[i], d[i], map);
  }
  static std::string Kind() { return "list<" + Codec<X>::Kind() + ">"; }
};

// References to an object or a component of the same file, by path.
template <class T> struct Codec<Ref<T>> {
  static void Load(Ref<T>& value, const DataNode& node, LoadContext& ctx) {
    value.reset();
    if (node.IsNull()) return;
    std::string path = codec_detail::RefPath(node, ctx);
    std::string where = ctx.Where();
    ctx.Defer([&value, path, &ctx, where] {
      GameObject* target = ctx.Resolve(path);
      if (!target) throw LoadError(where + ": no object at path \"" + path + "\" in this file");
      if constexpr (std::is_same_v<T, GameObject>) {
        value = target;
      } else {
        T* c = target->template GetComponent<T>();
        if (!c) throw LoadError(where + ": object \"" + path + "\" has no component of the field's type");
        value = c;
      }
    });
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) { d = map.Remap(s.get()); }
  static std::string Kind() { return std::is_same_v<T, GameObject> ? "object" : "component"; }
};

// Resources by path ("Sprite/coin"), shared with the resource cache.
template <class R> struct Codec<std::shared_ptr<R>> {
  static void Load(std::shared_ptr<R>& value, const DataNode& node, LoadContext& ctx) {
    value = std::static_pointer_cast<R>(codec_detail::LoadResource(typeid(R), node, ctx));
  }
  static void Copy(const std::shared_ptr<R>& s, std::shared_ptr<R>& d, const CloneMap&) { d = s; }
  static std::string Kind() { return "resource"; }
};

// A value that may be left out: absent or null reads as empty.
template <class X> struct Codec<std::optional<X>> {
  static void Load(std::optional<X>& value, const DataNode& node, LoadContext& ctx) {
    if (node.IsNull()) {
      value.reset();
      return;
    }
    value.emplace();
    Codec<X>::Load(*value, node, ctx);
  }
  static void Copy(const std::optional<X>& s, std::optional<X>& d, const CloneMap& map) {
    if (!s) {
      d.reset();
      return;
    }
    if (!d) d.emplace();
    Codec<X>::Copy(*s, *d, map);
  }
  static std::string Kind() { return "optional<" + Codec<X>::Kind() + ">"; }
};

template <class V> struct IsWrapperField : std::false_type {};
template <class X> struct IsWrapperField<std::vector<X>> : std::true_type {};
template <class X> struct IsWrapperField<std::optional<X>> : std::true_type {};
template <class X> struct IsWrapperField<Ref<X>> : std::true_type {};
template <class X> struct IsWrapperField<std::shared_ptr<X>> : std::true_type {};

// Nested plain records, registered with RegisterRecord.
template <class R> struct Codec<R, std::enable_if_t<std::is_class_v<R> && !IsWrapperField<R>::value>> {
  static void Load(R& value, const DataNode& node, LoadContext& ctx) {
    codec_detail::RecordLoad(typeid(R), &value, node, ctx);
  }
  static void Copy(const R& s, R& d, const CloneMap& map) {
    d = s;
    codec_detail::RecordCopy(typeid(R), &s, &d, map);
  }
  static std::string Kind() { return codec_detail::RecordKind(typeid(R)); }
};

}  // namespace engine
