/*
 * Stores shader settings by property name and builds materials from JSON resources. Load turns a
 * path into text, parses it and passes it to FromJson, which checks each key and reports the first
 * problem through an error text that Load logs. Successful loads go into one cache, so callers
 * asking for the same path share one object and see each other's changes; CloneTemplate gives a
 * separate copy to change.
 */
#include "engine/render/material.h"

#include <atomic>
#include <cctype>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> gNextMaterialId{1};

// The transparent comparison std::less<> lets Load look up a string_view without first building a
// string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
  return cache;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The built-in shaders, or a program <content>/shaders/<name>.frag.
bool ShaderExists(const std::string& name) {
  if (name == "Lit" || name == "Unlit") return true;
  // The name comes from a material's JSON, so it must pass the path check before it becomes part
  // of a file name.
  if (!IsValidResourcePath(name)) return false;
  // With an error code, a failed file query answers false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(
      std::filesystem::path(Application::contentPath()) / "shaders" / (name + ".frag"), ec);
}
}  // namespace

// Writes out only once the whole colour has been read, so on failure it keeps its old value and
// error says why.
bool ReadColorJson(const nlohmann::json& j, Vec4& out, std::string& error) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The leading # is optional: "FF0000" reads the same as "#FF0000".
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) {
      error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump();
      return false;
    }
    // Alpha starts at 1 and stays there when only three components are given.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
      const int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) {
        error = "bad hexadecimal colour " + j.dump();
        return false;
      }
      // Two digits make one byte, scaled to 0..1: in "#FF8000" the pair 80 gives 8 * 16 + 0 = 128,
      // and 128 / 255 is about 0.502.
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        error = "expected colour components as numbers, got " + j.dump();
        return false;
      }
      // Array components are taken as they are, without clamping, so values above 1 pass through.
      c[i] = j[i].get<float>();
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
  }
  error = "expected a colour, got " + j.dump();
  return false;
}

Material::Material(std::string name_, std::string shader_)
    : name(std::move(name_)), shader(std::move(shader_)), id_(gNextMaterialId++) {}

// Written out by hand because the copy needs an id of its own. A field added to the class must be
// added here too, or copies silently lose it.
Material::Material(const Material& other)
    : name(other.name),
      resourcePath(other.resourcePath),
      shader(other.shader),
      color(other.color),
      transparent(other.transparent),
      id_(gNextMaterialId++),
      keywords_(other.keywords_),
      colors_(other.colors_),
      floats_(other.floats_),
      ints_(other.ints_),
      vectorArrays_(other.vectorArrays_),
      floatArrays_(other.floatArrays_) {}

void Material::EnableKeyword(std::string_view keyword) {
  keywords_.emplace(keyword);
}
void Material::DisableKeyword(std::string_view keyword) {
  // Erasing through the iterator avoids building a string from the string_view.
  if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.count(keyword) > 0;
}

void Material::SetColor(std::string_view property, Vec4 value) {
  // "_Color" lives in the color field and is kept out of colors_, so the two cannot disagree.
  // GetColor and HasProperty treat the name the same way.
  if (property == "_Color") {
    color = value;
    return;
  }
  colors_[std::string(property)] = value;
}
Vec4 Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color;
  auto it = colors_.find(property);
  return it == colors_.end() ? Vec4(0, 0, 0, 1) : it->second;
}
void Material::SetFloat(std::string_view property, float value) {
  floats_[std::string(property)] = value;
}
float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}
bool Material::HasProperty(std::string_view property) const {
  return property == "_Color" || colors_.count(property) > 0 || floats_.count(property) > 0 ||
         ints_.count(property) > 0 || vectorArrays_.count(property) > 0 ||
         floatArrays_.count(property) > 0;
}
void Material::SetInt(std::string_view property, int value) {
  ints_[std::string(property)] = value;
}
int Material::GetInt(std::string_view property, int fallback) const {
  auto it = ints_.find(property);
  return it == ints_.end() ? fallback : it->second;
}
// Replacing the values of a known property reuses its map entry and, when large enough, the
// vector's storage, which suits arrays that are set again and again.
void Material::SetVectorArray(std::string_view property, const std::vector<Vec4>& values) {
  auto it = vectorArrays_.find(property);
  if (it == vectorArrays_.end())
    it = vectorArrays_.emplace(std::string(property), values).first;
  else
    it->second.assign(values.begin(), values.end());
}
void Material::SetFloatArray(std::string_view property, const std::vector<float>& values) {
  auto it = floatArrays_.find(property);
  if (it == floatArrays_.end())
    it = floatArrays_.emplace(std::string(property), values).first;
  else
    it->second.assign(values.begin(), values.end());
}
// The pointer leads into the map: it sees later SetVectorArray calls for the same property and
// must not outlive the material.
const std::vector<Vec4>* Material::GetVectorArray(std::string_view property) const {
  auto it = vectorArrays_.find(property);
  return it == vectorArrays_.end() ? nullptr : &it->second;
}
const std::vector<float>* Material::GetFloatArray(std::string_view property) const {
  auto it = floatArrays_.find(property);
  return it == floatArrays_.end() ? nullptr : &it->second;
}

