/*
 * Loads template files, checks and caches them, and turns them into live objects. Load looks in
 * the cache, reads the file and hands its text to ParseChecked, which calls Load again for nested
 * templates and builds the tree once as a trial. The clone functions for templates and for live
 * objects all end in Make, which builds in the target scene and then activates. Inner functions
 * pass errors up as text and the public functions log them, except ParseTemplate, which returns
 * the text to its caller.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/template_builder.h"
#include "engine/resources/template_capture.h"
#include "engine/resources/template_parser.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Bounds the chain of templates being parsed at one time, and with it the recursion between Load
// and ParseChecked. With 16 paths under way, a further uncached one is refused.
constexpr std::size_t kMaxNesting = 16;

// A static inside a function is created on first use, so the cache works whatever the order in
// which other static objects are set up. It has no lock, in keeping with main-thread use.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
  return cache;
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// Declared ahead because it and Load call each other.
std::shared_ptr<const Template> ParseChecked(const std::string& path, const std::string& text,
                                             std::vector<std::string>& loading, std::string& error);

// `loading` holds the paths whose parsing is under way, to catch templates that embed
// themselves through a chain of nested templates.
std::shared_ptr<const Template> Load(const std::string& path, std::vector<std::string>& loading,
                                     std::string& error) {
  // Entries are added only after a complete check, so a hit needs neither the cycle test nor the
  // depth test.
  if (auto it = Cache().find(path); it != Cache().end()) return it->second;
  // If A embeds B and B embeds A, `loading` is {A, B} when A is asked for again, and the message
  // reads "A -> B -> A".
  if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
    error = "nested templates form a cycle: " + Join(loading, " -> ") + " -> " + path;
    return nullptr;
  }
  if (loading.size() >= kMaxNesting) {
    error = "nested templates go deeper than " + std::to_string(kMaxNesting) + " levels";
    return nullptr;
  }
  const auto text = ReadResourceText(path, ".json", error);
  if (!text) return nullptr;
  auto tpl = ParseChecked(path, *text, loading, error);
  if (!tpl) return nullptr;
  // Reached on success alone, so a refused file is read afresh next time. Nested templates pass
  // through here too and stay cached even if the one that embeds them is refused later.
  Cache().emplace(path, tpl);
  return tpl;
}

std::shared_ptr<const Template> ParseChecked(const std::string& path, const std::string& text,
                                             std::vector<std::string>& loading,
                                             std::string& error) {
  nlohmann::json root;
  if (!TemplateParser::ParseJson(text, root, error)) return nullptr;

  // Must come before Parse, whose nested loads look for this path in `loading`. The pop follows
  // before the result is tested, so the list is balanced on failure too, and two siblings may
  // embed the same template without looking like a cycle.
  loading.push_back(path);
  auto nested = [&loading](const std::string& inner, std::string& why) {
    std::string reason;
    auto t = Load(inner, loading, reason);
    // Each level puts its own prefix before the reason, so an error deep down names the whole
    // chain of templates that led to it.
    if (!t) why = "nested template \"" + inner + "\": " + reason;
    return t;
  };
  std::shared_ptr<Template> tpl = TemplateParser::Parse(path, root, nested, error);
  loading.pop_back();
  if (!tpl) return nullptr;

  // Field values and references are checked by the setters themselves: build the tree once,
  // inactive, in a scene of its own, so a refused template never creates anything in the
  // running scene and a cached one always instantiates.
  {
    Scene scratch;
    std::vector<GameObject*> objects;
    // Activate is deliberately not called here, unlike in Make: this build only has to prove that
    // the values are accepted.
    if (!TemplateBuilder::Build(*tpl, scratch, nullptr, objects, error)) return nullptr;
  }
  return tpl;
}

// The last step of every clone. `what` is the verb for the error messages, "instantiate" or
// "copy".
GameObject* Make(const Template& tpl, Transform* parent, bool activateRoot, std::string_view what) {
  // Comes first because the parent's scene is used next to choose where the copy is built.
  if (parent && parent->gameObject().destroyed()) {
    Log::Error("Resources: cannot " + std::string(what) + " \"" + tpl.path +
               "\": the parent object was destroyed");
    return nullptr;
  }
  Scene& scene = parent ? parent->gameObject().scene() : Scene::Active();
  std::vector<GameObject*> objects;
  std::string error;
  GameObject* root = TemplateBuilder::Build(tpl, scene, parent, objects, error);
  if (!root) {
    Log::Error("Resources: cannot " + std::string(what) + " \"" + tpl.path + "\": " + error);
    return nullptr;
  }
  // Runs after the entire tree exists with its fields set, so code that wakes up in one object can
  // already find the others.
  TemplateBuilder::Activate(tpl, objects, activateRoot);
  return root;
}
}  // namespace

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  std::vector<std::string> loading;
  std::string error;
  auto tpl = Load(std::string(path), loading, error);
  if (!tpl) Log::Error("Resources: template \"" + std::string(path) + "\" not loaded: " + error);
  return tpl;
}

GameObject* Resources::CloneTemplate(std::string_view path, Transform* parent) {
  // The local pointer keeps the template alive until Make returns, even if something woken by it
  // clears the cache. A failed load has been logged already, so nothing is added here.
  auto tpl = LoadTemplate(path);
  return tpl ? Make(*tpl, parent, true, "instantiate") : nullptr;
}

GameObject* Resources::CloneTemplate(const Template& tpl, Transform* parent) {
  return Make(tpl, parent, true, "instantiate");
}

GameObject* Resources::CloneTemplateInactive(const Template& tpl, Transform* parent) {
  return Make(tpl, parent, false, "instantiate");
}

// Captures the live tree as a temporary template and sends it through Make like a loaded one. That
// template never enters the cache, so each copy reflects the original's state at the time of the
// call.
GameObject* Resources::CloneTemplate(const GameObject& original, Transform* parent) {
  if (original.destroyed()) {
    Log::Error("Resources: cannot copy \"" + original.name() + "\": it was destroyed");
    return nullptr;
  }
  std::vector<std::string> skipped;
  std::string error;
  auto tpl = TemplateCapture::Capture(original, parent == nullptr, skipped, error);
  if (!tpl) {
    Log::Error("Resources: cannot copy \"" + original.name() + "\": " + error);
    return nullptr;
  }
  // Parts that can't be copied are not a failure: the copy is still made, and a single warning
  // lists what it lacks.
  if (!skipped.empty()) {
    Log::Warning("Resources: the copy of \"" + original.name() + "\" leaves out " +
                 Join(skipped, ", "));
  }
  return Make(*tpl, parent, true, "copy");
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  // When both files exist the .txt one wins. ResolveFile logs a missing file itself, so only a
  // failed read is reported below.
  const auto file = ResolveFile(path, {".txt", ".json"}, "text");
  if (!file) return std::nullopt;
  std::string error;
  auto text = ReadResourceFile(*file, error);
  if (!text) Log::Error("Resources: text \"" + std::string(path) + "\" not loaded: " + error);
  return text;
}

std::optional<fs::path> Resources::ResolveFile(std::string_view path,
                                               const std::vector<std::string>& extensions,
                                               std::string_view kind) {
  std::string error;
  auto file = ResolveResourceFile(path, extensions, &error);
  if (!file) {
    Log::Error("Resources: " + std::string(kind) + " \"" + std::string(path) +
               "\" not found: " + error);
  }
  return file;
}

// Goes round Load for the given text, so a template cached earlier under the same path stays there
// and LoadTemplate keeps returning it until ClearCache.
std::shared_ptr<const Template> Resources::ParseTemplate(std::string_view path,
                                                         std::string_view text,
                                                         std::string& error) {
  std::vector<std::string> loading;
  return ParseChecked(std::string(path), std::string(text), loading, error);
}

// Drops only the cache's own references. Templates that callers still hold stay valid, and the
// next load of a path reads its file again.
void Resources::ClearCache() {
  Cache().clear();
}

}  // namespace engine
