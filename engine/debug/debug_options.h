#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The options object a debug panel lists: named properties grouped by category, each with a
// getter, a setter and, for numbers, an optional range. Modules add their options once;
// panels, input scripts and tools read and set them by name.
class DebugOptions {
 public:
  enum class Kind { Int, Float };
  struct Option {
    std::string name;
    std::string category;
    Kind kind = Kind::Float;
    std::optional<double> min, max;  // a range the panel enforces; none when unset
    std::function<double()> get;
    std::function<void(double)> set;
  };

  // Replaces an option of the same name (a module registering again).
  static void Add(Option option);
  static const Option* Find(std::string_view name);
  static const std::vector<Option>& all();
  // Categories in the order their first option was added.
  static std::vector<std::string> Categories();
  // Sets an option as the panel does: an integer option takes the value rounded toward zero,
  // a ranged one the value clamped to its range. False, logged, for an unknown name or a
  // value that is not finite.
  static bool Set(std::string_view name, double value);
  static std::optional<double> Get(std::string_view name);
  static void Remove(std::string_view name);
  static void Clear();  // for tests
};

}  // namespace engine
