#pragma once

// Six-digit colours for the colour markup of Dbg::Log. LIME deliberately equals YELLOW and
// GREEN is the darker 00CD00: existing log colours depend on both.
struct LogColor {
  LogColor() = delete;
  static constexpr const char* WHITE = "FFFFFF";
  static constexpr const char* RED = "FF0000";
  static constexpr const char* CRIMSON = "DC143C";
  static constexpr const char* MAROON = "800000";
  static constexpr const char* DARK_ORANGE = "FF8C00";
  static constexpr const char* ORANGE = "FFA500";
  static constexpr const char* YELLOW = "FFFF00";
  static constexpr const char* GOLD = "FFD700";
  static constexpr const char* GREEN = "00CD00";
  static constexpr const char* LIME = "FFFF00";
  static constexpr const char* CYAN = "00FFFF";
  static constexpr const char* TEAL = "008080";
  static constexpr const char* DEEP_SKY_BLUE = "00BFFF";
  static constexpr const char* BLUE = "0000FF";
  static constexpr const char* MAGENTA = "FF00FF";
  static constexpr const char* PINK = "FFC0CB";
  static constexpr const char* PURPLE = "800080";
  static constexpr const char* DEEP_PINK = "FF1493";
  static constexpr const char* SILVER = "C0C0C0";
  static constexpr const char* BLACK = "000000";
};
