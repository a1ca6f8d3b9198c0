// Clips from content files and from memory.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio_fixture.h"
#include "engine/audio/mixer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;
using audio_test::ContentAt;
using audio_test::WriteWav;
using engine::AudioClip;

namespace {
// The content root, not the audio folder itself: Load looks below its Resources folder and finds
// the file extension on its own.
const fs::path kFixtures = fs::path(RS_SOURCE_DIR) / "tests/engine/audio/data";
}  // namespace

// Written at the mixer's rate, so the samples arrive unconverted.
TEST(ClipLoad, WavSampleFormatsAreConvertedToFloat) {
  // The process id in the folder name keeps test processes that run at the same time from writing
  // over each other's files.
  const fs::path root =
      fs::path(RS_BINARY_DIR) / ("test_audio_content_" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources/Audio");
  ContentAt content(root);
  const std::vector<double> mono = {0.0, 0.5, -0.5, 0.25};
  const std::vector<double> stereo = {0.5, -0.5, 0.25, -0.25};
  struct Case {
    const char* name;
    int format, bits, channels;
    const std::vector<double>* samples;
    float tolerance;
  };
  // The tolerances follow the step size of each format. One 8-bit step is about 0.008, hence 0.01,
  // while the float values used here are exact in binary and need none beyond the small margin
  // added in the comparison.
  const Case cases[] = {{"pcm8", 1, 8, 1, &mono, 0.01f},
                        {"pcm16", 1, 16, 1, &mono, 1e-4f},
                        {"pcm24", 1, 24, 2, &stereo, 1e-5f},
                        {"float32", 3, 32, 2, &stereo, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWav(root / "Resources/Audio" / (std::string(c.name) + ".wav"), c.format, c.bits,
             c.channels, engine::Mixer::kSampleRate, *c.samples);
    auto clip = AudioClip::Load(std::string("Audio/") + c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), std::string("Audio/") + c.name);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), engine::Mixer::kSampleRate);
    // samples() counts frames, not single values: the four stereo values make two frames, so the
    // count is multiplied by the channels.
    ASSERT_EQ(clip->samples() * c.channels, static_cast<std::int64_t>(c.samples->size()));
    for (std::size_t i = 0; i < c.samples->size(); ++i) {
      EXPECT_NEAR(clip->data()[i], (*c.samples)[i], c.tolerance + 1e-6) << i;
    }
  }
}

TEST(ClipLoad, MoreThanTwoChannelsAreMixedDownToStereo) {
  const fs::path root =
      fs::path(RS_BINARY_DIR) / ("test_audio_content_" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources/Audio");
  ContentAt content(root);
  // 400 values over four channels are 100 frames, and mixing down changes the channel count but
  // not the number of frames.
  WriteWav(root / "Resources/Audio/quad.wav", 1, 16, 4, 48000, std::vector<double>(400, 0.25));
  auto clip = AudioClip::Load("Audio/quad");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->samples(), 100);
}

TEST(ClipLoad, OggVorbisDecodes) {
  ContentAt content(kFixtures);
  auto clip = AudioClip::Load("Audio/tone");  // 0.25 s of 440 Hz, left 0.5, right 0.25
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), engine::Mixer::kSampleRate) << "converted from 44100 Hz";
  EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
  // Takes the peak of each channel from the interleaved data. Vorbis is lossy and the rate is
  // converted as well, so the peaks are only expected near 0.5 and 0.25; swapped channels would
  // still fail.
  double left = 0.0, right = 0.0;
  for (std::int64_t f = 0; f < clip->samples(); ++f) {
    left = std::max<double>(left, std::abs(clip->data()[2 * f]));
    right = std::max<double>(right, std::abs(clip->data()[2 * f + 1]));
  }
  EXPECT_NEAR(left, 0.5, 0.08);
  EXPECT_NEAR(right, 0.25, 0.06);
  EXPECT_EQ(AudioClip::Load("Audio/tone"), clip) << "a live clip is shared, not decoded again";
}

// Each bad path must give null and exactly one error that quotes the path as the caller wrote it.
// "Audio/../Audio/tone" leads back to a clip that loads under its plain name, so what is refused
// there is the form of the path.
TEST(ClipLoad, BadPathsAndBadFilesAreLoggedAndGiveNothing) {
  ContentAt content(kFixtures);
  const char* paths[] = {"Audio/missing",
                         "../data/Resources/Audio/tone",
                         "/etc/passwd",
                         "Audio/../Audio/tone",
                         "",
                         "Audio/broken",
                         "Audio/broken.wav"};
  // "Audio/broken" resolves to broken.wav first; "Audio/broken.wav" has no such file name.
  for (const char* path : paths) {
    // A new capture for each path keeps the count of one line separate from the paths before it.
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
    ASSERT_EQ(log.lines().size(), 1u) << path;
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(std::string("\"") + path + "\""), std::string::npos)
        << log.lines()[0].text;
  }
}

