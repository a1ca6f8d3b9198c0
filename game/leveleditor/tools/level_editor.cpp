/*
 * Lets a user place enemy markers with the pointer and keep sets of their positions as numbered
 * patterns. Update turns pointer presses and keys into calls; createdEnemies holds the markers
 * being edited, and patternPositions holds the stored copies. Browsing goes through ShowStored,
 * which replaces the markers with those of one pattern. patternIndex is the current position in
 * the stored list, and selectedPattern becomes -1 as soon as a marker is created by hand.
 */
#include "game/leveleditor/tools/level_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "engine/resources/resources.h"

namespace {
constexpr const char* kEnemyTag = "EnemyEditorTag";
}

// The marker list is emptied without destroying anything, so the Clear inside CreateTemplate finds
// no markers and only the label changes.
void LevelEditor::Start() {
  patternPositions.clear();
  Load();
  createdEnemies.clear();
  CreateTemplate();
}

bool LevelEditor::PointerPressedThisFrame() const {
  // Fingers cover the mouse, touches and scripted pointers alike.
  for (const engine::Finger& f : engine::Input::fingers()) {
    if (f.downFrame == engine::Time::frameCount()) return true;
  }
  return false;
}

void LevelEditor::Update() {
  using engine::Input;
  // The pointer comes before the keys, so a marker placed in the same frame as "a" is part of the
  // stored pattern.
  if (PointerPressedThisFrame()) Add();
  if (Input::GetKeyDown("a")) AddPattern();
  if (Input::GetKeyDown("s")) Save();
  if (Input::GetKeyDown("u")) Undo();
  if (Input::GetKeyDown("d")) Delete();
  if (Input::GetKeyDown("n")) CreateTemplate();
  if (Input::GetKeyDown("left")) CreateBeforePattern();
  if (Input::GetKeyDown("right")) CreateNextPattern();
}

void LevelEditor::Add() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec2 pointer = engine::Input::mousePosition();
  engine::Vec2 screen = pointer;
  // The first finger that went down this frame wins, so two fingers landing together add one
  // marker. The mouse position serves only when no finger did, as when Add is called from
  // elsewhere.
  for (const engine::Finger& f : engine::Input::fingers()) {
    if (f.downFrame == engine::Time::frameCount()) {
      screen = f.screenPosition;
      break;
    }
  }
  AddAt(camera->ScreenToWorldPoint({screen.x, screen.y, kClickDepth}));
}

bool LevelEditor::AddAt(engine::Vec3 world) {
  // Written as a negated "inside" test so that a NaN coordinate is refused too. The edge itself is
  // outside: x = 5 is rejected, and z is not checked.
  if (!(std::fabs(world.x) < kAreaHalfSize && std::fabs(world.y) < kAreaHalfSize)) return false;
  CreateEnemy(world);
  return true;
}

void LevelEditor::CreateEnemy(engine::Vec3 point) {
  engine::GameObject* marker = engine::Resources::CloneTemplate(enemyTemplate);
  if (!marker) {
    engine::Log::Error("LevelEditor: cannot load the enemy template \"" + enemyTemplate + "\"");
    return;
  }
  marker->transform().SetPositionAndRotation(point, engine::Quat(1, 0, 0, 0));
  marker->transform().setLocalScale({2.0f, 2.0f, 2.0f});
  createdEnemies.push_back(marker);
  // The markers no longer match a stored pattern, which makes Delete do nothing until one is shown
  // again.
  selectedPattern = -1;
}

// Stores a copy of the positions and leaves the markers in place, so a second call stores the same
// set again. With no markers it stores an empty pattern.
void LevelEditor::AddPattern() {
  std::vector<engine::Vec3> pattern;
  for (engine::GameObject* marker : createdEnemies)
    pattern.push_back(marker->transform().position());
  patternPositions.push_back(std::move(pattern));
  patternIndex = static_cast<std::int32_t>(patternPositions.size()) - 1;
  ShowLabel(std::to_string(patternIndex));
  engine::Log::Info("Added pattern " + std::to_string(patternIndex));
  // Moves one past the new pattern so that "left" shows it: after storing the third, the index is
  // 3 and the step back gives 2. "right" is clamped to 2 as well.
  ++patternIndex;
}

