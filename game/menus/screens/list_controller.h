#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

// A list of rows made from a template row and reused through a pool of its own: returned
// rows are handed out again first-returned-first-out, and rows in use keep the sibling
// order in which they were handed out.
class ListController : public engine::Component {
 public:
  using ElementCreated = std::function<void(int index, engine::GameObject* row)>;
  using ElementAdded = std::function<void(engine::GameObject* row)>;
  using ElementPooled = std::function<void(engine::GameObject* row)>;

  // Editor-set: the row copied for new rows.
  engine::GameObject* rowTemplate = nullptr;

  // Returns every row, then hands out `amount` rows, each activated and reported with its
  // index. amount <= 0 only clears the list.
  void CreateList(int amount, const ElementCreated& onElementCreated,
                  const ElementPooled& onElementPooled = {});
  // One more row; `onElementCreated` sees it before it is activated.
  void AddElement(const ElementAdded& onElementCreated);
  // Returns every row to the pool, reporting each.
  void ClearList(const ElementPooled& onElementPooled = {});
  const std::vector<engine::GameObject*>& GetElements() const { return listElements; }
  const std::vector<engine::GameObject*>& pooled() const { return pooledListElements; }

  const char* typeName() const override { return "ListController"; }

 private:
  // Null, logged, without a row template.
  engine::GameObject* GetElement();
  void ReturnElement(engine::GameObject* row);

  std::vector<engine::GameObject*> pooledListElements;
  std::vector<engine::GameObject*> listElements;
};
