#pragma once
#include <string>

#include "engine/core/component.h"

// Holds the music below full scale (headroom for the effects) and ducks it further while the
// game is paused, unfocused or minimised, gliding between the two levels in real time.
class MusicDuck : public engine::Component {
 public:
  // Editor-set: the exposed mixer parameter of the music's own bus, and its levels in dB.
  std::string parameter = "musicBedVol";
  float normalDecibels = -6.0f;
  float duckedDecibels = -20.0f;
  float glideSeconds = 0.3f;

  bool ducked() const { return appPaused_ || sessionPaused_; }
  float currentDecibels() const { return current_; }

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  const char* typeName() const override { return "MusicDuck"; }

 private:
  void Apply();
  float current_ = 0.0f;
  bool appPaused_ = false;
  bool sessionPaused_ = false;
};
