/*
 * Checks the smaller utility services: the haptic record, camera shake, materials and skies, list
 * helpers, sprite loaders and a default setting. Services that depend on others are registered and
 * initialized through the locator, while the rest are built directly. Misuse is expected to leave
 * data unchanged and write a log line, which the fixture's capture picks up. Tests that need
 * special content point the content path elsewhere, and the fixture's reset puts it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/sprite.h"
#include "game/services/core/mono.h"
#include "game/services/util/camera_shake_source_service.h"
#include "game/services/util/extension_methods.h"
#include "game/services/util/game_settings.h"
#include "game/services/util/haptic_service.h"
#include "game/services/util/material_manager.h"
#include "game/services/util/material_service.h"
#include "game/services/util/random_service.h"
#include "game/services/util/sprite_loader.h"
#include "util_fixture.h"

namespace util_test {
namespace {

TEST_F(UtilTest, HapticRequestsAreRecordedAndTheTimerRunsDown) {
  ServiceLocator::RegisterService(std::make_unique<Mono>());
  auto& haptics = ServiceLocator::RegisterService(std::make_unique<HapticService>());
  ServiceLocator::Initialize();
  haptics.hapticTimer = 1.0f;
  Step(6);
  // Six frames at 60 per second take 0.1 s off the timer.
  EXPECT_NEAR(haptics.hapticTimer, 0.9f, 1e-4f);

  haptics.DoHaptic(HapticKind::MediumImpact);
  haptics.DoHaptic(HapticKind::MediumImpact);
  haptics.HapticWithTimeThreshold(HapticKind::SoftImpact);
  EXPECT_EQ(haptics.count(HapticKind::MediumImpact), 2u);
  EXPECT_EQ(haptics.count(HapticKind::SoftImpact), 1u);
  EXPECT_EQ(haptics.count(HapticKind::HeavyImpact), 0u);
  const auto taken = haptics.TakePending();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[2].kind, HapticKind::SoftImpact);
  EXPECT_TRUE(taken[2].withThreshold);
  EXPECT_TRUE(haptics.pending().empty());
  // Taking the pending requests empties the record but leaves the totals alone.
  EXPECT_EQ(haptics.totalCount(), 3u);

  // Undrained, the queue keeps only the newest requests.
  for (std::size_t i = 0; i < HapticService::kMaxPending + 10; ++i)
    haptics.DoHaptic(HapticKind::RigidImpact);
  EXPECT_EQ(haptics.pending().size(), HapticService::kMaxPending);
  // Pins the numeric value, so inserting or reordering kinds before this one is noticed.
  EXPECT_EQ(static_cast<int>(HapticKind::SoftImpact), 8);
}

TEST_F(UtilTest, CameraShakeSourceIsPersistentAndFiresItsOwnSettings) {
  engine::RegisterRenderComponents();
  CameraShakeSourceService shake;
  shake.OnInit();
  ASSERT_NE(shake.impulseSource(), nullptr);
  EXPECT_TRUE(shake.impulseSource()->gameObject().persistent());
  std::vector<engine::CameraImpulse> fired;
  const int id = engine::CameraImpulses::AddListener(
      [&](const engine::CameraImpulse& i) { fired.push_back(i); });
  shake.GenerateCameraShakeImpulse();
  // The listener writes into a local vector by reference, so it must be removed before that vector
  // goes out of scope.
  engine::CameraImpulses::RemoveListener(id);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].amplitude, shake.impulseSource()->amplitude);
  EXPECT_EQ(fired[0].duration, shake.impulseSource()->duration);
}

TEST_F(UtilTest, CameraShakeWithoutTemplateSkipsTheImpulse) {
  engine::Application::setContentPath("/nonexistent-content");
  CameraShakeSourceService shake;
  shake.OnInit();
  EXPECT_EQ(shake.impulseSource(), nullptr);
  // Without a source the call must do nothing but log.
  shake.GenerateCameraShakeImpulse();
  EXPECT_TRUE(log_.Contains("no camera shake source"));
}

TEST_F(UtilTest, MaterialServiceLoadsTheInnerFolderAndPicksThroughRandomService) {
  ServiceLocator::RegisterService(std::make_unique<RandomService>());
  auto& materials = ServiceLocator::RegisterService(std::make_unique<MaterialService>());
  ServiceLocator::Initialize();
  ASSERT_EQ(materials.materialDict().size(), 3u);
  EXPECT_EQ(materials.materialDict()[1].first, "Yellow");
  for (const auto& [name, m] : materials.materialDict()) {
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->name, name);
  }
  ASSERT_EQ(materials.outerMatList().size(), 4u);
  EXPECT_EQ(materials.outerMatList()[3]->name, "DeepPink");
  for (int i = 0; i < 20; ++i) {
    // Which material comes out is left to chance; the test only requires that it belongs to the
    // right list.
    const auto inner = materials.GetRandomMaterial();
    EXPECT_TRUE(inner == materials.materialDict()[0].second ||
                inner == materials.materialDict()[1].second ||
                inner == materials.materialDict()[2].second);
    const auto outer = materials.GetOuterMaterial();
    EXPECT_NE(std::find(materials.outerMatList().begin(), materials.outerMatList().end(), outer),
              materials.outerMatList().end());
  }
}

TEST_F(UtilTest, SkyRotatesEveryFourLevels) {
  auto* manager =
      engine::Scene::Active().CreateObject("Materials")->AddComponent<MaterialManager>();
  EXPECT_EQ(MaterialManager::instance, manager);
  const auto a = std::make_shared<engine::Material>("A");
  const auto b = std::make_shared<engine::Material>("B");
  const auto c = std::make_shared<engine::Material>("C");
  manager->skyboxMaterials = {a, b, c};
  const struct {
    int level;
    // The cases fit the index ((level - 1) / 4) % 3. Level 5 gives 4 / 4 = 1, so b; level 13 gives
    // 12 / 4 = 3, which wraps to 0, so a again.
    std::shared_ptr<engine::Material> sky;
  } cases[] = {{1, a}, {4, a}, {5, b}, {8, b}, {9, c}, {12, c}, {13, a}};
  for (const auto& k : cases) EXPECT_EQ(manager->GetSkybox(k.level), k.sky) << k.level;

  // With a single entry, the random pick has just one possible outcome.
  manager->innerMaterials = {b};
  EXPECT_EQ(manager->GetInnerMaterial(), b);
  EXPECT_EQ(manager->GetOuterMaterial(), nullptr);
  EXPECT_TRUE(log_.Contains("no outer materials are set"));
  manager->skyboxMaterials.clear();
  EXPECT_EQ(manager->GetSkybox(1), nullptr);
  engine::GameObject::Destroy(&manager->gameObject());
  // The static pointer must be cleared along with the object, or later users would reach a
  // destroyed manager.
  EXPECT_EQ(MaterialManager::instance, nullptr);
}

TEST_F(UtilTest, SwapReportsMisuseAndLeavesTheListUnchanged) {
  std::vector<int> list{1, 2, 3};
  // Index 3 is one past the end of a three-element list, the smallest index that must be refused.
  ExtensionMethods::Swap(&list, 1, 3);
  EXPECT_TRUE(log_.Contains("Can't swap indexes, the list is out of range : 3 > 3"));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  // The element type is spelled out because it cannot be deduced from a null pointer.
  ExtensionMethods::Swap<int>(nullptr, 0, 1);
  EXPECT_TRUE(log_.Contains("Can't swap indexes, the list is null"));
  ExtensionMethods::Swap(&list, -1, 0);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  ExtensionMethods::Swap(&list, 0, 2);
  EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
  ExtensionMethods::Shuffle<int>(nullptr);
  EXPECT_TRUE(log_.Contains("Can't shuffle, the list is null"));
}

TEST(ExtensionMethodsTest, ShuffleKeepsTheElementsAndFollowsTheGlobalSeed) {
  std::vector<int> a(20), b;
  std::iota(a.begin(), a.end(), 0);
  b = a;
  engine::Random::Global().Seed(11);
  ExtensionMethods::Shuffle(&a);
  // The first shuffle advanced the global generator, so it is seeded again to give the second copy
  // the same permutation.
  engine::Random::Global().Seed(11);
  ExtensionMethods::Shuffle(&b);
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(sorted, expected);
  // A shuffle could by chance return the original order; with this fixed seed it does not.
  EXPECT_NE(a, expected);
}

TEST_F(UtilTest, SwapRangeExchangesRangesOfAnyLength) {
  const struct {
    // Both ranges include their end index. In the second case, 0..0 trades places with 3..5: the
    // three elements 3, 4, 5 come first, the middle 1, 2 shifts to follow them, and 0 ends up
    // last. The third case passes the later range first, and the fourth uses ranges that touch.
    int b0, b1, d0, d1;
    std::vector<int> expected;
  } cases[] = {
      {0, 1, 4, 5, {4, 5, 2, 3, 0, 1}},
      {0, 0, 3, 5, {3, 4, 5, 1, 2, 0}},
      {4, 5, 0, 0, {4, 5, 1, 2, 3, 0}},
      {1, 2, 3, 3, {0, 3, 1, 2, 4, 5}},
  };
  for (const auto& c : cases) {
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    ExtensionMethods::SwapRange(&list, c.b0, c.b1, c.d0, c.d1);
    EXPECT_EQ(list, c.expected) << c.b0 << c.b1 << c.d0 << c.d1;
  }
  std::vector<int> list{0, 1, 2, 3};
  ExtensionMethods::SwapRange(&list, 0, 1, 2, 4);
  EXPECT_TRUE(log_.Contains("Can't swap index range, the list is out of range : 4 > 4"));
  // Ranges 0..2 and 1..3 share indexes 1 and 2, so there is no meaningful exchange.
  ExtensionMethods::SwapRange(&list, 0, 2, 1, 3);
  EXPECT_TRUE(log_.Contains("the ranges overlap"));
  ExtensionMethods::SwapRange<int>(nullptr, 0, 0, 0, 0);
  EXPECT_TRUE(log_.Contains("Can't swap index range, the list is null"));
  // One check covers all the refused calls above, since each had to leave the list as it was.
  EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(UtilTest, SpritePathsNameLoaderAndPngKey) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("rs_util_sprites_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Resources/SpriteLoaders");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the loader reads it.
  std::ofstream(dir / "Resources/SpriteLoaders/ui.json")
      << R"({"id": "ui", "path": "Sprites/ui", "stringSprite": {"keys": [], "values": []}})";
  std::ofstream(dir / "Resources/SpriteLoaders/bad.json") << "{oops";
  engine::Application::setContentPath(dir.string());
  // Loaders are cached by name, so earlier ones are dropped to make the lookups below read the new
  // directory.
  SpriteLoader::ClearInstances();

  SpriteLoader* ui = SpriteLoader::Instance("ui");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->id, "ui");
  auto star = engine::Sprite::Create("star", 1, 1, {255, 255, 255, 255});
  EXPECT_TRUE(ui->Add("star.png", star));
  // The key is already taken and the sprite is null; the refusal leaves the count at 1.
  EXPECT_FALSE(ui->Add("star.png", nullptr));
  EXPECT_EQ(ui->GetCount(), 1u);
  // The part before the @ names the loader and the part after it the sprite, with .png added to
  // form the key. A path without an @ finds nothing.
  EXPECT_EQ(SpriteLoader::GetSprite("ui@star"), star);
  EXPECT_EQ(SpriteLoader::GetSprite("ui@moon"), nullptr);
  EXPECT_EQ(SpriteLoader::GetSprite("nostar"), nullptr);
  EXPECT_EQ(SpriteLoader::GetSprite("missing@star"), nullptr);
  EXPECT_EQ(SpriteLoader::Instance("missing"), nullptr);  // cached as nothing
  EXPECT_EQ(SpriteLoader::Instance("bad"), nullptr);
  ui->Clear();
  EXPECT_EQ(ui->GetCount(), 0u);
  // Cached loaders, including the failed lookups, must not carry over into later tests.
  SpriteLoader::ClearInstances();
  std::filesystem::remove_all(dir);
}

TEST(GameSettingsTest, DefaultLevelSpeed) {
  EXPECT_EQ(GameSettings().levelSpeed, 0.1f);
}

}  // namespace
}  // namespace util_test
