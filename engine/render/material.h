#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace engine {

// Surface settings shared by every renderer that uses the material. Shaders: "Lit" (sun,
// ambient, fog), "Unlit" (flat colour with fog), or a program of the shader folder. Keywords are
// switches read by the shaders: "_EMISSION" adds the colour property "_EmissionColor". Float
// "_Glossiness" (0..1) sets the highlight. The colour property "_Color" is `color`.
class Material {
 public:
  explicit Material(std::string name = "Material", std::string shader = "Lit");
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  // Unique per material object; orders batches deterministically.
  std::uint64_t id() const { return id_; }

  std::string name;
  // The resource path it was loaded from ("" when made in code); copies keep it, so a copied
  // renderer can load the same material again.
  std::string resourcePath;
  std::string shader;
  Vec4 color{1.0f};
  // Drawn after the opaque pass with alpha blending and no depth writes.
  bool transparent = false;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  void SetColor(std::string_view property, Vec4 value);
  Vec4 GetColor(std::string_view property) const;  // black when unset ("_Color": color)
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  bool HasProperty(std::string_view property) const;
  void SetInt(std::string_view property, int value);
  int GetInt(std::string_view property, int fallback = 0) const;
  // Uniform arrays for custom shaders (the water's ripple slots).
  void SetVectorArray(std::string_view property, const std::vector<Vec4>& values);
  void SetFloatArray(std::string_view property, const std::vector<float>& values);
  const std::vector<Vec4>* GetVectorArray(std::string_view property) const;
  const std::vector<float>* GetFloatArray(std::string_view property) const;

  // Every property by kind, for renderers that hand them all to a shader.
  const std::map<std::string, Vec4, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, int, std::less<>>& ints() const { return ints_; }
  const std::map<std::string, std::vector<Vec4>, std::less<>>& vectorArrays() const {
    return vectorArrays_;
  }
  const std::map<std::string, std::vector<float>, std::less<>>& floatArrays() const {
    return floatArrays_;
  }

  bool unlit() const { return shader == "Unlit"; }
  // "Lit" and "Unlit" are the renderer's own; any other shader is a program in the shader
  // folder named after it (e.g. "Water", "Hidden/Posterize").
  bool builtInShader() const { return shader == "Lit" || shader == "Unlit"; }

  // A copy named "<name> (Instance)", for a renderer that changes its own material.
  std::shared_ptr<Material> CloneTemplate() const;

  // The material at a resource path such as "Materials/Inner/Red", read from
  // <content>/Resources/<path>.json on first use and cached. A missing or malformed file is
  // logged and gives nullptr.
  static std::shared_ptr<Material> Load(std::string_view resourcePath);
  // Builds a material from its JSON form:
  //   {"shader": "Lit", "color": [r, g, b, a] or "#RRGGBB[AA]", "transparent": false,
  //    "keywords": ["_EMISSION"], "colors": {"_EmissionColor": [..]}, "floats": {"_Glossiness":
  //    0.4}}
  static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string name,
                                            std::string& error);
  // Forgets cached loads (tests, content reloads).
  static void ClearCache();
  // The material renderers use when given none: white, lit.
  static std::shared_ptr<Material> Default();

 private:
  std::uint64_t id_;
  std::set<std::string, std::less<>> keywords_;
  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, std::vector<Vec4>, std::less<>> vectorArrays_;
  std::map<std::string, std::vector<float>, std::less<>> floatArrays_;
};

// Reads a colour from [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
bool ReadColorJson(const nlohmann::json& j, Vec4& out, std::string& error);

}  // namespace engine
