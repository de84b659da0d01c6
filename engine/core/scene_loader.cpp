/*
 * Builds scenes and templates from JSON, read from a file or handed in as text. Both kinds go
 * through BuildObject, which calls itself through BuildChildren and makes a tree that belongs to
 * no scene yet. One LoadContext per load tracks the object, component and field being read, so a
 * failure can say where it happened; the checks rely on its Fail throwing. Deferred work runs once
 * the whole tree exists, and only then are a scene's roots placed. A failed load is logged and
 * returns null, and its half-built objects are freed on the way out.
 */
#include "engine/core/scene_loader.h"

#include <set>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/detail/scene_graph.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace engine {

using nlohmann::json;

namespace {

// BuildObject refuses a key that is not listed here, so a new key has to be added to this set as
// well as read there.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                        "position", "rotation", "scale",    "components",
                                                        "children", "template", "overrides"};

// Serves both component records and template overrides. Fields the record does not name keep the
// value they have, which is what lets an override change one field of a copied component. With
// `skipTypeKeys` false, "type" and "enabled" get no special treatment and must be listed fields of
// the type like any other key.
void LoadComponentFields(Component& c, const json& record, LoadContext& ctx, bool skipTypeKeys) {
  const TypeInfo& type = c.type();
  ctx.component = type.name;
  // nlohmann::json keeps an object's keys sorted, so fields load in alphabetical order, not in the
  // order they were written.
  for (auto it = record.begin(); it != record.end(); ++it) {
    const std::string& key = it.key();
    if (skipTypeKeys && (key == "type" || key == "enabled")) continue;
    ctx.field = key;
    const FieldInfo* f = type.FindField(key);
    // Fail must not return here, since `f` is dereferenced right after.
    if (!f) ctx.Fail("unknown field (the type " + type.name + " lists no field of that name)");
    f->load(&c, DataNode(&it.value()), ctx);
  }
  ctx.field.clear();
  ctx.component.clear();
}

// The object owns the new component; the pointer returned is only borrowed.
Component* MakeComponent(GameObject& o, const json& record, LoadContext& ctx) {
  if (!record.is_object()) ctx.Fail("a component must be a record with a \"type\"");
  auto t = record.find("type");
  if (t == record.end() || !t->is_string()) ctx.Fail("a component record has no \"type\" text");
  const TypeInfo* type = ComponentRegistry::Get().Find(t->get<std::string>());
  if (!type || !type->factory) {
    ctx.field = "type";
    ctx.Fail("unknown component type \"" + t->get<std::string>() + "\"");
  }
  std::unique_ptr<Component> c = type->factory();
  Component* raw = c.get();
  // Attached without callbacks: the tree is detached until placed in a scene.
  auto enabled = record.find("enabled");
  // Checked by hand so that the error names the field; `get<bool>` on another kind would throw a
  // general JSON error without it.
  if (enabled != record.end() && !enabled->is_boolean()) {
    ctx.field = "enabled";
    ctx.Fail("expected true or false, got " + DataNode(&*enabled).Describe());
  }
  raw->SetEnabledNoCallbacks(enabled == record.end() || enabled->get<bool>());
  o.AttachDetached(std::move(c), *type);
  LoadComponentFields(*raw, record, ctx, true);
  return raw;
}

// Touches only the parts the record gives, so a template copy keeps its own position, rotation or
// scale where the key is left out.
void ApplyPlacement(GameObject& o, const json& j, LoadContext& ctx) {
  Transform& t = o.transform();
  if (auto it = j.find("position"); it != j.end()) {
    ctx.field = "position";
    Vec3 v;
    Codec<Vec3>::Load(v, DataNode(&*it), ctx);
    t.SetLocalPosition(v);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    ctx.field = "rotation";
    Quat q;
    Codec<Quat>::Load(q, DataNode(&*it), ctx);
    t.SetLocalRotation(q);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    ctx.field = "scale";
    Vec3 v;
    // A single number is accepted as well as a vector: "scale": 2 is read as a float and becomes
    // Vec3(2).
    if (it->is_number()) {
      float uniform = 1;
      Codec<float>::Load(uniform, DataNode(&*it), ctx);
      v = Vec3(uniform);
    } else
      Codec<Vec3>::Load(v, DataNode(&*it), ctx);
    t.SetLocalScale(v);
  }
  ctx.field.clear();
}

