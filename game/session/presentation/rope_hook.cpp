#include "game/session/presentation/rope_hook.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/player_view_controller.h"

void RopeHook::Start() {
  Show(false);
}

void RopeHook::LateUpdate() {
  Main* main = Main::Instance();
  const SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  // The state as well: a swing that ends later in the frame (the automatic release) has
  // already let go of the rope by the time the picture is drawn.
  const CharacterState state =
      session && session->player ? session->player->GetCharacterState() : CharacterState::Idle;
  if (!session || !session->ropeOut ||
      (state != CharacterState::Hooking && state != CharacterState::Swinging)) {
    Show(false);
    return;
  }
  engine::Transform& t = transform();
  const engine::Vec3 p = session->player->transform().position();
  const engine::Vec3 along = session->ropeTip - engine::Vec3(0.0f, p.y, p.z);
  t.setPosition(session->ropeTip);
  if (glm::dot(along, along) > 1e-6f) t.setRotation(engine::LookRotation(along, engine::axis::kUp));
  Show(true);
}

void RopeHook::Show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  engine::Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(shown);
}
