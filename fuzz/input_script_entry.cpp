/*
 * Parses the input as an input script and checks both outcomes: a refusal must carry no entries
 * and a one-line error, while an accepted script must have ordered frames and finite numbers.
 */
#include <cmath>

#include "engine/input/input_script.h"
#include "fuzz/entry_checks.h"
#include "fuzz/fuzz_entries.h"

namespace fuzz {

std::string InputScript(std::string_view input) {
  const engine::InputScript script = engine::ParseInputScript(input);
  if (!script.ok()) {
    if (!script.entries.empty()) return "a refused script kept entries";
    if (!OneLine(script.error)) return "an error of several lines: " + script.error.substr(0, 200);
    return {};
  }
  // Starting from 0 also catches a negative first frame. Equal frames pass, so several entries may
  // share one.
  std::int64_t last = 0;
  for (const auto& entry : script.entries) {
    if (entry.frame < last) return "an accepted script out of frame order";
    last = entry.frame;
    if (!std::isfinite(entry.position.x) || !std::isfinite(entry.position.y)) {
      return "an accepted position that is not a number";
    }
    if (!std::isfinite(entry.value)) return "an accepted option value that is not a number";
  }
  return {};
}

}  // namespace fuzz
