#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

// Deterministic JSON text: 32-bit floats in their shortest round-trip form (0.1f is written
// 0.1, not 0.10000000149011612), non-finite numbers as null, object keys in sorted order.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonFloat(std::string& out, float value);
// Doubles that are exact floats are written as floats; others in their shortest form.
void AppendJsonNumber(std::string& out, double value);
void AppendJson(std::string& out, const nlohmann::json& value);

}  // namespace app
