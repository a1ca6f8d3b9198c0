/*
 * Turns changes in the session into sounds by comparing each frame with values remembered from the
 * frame before. Update first replaces those values through Forget when the session pointer has
 * changed, then lets Watch compare, so the state a session is first seen in makes no sound by
 * itself. Inside Watch each remembered value is written only after the comparisons that read it;
 * moving such a write up would silence its sound. Button clicks take a separate path, through a
 * listener held while the component is enabled.
 */
#include "game/session/feedback/action_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/services/audio/audio_service.h"
#include "game/services/audio/sound_clips.h"
#include "game/services/core/service_locator.h"
#include "game/services/persistence/persistence.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {
// Voices are reused by pitch: a few fixed pitches keep the voice list short.
constexpr float kPopPitches[] = {0.94f, 1.0f, 1.06f};
}  // namespace

// Two semitones per step of the streak, capped at six steps, which is one octave. A streak of 0
// gives 1.0, 3 gives 2^(6/12), about 1.41, and 6 or more gives 2.0.
float ActionSounds::RingPitch(int streak) {
  const int steps = std::clamp(streak, 0, 6);
  return std::pow(2.0f, static_cast<float>(steps) * 2.0f / 12.0f);
}

// The value picks a base figure from 0 to 3 and every three rings of streak lift it by one, held
// at 3. A ring of 10 at streak 3 gives 1 + 1 = 2; a ring of 50 is at the top already.
int ActionSounds::RingFigure(std::int32_t value, int streak) {
  int figure = value >= 50 ? 3 : value >= 20 ? 2 : value >= 10 ? 1 : 0;
  return std::min(3, figure + streak / 3);
}

float ActionSounds::LossLevel(int lost) {
  // Returns before the logarithm, which has no finite value at zero. Beyond that each doubling
  // adds 0.15: 1 loss gives 0.5, 2 give 0.65, 4 give 0.8, and from 11 on the result is held at 1.
  if (lost <= 0) return 0.0f;
  // One loss sounds at half level; a crowd falling at once tops out at full.
  return std::min(1.0f, 0.5f + 0.15f * std::log2(static_cast<float>(lost)));
}

void ActionSounds::OnEnable() {
  engine::Button::anyClick.AddListener(
      engine::Callback<void(engine::Button&)>(this, &ActionSounds::OnAnyClick));
}

void ActionSounds::OnDisable() {
  // Builds an equal callback, same object and same method, to name the listener added in OnEnable.
  engine::Button::anyClick.RemoveListener(
      engine::Callback<void(engine::Button&)>(this, &ActionSounds::OnAnyClick));
}

void ActionSounds::OnAnyClick(engine::Button& /*button*/) {
  Play(SoundClips::kButton, uiVolume);
}

void ActionSounds::Play(std::string_view clip, float volume, float pitch) {
  // Without a registered audio service the sound is dropped silently, so a caller need not check
  // first.
  if (!ServiceLocator::HasService<AudioService>()) return;
  ServiceLocator::GetService<AudioService>().PlayEffect(clip, volume, pitch);
}

// Takes the given session's present state as the new baseline, or neutral values when it is null.
// Crowd counts and ring flags are only cleared here; Watch fills them again on its next pass
// without sounding them.
void ActionSounds::Forget(const SessionData* session) {
  session_ = session;
  lastState_ = session ? session->state() : SessionState::START;
  lastPlayerState_ =
      session && session->player ? session->player->GetCharacterState() : CharacterState::Idle;
  lastTouch_ = session && session->touchDown;
  lastCrossed_ = session && session->hasCrossedFinishLine;
  lastCrowds_.clear();
  ringsTaken_.clear();
  pendingLosses_ = 0;
  streak_ = 0;
}

void ActionSounds::Update() {
  Main* main = Main::Instance();
  SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  // Must come before Watch, which would otherwise compare the new session with the counts and
  // flags of the old one.
  if (session != session_) Forget(session);
  if (session) Watch(*session);
}