// The result has one slot per requested path, so a failed load leaves an empty pointer in its
// place and later clips keep their index. Errors also come in the order of the request, with
// missing ahead of broken.
TEST(ClipLoad, LoadAllGivesWhatLoadGivesInTheOrderGiven) {
  ContentAt content(kFixtures);
  engine::LogCapture log;
  const auto clips =
      AudioClip::LoadAll({"Audio/tone", "Audio/missing", "Audio/broken", "Audio/tone"});
  ASSERT_EQ(clips.size(), 4u);
  ASSERT_TRUE(clips[0]);
  EXPECT_EQ(clips[3], clips[0]) << "a path given twice is one clip";
  EXPECT_EQ(AudioClip::Load("Audio/tone"), clips[0]) << "shared with Load";
  EXPECT_FALSE(clips[1]);
  EXPECT_FALSE(clips[2]);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].text.find("\"Audio/missing\""), std::string::npos);
  EXPECT_NE(log.lines()[1].text.find("\"Audio/broken\""), std::string::npos);
}

TEST(ClipLoad, BrokenOggIsRefused) {
  const fs::path root =
      fs::path(RS_BINARY_DIR) / ("test_audio_broken_ogg_" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources/Audio");
  // Copied under a new name because "Audio/broken" finds the WAV first in the fixture folder.
  // Alone as bad.ogg, it is sure to reach the Ogg decoder.
  fs::copy_file(kFixtures / "Resources/Audio/broken.ogg", root / "Resources/Audio/bad.ogg",
                fs::copy_options::overwrite_existing);
  ContentAt content(root);
  engine::LogCapture log;
  EXPECT_EQ(AudioClip::Load("Audio/bad"), nullptr);
  EXPECT_TRUE(log.Contains("Ogg Vorbis"));
}

// Each refused clip breaks one rule: nine values divide evenly into three channels but three
// channels are not accepted, a rate of 10 is too low, and nine values cannot be split into stereo
// frames. NaN and infinity do not cause a refusal; they are replaced by 0, and their neighbours
// keep their values.
TEST(ClipFromSamples, ValidatesShapeAndCleansSamples) {
  engine::LogCapture log;
  EXPECT_FALSE(AudioClip::FromSamples("three", std::vector<float>(9), 3, 48000));
  EXPECT_FALSE(AudioClip::FromSamples("slow", std::vector<float>(9), 1, 10));
  EXPECT_FALSE(AudioClip::FromSamples("odd", std::vector<float>(9), 2, 48000));
  EXPECT_EQ(log.lines().size(), 3u);
  auto clip = AudioClip::FromSamples("nan", {0.5f, std::nanf(""), INFINITY, -0.5f}, 2, 24000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_FLOAT_EQ(clip->length(), 2.f / 24000);
  EXPECT_EQ(clip->data()[1], 0.f);
  EXPECT_EQ(clip->data()[2], 0.f);
  EXPECT_EQ(clip->data()[3], -0.5f);
}

// Checks the real game content, so replacing one of these tracks with a mono, short or very quiet
// one fails here.
TEST(ClipLoad, ShippedMusicDecodesAsMinuteLongStereo) {
  ContentAt content(RS_CONTENT_DIR);
  for (const char* path : {"Audio/Music/Skyline", "Audio/Music/Tailwind"}) {
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << path;
    EXPECT_EQ(clip->channels(), 2) << path;
    EXPECT_GE(clip->length(), 60.f) << path;
    float peak = 0.f;
    for (std::int64_t i = 0; i < clip->samples() * 2; ++i)
      peak = std::max(peak, std::abs(clip->data()[i]));
    // A peak above 0.5 rules out a decode that yields silence, and the upper bound rules out
    // samples beyond full scale.
    EXPECT_GT(peak, 0.5f) << path;
    EXPECT_LE(peak, 1.f) << path;
    // The game streams them: the same length and format without decoding.
    const auto streamed = AudioClip::Stream(path);
    ASSERT_TRUE(streamed) << path;
    EXPECT_EQ(streamed->samples(), clip->samples()) << path;
    EXPECT_EQ(streamed->channels(), clip->channels()) << path;
    EXPECT_EQ(streamed->frequency(), clip->frequency()) << path;
  }
}
