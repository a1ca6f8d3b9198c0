#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

// What --watch and --dump read off the live scene.
//
// WatchText: a JSON object with one member per name, the first object of that name in
// hierarchy order (inactive ones too) as {"pos":[..],"rot":[..],"scale":[..],"active":b}
// (world position, world Euler angles in degrees, local scale), or null when there is none.
std::string WatchText(const engine::Scene& scene, const std::vector<std::string>& names);

// DumpText: the whole tree as one JSON document, {"roots":[...]}, each object with its
// name, tag, layer, active flag, poses, component type names and children in order.
std::string DumpText(const engine::Scene& scene);

}  // namespace app
