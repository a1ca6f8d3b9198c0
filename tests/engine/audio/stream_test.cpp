// Streamed clips: decoded on the stream worker as they play, heard as the decoded clip would
// be; damaged files give a clean error or silence, never a crash or a leak.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "audio_fixture.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/stream_worker.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;
using audio_test::ContentAt;
using audio_test::MixerTest;
using audio_test::WriteWav;
using engine::AudioClip;
using engine::AudioSource;
using engine::Mixer;

namespace {

const fs::path kFixtures = fs::path(RS_SOURCE_DIR) / "tests/engine/audio/data";

// A content folder of its own for the test, with a stereo WAV at the mixer's rate (no
// conversion: streamed frames must equal decoded ones exactly) whose frames tell where they
// are, and the 44.1 kHz Ogg tone.
class StreamTest : public MixerTest {
 protected:
  static constexpr int kFrames = 30000;

  void SetUp() override {
    root_ = fs::path(RS_BINARY_DIR) / ("test_audio_stream_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Resources/Audio");
    std::vector<double> samples;
    for (int f = 0; f < kFrames; ++f) {
      samples.push_back(std::sin(f * 0.01) * 0.5);
      samples.push_back(static_cast<double>(f) / kFrames - 0.5);
    }
    WriteWav(root_ / "Resources/Audio/marks.wav", 3, 32, 2, Mixer::kSampleRate, samples);
    fs::copy_file(kFixtures / "Resources/Audio/tone.ogg", root_ / "Resources/Audio/tone.ogg",
                  fs::copy_options::overwrite_existing);
    content_ = std::make_unique<ContentAt>(root_);
  }
  void TearDown() override {
    content_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Renders `frames` in blocks the size of a sound card's, letting the worker keep up as a
  // real card's pace would. Commands are applied first, so that the worker sees a jump (play
  // from a time, seek) before it is heard; on a card the first block after a jump to frames
  // not yet decoded is silent.
  std::vector<float> Play(int frames) {
    std::vector<float> out;
    mixer->Render(nullptr, 0);
    for (int done = 0; done < frames; done += 1024) {
      EXPECT_TRUE(engine::StreamWorker::Settle());
      const auto block = Render(std::min(1024, frames - done));
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }

  fs::path root_;
  std::unique_ptr<ContentAt> content_;
};

// The largest difference between two renders.
float Difference(const std::vector<float>& a, const std::vector<float>& b) {
  EXPECT_EQ(a.size(), b.size());
  float worst = 0.f;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  return worst;
}

TEST_F(StreamTest, StreamedVoiceSoundsLikeTheDecodedClip) {
  struct Case {
    const char* path;
    bool loop;
    float startSeconds;
    int frames;
    float tolerance;  // the converter's output does not depend on how it is fed, nearly
  };
  const Case cases[] = {
      {"Audio/marks", false, 0.f, kFrames + 2000, 0.f},
      {"Audio/marks", true, 0.f, 3 * kFrames + 500, 0.f},  // over the loop point twice
      {"Audio/marks", true, 0.5f, kFrames, 0.f},           // started past the middle
      {"Audio/tone", false, 0.f, 14000, 2e-3f},
      {"Audio/tone", true, 0.1f, 30000, 2e-3f},  // the seam: the converter runs on through it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.path << (c.loop ? " looped" : "") << " from " << c.startSeconds << " s");
    const auto decoded = AudioClip::Load(c.path);
    const auto streamed = AudioClip::Stream(c.path);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(streamed);
    EXPECT_TRUE(streamed->streamed());
    EXPECT_EQ(streamed->data(), nullptr);
    EXPECT_EQ(streamed->channels(), decoded->channels());
    EXPECT_EQ(streamed->frequency(), Mixer::kSampleRate);
    EXPECT_EQ(streamed->samples(), decoded->samples()) << "the same length, so voices end alike";

    std::vector<float> outputs[2];
    for (int k = 0; k < 2; ++k) {
      mixer = std::make_unique<Mixer>();
      AudioSource voice(*mixer);
      voice.setClip(k == 0 ? decoded : streamed);
      voice.setLoop(c.loop);
      voice.setTime(c.startSeconds);
      voice.Play();
      outputs[k] = Play(c.frames);
      EXPECT_EQ(voice.isPlaying(), c.loop);
    }
    EXPECT_LE(Difference(outputs[0], outputs[1]), c.tolerance);
  }
}

TEST_F(StreamTest, SeekingAPlayingStreamJumpsToTheNewPlace) {
  const auto decoded = AudioClip::Load("Audio/marks");
  const auto streamed = AudioClip::Stream("Audio/marks");
  std::vector<float> outputs[2];
  for (int k = 0; k < 2; ++k) {
    mixer = std::make_unique<Mixer>();
    AudioSource voice(*mixer);
    voice.setClip(k == 0 ? decoded : streamed);
    voice.Play();
    outputs[k] = Play(8000);
    for (float seconds : {0.05f, 0.4f, 0.1f}) {  // forward, forward, back
      voice.setTime(seconds);
      const auto after = Play(3000);
      outputs[k].insert(outputs[k].end(), after.begin(), after.end());
    }
  }
  EXPECT_EQ(Difference(outputs[0], outputs[1]), 0.f);
}

TEST_F(StreamTest, StreamsArePerVoiceAndNotOneShots) {
  const auto streamed = AudioClip::Stream("Audio/marks");
  EXPECT_EQ(AudioClip::Stream("Audio/marks"), streamed) << "a live clip is shared";
  // Two voices on one clip, half a clip apart, each with a stream of its own.
  std::vector<float> both;
  {
    AudioSource a(*mixer), b(*mixer);
    a.setClip(streamed);
    b.setClip(streamed);
    b.setTime(0.25f);
    a.Play();
    b.Play();
    both = Play(2000);
  }
  mixer = std::make_unique<Mixer>();
  const auto decoded = AudioClip::Load("Audio/marks");
  AudioSource c(*mixer), d(*mixer);
  c.setClip(decoded);
  d.setClip(decoded);
  d.setTime(0.25f);
  c.Play();
  d.Play();
  EXPECT_EQ(Difference(both, Play(2000)), 0.f);

  engine::LogCapture log;
  c.PlayOneShot(streamed);
  EXPECT_TRUE(log.Contains("one-shot"));
  EXPECT_FALSE(c.isPlaying() && c.clip() == streamed);
}

// A prepared track starts on frames decoded before it was given to a voice: the first third
// of a second plays without waiting for the worker, for this voice and for the next.
TEST_F(StreamTest, PreparedStreamStartsOnDecodedFrames) {
  const auto streamed = AudioClip::Stream("Audio/marks");
  const auto decoded = AudioClip::Load("Audio/marks");
  std::vector<float> reference;
  {
    AudioSource voice(*mixer);
    voice.setClip(decoded);
    voice.Play();
    reference = Render(static_cast<int>(engine::AudioStream::kPrimeFrames));
  }
  mixer = std::make_unique<Mixer>();
  mixer->PrepareStream(streamed);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(engine::StreamWorker::Settle());
    AudioSource voice(*mixer);
    voice.setClip(streamed);
    voice.Play();
    std::vector<float> out;
    for (int done = 0; done < engine::AudioStream::kPrimeFrames; done += 1024) {
      const auto block = Render(1024);  // no waiting for the worker
      out.insert(out.end(), block.begin(), block.end());
    }
    EXPECT_EQ(Difference(out, reference), 0.f);
  }
}

// What the clock-driven mix (no sound card) does with a stream: keeps time, decodes nothing.
TEST_F(StreamTest, UnheardStreamKeepsTimeWithoutDecoding) {
  mixer->SetDrive(Mixer::Drive::Clock);
  const auto streamed = AudioClip::Stream("Audio/marks");
  AudioSource voice(*mixer);
  voice.setClip(streamed);
  voice.Play();
  mixer->Render(nullptr, kFrames / 2);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.timeSamples(), kFrames / 2);
  mixer->Render(nullptr, kFrames);
  EXPECT_FALSE(voice.isPlaying()) << "a non-looping stream ends with its clip";
}

// A clip's file with its bytes broken: cut short, or random bytes over a stretch of the
// middle. Loading or streaming it gives a clip or a logged error; a clip plays (silence where
// the data is lost) and ends. Nothing leaks (the sanitizer build checks at exit).
TEST_F(StreamTest, DamagedFilesGiveAnErrorOrSilenceAndLeakNothing) {
  std::ifstream in(kFixtures / "Resources/Audio/tone.ogg", std::ios::binary);
  const std::vector<char> good((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(good.size(), 1000u);
  struct Damage {
    const char* what;
    double keep;      // fraction of the file kept (cut short)
    double from, to;  // fraction of the file overwritten with random bytes
    unsigned seed;
  };
  const Damage damages[] = {
      {"cut in the first page", 0.02, 0, 0, 0},
      {"cut in the headers", 0.1, 0, 0, 0},
      {"cut in half", 0.5, 0, 0, 0},
      {"cut near the end", 0.97, 0, 0, 0},
      {"noise in the middle", 1, 0.4, 0.45, 1},
      {"noise in the middle", 1, 0.5, 0.6, 2},
      {"noise in the middle", 1, 0.3, 0.31, 3},
      {"noise over the headers", 1, 0.01, 0.08, 4},
      {"noise to the end", 1, 0.6, 1.0, 5},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(testing::Message() << d.what << " (seed " << d.seed << ")");
    std::vector<char> bytes(good.begin(), good.begin() + static_cast<long>(good.size() * d.keep));
    std::mt19937 random(d.seed);
    for (auto i = static_cast<std::size_t>(bytes.size() * d.from);
         i < static_cast<std::size_t>(bytes.size() * d.to); ++i) {
      bytes[i] = static_cast<char>(random());
    }
    {
      std::ofstream out(root_ / "Resources/Audio/damaged.ogg", std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    AudioClip::ClearLoadCache();
    for (const bool stream : {false, true}) {
      engine::LogCapture log;
      const auto clip =
          stream ? AudioClip::Stream("Audio/damaged") : AudioClip::Load("Audio/damaged");
      if (!clip) {
        ASSERT_FALSE(log.lines().empty());
        EXPECT_TRUE(log.Contains("\"Audio/damaged\"")) << log.lines().front().text;
        continue;
      }
      mixer = std::make_unique<Mixer>();
      AudioSource voice(*mixer);
      voice.setClip(clip);
      voice.Play();
      // A damaged length may state more than the file holds: a second is enough to hear.
      const int frames = static_cast<int>(std::min<std::int64_t>(clip->samples() + 1024, 48000));
      const auto out = Play(frames);
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
      if (frames > clip->samples()) {
        EXPECT_FALSE(voice.isPlaying());
      }
    }
  }
}

}  // namespace
