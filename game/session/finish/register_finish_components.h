#pragma once

// Registers the finish module's scene components with the component registry.
void RegisterFinishComponents();
