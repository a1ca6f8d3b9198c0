#pragma once

// Registers the small reusable behaviours (oscillator, rotator, billboards, fixed rotation,
// timed removers, auto runner, path follower, keyboard mover) and the course path.
void RegisterBehaviourComponents();
