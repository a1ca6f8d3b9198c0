// Band-limited rate conversion: lengths, pitch, images and streaming.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/sample_rate_converter.h"
#include "engine/core/log.h"

using engine::SampleRateConverter;

namespace {
// Samples are interleaved, and channels after the first carry the inverted wave, so swapped or
// blended channels would show up in the output.
std::vector<float> Sine(double hz, int rate, double seconds, int channels) {
  std::vector<float> out;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto s = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * i / rate));
    for (int c = 0; c < channels; ++c) out.push_back(c == 0 ? s : -s);
  }
  return out;
}

// Amplitude of one frequency in channel 0 (Goertzel), skipping the filter's edges.
double Level(const std::vector<float>& x, int channels, int rate, double hz) {
  const std::size_t frames = x.size() / channels;
  // An eighth is dropped at each end: of 24000 frames, 3000 to 21000 are measured.
  const std::size_t from = frames / 8, to = frames - frames / 8;
  const double w = 2.0 * std::numbers::pi * hz / rate, k = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    // A Hann window keeps the strong tone's leakage out of the weak bins.
    const double h = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i - from) / (to - from));
    const double s = x[i * channels] * h + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The last two filter states give the squared magnitude. Rounding can push a tiny one just below
  // zero, so it is clamped before the root.
  const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
  // The Hann weights sum to half the frame count, and a sine of amplitude A yields A times half
  // that sum, so this scaling returns A itself.
  return 2.0 * std::sqrt(std::max(power, 0.0)) / ((to - from) * 0.5);
}

double Db(double ratio) {
  // The floor keeps a ratio of zero away from the logarithm and reads as -240 dB.
  return 20.0 * std::log10(std::max(ratio, 1e-12));
}
}  // namespace

TEST(SampleRateConverter, ConvertsLengthAndKeepsThePitchWithoutImages) {
  struct Case {
    int from, to, channels;
    double hz;
  };
  // 13 kHz at 32 kHz is the music's case: linear interpolation leaves its image at 19 kHz
  // about 30 dB down.
  const Case cases[] = {{32000, 48000, 2, 13000.0},
                        {44100, 48000, 2, 1000.0},
                        {22050, 48000, 1, 9000.0},
                        {48000, 32000, 1, 3000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    const auto in = Sine(c.hz, c.from, 0.5, c.channels);
    const auto out = SampleRateConverter::Convert(in, c.channels, c.from, c.to);
    ASSERT_EQ(out.size() / c.channels, static_cast<std::size_t>(c.to / 2));
    const double tone = Level(out, c.channels, c.to, c.hz);
    EXPECT_NEAR(tone, 0.5, 0.02);
    if (c.to > c.from) {
      // The image mirrors the tone around half the source rate: 32000 - 13000 = 19000 Hz. For the
      // 44.1 kHz case the result, 43100, lies above half the output rate, so the measurement lands
      // on its alias at 4900 Hz.
      const double image = Level(out, c.channels, c.to, c.from - c.hz);
      EXPECT_LT(Db(image / tone), -80.0);
    }
    if (c.channels == 2) {
      // Half the size of the stereo output is 24000, an even index and so a left sample; the next
      // one is its right partner.
      EXPECT_NEAR(out[out.size() / 2 + 1], -out[out.size() / 2], 1e-5f);
    }
  }
}

TEST(SampleRateConverter, PiecesConvertAsOneWhole) {
  const auto in = Sine(440.0, 32000, 0.3, 2);
  SampleRateConverter whole(2, 32000, 48000), pieces(2, 32000, 48000);
  std::vector<float> a, b;
  ASSERT_TRUE(whole.Process(in.data(), static_cast<std::int64_t>(in.size() / 2), true, a));
  const std::int64_t frames = static_cast<std::int64_t>(in.size() / 2);
  // The 9600 frames split into twelve pieces of 777 and one of 276. At 3 output frames for 2 input
  // frames, 777 makes 1165.5, so the converter must carry its fractional position and filter
  // history across calls. The end flag is true for the last piece alone.
  for (std::int64_t at = 0; at < frames; at += 777) {
    const std::int64_t n = std::min<std::int64_t>(777, frames - at);
    ASSERT_TRUE(pieces.Process(in.data() + at * 2, n, at + n >= frames, b));
  }
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
}

TEST(SampleRateConverter, RefusesImpossibleShapes) {
  engine::LogCapture log;
  EXPECT_FALSE(SampleRateConverter(0, 44100, 48000).ok());
  EXPECT_FALSE(SampleRateConverter(2, 10, 48000).ok());
  EXPECT_TRUE(SampleRateConverter::Convert({0.f, 0.f}, 1, 44100, 1).empty());
  // One line is logged for each refusal: no channels, a source rate of 10 and a target rate of 1.
  EXPECT_EQ(log.lines().size(), 3u);
}
