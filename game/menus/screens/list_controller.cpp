/*
 * Rows move between two vectors, one for rows in use and one for the pool. CreateList first
 * empties the in-use list through ClearList, then draws rows from GetElement, which clones the
 * template only once the pool is dry: with three pooled rows, CreateList(5) reuses three and
 * clones two.
 */
#include "game/menus/screens/list_controller.h"

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"

engine::GameObject* ListController::GetElement() {
  engine::GameObject* row = nullptr;
  if (!pooledListElements.empty()) {
    // Taken from the front, where ReturnElement's push_back leaves the longest-waiting row.
    row = pooledListElements.front();
    pooledListElements.erase(pooledListElements.begin());
  } else {
    if (!rowTemplate) {
      Dbg::LogError(this, "no row template on \"" + gameObject().name() + "\"");
      return nullptr;
    }
    row = engine::Resources::CloneTemplate(*rowTemplate, &transform());
    if (!row) return nullptr;
    row->transform().SetParent(&transform(), false);
    row->transform().setLocalScale(engine::Vec3(1.0f));
    row->transform().setLocalPosition(engine::Vec3(0.0f));
  }
  listElements.push_back(row);
  return row;
}

void ListController::ReturnElement(engine::GameObject* row) {
  row->SetActive(false);
  pooledListElements.push_back(row);
  row->transform().SetAsLastSibling();
}

void ListController::ClearList(const ElementPooled& onElementPooled) {
  // The loop walks a copy, so a callback that changes the list cannot invalidate the iteration.
  const std::vector<engine::GameObject*> rows = listElements;
  for (engine::GameObject* row : rows) {
    ReturnElement(row);
    if (onElementPooled) onElementPooled(row);
  }
  listElements.clear();
}

void ListController::CreateList(int amount, const ElementCreated& onElementCreated,
                                const ElementPooled& onElementPooled) {
  ClearList(onElementPooled);
  for (int i = 0; i < amount; ++i) {
    engine::GameObject* row = GetElement();
    if (!row) return;
    // Reused rows keep their old sibling positions, so each moves behind the previous one to match
    // index order.
    row->transform().SetAsLastSibling();
    row->SetActive(true);
    if (onElementCreated) onElementCreated(i, row);
  }
}

void ListController::AddElement(const ElementAdded& onElementCreated) {
  engine::GameObject* row = GetElement();
  if (!row) return;
  if (onElementCreated) onElementCreated(row);
  row->transform().SetAsLastSibling();
  row->SetActive(true);
}