// Limits that keep a damaged or hostile file from taking minutes and hundreds of megabytes: the
// biggest authored file holds 151 objects and 38 children under one object.
constexpr int kMaxDepth = 64;
// Applies to one "children" list. Children that came with a template copy are not part of that
// number, and a scene's top-level "objects" list is held only by the object total.
constexpr size_t kMaxChildren = 1000;
constexpr int kMaxObjectsPerFile = 10000;  // copies of templates count with all their objects

// Counts the object itself and its whole subtree: a root with two childless children gives 3.
int CountObjects(const GameObject& o) {
  int n = 1;
  const Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) n += CountObjects(t.GetChild(i)->gameObject());
  return n;
}

// State shared by all the objects of one load. The references are borrowed from the function that
// starts the load. A template being loaded gets its own Build, so its count starts from 0.
struct Build {
  LoadContext& ctx;
  Resources& resources;
  int objects = 0;

  // Adds first and checks after, so exactly 10000 objects pass. With 9995 counted, a template copy
  // of 6 brings 10001 and fails the load.
  void Count(int n) {
    objects += n;
    if (objects > kMaxObjectsPerFile)
      ctx.Fail(fmt::format("more than {} objects in one file (template copies included)", kMaxObjectsPerFile));
  }
};

// Declared ahead because BuildChildren and BuildObject call each other.
std::unique_ptr<GameObject> BuildObject(const json& j, Build& build, int depth);

void BuildChildren(GameObject& o, const json& j, Build& build, int depth) {
  LoadContext& ctx = build.ctx;
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) {
    ctx.field = "children";
    ctx.Fail("expected a list of objects");
  }
  // Checked before the first child is built, so an oversized list costs no building.
  if (it->size() > kMaxChildren) {
    ctx.field = "children";
    ctx.Fail(fmt::format("{} children, more than the {} one object may have", it->size(), kMaxChildren));
  }
  for (const json& cj : *it) {
    auto child = BuildObject(cj, build, depth + 1);
    o.AdoptDetached(std::move(child));
  }
}

