// The frame loop poses crowds on worker threads: results must match the one-at-a-time path
// exactly, whatever the number of workers, and bodies that go away are let go safely.
#include <vector>

#include "anim_fixture.h"
#include "engine/core/log.h"
#include "engine/jobs/parallel.h"
#include "engine/render/mesh_renderer.h"

namespace rs_test {
namespace {

// Poses crowds of model characters through the frame loop and checks that the route taken does not
// show in the result. RunCrowd builds the same crowd on either route, using a do-nothing state
// listener to hold animators on the main thread, and returns the part rotations for an exact
// comparison. The other tests cover bodies that vanish between frames and listeners that change
// other characters within a frame. The worker count is set on Jobs, not on the fixture, so
// TearDown puts it back after every test.
class CrowdStepTest : public AnimTest {
 protected:
  void TearDown() override {
    // One test sets the count to 1, and without this line that would carry over into later tests.
    engine::Jobs::SetWorkerCount(0);
    AnimTest::TearDown();
  }
  // Part rotations of every clone after a few frames of mixed states, IK goals included.
  std::vector<engine::Quat> RunCrowd(bool serial) {
    // Clears out the crowd of the previous run, so each run starts from the same empty runtime.
    engine::Runtime::Get().Reset();
    const char* triggers[] = {"Run", "Swing", "Fly", "Dance", "Jump"};
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 150; ++i) {
      engine::GameObject* g = MakeCharacter(Body::Model, "Clone");
      // Places the clones on a grid ten wide, using the integer quotient for the row: clone 37
      // stands at x 7, z 3.
      g->transform().setPosition(
          engine::Vec3(static_cast<float>(i % 10), 0, static_cast<float>(i / 10)));
      auto* animator = g->GetComponent<engine::Animator>();
      // A listener keeps an animator on the main thread.
      if (serial)
        animator->AddStateEnterListener(
            [](engine::Animator&, int, const engine::AnimatorState&) {});
      animator->SetTrigger(triggers[i % 5]);
      // Speeds run from 0.5 to 1.99, so clones that share a trigger still show different moments
      // of the clip.
      animator->speed = 0.5f + 0.01f * static_cast<float>(i);
      if (i % 3 == 0) {
        // The goal is a world position, hence the clone's own position is added. Every third clone
        // has one, 50 of the 150.
        animator->SetIKPosition(engine::AvatarIKGoal::RightHand,
                                g->transform().position() + engine::Vec3(0.4f, 2, 0.3f));
        animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 0.8f);
      }
      renderers.push_back(g->GetComponent<engine::MeshRenderer>());
    }
    StepFrames(25);
    std::vector<engine::Quat> out;
    for (auto* r : renderers) {
      // Goes clone by clone and part by part, so the same index means the same part of the same
      // clone in every run.
      for (int p = 0; p < r->partCount(); ++p) out.push_back(r->partLocalRotation(p));
    }
    return out;
  }
};

