#pragma once

// Registers the character animation state machine: PlayerAnimationController, the ten
// AnimationState... components, IkController, LerpTo and OverridedBone.
void RegisterAnimationComponents();
