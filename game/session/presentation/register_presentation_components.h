#pragma once

// Registers the presentation helpers of the game view (camera clearance, rope hook) with the
// component registry.
void RegisterPresentationComponents();