std::shared_ptr<Material> Material::CloneTemplate() const {
  // The copy constructor gives the copy a new id, and the copy does not enter the cache, so
  // changing it leaves the loaded material alone.
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

// Keys that are absent keep the defaults of a new material, and unknown keys are ignored. Any bad
// value discards the whole material, so a half-read one never gets out.
std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string name,
                                             std::string& error) {
  if (!j.is_object()) {
    error = "a material is a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>(std::move(name));
  if (auto it = j.find("shader"); it != j.end()) {
    if (!it->is_string() || !ShaderExists(it->get<std::string>())) {
      error = "unknown shader " + it->dump() +
              " (expected \"Lit\", \"Unlit\" or a program of the shader folder)";
      return nullptr;
    }
    m->shader = it->get<std::string>();
  }
  // The short circuit matters: ReadColorJson runs only when the key exists, and it has already
  // filled error when it fails.
  if (auto it = j.find("color"); it != j.end() && !ReadColorJson(*it, m->color, error))
    return nullptr;
  if (auto it = j.find("transparent"); it != j.end()) {
    if (!it->is_boolean()) {
      error = "\"transparent\" must be true or false";
      return nullptr;
    }
    m->transparent = it->get<bool>();
  }
  if (auto it = j.find("keywords"); it != j.end()) {
    if (!it->is_array()) {
      error = "\"keywords\" must be a list of texts";
      return nullptr;
    }
    for (const auto& k : *it) {
      if (!k.is_string()) {
        error = "\"keywords\" must be a list of texts";
        return nullptr;
      }
      m->EnableKeyword(k.get<std::string>());
    }
  }
  if (auto it = j.find("colors"); it != j.end()) {
    if (!it->is_object()) {
      error = "\"colors\" must be an object of colours";
      return nullptr;
    }
    for (const auto& [key, value] : it->items()) {
      Vec4 c;
      if (!ReadColorJson(value, c, error)) return nullptr;
      // SetColor sends a "_Color" entry to the color field, so it replaces the value read from the
      // top-level "color" key above.
      m->SetColor(key, c);
    }
  }
  if (auto it = j.find("floats"); it != j.end()) {
    if (!it->is_object()) {
      error = "\"floats\" must be an object of numbers";
      return nullptr;
    }
    for (const auto& [key, value] : it->items()) {
      if (!value.is_number()) {
        error = "float property " + key + " is not a number";
        return nullptr;
      }
      m->SetFloat(key, value.get<float>());
    }
  }
  return m;
}

// Failures are not cached: a later call for the same path reads the file again and logs again.
std::shared_ptr<Material> Material::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  if (!IsValidResourcePath(resourcePath)) {
    Log::Error("Material path rejected (must be a relative path inside Resources): " +
               std::string(resourcePath));
    return nullptr;
  }
  std::string why;
  auto text = ReadResourceText(resourcePath, ".json", why);
  if (!text) {
    Log::Error("Material not found: " + std::string(resourcePath) + " (" + why + ")");
    return nullptr;
  }
  // The last argument turns off exceptions; bad JSON comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("Material " + std::string(resourcePath) + ": not valid JSON");
    return nullptr;
  }
  // The name is the last path segment: "Materials/Inner/Red" gives "Red", and a path without a
  // slash is used whole.
  const std::size_t slash = resourcePath.rfind('/');
  std::string name(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
  std::string error;
  auto m = FromJson(j, std::move(name), error);
  if (!m) {
    Log::Error("Material " + std::string(resourcePath) + ": " + error);
    return nullptr;
  }
  m->resourcePath = std::string(resourcePath);
  cache.emplace(std::string(resourcePath), m);
  return m;
}

// Materials still held elsewhere live on; the next Load of their path builds a new object with a
// new id.
void Material::ClearCache() {
  Cache().clear();
}

std::shared_ptr<Material> Material::Default() {
  // Kept apart from the cache, so ClearCache does not replace it. One object serves all callers,
  // and a change to it shows everywhere it is used.
  static const std::shared_ptr<Material> m = std::make_shared<Material>("Default", "Lit");
  return m;
}

}  // namespace engine
