#pragma once

namespace app {

// A run in a window vibrates through connected game controllers, opened as the window's
// events announce them. Headless runs install no device: haptic requests then only leave
// their record. Uninstalling without an install does nothing.
void InstallDesktopVibration();
void UninstallDesktopVibration();

}  // namespace app
