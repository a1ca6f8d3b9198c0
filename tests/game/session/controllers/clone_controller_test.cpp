#include <cmath>
#include <numeric>

#include "game/session/crowd/clone_controller.h"
#include "tests/game/session/controllers/controllers_fixture.h"

namespace controllers_test {
namespace {

using V = engine::Vec3;

constexpr float kFarX = 30.0f;  // well away from the crowds at the start

class CloneControllerTest : public ControllersTest {
 protected:
  void SetUp() override {
    ControllersTest::SetUp();
    BootSettled();
    ASSERT_EQ(Session()->state(), SessionState::START);
    ASSERT_EQ(Player().clones.size(), 5u);
    ASSERT_FALSE(MainEnemy().clones.empty());
  }
  // A player clone at x = kFarX, z = 0 and an enemy clone `gap` further along z than touching
  // distance (negative: already overlapping), both facing +z; the other player clones stay
  // at the player. Returns {player clone, enemy clone}.
  std::pair<CloneViewController*, CloneViewController*> FacingPair(float gap) {
    CloneViewController* mine = Player().clones.front();
    CloneViewController* theirs = MainEnemy().clones.front();
    PlaceClone(*mine, V(kFarX, 0.0f, 0.0f));
    PlaceClone(*theirs, V(kFarX, -kColliderLift, kContact + gap));
    return {mine, theirs};
  }
};

// Whether the cast reaches depends on its length: the distance the leader covers this frame,
// or a fixed 0.2 in Battle whatever the leader's speed.
TEST_F(CloneControllerTest, CastLengthFollowsTheLeaderOrIsFixedInBattle) {
  struct Case {
    const char* name;
    CharacterState state;
    float leaderVz;
    float gap;
    bool dies;
  };
  const Case cases[] = {
      {"standing still, already touching", CharacterState::Idle, 0.0f, -0.75f, false},
      {"running 30/s reaches 0.5 ahead", CharacterState::Idle, 30.0f, 0.25f, true},
      {"running 30/s falls short of 0.75", CharacterState::Idle, 30.0f, 0.75f, false},
      {"battle, standing, reaches 0.1", CharacterState::Battle, 0.0f, 0.1f, true},
      {"battle, standing, falls short of 0.3", CharacterState::Battle, 0.0f, 0.3f, false},
      {"battle ignores a fast leader", CharacterState::Battle, 60.0f, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [mine, theirs] = FacingPair(c.gap);
    const std::size_t enemies = MainEnemy().clones.size();
    PlacePlayer(Player().transform().position(), V(0.0f, 0.0f, c.leaderVz), c.state);
    Step();
    EXPECT_EQ(!InCrowd(Player(), mine), c.dies);
    EXPECT_EQ(!InCrowd(MainEnemy(), theirs), c.dies);
    EXPECT_EQ(MainEnemy().clones.size(), enemies - (c.dies ? 1 : 0));
    EXPECT_EQ(mine->gameObject().activeSelf(), !c.dies);
    EXPECT_EQ(theirs->gameObject().activeSelf(), !c.dies);
  }
}

TEST_F(CloneControllerTest, StandingStillOutsideBattleKillsNobodyOverManyFrames) {
  FacingPair(-2.0f);
  PlacePlayer(Player().transform().position(), V(0.0f), CharacterState::Idle);
  const std::size_t enemies = MainEnemy().clones.size();
  const std::size_t blue = Effects("DeathFXBlue").size();
  Step(10);
  EXPECT_EQ(Player().clones.size(), 5u);
  EXPECT_EQ(MainEnemy().clones.size(), enemies);
  EXPECT_EQ(Effects("DeathFXBlue").size(), blue);
}

TEST_F(CloneControllerTest, EnemyCloneReachedByTwoPlayerClonesDiesOnce) {
  CloneViewController* a = Player().clones[1];
  CloneViewController* b = Player().clones[3];
  CloneViewController* enemy = MainEnemy().clones.front();
  const V enemyAt(kFarX, -kColliderLift, 5.0f);
  PlaceClone(*enemy, enemyAt);
  PlaceClone(*a, V(kFarX, 0.0f, 4.0f));
  PlaceClone(*b, V(kFarX + 1.0f, 0.0f, 4.0f));
  PlacePlayer(Player().transform().position(), V(0.0f, 0.0f, 60.0f), CharacterState::Idle);
  const std::size_t enemies = MainEnemy().clones.size();
  const std::size_t medium = Haptics().count(HapticKind::MediumImpact);
  ASSERT_TRUE(Effects("DeathFXBlue").empty());
  ASSERT_TRUE(Effects("DeathFXRed").empty());

  Step();

  EXPECT_EQ(Player().clones.size(), 3u);
  EXPECT_FALSE(InCrowd(Player(), a));
  EXPECT_FALSE(InCrowd(Player(), b));
  EXPECT_EQ(MainEnemy().clones.size(), enemies - 1);
  EXPECT_FALSE(InCrowd(MainEnemy(), enemy));
  EXPECT_EQ(Effects("DeathFXBlue").size(), 2u);
  const auto red = Effects("DeathFXRed");
  ASSERT_EQ(red.size(), 1u);
  EXPECT_LT(glm::distance(red.front()->transform().position(), enemyAt), 1e-4f);
  for (engine::GameObject* fx : Effects("DeathFXBlue")) {
    EXPECT_LT(glm::distance(fx->transform().position(), V(kFarX + 0.5f, 0.0f, 4.0f)), 1.0f);
  }
  EXPECT_EQ(Haptics().count(HapticKind::MediumImpact), medium + 1);
}

TEST_F(CloneControllerTest, CastIntoAnObstacleKillsThePlayerCloneAlone) {
  CloneViewController* mine = Player().clones.back();
  PlaceClone(*mine, V(kFarX, 0.0f, 0.0f));
  // A unit box whose near face is 0.25 beyond the sphere's reach at rest.
  ASSERT_NE(ObjectUtils::CreateObstacle(V(kFarX, 0.5f, 2.25f + 0.25f + 0.5f), V(1.0f), V(0.0f)),
            nullptr);
  PlacePlayer(Player().transform().position(), V(0.0f, 0.0f, 60.0f), CharacterState::Idle);
  const std::size_t enemies = MainEnemy().clones.size();
  const std::size_t side = SideEnemy().clones.size();
  const std::size_t medium = Haptics().count(HapticKind::MediumImpact);

  Step();

  EXPECT_EQ(Player().clones.size(), 4u);
  EXPECT_FALSE(InCrowd(Player(), mine));
  EXPECT_FALSE(mine->gameObject().activeSelf());
  EXPECT_EQ(Effects("DeathFXBlue").size(), 1u);
  EXPECT_TRUE(Effects("DeathFXRed").empty());
  EXPECT_EQ(Haptics().count(HapticKind::MediumImpact), medium);
  EXPECT_EQ(MainEnemy().clones.size(), enemies);
  EXPECT_EQ(SideEnemy().clones.size(), side);
}

TEST_F(CloneControllerTest, ClonesBelowTheKillHeightDie) {
  struct Case {
    float y;
    bool dies;
  };
  for (const Case c : {Case{kKillY + 1.0f, false}, Case{kKillY - 1.0f, true}}) {
    SCOPED_TRACE(c.y);
    CloneViewController* clone = Player().clones.front();
    PlaceClone(*clone, V(0.0f, c.y, 0.0f));
    const std::size_t before = Player().clones.size();
    const std::size_t blue = Effects("DeathFXBlue").size();
    const std::size_t haptics = Haptics().totalCount();
    Step();
    EXPECT_EQ(!InCrowd(Player(), clone), c.dies);
    EXPECT_EQ(Player().clones.size(), before - (c.dies ? 1 : 0));
    EXPECT_EQ(Effects("DeathFXBlue").size(), blue + (c.dies ? 1 : 0));
    EXPECT_TRUE(Effects("DeathFXRed").empty());
    EXPECT_EQ(Haptics().totalCount(), haptics);
  }
}

// An enemy clone pushed off the course is removed as well; the player character that falls
// past the kill height stops there instead of falling on.
TEST_F(CloneControllerTest, EnemyClonesAndThePlayerStopFallingAtTheKillHeight) {
  EnterPlayStandingStill();
  CloneViewController* enemy = MainEnemy().clones.front();
  PlaceClone(*enemy, V(0.0f, kKillY - 1.0f, 200.0f));
  const std::size_t enemies = MainEnemy().clones.size();
  Step();
  EXPECT_FALSE(InCrowd(MainEnemy(), enemy));
  EXPECT_EQ(MainEnemy().clones.size(), enemies - 1);
  EXPECT_EQ(Effects("DeathFXRed").size(), 1u);

  const V below(0.0f, kKillY - 2.0f, 70.0f);
  PlacePlayer(below, V(0.0f, -30.0f, 5.0f), CharacterState::Flying);
  Step(3);
  EXPECT_EQ(Player().transform().position(), below);
  EXPECT_EQ(Player().agent().velocity, V(0.0f));
}

// The player misses the course and drops into the gap: its crowd, carried along, falls past
// the kill height and dies out, and the finish check then loses the level.
TEST_F(CloneControllerTest, CrowdFallingIntoAGapIsEmptiedAndTheLevelLost) {
  EnterPlayStandingStill();
  const V over(0.0f, 1.0f, 70.0f);
  PlacePlayer(over, V(0.0f), CharacterState::Flying);
  for (std::size_t i = 0; i < Player().clones.size(); ++i) {
    PlaceClone(*Player().clones[i], over + V(0.3f * static_cast<float>(i), -1.0f, 0.0f));
  }
  int frames = 0;
  while (Session()->state() == SessionState::PLAY && frames < 600) {
    Step();
    ++frames;
    if (!Player().clones.empty()) {
      for (const CloneViewController* clone : Player().clones)
        EXPECT_GE(clone->transform().position().y, kKillY);
    }
  }
  ASSERT_EQ(Session()->state(), SessionState::END_ANIMATION) << "after " << frames << " frames";
  EXPECT_TRUE(Player().clones.empty());
  EXPECT_EQ(Player().GetCharacterState(), CharacterState::Dead);
  EXPECT_FALSE(Session()->isLevelCompleted);
  EXPECT_LT(Player().transform().position().y, kKillY + 5.0f);
  EXPECT_EQ(TopMenu(), "EndGameMenu");
}

// avgPosition is the snapshot's sum (taken before this frame's deaths) over the survivors;
// herdRadius runs from the leader to the crowd's front in the snapshot, never behind z 0.
TEST_F(CloneControllerTest, CrowdSummaryUsesTheSnapshotAndTheSurvivorCount) {
  struct Case {
    const char* name;
    std::vector<V> at;  // one per player clone; the last one meets an obstacle when `kill`
    bool kill;
    float leaderZ;
  };
  const Case cases[] = {
      {"all survive", {V(-1, 0, 1), V(1, 0, 2), V(0, 0, 3), V(2, 0, 7), V(-2, 0, 4)}, false, 2.0f},
      {"the front clone dies",
       {V(-1, 0, 1), V(1, 0, 2), V(0, 0, 3), V(-2, 0, 4), V(kFarX, 0, 9)},
       true,
       2.0f},
      {"the crowd behind z 0",
       {V(-1, 0, -1), V(1, 0, -2), V(0, 0, -3), V(2, 0, -7), V(-2, 0, -4)},
       false,
       3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Player().clones.size(), c.at.size());
    for (std::size_t i = 0; i < c.at.size(); ++i) PlaceClone(*Player().clones[i], c.at[i]);
    engine::GameObject* obstacle =
        c.kill ? ObjectUtils::CreateObstacle(c.at.back() + V(0, 0.5f, 1.0f), V(1.0f), V(0.0f))
               : nullptr;
    PlacePlayer(V(0.0f, 1.0f, c.leaderZ), V(0.0f, 0.0f, c.kill ? 30.0f : 0.0f),
                CharacterState::Idle);

    Step();

    const std::size_t survivors = c.at.size() - (c.kill ? 1 : 0);
    ASSERT_EQ(Player().clones.size(), survivors);
    const V sum = std::accumulate(c.at.begin(), c.at.end(), V(0.0f));
    const V expected = sum / static_cast<float>(survivors);
    EXPECT_LT(glm::distance(Player().avgPosition, expected), 1e-4f);
    float zMax = 0.0f;
    for (const V& p : c.at) zMax = std::max(zMax, p.z);
    EXPECT_FLOAT_EQ(Player().herdRadius, std::abs(zMax - c.leaderZ));

    if (obstacle) obstacle->GetComponent<ViewController>()->Reset();
    // Refill the crowd for the next case.
    while (Player().clones.size() < c.at.size()) {
      engine::GameObject* made =
          ObjectUtils::CreateClones(V(0.0f), V(1.0f), V(0.0f), V(0.0f), true);
      ASSERT_NE(made, nullptr);
      auto* clone = made->GetComponent<CloneViewController>();
      clone->parentCharacter = &Player();
      Player().clones.push_back(clone);
    }
  }
}

TEST_F(CloneControllerTest, EmptyCrowdIsLeftAsItWas) {
  CharacterViewController& side = SideEnemy();
  KeepClones(side, 0);
  const V avg(7.0f, 8.0f, 9.0f);
  side.avgPosition = avg;
  const std::size_t mainCount = MainEnemy().clones.size();
  MainEnemy().avgPosition = V(1000.0f);
  Step(3);
  EXPECT_EQ(side.avgPosition, avg);
  EXPECT_TRUE(side.clones.empty());
  // The crowds on either side are still summarized.
  EXPECT_EQ(Player().clones.size(), 5u);
  EXPECT_EQ(MainEnemy().clones.size(), mainCount);
  EXPECT_LT(glm::distance(MainEnemy().avgPosition, MainEnemy().transform().position()), 5.0f);
}

// The player's own motion this frame (swing plus steering) carries its clones rigidly; the
// enemy crowds stay where they are.
TEST_F(CloneControllerTest, PlayerDisplacementCarriesOnlyThePlayersCrowd) {
  const V swing(0.0f, 0.0f, 3.0f);
  const V steer(2.0f, 0.0f, 0.0f);
  Session()->playerSwingDisplacementLastFrame = swing;  // nothing moves the player behind the menu
  Session()->playerInputDisplacementLastFrame = steer;
  std::vector<V> mine, theirs;
  for (const CloneViewController* c : Player().clones) mine.push_back(c->transform().position());
  for (const CloneViewController* c : MainEnemy().clones)
    theirs.push_back(c->transform().position());
  // The crowd step alone: a whole frame would have the input step clear a displacement that
  // no finger made this frame.
  for (const auto& controller : main_->GetSessionController()->controllers()) {
    if (auto* crowd = dynamic_cast<CloneController*>(controller.get())) crowd->Execute();
  }
  // Flocking adds at most (2 + 1 + 10) x 32 / 60 / 60 ~ 0.12 on top of the carried motion.
  for (std::size_t i = 0; i < mine.size(); ++i) {
    EXPECT_LT(glm::distance(Player().clones[i]->transform().position(), mine[i] + swing + steer),
              0.15f)
        << i;
  }
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    EXPECT_LT(glm::distance(MainEnemy().clones[i]->transform().position(), theirs[i]), 0.5f) << i;
  }
}

// The ground force depends on the player's state, for enemy crowds too: an enemy clone above
// the ground is pulled down hard while the player is grounded, and only drifts toward its
// leader while the player flies.
TEST_F(CloneControllerTest, EnemyCrowdsFeelTheGroundByThePlayersState) {
  struct Case {
    CharacterState player;
    bool grounded;
  };
  for (const Case c : {Case{CharacterState::Idle, true}, Case{CharacterState::Running, true},
                       Case{CharacterState::Battle, true}, Case{CharacterState::Flying, false},
                       Case{CharacterState::Swinging, false}}) {
    SCOPED_TRACE(ToString(c.player));
    CloneViewController& floating = *MainEnemy().clones.front();
    PlaceClone(floating, MainEnemy().transform().position() + V(0.0f, 3.0f, 0.0f));
    PlacePlayer(Player().transform().position(), V(0.0f), c.player);
    Step();
    // Ground: 10 x a force limited to 32, over one frame, about -5.3; seek and separation
    // alone change the velocity by at most (2 + 1) x 32 / 60 = 1.6.
    if (c.grounded) {
      EXPECT_LT(floating.velocity.y, -4.0f);
    } else {
      EXPECT_GT(floating.velocity.y, -1.7f);
    }
  }
}

}  // namespace
}  // namespace controllers_test
