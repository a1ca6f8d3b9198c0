/*
 * Plays the game from LateUpdate: each frame it either taps a menu button or gathers the player
 * and the course into a Context and hands that to the running, held or airborne step. These steps
 * ask the planner when to press or let go, and act through BotFinger. The plan, its countdowns and
 * the finger's state stay on the bot between frames, while the Context is built anew during play,
 * so decisions rest on the current course.
 */
#include "game/debug/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "game/debug/autoplay/course_facts.h"
#include "game/debug/autoplay/flight_model.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/input/input_controller.h"
#include "game/session/input/swing_controller.h"
#include "game/session/main.h"
#include "game/session/session_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {

constexpr int kTapRetryFrames = 20;
constexpr int kReplanFrames = 3;
// WhileAirborne uses up the count before it looks again: 6 means a look on every 7th frame, 1 on
// every 2nd. A press or release sets the count back to 0.
constexpr int kAirCheckFrames = 6;
constexpr int kAirRescueFrames = 1;
constexpr float kFrame = 1.0f / 60.0f;

// When to press while running, by what lies ahead.
constexpr float kGapLead = 8.0f;
constexpr float kObstacleLead = 9.0f;
constexpr float kEnemyLead = 2.0f;
constexpr float kLastMomentGap = 2.5f;
constexpr float kLookAhead = 80.0f;
constexpr float kBattleReach = 15.0f;
// A press in the air must beat coasting by this much (coasting is the safer habit).
constexpr float kPressGain = 15.0f;
constexpr float kSteerLimit = 5.5f;

bool IsHeldState(CharacterState s) {
  return s == CharacterState::Jumping || s == CharacterState::Hooking ||
         s == CharacterState::Swinging || s == CharacterState::Flying;
}

// Both ranges must be given low end first. Touching ends count, so 0..1 and 1..2 overlap.
bool Overlaps(float a0, float a1, float b0, float b1) {
  return a0 <= b1 && b0 <= a1;
}

// Null when the object is absent, has no Button or cannot be used right now; the caller simply
// asks again on a later frame.
engine::Button* TappableButton(const char* name) {
  engine::GameObject* object = engine::Scene::Active().Find(name);
  if (!object) return nullptr;
  engine::Button* button = object->GetComponent<engine::Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

// Null when there is no Main, no session controller or no SwingController among its controllers.
// Play then leaves hookTime at its default.
const SwingController* FindRope() {
  Main* main = Main::Instance();
  const SessionController* session = main ? main->GetSessionController() : nullptr;
  if (!session) return nullptr;
  for (const auto& controller : session->controllers()) {
    if (auto* rope = dynamic_cast<const SwingController*>(controller.get())) return rope;
  }
  return nullptr;
}

}  // namespace

// What one frame's decision works from. Members are initialized in the order they are declared,
// and model and planner are built from facts, so facts must stay above them, and model above
// planner.
struct AutoplayBot::Context {
  Context(GameData& data, SessionData& session, PlayerViewController& player,
          const ConfigData& config, CourseProbe& probe, float dt)
      : data(data),
        session(session),
        player(player),
        config(config),
        facts(CourseFacts::Survey(session)),
        model(config, probe, facts.finishZ, facts.killY, dt),
        planner(model, probe, facts) {}

  GameData& data;
  SessionData& session;
  PlayerViewController& player;
  const ConfigData& config;
  CourseFacts facts;
  FlightModel model;
  ReleasePlanner planner;
  FlightState now;
};

AutoplayBot* AutoplayBot::Launch() {
  engine::GameObject* object = engine::Scene::Active().CreateObject("AutoplayBot");
  engine::GameObject::KeepAcrossScenes(object);
  return object->AddComponent<AutoplayBot>();
}

void AutoplayBot::LateUpdate() {
  if (tapCooldown_ > 0) --tapCooldown_;
  Main* main = Main::Instance();
  SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  if (!session) {
    // Runs once, on the first frame without a session; inSession_ keeps later frames from clearing
    // the probe again.
    if (inSession_) {
      // The level is gone, and its ground with it.
      probe_.Reset();
      Release();
      inSession_ = false;
    }
    return;
  }
  inSession_ = true;

  switch (session->state()) {
    case SessionState::START:
      Release();
      TapWhenReady("StartButton", journal_.startTaps);
      return;
    case SessionState::END_ANIMATION:
      Release();
      TapWhenReady(session->isLevelCompleted ? "NextButton" : "RetryButton", journal_.continueTaps);
      return;
    case SessionState::END:
      return;
    case SessionState::COUNTDOWN:
    case SessionState::PLAY:
      break;
  }
  if (!session->isPlayable || session->isPaused) {
    Release();
    return;
  }
  Play(main->GetGameData(), *session);
}

// Sends a named button event instead of a finger touch. The counter grows only when a tap is
// really sent, and the cooldown, shared by all the buttons, keeps taps at least kTapRetryFrames
// frames apart.
void AutoplayBot::TapWhenReady(const char* buttonName, int& counter) {
  if (tapCooldown_ > 0 || !TappableButton(buttonName)) return;
  engine::InputScriptEntry tap;
  tap.type = engine::InputScriptEntry::Type::Button;
  tap.name = buttonName;
  engine::Input::Inject(tap);
  ++counter;
  tapCooldown_ = kTapRetryFrames;
}