// The order of steps matters: the base object (new or copied) comes first, then the record's own
// values on top of it, then overrides, added components and children. Whatever the record leaves
// out stays as the base has it.
std::unique_ptr<GameObject> BuildObject(const json& j, Build& build, int depth) {
  LoadContext& ctx = build.ctx;
  Resources& resources = build.resources;
  // Roots start at depth 0, so 65 levels (0 to 64) are accepted. The depth inside a template copy
  // is not added; it was checked when that template was built.
  if (depth > kMaxDepth) ctx.Fail(fmt::format("objects nested more than {} deep", kMaxDepth));
  if (!j.is_object()) ctx.Fail("an object must be a record, got " + DataNode(&j).Describe());
  // Checked before it is read: reading a name of another kind as text would throw past the loader.
  if (auto n = j.find("name"); n != j.end() && !n->is_string()) {
    ctx.field = "name";
    ctx.Fail("expected a text, got " + DataNode(&*n).Describe());
  }
  std::string name = j.value("name", std::string("GameObject"));
  // Pushed before the remaining checks so that their errors name this object. Failures above this
  // line are still reported under the parent's path.
  ctx.objectPath.push_back(name);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kObjectKeys.count(it.key())) {
      ctx.field = it.key();
      ctx.Fail(
          "unknown object key (expected name, tag, layer, active, position, rotation, scale, components, "
          "children, template or overrides)");
    }

  std::unique_ptr<GameObject> o;
  if (auto t = j.find("template"); t != j.end()) {
    ctx.field = "template";
    if (!t->is_string()) ctx.Fail("expected a template path");
    // Null also covers a template that reaches itself again or nests too deep, which Resources
    // refuses. That failure then fails this file too.
    auto tpl = resources.Load<Template>(t->get<std::string>());
    if (!tpl || !tpl->root) ctx.Fail("template \"" + t->get<std::string>() + "\" could not be loaded");
    // The loaded template is shared through the cache, so it is copied; changing it directly would
    // alter later copies.
    o = SceneGraph::Clone(*tpl->root);
    build.Count(CountObjects(*o));
    ctx.field.clear();
    // `name` holds "GameObject" when the key is missing, so it is written over the template's own
    // name only when the record really gives one.
    if (j.contains("name")) o->name = name;
  } else {
    o = std::make_unique<GameObject>(name);
    build.Count(1);
  }

  if (auto it = j.find("tag"); it != j.end()) {
    ctx.field = "tag";
    if (!it->is_string()) ctx.Fail("expected a text");
    o->tag = it->get<std::string>();
  }
  if (auto it = j.find("layer"); it != j.end()) {
    ctx.field = "layer";
    const DataNode layer(&*it);
    // The range is tested before the cast to int, so 0 and 31 pass while -1 and 32 are refused.
    if (!layer.IsInteger() || layer.AsInteger() < 0 || layer.AsInteger() > 31)
      ctx.Fail("expected a layer 0 … 31, got " + layer.Describe());
    o->layer = static_cast<int>(layer.AsInteger());
  }
  if (auto it = j.find("active"); it != j.end()) {
    ctx.field = "active";
    if (!it->is_boolean()) ctx.Fail("expected true or false");
    o->SetActiveNoCallbacks(it->get<bool>());
  }
  ctx.field.clear();
  ApplyPlacement(*o, j, ctx);

  // Runs before "components" are added, so an override cannot reach a component listed in the same
  // record. Only the root of the copy is searched, not its children.
  if (auto it = j.find("overrides"); it != j.end()) {
    ctx.field = "overrides";
    if (!it->is_object()) ctx.Fail("expected a record of component type → fields");
    for (auto ov = it->begin(); ov != it->end(); ++ov) {
      Component* target = nullptr;
      // The loop does not stop at a match: if the root has two components of one type, the last
      // one is the target.
      for (const auto& c : o->components())
        if (c->type().name == ov.key()) target = c.get();
      ctx.field = "overrides." + ov.key();
      if (!target) ctx.Fail("the template's root has no component " + ov.key());
      if (!ov.value().is_object()) ctx.Fail("expected a record of fields");
      LoadComponentFields(*target, ov.value(), ctx, false);
    }
    ctx.field.clear();
  }

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      ctx.field = "components";
      ctx.Fail("expected a list of component records");
    }
    for (const json& cj : *it) MakeComponent(*o, cj, ctx);
  }
  BuildChildren(*o, j, build, depth);
  // Pairs with the push above; without it the next sibling would be reported as a child of this
  // object.
  ctx.objectPath.pop_back();
  return o;
}

// Parsing is skipped when the read fails, so `error` holds the message of the step that failed.
// `out` is meant to be used only on true.
bool ReadJson(const std::string& file, json& out) {
  std::string text, error;
  if (!ReadResourceFile(file, text, error) || !ParseJsonText(text, out, error)) {
    LogErrorF("{}: {}", file, error);
    return false;
  }
  return true;
}

