/*
 * Checks JSON descriptions of object trees and flattens them into a Template's node list.
 * ParseJson turns text into JSON and applies limits the library does not; Parse then walks the
 * result, with Node recursing through children and handing those with a "template" key to Nested,
 * which splices in a loaded template. A node is appended before its children, so a parent has the
 * lower index, as the builder needs. Nodes are linked by index because the list grows during the
 * walk. The first problem ends the walk with an error naming its place in the tree.
 */
#include "engine/resources/template_parser.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "engine/core/json_values.h"
#include "engine/core/layers.h"

namespace engine {
namespace {
using nlohmann::json;

constexpr std::string_view kNodeKeys[] = {"name",     "active",   "tag",   "layer",
                                          "position", "rotation", "scale", "components",
                                          "children", "template"};
// A nested template brings its own components and children, so those keys are refused beside
// "template".
constexpr std::string_view kNestedKeys[] = {"template", "name",     "active",   "tag",
                                            "layer",    "position", "rotation", "scale"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};
// The root is at depth 0, so a node 64 levels below it passes and one at 65 is refused.
constexpr int kMaxDepth = 64;
// Far past any real template (children take two levels each), and shallow enough for the
// recursive code that reads and prints values, which a file of 100,000 brackets would
// otherwise take past the end of the stack.
constexpr int kMaxJsonDepth = 512;

// `bad` is written only on failure and then holds the first key not allowed.
template <std::size_t N>
bool CheckKeys(const json& j, const std::string_view (&allowed)[N], std::string& bad) {
  for (const auto& [key, value] : j.items()) {
    if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed)) {
      bad = key;
      return false;
    }
  }
  return true;
}

// At("", "name") gives "name" and At("children[1]", "layer") gives "children[1].layer".
std::string At(const std::string& where, std::string_view what) {
  return where.empty() ? std::string(what) : where + "." + std::string(what);
}

// "props/crate" gives "crate"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Serves one parse: it writes into the caller's template as it goes, so after a failure that
// template is partly filled and must be dropped, as Parse does.
class Parser {
 public:
  Parser(Template& out, const TemplateParser::NestedLoader& loadNested)
      : out_(out), loadNested_(loadNested) {}

  bool Root(const json& j, std::string& error) {
    if (!j.is_object()) return Fail(error, "", "a template is a JSON object");
    if (j.contains("template")) {
      return Fail(error, "", "the root cannot be a nested template; name it as a child");
    }
    return Node(j, -1, "", LastSegment(out_.path), 0, error) >= 0;
  }

 private:
  // Returns false so bool methods can return it directly; methods that return an index write
  // `Fail(...), -1`, where the comma drops the false, which as an int would be 0, a valid index.
  bool Fail(std::string& error, const std::string& where, const std::string& message) {
    error = where.empty() ? message : where + ": " + message;
    return false;
  }