void AutoplayBot::Play(GameData& data, SessionData& session) {
  PlayerViewController* player = session.player;
  if (!player || !data.configData()) return;
  const ConfigData& config = *data.configData();
  // A delta of zero or less is replaced by 1/60 s, so the flight model gets a positive time step.
  const float dt = engine::Time::deltaTime() > 0.0f ? engine::Time::deltaTime() : kFrame;

  Context c(data, session, *player, config, probe_, dt);
  FlightState& s = c.now;
  s.position = player->agent().position;
  s.velocity = player->agent().velocity;
  s.state = player->GetCharacterState();
  s.hookPoint = session.hookPoint;
  s.touchDown = session.touchDown;
  s.crossedFinish = session.hasCrossedFinishLine;
  if (const SwingController* rope = FindRope()) s.hookTime = rope->timeSinceShouldHook;

  if (finger_.down() && !session.touchDown) Release();  // the game did not take the press
  switch (s.state) {
    case CharacterState::Running:
      if (finger_.down()) {
        Release();  // held through a landing: letting go on the ground does nothing
        return;
      }
      WhileRunning(c);
      return;
    case CharacterState::Battle:
    case CharacterState::Dead:
    case CharacterState::Finished:
    case CharacterState::Idle:
      Release();
      return;
    default:
      break;
  }
  if (finger_.down() && IsHeldState(s.state)) {
    WhileHeld(c);
  } else {
    WhileAirborne(c);
  }
}

// Measures how far ahead the next gap, obstacle and enemy lie, and presses once one of them is
// within its lead and either the planner finds a good flight or there is no room left to wait.
// Obstacle and enemy start at kLookAhead, which stands for nothing near.
void AutoplayBot::WhileRunning(Context& c) {
  const engine::Vec3 p = c.now.position;
  const float w = c.facts.crowdHalfWidth;

  const float gap = probe_.GapAhead(p.x, p.z, kLookAhead);
  float obstacle = kLookAhead;
  for (const CourseFacts::Box& b : c.facts.obstacles) {
    // Front is the side the player reaches first and back the far side, so a box the player is
    // still passing is kept.
    if (b.back() < p.z || b.front() - p.z > kLookAhead) continue;
    if (b.center.y - b.extents.y > p.y + 2.0f) continue;  // overhead
    // The lane is the crowd's width plus 0.3 on each side: a half width of 1 at x = 0 gives -1.3
    // to 1.3.
    if (!Overlaps(p.x - w - 0.3f, p.x + w + 0.3f, b.center.x - b.extents.x,
                  b.center.x + b.extents.x)) {
      continue;
    }
    // The front of the crowd gets there first.
    obstacle = std::min(obstacle, std::max(0.0f, b.front() - p.z - c.facts.crowdFront));
  }
  float enemy = kLookAhead;
  for (const CourseFacts::Enemy& e : c.facts.enemies) {
    // The main enemy is left out, so coming close to it does not by itself bring a press.
    if (e.main || e.clones == 0) continue;
    const float dx = std::abs(e.position.x - p.x);
    if (dx >= kBattleReach) continue;
    // Distance to where a straight run enters a circle of radius kBattleReach around the enemy.
    // With dx = 9 the half chord is sqrt(225 - 81) = 12, so an enemy 30 ahead counts as 18 away.
    // The check above keeps the root's argument positive.
    const float reach = std::sqrt(kBattleReach * kBattleReach - dx * dx);
    const float d = e.position.z - reach - p.z;
    if (e.position.z > p.z) enemy = std::min(enemy, std::max(0.0f, d));
  }

  const bool need = gap <= kGapLead || obstacle <= kObstacleLead || enemy <= kEnemyLead;
  if (!need) return;
  const float danger = std::min({gap, obstacle, enemy});
  // A ring standing in the lane before the danger is worth running through first.
  for (const CourseFacts::Ring& r : c.facts.rings) {
    if (r.box.center.y - r.box.extents.y > p.y + 1.5f) continue;
    if (!Overlaps(p.x - 0.5f * w, p.x + 0.5f * w, r.box.center.x - r.box.extents.x,
                  r.box.center.x + r.box.extents.x)) {
      continue;
    }
    // Waits only if the ring's far side comes more than 1 unit before the danger: with danger at
    // 8, a far side 6 ahead holds the press back and one 7.5 ahead does not. At 1.5 or closer no
    // ring delays the press.
    if (r.box.back() > p.z && r.box.back() - p.z < danger - 1.0f && danger > 1.5f) return;
  }
  const ReleasePlanner::Plan plan = c.planner.PlanPress(c.now);
  // This close, a press without a good plan is preferred to running on. The invalid plan is stored
  // too, and WhileHeld looks for a better one.
  const bool lastMoment = gap <= kLastMomentGap || obstacle <= 1.0f || enemy <= 0.5f;
  if (plan.valid() || lastMoment) {
    plan_ = plan;
    replanIn_ = kReplanFrames;
    Press(c);
  }
}

