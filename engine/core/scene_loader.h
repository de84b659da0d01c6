#pragma once
// Building object trees from scene and template JSON. Internal to engine/core; the rest of the
// engine reaches it through Resources (templates) and App (scenes).
//
// Object records: "name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components" (each {"type": …, "enabled": …, fields by their code names}), "children".
// A scene object may also be a copy of a template: "template": "Player/Player", with the usual keys
// as overrides, "components" appended, "children" appended, and "overrides": {"Type": {fields}} for
// fields of the template's own components.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Resources;
class Scene;
struct Template;

// Null on any error (already logged with file, object path and field).
std::shared_ptr<Template> LoadTemplateFile(const std::string& file, const std::string& path, Resources& resources);
// The same from text (`file` appears in log lines).
std::shared_ptr<Template> LoadTemplateText(const std::string& text, const std::string& file, const std::string& path,
                                           Resources& resources);
std::unique_ptr<Scene> LoadSceneFile(const std::string& file, const std::string& name, Resources& resources);
// From text (tests): `file` is only used in messages.
std::unique_ptr<Scene> LoadSceneText(const std::string& text, const std::string& file, const std::string& name,
                                     Resources& resources);

}  // namespace engine
