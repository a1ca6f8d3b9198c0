/*
 * Support shared by the input tests: it brings the engine's static state to a known start, steps
 * frames by hand, records finger events as text and builds SDL events. Journal lines begin with
 * the frame count, so comparing one list checks timing and order together. The event builders only
 * return a filled event; delivering it is up to the test.
 */
#pragma once
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

// A fresh runtime and input per test, on a 400 x 800 screen with multi-touch on.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both are reached through static access, so state would otherwise carry over between tests.
    // The screen size and multi-touch follow the resets so that these values are the ones a test
    // starts with.
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(400, 800);
    engine::Application::setMultiTouchEnabled(true);
  }
  void TearDown() override {
    engine::Application::setMultiTouchEnabled(true);
    engine::Input::Reset();
    engine::Runtime::Get().Reset();
  }
  void Step(int frames = 1) {
    // A frame lasts a fixed 1/60 s, independent of real time; zero or fewer frames does nothing.
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
};

// Writes every finger event it hears as "<frame> <down|update|up> <index> <x>,<y>".
class FingerJournal {
 public:
  // The listeners are bound to this object, so it must stay alive and in place while frames can
  // still deliver events.
  void Listen() {
    engine::Input::AddListener(engine::FingerPhase::Down, {this, &FingerJournal::Down});
    engine::Input::AddListener(engine::FingerPhase::Update, {this, &FingerJournal::Update});
    engine::Input::AddListener(engine::FingerPhase::Up, {this, &FingerJournal::Up});
  }
  void Down(const engine::Finger& f) { Note("down", f); }
  void Update(const engine::Finger& f) { Note("update", f); }
  void Up(const engine::Finger& f) { Note("up", f); }

  std::vector<std::string> lines;
  std::vector<engine::Finger> fingers;

 private:
  void Note(const char* what, const engine::Finger& f) {
    // The casts drop the fraction, so x = 130.9 is written as 130; exact positions are in fingers,
    // at the same index.
    lines.push_back(std::to_string(engine::Time::frameCount()) + " " + what + " " +
                    std::to_string(f.index) + " " +
                    std::to_string(static_cast<int>(f.screenPosition.x)) + "," +
                    std::to_string(static_cast<int>(f.screenPosition.y)));
    fingers.push_back(f);
  }
};

// SDL gives touch positions as fractions of the window, not pixels: nx = 0.25 on the 400-wide
// screen is x = 100.
inline SDL_Event TouchEvent(Uint32 type, SDL_FingerID finger, float nx, float ny,
                            SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}

// Unlike touches, positions here are in pixels. Passing SDL_TOUCH_MOUSEID as which imitates a
// mouse event that SDL makes from a touch.
inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0,
                             Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Only the keycode is filled in; the scancode stays zero, which is SDL_SCANCODE_UNKNOWN.
inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}
