#pragma once
// Test components and a throw-away content folder for the resource tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"

namespace rs_test {

// Records what it saw when Awake / OnEnable ran, to show fields are set before either.
struct Probe : engine::Component {
  float speed = 1.0f;
  int count = 0;
  bool flag = false;
  std::string label;
  engine::Vec3 offset{0.0f};
  std::vector<int> values;
  engine::GameObject* target = nullptr;
  Probe* peer = nullptr;
  std::vector<engine::GameObject*> targets;

  int awakeCount = 0;
  int enableCount = 0;
  float speedAtAwake = -1.0f;
  engine::GameObject* targetAtAwake = nullptr;
  float peerSpeedAtAwake = -1.0f;

  static std::vector<std::string>& AwakeOrder() {
    static std::vector<std::string> order;
    return order;
  }
  void Awake() override {
    ++awakeCount;
    speedAtAwake = speed;
    targetAtAwake = target;
    if (peer) peerSpeedAtAwake = peer->speed;
    AwakeOrder().push_back(name());
  }
  void OnEnable() override { ++enableCount; }
  const char* typeName() const override { return "Probe"; }
};

struct Marker : engine::Component {
  int id = 0;
  const char* typeName() const override { return "Marker"; }
};

// Reports a registered base name without overriding it: copies must still find its own type.
struct SpecialMarker : Marker {
  int extra = 0;
};

struct Unregistered : engine::Component {};

class ResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Writes content/Resources/<path> (path with its extension).
  void Write(const std::string& path, const std::string& text);
  engine::GameObject* Child(engine::GameObject* g, const std::string& path);
  std::size_t ErrorCount() const;

  std::filesystem::path root_;
  std::string oldContent_;
  engine::LogCapture log_;
};

}  // namespace rs_test
