#include "game/views/view_controller.h"

#include "engine/core/game_object.h"
#include "game/services/pool/object_pool.h"
#include "game/session/main.h"

void ViewController::Link() {
  // Without a root (tools, isolated tests) the object stays where it is.
  if (Main* main = Main::Instance()) transform().SetParent(&main->transform(), true);
}

void ViewController::Show() {
  gameObject().SetActive(true);
}

void ViewController::Reset() {
  ObjectPool::GetInstance().ReturnObject(&gameObject());
}
