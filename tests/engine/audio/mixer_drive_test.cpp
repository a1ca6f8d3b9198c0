// Who drives the mix, and what the mixer holds on to.
#include <atomic>
#include <random>
#include <thread>

#include "audio_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

using audio_test::Constant;
using audio_test::MixerTest;
using engine::AudioSource;
using engine::Mixer;

// A use count of 1 means the test's own variable is the last owner. Each release is checked after
// a Render, which lets the mix move past the clip, and then a Pump, so a clip may outlive its
// replacement, its own end or its voice until both have run.
TEST_F(MixerTest, ClipsAreReleasedOnceTheMixIsDoneWithThem) {
  auto main = Constant(0.1f, 1000);
  auto shot = Constant(0.1f, 100);
  auto replaced = Constant(0.1f, 1000);
  {
    AudioSource voice(*mixer);
    voice.setClip(replaced);
    voice.Play();
    Render(10);
    voice.setClip(main);
    voice.Play();
    voice.PlayOneShot(shot);
    EXPECT_GT(replaced.use_count(), 1) << "the mix may still be reading it";
    Render(10);
    mixer->Pump();
    EXPECT_EQ(replaced.use_count(), 1);
    EXPECT_GT(shot.use_count(), 1);
    // The one-shot has 100 frames and 10 are already rendered, so these 100 carry it past its end.
    Render(100);
    mixer->Pump();
    EXPECT_EQ(shot.use_count(), 1) << "a finished one-shot lets go of its clip";
  }
  EXPECT_GT(main.use_count(), 1) << "a destroyed voice's clip waits for the mix";
  // main still has most of its 1000 frames left, so its release comes from the voice's destruction
  // and not from the clip running out.
  Render(1);
  mixer->Pump();
  EXPECT_EQ(main.use_count(), 1);
}

TEST_F(MixerTest, VoiceSlotsAreReusedAndExhaustionIsSilentNotFatal) {
  std::vector<std::unique_ptr<AudioSource>> voices;
  for (int i = 0; i < Mixer::kMaxVoices; ++i)
    voices.push_back(std::make_unique<AudioSource>(*mixer));
  // Capturing starts once the slots are full, so the line it finds comes from the spare voice.
  engine::LogCapture log;
  AudioSource spare(*mixer);
  spare.setClip(Constant(0.5f, 100));
  spare.Play();
  EXPECT_FALSE(spare.isPlaying());
  EXPECT_TRUE(log.Contains("voices"));
  voices.clear();
  AudioSource again(*mixer);
  again.setClip(Constant(0.5f, 100));
  again.Play();
  EXPECT_TRUE(again.isPlaying());
  // The spare voice is still alive here. Had it sounded too, the two clips would add up to 1.0
  // instead of 0.5.
  const auto out = Render(1);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
}

TEST_F(MixerTest, OneShotPoolRunsOutWithAWarningAndRecovers) {
  AudioSource voice(*mixer);
  auto clip = Constant(0.001f, 10);
  for (int i = 0; i < Mixer::kMaxOneShots; ++i) voice.PlayOneShot(clip);
  engine::LogCapture log;
  voice.PlayOneShot(clip);
  EXPECT_TRUE(log.Contains("one-shots"));
  auto out = Render(1);
  // Equal small levels make the sum a head count: one one-shot more or less would shift it by
  // 0.001, ten times the tolerance.
  EXPECT_NEAR(Left(out, 0), 0.001f * Mixer::kMaxOneShots, 1e-4);
  Render(20);
  voice.PlayOneShot(Constant(0.5f, 10));
  out = Render(1);
  EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
}

// Without a sound card the mix follows the frame clock, so clip ends happen in game frames.
TEST(MixerClock, VoicesEndByTheFrameClock) {
  engine::Runtime::Get().Reset();
  auto mixer = std::make_unique<Mixer>();
  mixer->SetDrive(Mixer::Drive::Clock);
  {
    AudioSource voice(*mixer);
    voice.setClip(Constant(0.5f, Mixer::kSampleRate / 10));  // 0.1 s
    voice.Play();
    // The clip lasts six frames of 1/60 s. After five the voice is at 0.083 s and still plays; the
    // sixth lands right on the end, and a seventh leaves room for rounding.
    for (int frame = 1; frame <= 5; ++frame) {
      engine::Runtime::Get().StepFrame(1.f / 60.f);
      EXPECT_TRUE(voice.isPlaying()) << frame;
      EXPECT_NEAR(voice.time(), frame / 60.f, 1e-4);
    }
    engine::Runtime::Get().StepFrame(1.f / 60.f);
    engine::Runtime::Get().StepFrame(1.f / 60.f);
    EXPECT_FALSE(voice.isPlaying());

    // The game's time scale does not slow sound.
    engine::Time::setTimeScale(0.f);
    voice.Play();
    for (int frame = 0; frame < 7; ++frame) engine::Runtime::Get().StepFrame(1.f / 60.f);
    EXPECT_FALSE(voice.isPlaying());
    engine::Time::setTimeScale(1.f);

    // A reset clock restarts from zero rather than stalling the mix.
    voice.Play();
    // Fourteen steps have run since the first reset and seven follow this one, so a mix that
    // waited for the clock to pass its old reading would still be waiting after them.
    engine::Runtime::Get().Reset();
    for (int frame = 0; frame < 7; ++frame) engine::Runtime::Get().StepFrame(1.f / 60.f);
    EXPECT_FALSE(voice.isPlaying());
  }
  engine::Runtime::Get().Reset();
}

