#pragma once
#include <vector>

namespace engine {

class Animator;
class CharacterRig;

// Steps every enabled animator once per frame, after Update, the routines and the tweens,
// and before LateUpdate. Installs its frame hook when the first animator is enabled (and
// again after a runtime reset).
class AnimationSystem {
 public:
  static void Add(Animator& animator, int& slot);
  static void Remove(int& slot);
  // The enabled animators, in no stable order.
  static const std::vector<Animator*>& live();
  // One step of every live animator by `deltaTime` (the hook passes the frame's game time).
  static void Step(float deltaTime);

 private:
  // Notes how `animator` steps next frame, where it has just stepped (its memory at hand).
  static void NoteWay(const Animator& animator);
  static void PrefetchRig(const CharacterRig* rig);
};

}  // namespace engine
