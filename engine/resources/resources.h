#pragma once
// Loading by resource path. A path such as "Prefabs/PlayerNew" names a file under
// <content>/Resources ("Prefabs/PlayerNew.json" for a template); paths are checked so they
// can never reach outside that folder. Main thread only.
//
// Template files describe one object tree:
//   {
//     "name": "PlayerNew",            text; default: the last path segment ("GameObject"
//                                     for children)
//     "active": true,                 default true
//     "tag": "Player",                default "Untagged"
//     "layer": "Player",              a name of the layer table; default "Default"
//     "position": [0, 1, 0],          local, default [0, 0, 0]
//     "rotation": [0, 90, 0],         local Euler angles in degrees, default [0, 0, 0]
//     "scale": [1, 1, 1],             local, default [1, 1, 1]
//     "components": [
//       {"type": "Mover",             a registered component type name
//        "enabled": true,             default true
//        "fields": {"speed": 2.5,     registered fields only, by name
//                   "hand": {"ref": "Body/Hand"},                   an object of this file
//                   "body": {"ref": "Body", "component": "Body"}}}  a component on it
//     ],
//     "children": [ {...same shape...},
//                   {"template": "Prefabs/Rope", "name": "Rope", "position": [0, 2, 0]} ]
//   }
// References name objects by their child path from the file's root ("" is the root); a path
// through two siblings of the same name is refused. A {"template": ...} child embeds another
// template file; it may override only its root's name, active flag, tag, layer and
// transform, and its own references stay inside it.
//
// Strict on purpose: an unknown key, component type or field, a value of the wrong kind, an
// unresolved reference, an unknown layer, a duplicate key, a missing or cyclic nested
// template all refuse the whole template with one logged error naming the path and the
// place of the fault; nothing is created. Loading builds the tree once, inactive, in a scene
// of its own to check every value with the registered setters, so registered component
// types must be cheap to construct and do their work in Awake / OnEnable, not in their
// constructors. Refused templates are not cached: a fixed file loads on the next call.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/resources/template.h"

namespace engine {

class Resources {
 public:
  // The parsed, checked template at `path` (cached). nullptr, with one logged error, when
  // the path is invalid or missing or the template is refused.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);

  // The template that the text of a file at `path` describes, checked as LoadTemplate checks
  // it (nested templates load from content) but neither read from nor kept in the cache.
  // nullptr with `error` set (one line, nothing logged) when it is refused.
  static std::shared_ptr<const Template> ParseTemplate(std::string_view path, std::string_view text,
                                                       std::string& error);

  // A new, independent copy of the template as live objects under `parent` (a root object
  // of the active scene when null), with the template's local transform values. Every
  // object and component is made and every field set before the active flags are applied,
  // so Awake / OnEnable see the field values and run once, in hierarchy order.
  static GameObject* CloneTemplate(std::string_view path, Transform* parent = nullptr);
  static GameObject* CloneTemplate(const Template& tpl, Transform* parent = nullptr);
  // As CloneTemplate, but the copy's root stays inactive (its children get their flags), so a
  // caller such as a pool can place it before its first Awake.
  static GameObject* CloneTemplateInactive(const Template& tpl, Transform* parent = nullptr);

  // A copy of a live object tree. Only registered components are copied, with the values
  // their registered fields report (unregistered components and fields without a reader are
  // left out, with a warning). References into the copied tree point at the copy's own
  // objects; references outside it keep their targets. Without a parent the copy is a root
  // object at the original's world position and rotation; with one it keeps the original's
  // local values.
  static GameObject* CloneTemplate(const GameObject& original, Transform* parent = nullptr);

  // The text of "<path>.txt" or "<path>.json" (tried in that order); nullopt, with one
  // logged error, when there is none.
  static std::optional<std::string> LoadText(std::string_view path);

  // The file for a resource path, trying the extensions in order ("" uses the path as
  // written). Logs one error naming `kind` (e.g. "audio clip") when there is none; loaders
  // of other resource kinds build on this.
  static std::optional<std::filesystem::path> ResolveFile(
      std::string_view path, const std::vector<std::string>& extensions,
      std::string_view kind = "resource");

  // Forgets cached templates (tools that rewrite content, tests).
  static void ClearCache();
};

}  // namespace engine