  // Node properties shared by plain and nested nodes; absent keys keep the node's values.
  bool Properties(const json& j, TemplateNode& node, const std::string& where, std::string& error) {
    std::string why;
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) return Fail(error, At(where, "name"), "expected a text");
      node.name = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!json_values::Read(*it, node.active, why)) return Fail(error, At(where, "active"), why);
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        return Fail(error, At(where, "tag"), "expected a non-empty text");
      }
      node.tag = it->get<std::string>();
    }
    if (auto it = j.find("layer"); it != j.end()) {
      if (!it->is_string()) return Fail(error, At(where, "layer"), "expected a layer name");
      const int layer = Layers::NameToLayer(it->get<std::string>());
      if (layer < 0) return Fail(error, At(where, "layer"), "unknown layer " + it->dump());
      node.layer = layer;
    }
    if (auto it = j.find("position"); it != j.end()) {
      if (!json_values::Read(*it, node.position, why)) {
        return Fail(error, At(where, "position"), why);
      }
    }
    if (auto it = j.find("rotation"); it != j.end()) {
      Vec3 euler;
      if (!json_values::Read(*it, euler, why)) return Fail(error, At(where, "rotation"), why);
      node.rotation = FromEuler(euler);
    }
    if (auto it = j.find("scale"); it != j.end()) {
      if (!json_values::Read(*it, node.scale, why)) return Fail(error, At(where, "scale"), why);
    }
    return true;
  }

  // Appends the node and its subtree; returns its index or -1.
  int Node(const json& j, int parent, const std::string& where, std::string defaultName, int depth,
           std::string& error) {
    if (depth > kMaxDepth) return Fail(error, where, "the tree is nested too deeply"), -1;
    if (!j.is_object()) return Fail(error, where, "an object description is a JSON object"), -1;
    // Comes before the key check because a nested node allows a different set of keys.
    if (j.contains("template")) return Nested(j, parent, where, error);
    std::string bad;
    if (!CheckKeys(j, kNodeKeys, bad)) return Fail(error, where, "unknown key \"" + bad + "\""), -1;

    // Taken before the append, and used instead of a reference afterwards: parsing children
    // appends to the same vector, which may move its elements.
    const int index = static_cast<int>(out_.nodes.size());
    TemplateNode node;
    node.name = std::move(defaultName);
    node.parent = parent;
    if (!Properties(j, node, where, error)) return -1;
    out_.nodes.push_back(std::move(node));
    if (parent >= 0) out_.nodes[static_cast<std::size_t>(parent)].children.push_back(index);

    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) return Fail(error, At(where, "components"), "expected a list"), -1;
      for (std::size_t i = 0; i < it->size(); ++i) {
        TemplateComponent component;
        component.where = At(where, "components[" + std::to_string(i) + "]");
        if (!Component((*it)[i], component, error)) return -1;
        out_.nodes[static_cast<std::size_t>(index)].components.push_back(std::move(component));
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return Fail(error, At(where, "children"), "expected a list"), -1;
      for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string childWhere = At(where, "children[" + std::to_string(i) + "]");
        if (Node((*it)[i], index, childWhere, "GameObject", depth + 1, error) < 0) return -1;
      }
    }
    return index;
  }

  bool Component(const json& j, TemplateComponent& out, std::string& error) {
    const std::string& where = out.where;
    if (!j.is_object()) return Fail(error, where, "a component is a JSON object");
    std::string bad;
    if (!CheckKeys(j, kComponentKeys, bad))
      return Fail(error, where, "unknown key \"" + bad + "\"");
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
      return Fail(error, where, "needs \"type\": the registered component type name");
    }
    out.type = Type(type->get<std::string>());
    if (!out.type) return Fail(error, where, "unknown component type " + type->dump());
    if (auto it = j.find("enabled"); it != j.end()) {
      std::string why;
      if (!json_values::Read(*it, out.enabled, why)) return Fail(error, At(where, "enabled"), why);
    }
    auto fields = j.find("fields");
    if (fields == j.end()) return true;
    if (!fields->is_object()) return Fail(error, At(where, "fields"), "expected an object");
    // Unknown names must be caught here, since the next loop looks up only declared fields and
    // would pass over a misspelled one.
    for (const auto& [name, value] : fields->items()) {
      if (!out.type->FindField(name)) {
        return Fail(error, At(where, "fields." + name),
                    "unknown field \"" + name + "\" of " + out.type->name);
      }
    }
    // Walks the type's list, not the JSON, to keep declaration order: with radius declared before
    // center, radius comes first even if the file lists center first. The stored pointers lead
    // into out.type, so the two must stay together.
    for (const FieldInfo& field : out.type->fields) {
      if (auto it = fields->find(field.name); it != fields->end())
        out.fields.emplace_back(&field, *it);
    }
    return true;
  }

  // Copies the loaded nodes to the end of the list and shifts their indexes. With 3 nodes present
  // and a nested root 0 with child 1, the offset is 3: they become 3 and 4, the child's parent
  // becomes 3, and the root hangs under `parent`.
  int Nested(const json& j, int parent, const std::string& where, std::string& error) {
    std::string bad;
    if (!CheckKeys(j, kNestedKeys, bad)) {
      return Fail(error, where,
                  "unknown key \"" + bad +
                      "\" (a nested template takes only its "
                      "root's name, flags and transform)"),
             -1;
    }
    const json& path = j["template"];
    if (!path.is_string())
      return Fail(error, At(where, "template"), "expected a resource path"), -1;
    std::string why;
    auto nested = loadNested_(path.get<std::string>(), why);
    if (!nested) return Fail(error, where, why), -1;

    const int offset = static_cast<int>(out_.nodes.size());
    const std::string prefix = where + "<" + path.get<std::string>() + ">";
    for (const TemplateNode& source : nested->nodes) {
      // Copied because the loaded template is const and may be shared; the FieldInfo pointers stay
      // valid as the copy shares `type`.
      TemplateNode node = source;
      node.parent = source.parent < 0 ? parent : source.parent + offset;
      for (int& c : node.children) c += offset;
      for (TemplateComponent& c : node.components) {
        // Keeps reference paths starting at the nested root; templates within templates add up,
        // one shift per level.
        c.scope += offset;
        c.where = c.where.empty() ? prefix : prefix + "." + c.where;
      }
      out_.nodes.push_back(std::move(node));
    }
    if (parent >= 0) out_.nodes[static_cast<std::size_t>(parent)].children.push_back(offset);
    // Runs on the copied root, so keys given here override the nested file's values and absent
    // ones leave them.
    if (!Properties(j, out_.nodes[static_cast<std::size_t>(offset)], where, error)) return -1;
    return offset;
  }

  // One copy per name and parse, shared by the components of that type.
  std::shared_ptr<const ComponentTypeInfo> Type(const std::string& name) {
    if (auto it = types_.find(name); it != types_.end()) return it->second;
    const ComponentTypeInfo* info = ComponentRegistry::Get().Find(name);
    if (!info) return nullptr;
    auto copy = std::make_shared<const ComponentTypeInfo>(*info);
    types_.emplace(name, copy);
    return copy;
  }

  Template& out_;
  const TemplateParser::NestedLoader& loadNested_;
  std::map<std::string, std::shared_ptr<const ComponentTypeInfo>> types_;
};
}  // namespace

