/*
 * Converts colours to and from hex text, sets layers down an object tree and picks a force
 * multiplier; the functions keep no state between calls.
 */
#include "game/services/util/util.h"

#include "engine/core/log.h"

namespace {

// Accepts both letter cases; -1 marks a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Util::ColorToHex(engine::Color32 color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // High four bits first, so (255, 128, 0) becomes "FF8000".
  for (const std::uint8_t byte : {color.r, color.g, color.b}) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

std::string Util::ColorToHex(engine::Vec4 color) {
  return ColorToHex(engine::Color32::FromVec4(color));
}

bool Util::TryHexToColor(std::string_view hex, engine::Vec4& out) {
  // Guards the indexing below, which reads up to hex[5]. A leading '#' is not skipped, so
  // "#FF8000" fails at its first digit.
  if (hex.size() < 6) return false;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(hex[static_cast<std::size_t>(2 * i)]);
    const int low = HexDigit(hex[static_cast<std::size_t>(2 * i + 1)]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  // Written only after all three pairs parse, so a failed call leaves `out` untouched.
  out = engine::Vec4(channels[0], channels[1], channels[2], 1.0f);
  return true;
}

engine::Vec4 Util::HexToColor(std::string_view hex) {
  engine::Vec4 color;
  if (TryHexToColor(hex, color)) return color;
  engine::Log::Error("Util: \"" + std::string(hex) + "\" is not a six-digit hex colour");
  return kMagenta;
}

void Util::SetLayerRecursively(engine::GameObject* obj, int newLayer) {
  if (!obj) return;
  obj->setLayer(newLayer);
  for (engine::Transform* child : obj->transform().children()) {
    SetLayerRecursively(&child->gameObject(), newLayer);
  }
}

float Util::GetForceMultiplier(engine::Vec3 force, bool isFever) {
  const float base = isFever ? 4.0f : 2.5f;
  // Squared length, so the limits are too: a force of length 5 gives 25 and, outside fever, 2.5 *
  // 3 = 7.5.
  const float s = glm::dot(force, force);
  if (s > 100.0f) return base * 1.5f;
  if (s >= 25.0f && s < 100.0f) return base * 3.0f;
  if (s >= 10.0f && s < 25.0f) return base * 5.0f;
  if (s < 10.0f) return base * 7.0f;
  // Reached when s is exactly 100, or NaN, which fails each comparison above.
  return base;
}
