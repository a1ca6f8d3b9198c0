/*
 * Parses the input as a template under a fixed prefab path, and checks that a refusal gives a
 * reason and that log lines and error text stay on one line.
 */
#include "engine/resources/resources.h"
#include "fuzz/entry_checks.h"
#include "fuzz/fuzz_entries.h"

namespace fuzz {

std::string Template(std::string_view input) {
  std::string error;
  engine::LogCapture log;
  const auto parsed = engine::Resources::ParseTemplate("Prefabs/FuzzInput", input, error);
  if (auto fault = MultiLineLog(log); !fault.empty()) return fault;
  if (!parsed && error.empty()) return "a refused template without a reason";
  if (!OneLine(error)) return "an error of several lines: " + error.substr(0, 200);
  return {};
}

}  // namespace fuzz
