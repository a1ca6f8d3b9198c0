/*
 * Folds the enabled groups on an object and its ancestors into one state, from the root down, with
 * Apply adding one level so that a caller already descending the tree can pass the parent's state
 * along.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/core/game_object.h"

namespace engine {
namespace {

void Combine(GroupState& state, const CanvasGroup& group) {
  state.alpha *= group.alpha;
  state.interactable = state.interactable && group.interactable;
  state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
}

}  // namespace

GroupState GroupState::Apply(const GroupState& parent, const GameObject& object) {
  GroupState state = parent;
  for (const auto& c : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
    if (!group || group->destroyed() || !group->enabled()) continue;
    // The reset comes before Combine, so this group's own values still count.
    if (group->ignoreParentGroups) state = GroupState{};
    Combine(state, *group);
  }
  return state;
}

GroupState GroupState::For(const GameObject& object) {
  // From the root down (ignoreParentGroups restarts the state on the way).
  const Transform* parent = object.transform().parent();
  return Apply(parent ? For(parent->gameObject()) : GroupState{}, object);
}

}  // namespace engine
