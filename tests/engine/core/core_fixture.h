#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

// Every test starts from an empty scene and a fresh clock.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  // Outlives the objects that write to it (they are torn down in TearDown).
  std::vector<std::string> journal;
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
};

// Records its lifecycle callbacks into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) {
      auto fn = onUpdate;  // the callback may replace itself
      fn();
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  std::function<void()> onUpdate;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(id_ + ":" + what);
  }
  std::vector<std::string>* journal_ = nullptr;
  std::string id_;
};
