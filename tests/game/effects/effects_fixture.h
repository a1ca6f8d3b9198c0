/*
 * Gives each effects test an empty scene and a few helpers to fill it and run it. The null
 * renderer stands in for a real one, so the tests need no window or graphics context. A fixture
 * that overrides SetUp has to call this one first, since it resets the runtime and registers the
 * components.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/null_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"
#include "game/effects/register_effect_components.h"

namespace effects_test {

// An empty scene on the shipped content with a fresh physics world.
class EffectsTest : public ::testing::Test {
 protected:
  // These are global objects that outlive a test, so whatever an earlier one changed, such as the
  // time scale, is put back before anything is created.
  void SetUp() override {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::Input::Reset();
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(1080, 1920));
    engine::UiSystem::Install();
    engine::Resources::ClearCache();
    engine::Time::setTimeScale(1.0f);
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  static engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // The size is the full edge length, centred on the position: depth 1 at z = 10.05 puts the near
  // face at 9.55.
  static engine::GameObject* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                                 const char* layer = "Default") {
    auto* g = scene().CreateObject(name);
    g->setLayer(engine::Layers::NameToLayer(layer));
    g->transform().setPosition(position);
    g->AddComponent<engine::BoxCollider>()->setSize(size);
    return g;
  }
};

}  // namespace effects_test