void ActionSounds::Watch(SessionData& session) {
  const float now = engine::Time::time();
  const SessionState state = session.state();
  const bool playing = state == SessionState::PLAY;
  PlayerViewController* player = session.player;

  // The rope: pressed, anchored, let go.
  if (playing && player) {
    const CharacterState ps = player->GetCharacterState();
    if (session.touchDown && !lastTouch_) Play(SoundClips::kRopeShot, ropeVolume);
    if (ps == CharacterState::Swinging && lastPlayerState_ != CharacterState::Swinging) {
      Play(SoundClips::kRopeAnchor, ropeVolume);
    }
    if (ps == CharacterState::Flying && lastPlayerState_ == CharacterState::Swinging) {
      Play(SoundClips::kRopeRelease, ropeVolume * 0.8f);
    }
  }
  // Updated outside PLAY as well, so a change of state made before play starts is not sounded
  // late. The touch below follows the same rule: a finger already down when play begins fires no
  // rope shot.
  if (player) lastPlayerState_ = player->GetCharacterState();
  lastTouch_ = session.touchDown;

  // Rings: each sounds once, when it multiplies.
  ringsTaken_.resize(session.multipliers.size(), true);
  for (std::size_t i = 0; i < session.multipliers.size(); ++i) {
    const MultiplierViewController* ring = session.multipliers[i];
    const bool taken = ring && ring->hasMultiplied;
    if (taken && !ringsTaken_[i] && playing) {
      // The gap is measured from the previous ring, not from the first of the run, so a streak
      // lasts as long as rings keep coming. With a window of 1.5, rings at 0, 1 and 2 seconds have
      // streaks 0, 1 and 2, and one at 4 seconds starts again at 0.
      streak_ = now - lastRingTime_ <= streakWindow ? streak_ + 1 : 0;
      lastRingTime_ = now;
      ServiceLocator::GetService<AudioService>().PlayEffectFromGroup(
          SoundClips::kRingGroup, RingFigure(ring->multiplierValue, streak_), ringVolume,
          RingPitch(streak_));
    }
    // Stored even when nothing sounded, so a ring taken outside PLAY stays silent afterwards.
    // Entries added by the resize above start as taken, which keeps a ring that had multiplied
    // before it was first seen quiet.
    ringsTaken_[i] = taken;
  }

  // Clone losses, of every crowd, gathered into one pop per interval.
  const std::size_t crowds = session.characters.size();
  // A count of -1 means nothing to compare with yet. When the number of crowds changes the indices
  // may name other crowds, so all counts start afresh instead of reading the difference as losses.
  if (lastCrowds_.size() != crowds) lastCrowds_.assign(crowds, -1);
  for (std::size_t i = 0; i < crowds; ++i) {
    const CharacterViewController* c = session.characters[i];
    const int count = c ? static_cast<int>(c->clones.size()) : 0;
    if (lastCrowds_[i] >= 0 && count < lastCrowds_[i] && state != SessionState::START) {
      pendingLosses_ += lastCrowds_[i] - count;
    }
    lastCrowds_[i] = count;
  }
  // Losses inside the interval wait and add up. With 0.07 seconds, one loss at 0 sounds at once,
  // while three more at 0.03 wait for the first frame at or after 0.07 and sound as one pop at
  // LossLevel(3), about 0.74.
  if (pendingLosses_ > 0 && now - lastLossTime_ >= lossInterval) {
    // The divisor must equal the number of entries in kPopPitches, as the result indexes it
    // directly.
    const auto pick = static_cast<std::size_t>(engine::Time::frameCount() % 3);
    Play(SoundClips::kClonePop, lossVolume * LossLevel(pendingLosses_), kPopPitches[pick]);
    pendingLosses_ = 0;
    lastLossTime_ = now;
  }

  // The final fight.
  if (session.hasCrossedFinishLine && !lastCrossed_) Play(SoundClips::kBattleStart, jingleVolume);
  lastCrossed_ = session.hasCrossedFinishLine;

  // The outcome, once.
  if (state == SessionState::END_ANIMATION && lastState_ != SessionState::END_ANIMATION) {
    if (session.isLevelCompleted) {
      const int left = player ? static_cast<int>(player->clones.size()) : 0;
      auto& store = ServiceLocator::GetService<Persistence>();
      // Only a strictly larger crowd is a new best; equalling the record plays the ordinary win
      // sound, and so does a win with no clones left.
      if (left > store.Get(kBestCrowdKey, 0)) {
        store.Set(kBestCrowdKey, left, false);
        Play(SoundClips::kNewBest, jingleVolume);
      } else {
        Play(SoundClips::kWin, jingleVolume);
      }
    } else {
      Play(SoundClips::kLose, jingleVolume);
    }
  }
  lastState_ = state;
}
