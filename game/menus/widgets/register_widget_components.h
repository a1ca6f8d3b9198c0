#pragma once

// Registers the heads-up and settings widgets with the component registry.
void RegisterWidgetComponents();
