/*
 * Polls the store in Update and toggles the label's object only when its active state differs.
 */
#include "game/menus/screens/store_failure_notice.h"

#include "engine/core/game_object.h"
#include "engine/storage/device_store.h"
#include "engine/ui/text.h"

void StoreFailureNotice::Update() {
  if (!label) return;
  const bool show = engine::DeviceStore::savingFails();
  if (label->gameObject().activeSelf() != show) label->gameObject().SetActive(show);
}
