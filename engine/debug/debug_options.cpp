/*
 * Holds a single list of named options and applies values to them by name. Number, Action and
 * Choice only build an Option; it can be found once Add has stored it. Choice and Action wrap
 * their callbacks so that every kind is driven through the same double-based setter. Set then
 * looks the entry up, fits the value to its kind and range, and calls that setter.
 */
#include "engine/debug/debug_options.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {
std::vector<DebugOptions::Option>& Options() {
  static std::vector<DebugOptions::Option> options;
  return options;
}
}  // namespace

DebugOptions::Option DebugOptions::Number(std::string name, std::string category, Kind kind,
                                          std::optional<double> min, std::optional<double> max,
                                          std::function<double()> get,
                                          std::function<void(double)> set) {
  Option o;
  o.name = std::move(name);
  o.category = std::move(category);
  o.kind = kind;
  o.min = min;
  o.max = max;
  o.get = std::move(get);
  o.set = std::move(set);
  return o;
}

DebugOptions::Option DebugOptions::Action(std::string name, std::string category,
                                          std::function<void()> run) {
  Option o;
  o.name = std::move(name);
  o.category = std::move(category);
  o.kind = Kind::Action;
  // The value passed in is ignored. No getter is stored, so Get returns nullopt for an action.
  o.set = [run = std::move(run)](double) {
    if (run) run();
  };
  return o;
}

DebugOptions::Option DebugOptions::Choice(std::string name, std::string category,
                                          std::vector<std::string> labels, std::function<int()> get,
                                          std::function<void(int)> set) {
  Option o;
  o.name = std::move(name);
  o.category = std::move(category);
  o.kind = Kind::Choice;
  o.min = 0.0;
  // The last valid index: three labels give the range 0 to 2.
  o.max = labels.empty() ? 0.0 : static_cast<double>(labels.size() - 1);
  o.choices = std::move(labels);
  // An empty callback is left unwrapped; otherwise Get would see a getter and call through to
  // nothing.
  if (get) o.get = [get = std::move(get)] { return static_cast<double>(get()); };
  if (set) o.set = [set = std::move(set)](double v) { set(static_cast<int>(v)); };
  return o;
}

void DebugOptions::Add(Option option) {
  auto& options = Options();
  for (Option& o : options) {
    if (o.name == option.name) {
      // Replacing in place keeps the option's position in the list and names unique.
      o = std::move(option);
      return;
    }
  }
  options.push_back(std::move(option));
}

// The pointer leads into the shared vector, so don't keep it across Add, Remove or Clear.
const DebugOptions::Option* DebugOptions::Find(std::string_view name) {
  for (const Option& o : Options()) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

const std::vector<DebugOptions::Option>& DebugOptions::all() {
  return Options();
}

std::vector<std::string> DebugOptions::Categories() {
  std::vector<std::string> out;
  for (const Option& o : Options()) {
    if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
  }
  return out;
}

bool DebugOptions::Set(std::string_view name, double value) {
  const Option* o = Find(name);
  if (!o) {
    Log::Error("DebugOptions: no option \"" + std::string(name) + "\"");
    return false;
  }
  // Checked before the kind is looked at, so an action needs a finite value too.
  if (!std::isfinite(value)) {
    Log::Error("DebugOptions: \"" + std::string(name) + "\" needs a finite value");
    return false;
  }
  switch (o->kind) {
    case Kind::Action:
      break;
    case Kind::Choice:
      // With no labels, size() - 1 below would wrap round to a huge unsigned number.
      if (o->choices.empty()) {
        Log::Error("DebugOptions: \"" + std::string(name) + "\" has no choices");
        return false;
      }
      value = std::clamp(std::trunc(value), 0.0, static_cast<double>(o->choices.size() - 1));
      break;
    case Kind::Int:
      // Fits the value to 32 bits, then falls through to the option's own range: 7.9 with a
      // maximum of 5 becomes 7, then 5.
      value = std::clamp(std::trunc(value), -2147483648.0, 2147483647.0);
      [[fallthrough]];
    case Kind::Float:
      if (o->min) value = std::max(value, *o->min);
      if (o->max) value = std::min(value, *o->max);
      break;
  }
  // The setter may add or remove options: call a copy, not the entry it could replace.
  const std::function<void(double)> set = o->set;
  if (set) set(value);
  // True means that the name and value were accepted; an option without a setter gets here as
  // well.
  return true;
}

std::optional<double> DebugOptions::Get(std::string_view name) {
  const Option* o = Find(name);
  if (!o || !o->get) return std::nullopt;
  return o->get();
}

void DebugOptions::Remove(std::string_view name) {
  // An unknown name removes nothing.
  std::erase_if(Options(), [&](const Option& o) { return o.name == name; });
}

void DebugOptions::Clear() {
  Options().clear();
}

}  // namespace engine
