#pragma once

// Registers the older frame's component types with the component registry.
void RegisterLegacyComponents();
