/*
 * Pairs an obstacle's record with the schema that names its fields for the record JSON code. A
 * default-constructed record already holds a value in every member, and Describe ties each member
 * to the field name it is stored under.
 */
#pragma once
#include "engine/math/math.h"
#include "game/leveleditor/level_data_enums.h"
#include "game/services/persistence/record_json.h"
#include "game/session/data/game_enums.h"

// One obstacle of a level: its layout and transform, and movement parameters that only
// content and tools interpret. Also set on obstacle templates.
struct ObstacleData {
  GameElementType gameElementType = GameElementType::PLAYER;
  ObstacleType obstacleType = ObstacleType::Square3x3;
  float pathDistance = 0.0f;
  engine::Vec3 position{0.0f};
  engine::Vec3 angles{0.0f};  // degrees
  // Zero rather than one, so a record whose scale is never filled in describes an obstacle of no
  // size.
  engine::Vec3 scale{0.0f};
  ObstacleMovementType movementType = ObstacleMovementType::Static;
  float oscillationDistance = 0.0f;
  engine::Vec3 oscillationDirection{1.0f, 0.0f, 0.0f};
  float movementSpeed = 0.0f;
  engine::Vec3 rotationPoint{0.0f};
  float rotationSpeed = 0.0f;
  float activationDistance = 120.0f;
};

template <>
struct RecordTraits<ObstacleData> {
  // Every member is listed here. One added to the struct needs its own Field call, or the schema
  // does not know of it; changing a string changes the stored name, while renaming a member does
  // not.
  static void Describe(RecordSchema<ObstacleData>& s) {
    s.Field("gameElementType", &ObstacleData::gameElementType)
        .Field("obstacleType", &ObstacleData::obstacleType)
        .Field("pathDistance", &ObstacleData::pathDistance)
        .Field("position", &ObstacleData::position)
        .Field("angles", &ObstacleData::angles)
        .Field("scale", &ObstacleData::scale)
        .Field("movementType", &ObstacleData::movementType)
        .Field("oscillationDistance", &ObstacleData::oscillationDistance)
        .Field("oscillationDirection", &ObstacleData::oscillationDirection)
        .Field("movementSpeed", &ObstacleData::movementSpeed)
        .Field("rotationPoint", &ObstacleData::rotationPoint)
        .Field("rotationSpeed", &ObstacleData::rotationSpeed)
        .Field("activationDistance", &ObstacleData::activationDistance);
  }
};