TEST_F(CrowdStepTest, WorkerPathMatchesMainThreadPathExactly) {
  const auto serial = RunCrowd(true);
  const auto parallel = RunCrowd(false);
  // Stays in force until TearDown, so it comes after the run that uses the default count.
  engine::Jobs::SetWorkerCount(1);
  const auto oneWorker = RunCrowd(false);
  ASSERT_EQ(serial.size(), parallel.size());
  std::size_t differing = 0, moved = 0;
  for (std::size_t i = 0; i < serial.size(); ++i) {
    // Each comparison adds 0 or 1. The quaternions are compared exactly, with no tolerance, so
    // even a rounding difference between the routes counts.
    differing += serial[i] != parallel[i] || parallel[i] != oneWorker[i];
    // Counts parts turned more than a degree from rest. Without it, three crowds that were never
    // posed would match perfectly.
    moved += AngleDeg(parallel[i], engine::Identity()) > 1.0f;
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(moved, serial.size() / 2) << "the crowd really was posed";
}

// One character loses its renderer and another has its mesh replaced, while a third stays whole to
// show that the others do not disturb it.
TEST_F(CrowdStepTest, BodyThatGoesAwayIsLetGoWithAWarning) {
  engine::GameObject* keep = MakeCharacter(Body::Model, "Keeper");
  engine::GameObject* lose = MakeCharacter(Body::Model, "Loser");
  engine::GameObject* swap = MakeCharacter(Body::Model, "Swapper");
  // Lets the rigs bind and pose their bodies before those bodies are taken away.
  StepFrames(2);
  engine::LogCapture logs;
  engine::GameObject::Destroy(lose->GetComponent<engine::MeshRenderer>());
  swap->GetComponent<engine::MeshRenderer>()->SetMesh("Box");
  keep->GetComponent<engine::Animator>()->SetTrigger("Swing");
  StepFrames(20);
  EXPECT_TRUE(logs.Contains("CharacterRig on 'Loser': its body is gone"));
  EXPECT_TRUE(logs.Contains("CharacterRig on 'Swapper': its body is gone"));
  // The rig lets go of its body but remains on the object as a component.
  EXPECT_FALSE(lose->GetComponent<engine::CharacterRig>()->bound());
  EXPECT_FALSE(swap->GetComponent<engine::CharacterRig>()->bound());
  EXPECT_TRUE(keep->GetComponent<engine::Animator>()->IsInState("Swing"));
  EXPECT_TRUE(lose->GetComponent<engine::Animator>()->IsInState("Idle"))
      << "the state machine runs on";
}

// Animators with listeners step first, on the main thread, and their listeners may change
// clones that were to step on workers: what they set must show as if set before the frame.
TEST_F(CrowdStepTest, ChangesMadeByListenersEarlierInTheFrameAreHonoured) {
  engine::Animator* leader = MakeCharacter(Body::Model, "Leader")->GetComponent<engine::Animator>();
  engine::GameObject* aimed = MakeCharacter(Body::Model, "Aimed");
  engine::GameObject* reference = MakeCharacter(Body::Model, "Reference");
  engine::GameObject* plain = MakeCharacter(Body::Model, "Plain");
  engine::Animator* listened =
      MakeCharacter(Body::Model, "Listened")->GetComponent<engine::Animator>();
  // One world-space goal for both the aimed and the reference character, so their hands can be
  // compared directly.
  const engine::Vec3 goal(0.8f, 2.4f, 0.6f);
  auto aim = [&](engine::GameObject* g) {
    auto* a = g->GetComponent<engine::Animator>();
    a->SetIKPosition(engine::AvatarIKGoal::RightHand, goal);
    a->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 1.0f);
  };
  bool entered = false;
  // Within one frame this aims another clone, gives a listener to an animator that had none, and
  // fires that animator's trigger.
  leader->AddStateEnterListener([&](engine::Animator&, int, const engine::AnimatorState&) {
    aim(aimed);
    listened->AddStateEnterListener(
        [&](engine::Animator&, int, const engine::AnimatorState&) { entered = true; });
    listened->SetTrigger("Swing");
  });
  StepFrames(2);
  // The reference gets its goal before the frame begins, while the aimed clone gets the same goal
  // from the leader's listener during that frame.
  aim(reference);
  leader->SetTrigger("Run");
  StepFrames(1);
  EXPECT_TRUE(entered) << "the new listener heard the swing start in the same frame";
  EXPECT_TRUE(listened->IsInTransition());
  auto hand = [](engine::GameObject* g) {
    return g->GetComponent<engine::CharacterRig>()->BoneWorldPosition(engine::Bone::HandR);
  };
  // Exact equality: a goal set in the middle of the frame must give the very pose of one set
  // beforehand. The plain character below proves that the goal had an effect at all.
  EXPECT_EQ(hand(aimed), hand(reference));
  EXPECT_GT(engine::Distance(hand(aimed), hand(plain)), 0.05f) << "the goal did bend the arm";
}

}  // namespace
}  // namespace rs_test
