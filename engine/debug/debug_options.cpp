#include "engine/debug/debug_options.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
std::vector<DebugOptions::Option>& Options() {
  static std::vector<DebugOptions::Option> options;
  return options;
}
}  // namespace

void DebugOptions::Add(Option option) {
  auto& options = Options();
  for (Option& o : options) {
    if (o.name == option.name) {
      o = std::move(option);
      return;
    }
  }
  options.push_back(std::move(option));
}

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
  if (!std::isfinite(value)) {
    Log::Error("DebugOptions: \"" + std::string(name) + "\" needs a finite value");
    return false;
  }
  if (o->kind == Kind::Int) value = std::clamp(std::trunc(value), -2147483648.0, 2147483647.0);
  if (o->min) value = std::max(value, *o->min);
  if (o->max) value = std::min(value, *o->max);
  if (o->set) o->set(value);
  return true;
}

std::optional<double> DebugOptions::Get(std::string_view name) {
  const Option* o = Find(name);
  if (!o || !o->get) return std::nullopt;
  return o->get();
}

void DebugOptions::Remove(std::string_view name) {
  std::erase_if(Options(), [&](const Option& o) { return o.name == name; });
}

void DebugOptions::Clear() {
  Options().clear();
}

}  // namespace engine
