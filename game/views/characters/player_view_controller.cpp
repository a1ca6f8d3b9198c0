/*
 * Adds the player's element type, game data and wind effect to the common leader. Show leaves the
 * effect stopped, and later changes go through EnableWindFX.
 */
#include "game/views/characters/player_view_controller.h"

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/session/main.h"

void PlayerViewController::Link() {
  CharacterViewController::Link();
  gameElementType = GameElementType::PLAYER;
}

void PlayerViewController::Show() {
  CharacterViewController::Show();
  if (Main* main = Main::Instance()) playerGameData = &main->GetGameData();
  agent().position = transform().position();
  // Set directly, since EnableWindFX(false) would return early when the flag is already false.
  isWindFXPlaying = false;
  if (windFX) windFX->Stop();
}

void PlayerViewController::Reset() { GameElementViewController::Reset(); }

void PlayerViewController::EnableWindFX(bool shouldPlay) {
  if (shouldPlay == isWindFXPlaying) return;
  // Recorded even when there is no windFX to tell.
  isWindFXPlaying = shouldPlay;
  if (!windFX) return;
  if (shouldPlay) {
    windFX->Play(true);
  } else {
    windFX->Stop(true);
  }
}
