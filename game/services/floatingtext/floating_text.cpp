/*
 * Shows short-lived texts by taking a pooled copy, resetting it and starting three tweens that run
 * side by side. One fades the label, one scales the copy, and one moves it and hands it back to
 * the pool at the end. The tween callbacks hold engine::Ref handles and test them before each use,
 * because they run after Create has returned.
 */
#include "game/services/floatingtext/floating_text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/menu_manager.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/floatingtext/register_floating_text_components.h"
#include "game/services/floatingtext/rich_text_floating_text.h"
#include "game/services/pool/object_pool.h"

void FloatingText::OnInit() {
  RegisterFloatingTextComponents();
  Dbg::Log(this, "Initialization of Floating Text Service", LogColor::WHITE);
}

engine::GameObject* FloatingText::Create(const std::string& text, float timeonScreen,
                                         engine::Vec3 pos, engine::Vec3 scale,
                                         engine::Vec3 translation, engine::Vec4 color,
                                         std::int32_t fontSize) {
  MenuManager* manager = MenuManager::Instance();
  if (!manager) {
    Dbg::LogError(this, "no menu manager to show \"" + text + "\" on");
    return nullptr;
  }
  engine::GameObject* go = ObjectPool::GetInstance().GetObject(kPoolKey);
  if (!go) return nullptr;  // the pool logged the missing template

  go->transform().SetParent(&manager->transform(), false);
  // Scaling starts from 1 whatever scale the last use left behind.
  go->transform().setLocalScale(engine::Vec3(1.0f));
  // The rect, the rich component and its label may each be missing. The copy then lacks only the
  // matching effect and still goes back to the pool on time.
  auto* rect = go->GetComponent<engine::RectTransform>();
  if (rect) rect->setAnchoredPosition({pos.x, pos.y});
  auto* rich = go->GetComponent<RichTextFloatingText>();
  if (rich) rich->Init(text, fontSize, color);
  engine::Ref<engine::Text> label(rich ? rich->text : nullptr);
  // A reused copy may still carry the fade of its last use.
  if (label) label->CrossFadeAlpha(1.0f, 0.0f, true);
  go->SetActive(true);

  const float t = std::max(timeonScreen, 0.0f);
  // The delay and the fade take half the time each: with timeonScreen 2 the label stays opaque for
  // 1 second and fades out during the next.
  engine::Tween::Value(1.0f, 0.0f, t * 0.5f,
                       [label](float a) {
                         if (label) label->CrossFadeAlpha(a, 0.0f, true);
                       })
      .SetDelay(t * 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetUnscaled()
      .SetOwner(*go);
  engine::Tween::Scale(go->transform(), scale, t).SetUnscaled().SetOwner(*go);

  engine::Ref<engine::GameObject> copy(go);
  engine::Ref<engine::RectTransform> moved(rect);
  // x and y are anchored coordinates but z is a local one, so the move starts from the copy's
  // current z and ends at pos.z + translation.z. A pos of (540, 1200) with a translation of (0,
  // 240) ends at (540, 1440).
  const float z = go->transform().localPosition().z;
  engine::Tween::Value(engine::Vec3(pos.x, pos.y, z), pos + translation, t,
                       [copy, moved](engine::Vec3 p) {
                         if (moved) moved->setAnchoredPosition({p.x, p.y});
                         if (copy) {
                           // Read after the anchored position is set, and only z is replaced, so
                           // the x and y just written survive.
                           engine::Vec3 local = copy->transform().localPosition();
                           local.z = p.z;
                           copy->transform().setLocalPosition(local);
                         }
                       })
      .SetUnscaled()
      .SetOwner(*go)
      .OnComplete([copy] {
        // Only the move tween returns the copy. All three end at the same time, so a second return
        // here would hand the pool the same object twice.
        if (copy) ObjectPool::GetInstance().ReturnObject(copy.get());
      });
  // The pool gets the copy back when the move ends and may hand it out again, so a caller must not
  // keep using this pointer beyond timeonScreen seconds.
  return go;
}
