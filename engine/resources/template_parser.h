#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/template.h"

namespace engine {

// Turns template JSON into a Template: checks the structure, key names, layer names,
// component types and field names, and expands nested templates. Field values and
// references are checked afterwards by building the tree once (see Resources).
class TemplateParser {
 public:
  // Loads a nested template by resource path; nullptr with `error` set when it cannot.
  using NestedLoader =
      std::function<std::shared_ptr<const Template>(const std::string& path, std::string& error)>;

  // Parses JSON text, refusing duplicate object keys (which a plain parse would drop).
  static bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

  // nullptr with `error` set (naming where in the tree) when the description is refused.
  static std::shared_ptr<Template> Parse(const std::string& path, const nlohmann::json& root,
                                         const NestedLoader& loadNested, std::string& error);
};

}  // namespace engine