void LevelEditor::Save() {}  // patterns are kept in memory only

void LevelEditor::Undo() {
  if (createdEnemies.empty()) return;
  engine::GameObject* last = createdEnemies.back();
  createdEnemies.pop_back();
  engine::GameObject::Destroy(last);
}

void LevelEditor::Delete() {
  const auto count = static_cast<std::int32_t>(patternPositions.size());
  // Both indices must be in range: selectedPattern tells whether a stored pattern is on show,
  // patternIndex which one to erase. Right after AddPattern the latter equals count, so nothing is
  // removed.
  if (selectedPattern < 0 || selectedPattern >= count || patternIndex < 0 || patternIndex >= count)
    return;
  engine::Log::Info("Removed pattern " + std::to_string(patternIndex));
  patternPositions.erase(patternPositions.begin() + patternIndex);
  CreateTemplate();
}

void LevelEditor::CreateTemplate() {
  Clear();
  ShowLabel("new");
}

void LevelEditor::Clear() {
  for (engine::GameObject* marker : createdEnemies) engine::GameObject::Destroy(marker);
  createdEnemies.clear();
}

// The index must be valid for patternPositions; callers clamp it first.
void LevelEditor::ShowStored(std::int32_t index) {
  patternIndex = index;
  Clear();
  const auto positions = patternPositions[static_cast<std::size_t>(index)];
  for (const engine::Vec3& p : positions) CreateEnemy(p);
  ShowLabel(std::to_string(patternIndex));
  // Must follow the CreateEnemy calls, each of which resets selectedPattern to -1.
  selectedPattern = patternIndex;
  engine::Log::Info("Loaded pattern " + std::to_string(patternIndex));
}

void LevelEditor::CreateBeforePattern() {
  // Without this return, last would be -1 and std::clamp would get a lower bound above its upper
  // one, which is undefined.
  if (patternPositions.empty()) return;
  const auto last = static_cast<std::int32_t>(patternPositions.size()) - 1;
  ShowStored(std::clamp(patternIndex - 1, 0, last));
  showPattern = patternIndex;
}

void LevelEditor::CreateNextPattern() {
  if (patternPositions.empty()) return;
  const auto last = static_cast<std::int32_t>(patternPositions.size()) - 1;
  ShowStored(std::clamp(patternIndex + 1, 0, last));
  showPattern = patternIndex;
}

void LevelEditor::LoadPattern(std::int32_t number) {
  if (patternPositions.empty()) return;
  const auto last = static_cast<std::int32_t>(patternPositions.size()) - 1;
  ShowStored(std::clamp(number, 0, last));
}

void LevelEditor::UpdatePatten(std::int32_t number) {
  if (patternPositions.empty()) return;
  const auto last = static_cast<std::int32_t>(patternPositions.size()) - 1;
  patternIndex = std::clamp(number, 0, last);
  // Drops the pointers but keeps the markers, as the loop below collects them again from the
  // scene. Only objects tagged kEnemyTag are found, so the enemy template must carry that tag.
  createdEnemies.clear();
  std::vector<engine::Vec3> pattern;
  for (engine::GameObject* marker : gameObject().scene().FindAllWithTag(kEnemyTag)) {
    createdEnemies.push_back(marker);
    pattern.push_back(marker->transform().position());
  }
  patternPositions[static_cast<std::size_t>(patternIndex)] = std::move(pattern);
  ShowLabel(std::to_string(patternIndex));
  engine::Log::Info("Added pattern " + std::to_string(patternIndex));
}

// Reads no file: it logs the patterns in memory, one line each, with coordinates to one decimal.
// snprintf cuts an entry to 95 characters, so huge coordinates shorten the text and do not overrun
// buf.
void LevelEditor::Load() {
  std::string text = "Loaded ";
  char buf[96];
  for (const auto& pattern : patternPositions) {
    for (const engine::Vec3& p : pattern) {
      std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f) ", static_cast<double>(p.x),
                    static_cast<double>(p.y), static_cast<double>(p.z));
      text += buf;
    }
    text += "\n";
  }
  engine::Log::Info(text);
}

void LevelEditor::ShowLabel(const std::string& text) {
  if (patternNumber) patternNumber->SetText(text);
}
