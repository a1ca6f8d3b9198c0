#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/session/i_controller.h"

// The session controllers of other game modes, by class name, and their installation after
// the standard controllers of every later session.
class AlternateControllers {
 public:
  AlternateControllers() = delete;

  // Every known class name, in a fixed order.
  static const std::vector<std::string>& Names();
  static bool IsKnown(std::string_view name);
  // A new controller of that class for the session of `gameData`; null for an unknown name.
  static std::unique_ptr<IController> Create(std::string_view name, GameData& gameData);
  // Every later session appends these, in this order. An unknown name installs nothing and
  // answers false with `error` set to one line that lists the known names.
  static bool Install(const std::vector<std::string>& names, std::string& error);
  // Back to the standard controllers only.
  static void Uninstall();
};