bool TemplateParser::ParseJson(const std::string& text, json& out, std::string& error) {
  // The JSON reader takes a NUL byte for the end of the text: whatever follows it would be
  // accepted unread.
  if (const std::size_t at = text.find('\0'); at != std::string::npos) {
    error = "not valid JSON: a NUL byte at offset " + std::to_string(at);
    return false;
  }
  // One set per open object, so {"a": {"a": 1}} is accepted while {"a": 1, "a": 2} is refused.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  bool tooDeep = false;
  auto callback = [&](int depth, json::parse_event_t event, json& parsed) {
    // Only recorded here; the callback returns true throughout, so parsing goes on and the refusal
    // follows below.
    tooDeep = tooDeep || depth > kMaxJsonDepth;
    switch (event) {
      case json::parse_event_t::object_start:
        keys.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case json::parse_event_t::key:
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty()) {
          duplicate = parsed.get<std::string>();
        }
        break;
      default:
        break;
    }
    return true;
  };
  try {
    out = json::parse(text, callback, /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const json::exception& e) {  // a syntax fault, or a number past double's range
    std::string message = e.what();
    // The library's messages begin with a bracketed id such as "[json.exception.parse_error.101]
    // "; the text after it is kept.
    if (auto close = message.find("] "); close != std::string::npos) message.erase(0, close + 2);
    error = "not valid JSON: " + message;
    return false;
  }
  // `out` is already filled when this or the next check refuses, so callers must go by the result.
  if (tooDeep) {
    error = "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  if (!duplicate.empty()) {
    error = "the key \"" + duplicate + "\" appears twice in one object";
    return false;
  }
  return true;
}

std::shared_ptr<Template> TemplateParser::Parse(const std::string& path, const json& root,
                                                const NestedLoader& loadNested,
                                                std::string& error) {
  auto out = std::make_shared<Template>();
  out->path = path;
  // The path has to be stored first, since Root takes the default root name from it.
  Parser parser(*out, loadNested);
  if (!parser.Root(root, error)) return nullptr;
  return out;
}

}  // namespace engine
