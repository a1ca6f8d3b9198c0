/*
 * Ties the names used in scene data to the element components and their members. Plain values and
 * references go through the builder's Field and Ref, while materials and colours get FieldInfo
 * entries built by hand, whose set and get convert from and to JSON. Game elements share a helper
 * that adds their element type and canMove.
 */
#include "game/views/elements/register_element_components.h"

#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/views/elements/box_view_controller.h"
#include "game/views/elements/cube_view_controller.h"
#include "game/views/elements/destructible_view_controller.h"
#include "game/views/elements/ed_game_element_view_controller.h"
#include "game/views/elements/endboard_piece_view_controller.h"
#include "game/views/elements/endboard_view_controller.h"
#include "game/views/elements/particle_view_controller.h"
#include "game/views/elements/pick_up_view_controller.h"
#include "game/views/elements/power_lense_view_controller.h"
#include "game/views/elements/speed_up_view_controller.h"
#include "game/views/elements/thunderbolt_view_controller.h"
#include "game/views/elements/vl_blade.h"
#include "game/views/register_view_components.h"

namespace {

using json = nlohmann::json;

// Describes the `material` member of a component type T. On set, null clears it and a string is
// loaded as a resource path; another kind of value or a failed load fills `error` and returns
// false.
template <class T>
engine::FieldInfo MaterialField() {
  engine::FieldInfo f;
  f.name = "material";
  f.kind = "text";
  f.set = [](engine::Component& c, const json& j, const engine::FieldContext&, std::string& error) {
    // The cast is not checked, so the entry must be registered on the same T it was made for.
    auto& target = static_cast<T&>(c).material;
    if (j.is_null()) {
      target = nullptr;
      return true;
    }
    // The comma operator stores the message first and then yields false as the result.
    if (!j.is_string()) return error = "expected a material resource path", false;
    // The member takes the result before the check, so a failed load leaves it null instead of
    // keeping the former material.
    target = engine::Material::Load(j.get<std::string>());
    if (!target) return error = "material " + j.dump() + " did not load", false;
    return true;
  };
  f.get = [](const engine::Component& c) {
    const auto& m = static_cast<const T&>(c).material;
    // A missing material is written as JSON null, which set reads back as a cleared one.
    return m ? json(m->name) : json();
  };
  return f;
}

// The member pointer is captured by value, so one function serves both board colours and the
// lambdas can outlive this call. get writes an array of four numbers in the order x, y, z, w.
engine::FieldInfo BoardColor(const char* name, engine::Vec4 EndboardViewController::*member) {
  engine::FieldInfo f;
  f.name = name;
  f.kind = "color";
  f.set = [member](engine::Component& c, const json& j, const engine::FieldContext&,
                   std::string& error) {
    return engine::ReadColorJson(j, static_cast<EndboardViewController&>(c).*member, error);
  };
  f.get = [member](const engine::Component& c) {
    const engine::Vec4 v = static_cast<const EndboardViewController&>(c).*member;
    return json::array({v.x, v.y, v.z, v.w});
  };
  return f;
}

template <class T>
void ElementFields(engine::ComponentRegistry::Builder<T>& b) {
  // canMove is inherited, so &T::canMove has the base class's member type; the cast turns it into
  // a member of T to match the builder.
  b.Custom(GameElementTypeField<T>()).Field("canMove", static_cast<bool T::*>(&T::canMove));
}

}  // namespace

void RegisterElementComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<BoxViewController>("BoxViewController")
      .Field("boxType", &BoxViewController::boxType);
  registry.Register<CubeViewController>("CubeViewController")
      .Ref("rigid", &CubeViewController::rigid)
      .Ref("collider", &CubeViewController::collider);
  // rotateVector is not registered: Show overwrites it, so a value set in the editor would be
  // lost.
  auto pickUp = registry.Register<PickUpViewController>("PickUpViewController");
  ElementFields(pickUp);
  registry.Register<ThunderboltViewController>("ThunderboltViewController")
      .Field("jumpHeight", &ThunderboltViewController::jumpHeight)
      .Field("groundHeight", &ThunderboltViewController::groundHeight)
      .Field("timeMultiplier", &ThunderboltViewController::timeMultiplier);
  registry.Register<ParticleViewController>("ParticleViewController")
      .Ref("renderer", &ParticleViewController::renderer)
      .Field("delayedDestroy", &ParticleViewController::delayedDestroy);
  // Kept in a variable so that ElementFields can add the shared fields before the board's own are
  // chained on.
  auto board = registry.Register<EndboardViewController>("EndboardViewController");
  ElementFields(board);
  board.Custom(MaterialField<EndboardViewController>())
      .Field("Count", &EndboardViewController::Count)
      .Custom(BoardColor("startColor", &EndboardViewController::startColor))
      .Custom(BoardColor("endColor", &EndboardViewController::endColor));
  auto piece = registry.Register<EndboardPieceViewController>("EndboardPieceViewController");
  ElementFields(piece);
  piece.Custom(MaterialField<EndboardPieceViewController>());
  registry.Register<DestructibleViewController>("DestructibleViewController");
  registry.Register<EDGameElementViewController>("EDGameElementViewController")
      .Field("gameElementType", &EDGameElementViewController::gameElementType);
  // The inherited gameElementType is listed again for this type, with the same kind of cast as
  // canMove, because its pointer has the base class's type.
  registry.Register<PowerLenseViewController>("PowerLenseViewController")
      .Field("gameElementType", static_cast<EDGameElementType PowerLenseViewController::*>(
                                    &PowerLenseViewController::gameElementType))
      .Field("power", &PowerLenseViewController::power);
  auto speedUp = registry.Register<SpeedUpViewController>("SpeedUpViewController");
  ElementFields(speedUp);
  // targetLayer is left out, since Awake derives it from sliceLayer.
  registry.Register<VLBlade>("VLBlade")
      .Field("sliceLayer", &VLBlade::sliceLayer)
      .Field("force", &VLBlade::force)
      .Field("affectInactive", &VLBlade::affectInactive);
}
