#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The options object a debug panel lists: named entries grouped by category. A number has a
// getter, a setter and an optional range; a choice is an index into a list of labels; an
// action is a button whose setter runs it. Modules add their entries once; panels, input
// scripts and tools read and set them by name.
class DebugOptions {
 public:
  enum class Kind { Int, Float, Action, Choice };
  struct Option {
    std::string name;
    std::string category;
    Kind kind = Kind::Float;
    std::optional<double> min, max;  // a range the panel enforces; none when unset
    std::function<double()> get;
    std::function<void(double)> set;
    std::vector<std::string> choices;  // a choice's labels; its value is the index
  };

  static Option Number(std::string name, std::string category, Kind kind, std::optional<double> min,
                       std::optional<double> max, std::function<double()> get,
                       std::function<void(double)> set);
  static Option Action(std::string name, std::string category, std::function<void()> run);
  static Option Choice(std::string name, std::string category, std::vector<std::string> labels,
                       std::function<int()> get, std::function<void(int)> set);

  // Replaces an option of the same name (a module registering again).
  static void Add(Option option);
  static const Option* Find(std::string_view name);
  static const std::vector<Option>& all();
  // Categories in the order their first option was added.
  static std::vector<std::string> Categories();
  // Sets an option as the panel does: an integer option takes the value rounded toward zero,
  // a ranged one the value clamped to its range, a choice the index clamped to its labels;
  // an action runs, whatever the value. False, logged, for an unknown name, a value that is
  // not finite or a choice without labels.
  static bool Set(std::string_view name, double value);
  static std::optional<double> Get(std::string_view name);
  static void Remove(std::string_view name);
  static void Clear();  // for tests
};

}  // namespace engine
