/*
 * Writes parts of a scene as JSON text: WatchText gives the poses of named objects for a trace
 * line, DumpText the whole tree. The text is pieced together by hand, with the json_text helpers
 * for strings and floats, so keys come in the order coded here, not sorted. Both go through the
 * scene's own roots before the persistent ones.
 */
#include "app/support/scene_probe.h"

#include "app/support/json_text.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace app {
namespace {

void AppendVec3(std::string& out, engine::Vec3 v) {
  out += '[';
  for (int i = 0; i < 3; ++i) {
    if (i) out += ',';
    AppendJsonFloat(out, v[i]);
  }
  out += ']';
}

// Depth first and parent before children, so among objects of the same name the first in tree
// order wins. Inactive objects are not passed over.
const engine::GameObject* FindAnyNamed(const engine::Transform& t, const std::string& name) {
  if (t.gameObject().name() == name) return &t.gameObject();
  for (const engine::Transform* c : t.children()) {
    if (const engine::GameObject* g = FindAnyNamed(*c, name)) return g;
  }
  return nullptr;
}

const engine::GameObject* FindAnyNamed(const engine::Scene& scene, const std::string& name) {
  for (const auto* roots : {&scene.roots(), &scene.persistentRoots()}) {
    for (const engine::Transform* t : *roots) {
      if (const engine::GameObject* g = FindAnyNamed(*t, name)) return g;
    }
  }
  return nullptr;
}

// Recurses into the children, nesting their text inside the parent's. The flag named first puts
// commas only between entries, since JSON allows none after the last.
void AppendObject(std::string& out, const engine::GameObject& g) {
  const engine::Transform& t = g.transform();
  out += "{\"name\":";
  AppendJsonString(out, g.name());
  out += ",\"tag\":";
  AppendJsonString(out, g.tag());
  out += ",\"layer\":";
  AppendJsonString(out, engine::Layers::LayerToName(g.layer()));
  out += ",\"active\":";
  out += g.activeSelf() ? "true" : "false";
  out += ",\"localPosition\":";
  AppendVec3(out, t.localPosition());
  out += ",\"position\":";
  AppendVec3(out, t.position());
  out += ",\"localEulerAngles\":";
  AppendVec3(out, engine::ToEuler(t.localRotation()));
  out += ",\"localScale\":";
  AppendVec3(out, t.localScale());
  out += ",\"components\":[";
  bool first = true;
  for (const auto& c : g.components()) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, engine::ComponentRegistry::Get().NameOf(*c));
  }
  out += "],\"children\":[";
  first = true;
  for (const engine::Transform* child : t.children()) {
    if (!first) out += ',';
    first = false;
    AppendObject(out, child->gameObject());
  }
  out += "]}";
}

}  // namespace

// Searches the tree again for each name on each call, so objects created or renamed during the run
// are picked up, at a cost that grows with the tree and the number of names.
std::string WatchText(const engine::Scene& scene, const std::vector<std::string>& names) {
  std::string out = "{";
  bool first = true;
  for (const std::string& name : names) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
    const engine::GameObject* g = FindAnyNamed(scene, name);
    // A name without a match still gets its key, with null as the value.
    if (!g) {
      out += "null";
      continue;
    }
    out += "{\"pos\":";
    AppendVec3(out, g->transform().position());
    out += ",\"rot\":";
    AppendVec3(out, g->transform().eulerAngles());
    out += ",\"scale\":";
    AppendVec3(out, g->transform().localScale());
    out += ",\"active\":";
    // Takes the parents into account, unlike activeSelf in the dump: a switched-on child of a
    // switched-off parent is false here and true there.
    out += g->activeInHierarchy() ? "true" : "false";
    out += '}';
  }
  out += '}';
  return out;
}

std::string DumpText(const engine::Scene& scene) {
  std::string out = "{\"roots\":[";
  // Shared by both root lists, so the first persistent root gets its comma when scene roots came
  // before it.
  bool first = true;
  for (const auto* roots : {&scene.roots(), &scene.persistentRoots()}) {
    for (const engine::Transform* t : *roots) {
      if (!first) out += ',';
      first = false;
      AppendObject(out, t->gameObject());
    }
  }
  out += "]}\n";
  return out;
}

}  // namespace app