// Between plans the release count runs down one per frame. A plan with releaseIn 10 is followed at
// 9, 8 and 7, then made anew on the fourth frame. Once the release is kReplanFrames or fewer away,
// the plan is made anew every frame, so the moment of letting go rests on fresh numbers.
void AutoplayBot::WhileHeld(Context& c) {
  if (replanIn_ <= 0 || plan_.releaseIn <= kReplanFrames) {
    plan_ = c.planner.PlanHeld(c.now);
    replanIn_ = kReplanFrames;
  } else {
    --replanIn_;
    if (plan_.releaseIn > 0) --plan_.releaseIn;
  }

  // Without a valid plan the finger stays down through jumping, hooking and swinging, and is
  // lifted only when flying.
  if (plan_.valid() ? plan_.releaseIn == 0 : c.now.state == CharacterState::Flying) {
    // Let go now; with no good landing at all, let go in the air and try a new rope.
    Release();
    return;
  }

  // Line up with the next ring the ride passes, else with where it lands.
  float aim = plan_.outcome.aimX;
  float nearest = 1e9f;
  // Bit i of the outcome stands for facts.rings[i]. The mask has 64 bits, so the bound keeps the
  // shift in range and later rings are not steered for.
  for (std::size_t i = 0; i < c.facts.rings.size() && i < 64; ++i) {
    if (!(plan_.outcome.rings & (std::uint64_t{1} << i))) continue;
    const CourseFacts::Ring& r = c.facts.rings[i];
    if (r.box.center.z > c.now.position.z && r.box.center.z < nearest) {
      nearest = r.box.center.z;
      aim = r.box.center.x;
    }
  }
  Steer(c, aim);
}

void AutoplayBot::WhileAirborne(Context& c) {
  if (airCheckIn_ > 0) {
    --airCheckIn_;
    return;
  }
  // A good flight is looked at now and then; one that falls short, often.
  const ReleasePlanner::Outcome coast = c.planner.Coast(c.now);
  // A score at or below half of kInvalid is treated as a failed flight.
  const bool coastValid = coast.score > ReleasePlanner::kInvalid * 0.5f;
  airCheckIn_ = coastValid ? kAirCheckFrames : kAirRescueFrames;
  const ReleasePlanner::Plan press = c.planner.PlanPress(c.now);
  // With a good coast scoring 40, a press must score above 55; with a failed coast, any better
  // score will do.
  const float gain = coastValid ? kPressGain : 0.0f;
  if (press.outcome.score > coast.score + gain) {
    plan_ = press;
    replanIn_ = kReplanFrames;
    Press(c);
  }
}

void AutoplayBot::Steer(Context& c, float targetX) {
  const ConfigData& config = c.config;
  const float x = c.now.position.x;
  const float target = std::clamp(targetX, -kSteerLimit, kSteerLimit);
  // One frame moves blend x rope x sin(theta); theta grows linearly with the drag.
  const float reach = InputController::kSteerBlend * config.swingRopeHeight;
  const float maxTheta = config.swingTheta * engine::kDeg2Rad;
  const float move =
      std::clamp(target - x, -reach * std::sin(maxTheta), reach * std::sin(maxTheta));
  if (std::abs(move) < 1e-3f) return;
  // Works the steering formula backwards: asin gives the angle for the wished move, and the
  // angle's share of swingTheta gives the same share of slideWidth, so half the angle is half the
  // drag. The clamp of move to what swingTheta allows comes first and keeps asin's argument in
  // range.
  const float theta = std::asin(move / reach) * engine::kRad2Deg;
  const float pixels = std::clamp(theta * config.slideWidth / config.swingTheta, -config.slideWidth,
                                  config.slideWidth);
  finger_.MoveBy(pixels);
}

void AutoplayBot::Press(Context& c) {
  // Where the finger goes down leaves room to drag both ways across the course.
  const ConfigData& config = c.config;
  const float w = static_cast<float>(std::max(1, engine::Input::screenWidth()));
  const float unitsPerPixel = InputController::kSteerBlend * config.swingRopeHeight *
                              std::sin(config.swingTheta * engine::kDeg2Rad) / config.slideWidth;
  // Puts the finger as far from the middle as the player is, in pixels: at x = 2 with 0.02 units
  // per pixel it goes down 100 pixels right of centre. The clamp then keeps it within 150 to 850
  // on a screen 1000 wide.
  const float x = w * 0.5f + c.now.position.x / unitsPerPixel;
  finger_.Press(engine::Vec2(std::clamp(x, 0.15f * w, 0.85f * w), 0.0f));
  ++journal_.presses;
  airCheckIn_ = 0;
}

// Does nothing while the finger is up, so callers may ask for it on every frame and the journal
// still counts real lifts only.
void AutoplayBot::Release() {
  if (!finger_.down()) return;
  finger_.Release();
  ++journal_.releases;
  // Lets the flight that follows be judged at once instead of waiting out an old count.
  airCheckIn_ = 0;
}
