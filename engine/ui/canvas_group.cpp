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
    if (group->ignoreParentGroups) state = GroupState{};
    Combine(state, *group);
  }
  return state;
}

GroupState GroupState::For(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    chain.push_back(&t->gameObject());
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Apply(state, **it);
  return state;
}

}  // namespace engine
