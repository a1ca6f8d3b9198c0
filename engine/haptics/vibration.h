#pragma once
// The device's vibration: what a pulse is, the device seam, and the installed device.
//
//   VibrationPattern   on/off durations in milliseconds and a strength, fixed size (no heap)
//   VibrationDevice    one back end per platform: ControllerRumble (SDL game controllers),
//                      BrowserVibration (navigator.vibrate, browser builds only)
//   Vibration          the installed device; none by default, so headless runs and tests
//                      never touch hardware
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

// Durations alternate on, off, on ... starting with on. `strength` (0 to 1) drives devices
// whose motors have a level (a controller); a phone's motor plays only the durations.
struct VibrationPattern {
  static constexpr std::size_t kMaxSteps = 8;
  std::array<std::uint16_t, kMaxSteps> steps{};
  std::size_t stepCount = 0;
  float strength = 0.0f;

  // One pulse of `milliseconds` at `strength`.
  static VibrationPattern Pulse(std::uint16_t milliseconds, float strength);
  bool empty() const { return onMilliseconds() == 0; }
  // The summed on-durations (what a device that cannot pause plays in one go) and the
  // whole pattern's length.
  int onMilliseconds() const;
  int totalMilliseconds() const;
  friend bool operator==(const VibrationPattern&, const VibrationPattern&) = default;
};

class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  // Starts `pattern`, cutting off one still playing. Called on the main thread; a device
  // without a motor to drive does nothing.
  virtual void Play(const VibrationPattern& pattern) = 0;
};

class Vibration {
 public:
  // Replaces the installed device (nullptr: none).
  static void Install(std::unique_ptr<VibrationDevice> device);
  static VibrationDevice* device();
  // Hands a non-empty pattern to the installed device; false when there is none or the
  // pattern is empty.
  static bool Play(const VibrationPattern& pattern);
};

}  // namespace engine
