#include <set>

#include "engine/math/random.h"
#include "engine/render/world_text.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "tests/game/session/controllers/controllers_fixture.h"

namespace controllers_test {
namespace {

using V = engine::Vec3;

const V kRingAt(30.0f, 1.0f, 0.0f);  // beside the start, out of every crowd's way

class MultiplierControllerTest : public ControllersTest {
 protected:
  MultiplierViewController& Ring(V at, int value) {
    engine::GameObject* go = ObjectUtils::CreateMultiplierRings(at, V(1.0f), value);
    EXPECT_NE(go, nullptr);
    return *go->GetComponent<MultiplierViewController>();
  }
  // A player clone with its collider in the middle of the ring.
  void CloneInto(const MultiplierViewController& ring, CloneViewController& clone) {
    PlaceClone(clone, ring.transform().position() - V(0.0f, kColliderLift, 0.0f));
  }
  static void ExpectLinkedTo(const CharacterViewController& character) {
    std::set<const CloneViewController*> seen;
    for (const CloneViewController* clone : character.clones) {
      EXPECT_EQ(clone->parentCharacter, &character);
      EXPECT_TRUE(clone->gameObject().activeInHierarchy());
      EXPECT_TRUE(seen.insert(clone).second) << "a clone listed twice";
    }
  }
};

// The player gets 5 clones inside the session's construction; every enemy a multiple of 5
// from 5 to 45, drawn per enemy; every clone made, player's or enemy's, one SoftImpact.
TEST_F(MultiplierControllerTest, StartingCrowds) {
  std::vector<V> spawns{V(0.0f)};
  for (int i = 0; i < 30; ++i)
    spawns.emplace_back(-12.0f + 8.0f * static_cast<float>(i % 4), 0.0f, 60.0f + 8.0f * i);
  WriteLevel(1, LevelTree(spawns, {{-20.0f, 400.0f}}));
  BootSettled();
  main_->EndGame();
  engine::Random::Global().Seed(20240611);
  const std::size_t soft = Haptics().count(HapticKind::SoftImpact);

  main_->Play();
  ASSERT_NE(Session(), nullptr);
  EXPECT_EQ(Player().clones.size(), 5u);
  const auto& characters = Session()->characters;
  ASSERT_EQ(characters.size(), spawns.size());
  for (std::size_t c = 1; c < characters.size(); ++c) {
    EXPECT_GE(characters[c]->clones.size(), 5u);  // the first step makes min(k, 8) at once
    EXPECT_LE(characters[c]->clones.size(), 8u);
  }

  Step(8);
  std::set<std::size_t> sizes;
  std::size_t total = 0;
  for (const CharacterViewController* character : characters) {
    ExpectLinkedTo(*character);
    total += character->clones.size();
    if (character == &Player()) continue;
    const std::size_t n = character->clones.size();
    EXPECT_EQ(n % 5, 0u) << n;
    EXPECT_GE(n, 5u);
    EXPECT_LE(n, 45u);
    sizes.insert(n);
  }
  EXPECT_EQ(Player().clones.size(), 5u);
  // 30 draws from nine values: both ends show up (for this seed), so the range is neither
  // cut short nor a constant.
  EXPECT_TRUE(sizes.count(5u));
  EXPECT_TRUE(sizes.count(45u));
  EXPECT_EQ(Haptics().count(HapticKind::SoftImpact) - soft, total);
}

TEST_F(MultiplierControllerTest, RingFiresForAPlayerCloneOnlyDuringPlay) {
  BootSettled();
  MultiplierViewController& ring = Ring(kRingAt, 3);
  ASSERT_EQ(Session()->multipliers.size(), 1u);
  ASSERT_NE(ring.text, nullptr);
  EXPECT_EQ(ring.text->text, "+3");
  EXPECT_FALSE(ring.hasMultiplied);

  // Behind the main menu a clone in the ring adds nothing.
  CloneInto(ring, *Player().clones.front());
  Step();
  EXPECT_FALSE(ring.hasMultiplied);
  EXPECT_EQ(Player().clones.size(), 5u);

  // The player character alone in a ring: no clone touched it.
  EnterPlayStandingStill();
  MultiplierViewController& walkedThrough = Ring(Player().transform().position(), 4);
  for (CloneViewController* clone : Player().clones) PlaceClone(*clone, V(-30.0f, 0.0f, 0.0f));
  Step();
  EXPECT_FALSE(walkedThrough.hasMultiplied);
  EXPECT_FALSE(ring.hasMultiplied);
  EXPECT_EQ(Player().clones.size(), 5u);

  // During play a clone in the first ring fires it: three join the player's crowd.
  const std::size_t soft = Haptics().count(HapticKind::SoftImpact);
  walkedThrough.transform().setPosition(V(-60.0f, 0.0f, 0.0f));
  CloneInto(ring, *Player().clones.front());
  Step();
  EXPECT_TRUE(ring.hasMultiplied);
  EXPECT_FALSE(walkedThrough.hasMultiplied);
  EXPECT_EQ(Player().clones.size(), 8u);
  EXPECT_EQ(Haptics().count(HapticKind::SoftImpact) - soft, 3u);
  ExpectLinkedTo(Player());
}

TEST_F(MultiplierControllerTest, RingOfTenAddsEightThenTwoAndNeverFiresAgain) {
  BootSettled();
  EnterPlayStandingStill();
  MultiplierViewController& ring = Ring(kRingAt, 10);
  CloneViewController& passer = *Player().clones.front();
  Session()->updatesClonesArray = false;
  const std::size_t soft = Haptics().count(HapticKind::SoftImpact);

  struct Frame {
    std::size_t clones;
    bool updatesClonesArray;
  };
  // The ring fires; the rest arrive next frame; the routine flags the change one frame later.
  const Frame frames[] = {{13, false}, {15, false}, {15, true}, {15, true}, {15, true}};
  for (const Frame& f : frames) {
    CloneInto(ring, passer);  // still inside on every frame
    Step();
    EXPECT_TRUE(ring.hasMultiplied);
    EXPECT_EQ(Player().clones.size(), f.clones);
    EXPECT_EQ(Haptics().count(HapticKind::SoftImpact) - soft, f.clones - 5);
    EXPECT_EQ(Session()->updatesClonesArray, f.updatesClonesArray);
  }
  ExpectLinkedTo(Player());
  // New clones come to the player, not to the ring.
  for (std::size_t i = 5; i < Player().clones.size(); ++i) {
    EXPECT_LT(
        glm::distance(Player().clones[i]->transform().position(), Player().transform().position()),
        3.0f);
  }
}

TEST_F(MultiplierControllerTest, SpaceKeyAddsFiveBehindTheMainMenu) {
  BootSettled();
  ASSERT_EQ(TopMenu(), "MainMenu");
  ASSERT_EQ(Session()->state(), SessionState::START);
  const std::size_t soft = Haptics().count(HapticKind::SoftImpact);
  PressKey("space");
  Step();
  EXPECT_EQ(Player().clones.size(), 10u);
  EXPECT_EQ(Haptics().count(HapticKind::SoftImpact) - soft, 5u);
  Step(3);  // one press, one batch
  EXPECT_EQ(Player().clones.size(), 10u);
  ExpectLinkedTo(Player());
}

}  // namespace
}  // namespace controllers_test
