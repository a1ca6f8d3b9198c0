#pragma once

// Registers HiResScreenShot with the template registry and the game's debug options.
void RegisterDevToolComponents();
