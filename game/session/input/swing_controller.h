#pragma once
#include <cstdint>

#include "engine/math/math.h"
#include "game/session/i_controller.h"

class CharacterViewController;
class GameData;

// The rope. While the player is hooking it grows up and forward from the centre line at the
// player's height, the player leaning into it, until it is longer than the rope length: then
// it anchors and the player swings. Every clone of the player's crowd draws it from its right
// hand; outside a swing the rope is hidden in the hand. Ropes keep out of the platforms: one
// whose full length would run into a platform is not shot, and one whose line a swing
// carries into a platform slips off.
class SwingController : public IController {
 public:
  explicit SwingController(GameData& gameData);

  void Execute() override;
  void Destroy() override {}

  // The rope's direction: up, turned forward by `hookAngle` degrees about the x axis.
  static engine::Vec3 RopeDirection(float hookAngle);

  GameData* gameData;
  float timeSinceShouldHook = 0.0f;  // seconds the current rope has been growing
  std::uint32_t groundLayerMask = 0;

 private:
  // Whether the straight rope from `from` along `span` crosses a platform on "Ground".
  bool RopeMeetsPlatform(engine::Vec3 from, engine::Vec3 span) const;
  // Rope point 0 at every clone's right hand, point 1 at `tip`.
  static void DrawClonesRopes(const CharacterViewController& player, const engine::Vec3* tip);
};