TEST(AudioDevice, HeadlessOrClockStartKeepsTimeWithoutADevice) {
  engine::AudioDevice::Start(/*clockOnly=*/true);
  EXPECT_FALSE(engine::AudioDevice::hasDevice());
  EXPECT_EQ(engine::AudioDevice::MainMixer().drive(), Mixer::Drive::Clock);
  // Laid out from content.
  float db = 1.f;
  EXPECT_TRUE(engine::AudioDevice::MainMixer().GetFloat("musicVol", db));
  EXPECT_EQ(engine::AudioDevice::MainMixer().FindGroup("SFX").path(), "Master/SFX");
  engine::Runtime::Get().Reset();
  AudioSource voice;  // on the main mixer
  // A twentieth of a second is three frames at 60 per second, so four steps pass the end with one
  // to spare.
  voice.setClip(Constant(0.5f, Mixer::kSampleRate / 20));
  voice.Play();
  EXPECT_TRUE(voice.isPlaying());
  for (int frame = 0; frame < 4; ++frame) engine::Runtime::Get().StepFrame(1.f / 60.f);
  EXPECT_FALSE(voice.isPlaying());
}

// The game thread keeps commanding voices while another thread renders, as the sound card's
// callback does. Run under the sanitizers, this catches a clip freed while the mix reads it.
TEST(MixerThreads, CommandsFromTheGameThreadWhileAnotherThreadRenders) {
  auto mixer = std::make_unique<Mixer>();
  mixer->SetDrive(Mixer::Drive::Device);
  std::atomic<bool> stop{false};
  std::atomic<float> peak{0.f};
  std::thread audio([&] {
    std::vector<float> out(512 * 2);
    while (!stop.load()) {
      mixer->Render(out.data(), 512);
      for (float s : out) {
        // This thread is the sole writer of peak, so a separate load and store loses no update.
        if (std::abs(s) > peak.load(std::memory_order_relaxed)) peak.store(std::abs(s));
      }
    }
  });
  std::vector<engine::AudioClipPtr> clips;
  for (int i = 0; i < 8; ++i) clips.push_back(Constant(0.01f * (i + 1), 200 + 300 * i, 1 + i % 2));
  {
    // The fixed seed repeats the same commands on each run; how they interleave with the render
    // thread still varies.
    std::mt19937 rng(7);
    std::vector<std::unique_ptr<AudioSource>> voices;
    for (int step = 0; step < 20000; ++step) {
      const int what = static_cast<int>(rng() % 8);
      // Creating a voice when there are none also keeps the modulo by voices.size() below from
      // dividing by zero.
      if (voices.empty() || what == 0) {
        voices.push_back(std::make_unique<AudioSource>(*mixer));
        continue;
      }
      auto& v = *voices[rng() % voices.size()];
      const auto& clip = clips[rng() % clips.size()];
      switch (what) {
        case 1:
          // Unlike the shared clips, this one has no owner left in the test, so once the voice
          // drops it the mixer's own hold must keep it alive for a render in progress.
          v.setClip(Constant(0.02f, 100 + static_cast<int>(rng() % 500)));
          break;
        case 2:
          v.setClip(clip);
          v.Play();
          break;
        case 3:
          v.PlayOneShot(clip, 0.5f);
          break;
        case 4:
          v.setPitch(0.5f + (rng() % 4) * 0.5f);
          v.setLoop(rng() % 2);
          break;
        case 5:
          v.Stop();
          (void)v.isPlaying();
          break;
        case 6:
          // The erased voice may be the one v refers to, so v must not be used after this.
          voices.erase(voices.begin() + static_cast<long>(rng() % voices.size()));
          break;
        default:
          v.Pause();
          v.UnPause();
          (void)v.time();
          break;
      }
    }
  }
  stop.store(true);
  // The join has to come before the drive changes and this thread renders, or two threads would
  // consume the commands at once.
  audio.join();
  // The game thread may take over as the consumer once the other one has stopped.
  mixer->SetDrive(Mixer::Drive::Manual);
  // A render of zero frames produces no sound but still applies the commands left waiting, so Pump
  // can then let go of the clips.
  mixer->Render(nullptr, 0);
  mixer->Pump();
  // Every voice is gone, so only this test holds the clips now.
  for (const auto& c : clips) EXPECT_EQ(c.use_count(), 1);
  EXPECT_LE(peak.load(), 1.f);
  EXPECT_GT(peak.load(), 0.f);
}
