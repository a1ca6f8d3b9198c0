/*
 * Tells the component registry how the obstacle components' fields are read from and written to
 * JSON. The names given here are the keys the data uses, so renaming one cuts off what was saved
 * under it. The obstacle record passes through RecordJson as text in both directions.
 */
#include "game/views/obstacles/register_obstacle_components.h"

#include "engine/core/component_registry.h"
#include "game/views/obstacles/obstacle_block_collider.h"
#include "game/views/obstacles/obstacle_group_view_controller.h"
#include "game/views/obstacles/obstacle_view_controller.h"
#include "game/views/register_view_components.h"

namespace {

// The record in the level files' own form, so templates and level files read alike.
engine::FieldInfo ObstacleDataField() {
  engine::FieldInfo f;
  f.name = "obstacleData";
  f.kind = "record";
  f.set = [](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
             std::string& error) {
    // Parsed into a local first, so a bad record returns its error and leaves the component's data
    // as it was.
    ObstacleData data;
    if (!RecordJson::ValueFromJson(j.dump(), data, error)) return false;
    static_cast<ObstacleViewController&>(c).obstacleData = data;
    return true;
  };
  f.get = [](const engine::Component& c) {
    return nlohmann::json::parse(
        RecordJson::ToJson(static_cast<const ObstacleViewController&>(c).obstacleData));
  };
  return f;
}

}  // namespace

void RegisterObstacleComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  // canMove is declared in the base class, so its address has the base's member type; the cast
  // makes it a member of the type being registered.
  registry.Register<ObstacleViewController>("ObstacleViewController")
      .Custom(GameElementTypeField<ObstacleViewController>())
      .Field("canMove",
             static_cast<bool ObstacleViewController::*>(&ObstacleViewController::canMove))
      .Custom(ObstacleDataField());
  // These values last only where there is no ConfigData, since OnEnable overwrites them from it.
  registry.Register<ObstacleBlockCollider>("ObstacleBlockCollider")
      .Field("playerSpeedDecreaseOnhit", &ObstacleBlockCollider::playerSpeedDecreaseOnhit)
      .Field("enemySpeedDecreaseOnhit", &ObstacleBlockCollider::enemySpeedDecreaseOnhit)
      .Field("minSpeed", &ObstacleBlockCollider::minSpeed);
  registry.Register<ObstacleGroupViewController>("ObstacleGroupViewController")
      .Custom(GameElementTypeField<ObstacleGroupViewController>())
      .Field("canMove", static_cast<bool ObstacleGroupViewController::*>(
                            &ObstacleGroupViewController::canMove));
}
