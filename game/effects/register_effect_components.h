#pragma once

// Registers the visual-effect components (LaunchArcRenderer, BezierCurve3PointLineRenderer,
// ColorCycler, TravelingWave) for templates and tools.
void RegisterEffectComponents();
