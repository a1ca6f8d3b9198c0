/*
 * Finds, reads and checks a level's placement data. Load looks for the file, has FileService parse
 * it and hands the result to Fault, which returns the first problem as text, or nothing when the
 * values are in range. The Check helpers share that convention, so each caller stops at the first
 * text it gets. One bad value refuses the whole level; Load then logs the reason with the path.
 */
#include "game/leveleditor/level_data_file.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/services/persistence/file_service.h"

namespace {

// CheckNumber also reports NaN and the infinities, which are spelled out here instead of going to
// WriteFloat.
std::string Text(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::string out;
  record_json::WriteFloat(v, out);
  return out;
}

std::optional<std::string> CheckNumber(const char* name, float v, float limit) {
  // NaN compares false with everything, so the limit test alone would let it through. A value
  // equal to the limit passes, and negative values are held to the same size.
  if (!std::isfinite(v) || std::fabs(v) > limit) {
    return std::string(name) + " " + Text(v) + " is out of range";
  }
  return std::nullopt;
}

std::optional<std::string> CheckVector(const char* name, engine::Vec3 v, float limit) {
  static const char* axes[] = {".x", ".y", ".z"};
  for (int i = 0; i < 3; ++i) {
    // Builds names such as "scale.y"; the temporary string lives until the call has returned, so
    // the pointer stays valid for as long as it is used.
    if (auto fault = CheckNumber((std::string(name) + axes[i]).c_str(), v[i], limit)) return fault;
  }
  return std::nullopt;
}

template <class E>
std::optional<std::string> CheckEnum(const char* name, E value, int last) {
  // The value may match no enumerator, so it is compared as a number. With Sphere2 (2) as `last`,
  // 0 to 2 pass and 3 gives "obstacleType 3 is not known"; this suits enums that run from 0
  // without gaps.
  const auto n = static_cast<long long>(value);
  if (n < 0 || n > last) return std::string(name) + " " + std::to_string(n) + " is not known";
  return std::nullopt;
}

std::optional<std::string> CheckPlacement(float pathDistance, engine::Vec3 position,
                                          engine::Vec3 angles, engine::Vec3 scale) {
  if (auto f = CheckNumber("pathDistance", pathDistance, LevelDataFile::kMaxCoordinate)) return f;
  if (auto f = CheckVector("position", position, LevelDataFile::kMaxCoordinate)) return f;
  if (auto f = CheckVector("angles", angles, LevelDataFile::kMaxCoordinate)) return f;
  // Scale has a limit of its own; zero and negative scales pass, as only the size is tested.
  return CheckVector("scale", scale, LevelDataFile::kMaxScale);
}

// The movement fields are checked whatever movementType says, so a static obstacle with a NaN
// movementSpeed is refused too.
std::optional<std::string> CheckObstacle(const ObstacleData& o) {
  constexpr float kMax = LevelDataFile::kMaxCoordinate;
  if (auto f = CheckEnum("gameElementType", o.gameElementType,
                         static_cast<int>(GameElementType::ENVIRONMENT)))
    return f;
  if (auto f = CheckEnum("obstacleType", o.obstacleType, static_cast<int>(ObstacleType::Sphere2)))
    return f;
  if (auto f = CheckPlacement(o.pathDistance, o.position, o.angles, o.scale)) return f;
  if (auto f = CheckEnum("movementType", o.movementType,
                         static_cast<int>(ObstacleMovementType::Dynamic)))
    return f;
  if (auto f = CheckNumber("oscillationDistance", o.oscillationDistance, kMax)) return f;
  if (auto f = CheckVector("oscillationDirection", o.oscillationDirection, kMax)) return f;
  if (auto f = CheckNumber("movementSpeed", o.movementSpeed, kMax)) return f;
  if (auto f = CheckVector("rotationPoint", o.rotationPoint, kMax)) return f;
  if (auto f = CheckNumber("rotationSpeed", o.rotationSpeed, kMax)) return f;
  return CheckNumber("activationDistance", o.activationDistance, kMax);
}

}  // namespace

std::string LevelDataFile::Key(std::int32_t level) {
  return "leveldata" + std::to_string(level);
}

bool LevelDataFile::Exists(std::int32_t level) {
  return FileService::FindLevelFile(Key(level)).has_value();
}

std::optional<LevelData> LevelDataFile::Load(const FileService& files, std::int32_t level) {
  const std::string key = Key(level);
  // The path is needed for the error text below. A missing level returns here without an error
  // from this method, and callers get the same empty result as for a refused one.
  const auto file = FileService::FindLevelFile(key);
  if (!file) return std::nullopt;
  auto data = files.LoadDataFromFile<LevelData>(key);
  if (!data) return std::nullopt;  // the service has logged the fault
  if (auto fault = Fault(*data)) {
    engine::Log::Error("LevelDataFile: \"" + file->string() + "\" refused: " + *fault);
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> LevelDataFile::Fault(const LevelData& data) {
  // The counts are tested first, so an oversized level is refused without walking its elements.
  // Each list may hold exactly kMaxElements.
  if (data.obstacles.size() > kMaxElements || data.puddles.size() > kMaxElements) {
    return "more than " + std::to_string(kMaxElements) + " puddles or obstacles";
  }
  for (std::size_t i = 0; i < data.puddles.size(); ++i) {
    const PuddleData& p = data.puddles[i];
    auto fault =
        CheckEnum("puddleType", p.puddleType, static_cast<int>(GameElementType::ENVIRONMENT));
    // Runs only if the type passed; otherwise its result would replace the fault already found.
    if (!fault) fault = CheckPlacement(p.pathDistance, p.position, p.angles, p.scale);
    // The index counts from 0 in list order, as in "puddle 3: scale.y NaN is out of range".
    if (fault) return "puddle " + std::to_string(i) + ": " + *fault;
  }
  for (std::size_t i = 0; i < data.obstacles.size(); ++i) {
    if (auto fault = CheckObstacle(data.obstacles[i]))
      return "obstacle " + std::to_string(i) + ": " + *fault;
  }
  return std::nullopt;
}
