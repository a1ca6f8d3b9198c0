#pragma once

// Registers Main with its editor-set fields (startCamera, gameCamera, winCamera as
// VirtualCamera components, cameraTargetTransform as an object's transform). Safe to call
// twice.
void RegisterSessionComponents();
