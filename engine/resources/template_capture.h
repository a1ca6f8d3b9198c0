#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/resources/template.h"

namespace engine {

// Describes a live object tree as a Template, through the component registry: registered
// components with their field values (references inside the tree point at the copy's own
// objects, references outside it stay on the same targets). Unregistered components cannot
// be described and are left out; their type names are listed in `skipped`.
class TemplateCapture {
 public:
  // `worldPose`: the root keeps its world position and rotation (a copy placed at the scene
  // root) rather than its local values.
  static std::shared_ptr<Template> Capture(const GameObject& original, bool worldPose,
                                           std::vector<std::string>& skipped, std::string& error);
};

}  // namespace engine