// Works in three passes: build every root, run the deferred work, place the roots. An error in the
// first two leaves nothing placed. The scene is named by the caller's `name`, not by the file.
std::unique_ptr<Scene> BuildScene(const json& doc, const std::string& file, const std::string& name,
                                  Resources& resources) {
  LoadContext ctx(file, &resources);
  try {
    if (!doc.is_object()) ctx.Fail("a scene file must be a record with \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "fixedDeltaTime" && it.key() != "name") {
        ctx.field = it.key();
        ctx.Fail("unknown scene key (expected name, fixedDeltaTime, objects)");
      }
    auto scene = std::make_unique<Scene>(name);
    // Without this key the field stays 0, which keeps the current step. Writing 0 in the file is
    // refused, as it lies below the lower bound.
    if (auto f = doc.find("fixedDeltaTime"); f != doc.end()) {
      ctx.field = "fixedDeltaTime";
      // Bounded both ways: a tiny step would make every frame run millions of physics steps.
      if (!f->is_number() || !(f->get<double>() >= 1e-4 && f->get<double>() <= 1.0))
        ctx.Fail("expected a number of seconds from 0.0001 to 1, got " + DataNode(&*f).Describe());
      scene->fixedDeltaTime = f->get<float>();
      ctx.field.clear();
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    if (auto objs = doc.find("objects"); objs != doc.end()) {
      if (!objs->is_array()) {
        ctx.field = "objects";
        ctx.Fail("expected a list of objects");
      }
      // One Build for all roots, so the object limit covers the whole file rather than each root.
      Build build{ctx, resources};
      for (const json& oj : *objs) roots.push_back(BuildObject(oj, build, 0));
    }
    std::vector<GameObject*> rootPtrs;
    for (auto& r : roots) rootPtrs.push_back(r.get());
    ctx.SetRoots(rootPtrs, false);
    // Has to follow the last BuildObject, so that deferred work can find objects that come later
    // in the file than the one that asked.
    ctx.RunDeferred();
    for (auto& r : roots) SceneGraph::Place(std::move(r), *scene, nullptr);
    return scene;
  } catch (const LoadError& e) {
    LogErrorF("scene \"{}\" not loaded: {}", name, e.what());
    return nullptr;
  } catch (const std::exception& e) {
    // A check missed by the fields' codecs: still a load error of this file, never a crash.
    LogErrorF("scene \"{}\" not loaded: {}: {}", name, file, e.what());
    return nullptr;
  }
}

}  // namespace

namespace {

// The document is itself the root object's record, without the "objects" list of a scene. The tree
// stays inside the template and is never placed.
std::shared_ptr<Template> BuildTemplate(const json& doc, const std::string& file, const std::string& path,
                                        Resources& resources) {
  LoadContext ctx(file, &resources);
  try {
    auto tpl = std::make_shared<Template>();
    tpl->path = path;
    Build build{ctx, resources};
    tpl->root = BuildObject(doc, build, 0);
    ctx.SetRoots({tpl->root.get()}, true);
    ctx.RunDeferred();
    return tpl;
  } catch (const LoadError& e) {
    LogErrorF("template \"{}\" not loaded: {}", path, e.what());
    return nullptr;
  } catch (const std::exception& e) {
    // A check missed by the fields' codecs: still a load error of this file, never a crash.
    LogErrorF("template \"{}\" not loaded: {}: {}", path, file, e.what());
    return nullptr;
  }
}

// Text handed in by the caller (an embedded scene, a test): a parse error is logged with the name
// the caller gave it.
bool ParseLogged(const std::string& text, const std::string& file, json& doc) {
  std::string error;
  if (ParseJsonText(text, doc, error)) return true;
  LogErrorF("{}: {}", file, error);
  return false;
}

}  // namespace

// `file` is what gets read; `path` is the resource path stored in the template and used in its
// error lines.
std::shared_ptr<Template> LoadTemplateFile(const std::string& file, const std::string& path, Resources& resources) {
  json doc;
  if (!ReadJson(file, doc)) return nullptr;
  return BuildTemplate(doc, file, path, resources);
}

// Here `file` is only a label for error lines and nothing is opened under it. The result is not
// put into the Resources cache; a caller who wants it found by path has to do that.
std::shared_ptr<Template> LoadTemplateText(const std::string& text, const std::string& file, const std::string& path,
                                           Resources& resources) {
  json doc;
  if (!ParseLogged(text, file, doc)) return nullptr;
  return BuildTemplate(doc, file, path, resources);
}

std::unique_ptr<Scene> LoadSceneFile(const std::string& file, const std::string& name, Resources& resources) {
  json doc;
  if (!ReadJson(file, doc)) return nullptr;
  return BuildScene(doc, file, name, resources);
}

// Only the scene itself comes from `text`; templates it names are still loaded through
// `resources`.
std::unique_ptr<Scene> LoadSceneText(const std::string& text, const std::string& file, const std::string& name,
                                     Resources& resources) {
  json doc;
  if (!ParseLogged(text, file, doc)) return nullptr;
  return BuildScene(doc, file, name, resources);
}

}  // namespace engine
