/*
 * Keeps the alive flag in step with showing and pooling.
 */
#include "game/views/game_element_view_controller.h"

void GameElementViewController::Show() {
  ViewController::Show();
  alive = true;
}

void GameElementViewController::Reset() {
  ViewController::Reset();
  alive = false;
}
