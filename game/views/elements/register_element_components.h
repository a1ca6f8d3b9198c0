#pragma once

// Registers the level elements and their editor-set fields: BoxViewController,
// CubeViewController, PickUpViewController, ThunderboltViewController, ParticleViewController,
// EndboardViewController, EndboardPieceViewController, the data-only views and VLBlade.
void RegisterElementComponents();
