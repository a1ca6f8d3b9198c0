/*
 * Turns the placed puddles and obstacles of a level into one LevelData and saves it under the key
 * for levelNo. It checks that each child has the needed view, collects the records, has
 * LevelDataFile::Fault check the result and only then writes the file.
 */
#include "game/leveleditor/tools/level_data_saver.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/path/course_path.h"
#include "game/leveleditor/level_data.h"
#include "game/leveleditor/level_data_file.h"
#include "game/services/persistence/file_service.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/obstacles/obstacle_view_controller.h"

namespace {
// Returns false so that a caller can log the reason and leave in one statement.
bool Refuse(const std::string& why) {
  engine::Log::Error("LevelDataSaver: level data not saved: " + why);
  return false;
}
}  // namespace

bool LevelDataSaver::SaveLevelData() {
  if (!levelElements || levelElements->childCount() < 2)
    return Refuse("levelElements needs a puddle container and an obstacle container");
  if (!coursePath) return Refuse("no course path");
  // Both members are set again on each save, so a value assigned from outside does not last.
  puddles = levelElements->GetChild(0);
  obstalces = levelElements->GetChild(1);

  // Check every child before touching any obstacle record, so a refusal changes nothing.
  for (engine::Transform* child : puddles->children()) {
    if (!child->gameObject().GetComponent<GameElementViewController>())
      return Refuse("puddle \"" + child->gameObject().name() + "\" has no game element view");
  }
  for (engine::Transform* child : obstalces->children()) {
    if (!child->gameObject().GetComponent<ObstacleViewController>())
      return Refuse("obstacle \"" + child->gameObject().name() + "\" has no obstacle view");
  }

  LevelData data;
  for (engine::Transform* child : puddles->children()) {
    PuddleData puddle;
    puddle.pathDistance = coursePath->ClosestDistanceAlongPath(child->position());
    puddle.puddleType =
        child->gameObject().GetComponent<GameElementViewController>()->gameElementType;
    puddle.position = child->position();
    puddle.angles = child->eulerAngles();
    puddle.scale = child->localScale();
    data.puddles.push_back(puddle);
  }
  for (engine::Transform* child : obstalces->children()) {
    // A reference, not a copy: the fields set below land in the view's own record. Its types and
    // movement parameters are saved as they stand.
    ObstacleData& record = child->gameObject().GetComponent<ObstacleViewController>()->obstacleData;
    record.pathDistance = coursePath->ClosestDistanceAlongPath(child->position());
    record.position = child->position();
    record.angles = child->eulerAngles();
    record.scale = child->localScale();
    data.obstacles.push_back(record);
  }
  // Runs after the obstacle records were updated, so a refusal here stops the file but leaves
  // those updates in place.
  if (auto fault = LevelDataFile::Fault(data)) return Refuse(*fault);

  FileService files;
  // This FileService is local to the call, so it is initialised here before it is used.
  files.OnInit();
  return files.SaveDataToFile(data, LevelDataFile::Key(levelNo));
}
