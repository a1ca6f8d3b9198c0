#pragma once

namespace engine {

// Registers Animator (fields "controller", "speed", "keepStateOnDisable") and CharacterRig
// with the component registry. Safe to call twice.
void RegisterAnimComponents();

}  // namespace engine
