/*
 * Checks the colour table, hex conversion, the force multiplier and the setting of layers on an
 * object tree. Most tests build on the shared fixture, whose log capture shows the messages for
 * rejected input. The random colour test goes through registered services, while the table test
 * calls OnInit by hand on a service of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene.h"
#include "game/services/util/color_service.h"
#include "game/services/util/random_service.h"
#include "game/services/util/util.h"
#include "util_fixture.h"

namespace util_test {
namespace {

using engine::Vec4;

TEST_F(UtilTest, ColorTableInOrderWithFallbacks) {
  ColorService colors;
  colors.OnInit();
  // A vector of pairs, so the comparison covers the order of the entries as well as their values.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"Red", "F44336"},    {"Blue", "2196F3"},   {"Green", "66BB6A"}, {"Yellow", "FFEB3B"},
      {"Orange", "FF9800"}, {"Purple", "E91E63"}, {"Pink", "9C27B0"}};
  EXPECT_EQ(colors.colorDict(), table);
  EXPECT_EQ(colors.GetColorString("Purple"), "E91E63");
  EXPECT_EQ(colors.GetColorString("Teal"), "FF00FF");
  EXPECT_EQ(colors.GetColor("Teal"), Vec4(1, 0, 1, 1));
  const Vec4 blue = colors.GetColor("Blue");
  EXPECT_NEAR(blue.r, 0x21 / 255.0f, 1e-6f);
  EXPECT_NEAR(blue.g, 0x96 / 255.0f, 1e-6f);
  EXPECT_NEAR(blue.b, 0xF3 / 255.0f, 1e-6f);
  EXPECT_EQ(blue.a, 1.0f);
}

TEST_F(UtilTest, RandomColorComesFromTheTableThroughTheRandomService) {
  auto& random = ServiceLocator::RegisterService(std::make_unique<RandomService>());
  auto& colors = ServiceLocator::RegisterService(std::make_unique<ColorService>());
  ServiceLocator::Initialize();
  std::set<std::string> seen;
  // Seeded after Initialize, because the service's own start also sets its seed; the draws are
  // then the same on each run.
  random.ChangeSeed(1);
  for (int i = 0; i < 200; ++i) seen.insert(Util::ColorToHex(colors.GetRandomColor()));
  EXPECT_EQ(seen, (std::set<std::string>{"F44336", "2196F3", "66BB6A", "FFEB3B", "FF9800", "E91E63",
                                         "9C27B0"}));
}

TEST_F(UtilTest, HexConversions) {
  EXPECT_EQ(Util::ColorToHex(Vec4(1, 0, 0, 1)), "FF0000");
  EXPECT_EQ(Util::ColorToHex(engine::Color32{0x0A, 0xBC, 0xDE, 0x00}), "0ABCDE");
  EXPECT_EQ(Util::HexToColor("00FF00"), Vec4(0, 1, 0, 1));
  // Lower-case digits are accepted, and the trailing AA does not become the alpha, which stays 1.
  EXPECT_EQ(Util::HexToColor("00ff00AA"), Vec4(0, 1, 0, 1));
  for (const char* bad : {"00FF", "GG0000", ""}) {
    // Cleared each round, so the message must come from this input and not from the one before.
    log_.Clear();
    EXPECT_EQ(Util::HexToColor(bad), Util::kMagenta) << bad;
    EXPECT_TRUE(log_.Contains("is not a six-digit hex colour")) << bad;
  }
}

// The expected values fit a base of 2.5, or 4 with fever, times a factor chosen by squared length:
// 7 at 0 and 9, 5 at 10 and 24, 3 at 25 and 99, 1 at 100, 1.5 at 101. For example, 99 with fever
// gives 4 x 3 = 12.
TEST(UtilForceTest, ForceMultiplierBands) {
  // Integer components, so every squared length is exact.
  const struct {
    engine::Vec3 force;  // squared length in the comment
    bool fever;
    float expected;
  } cases[] = {
      {{10, 0, 0}, false, 2.5f},   // 100: the base itself
      {{6, 8, 0}, true, 4.0f},     // 100
      {{10, 1, 0}, false, 3.75f},  // 101
      {{3, 0, 0}, true, 28.0f},    // 9
      {{5, 0, 0}, false, 7.5f},    // 25
      {{7, 7, 1}, true, 12.0f},    // 99
      {{3, 1, 0}, false, 12.5f},   // 10
      {{4, 2, 2}, true, 20.0f},    // 24
      {{0, 0, 0}, false, 17.5f},   // 0
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Util::GetForceMultiplier(c.force, c.fever), c.expected)
        << c.force.x << "," << c.force.y << "," << c.force.z;
  }
}

TEST_F(UtilTest, LayersAreSetOnTheWholeTree) {
  auto& scene = engine::Scene::Active();
  engine::GameObject* root = scene.CreateObject("Root");
  engine::GameObject* child = scene.CreateObject("Child", &root->transform());
  engine::GameObject* grandchild = scene.CreateObject("Grandchild", &child->transform());
  engine::GameObject* outside = scene.CreateObject("Outside");
  Util::SetLayerRecursively(child, 9);
  Util::SetLayerRecursively(nullptr, 9);
  EXPECT_EQ(root->layer(), 0);
  EXPECT_EQ(child->layer(), 9);
  EXPECT_EQ(grandchild->layer(), 9);
  EXPECT_EQ(outside->layer(), 0);
}

}  // namespace
}  // namespace util_test
