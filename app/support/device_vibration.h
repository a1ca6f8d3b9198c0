#pragma once

namespace app {

// The device's vibration for a run with a display: in a window the rumble of connected game
// controllers, opened as the window's events announce them; in the browser build the phone's
// motor. Headless runs install no device: haptic requests then only leave their record.
// Install before the game starts (its haptics read their setting when a device is there);
// uninstalling without an install does nothing.
void InstallDeviceVibration();
void UninstallDeviceVibration();

}  // namespace app
