/*
 * Runs the compute-based filters on small synthetic pictures and checks the pixels, the dispatches
 * recorded by the compute shaders and the temporary textures. Most tests go through Apply, which
 * sets up an effect by name and returns its output; two drive OnRenderImage by hand to see the
 * state around Start and a resize. Dispatch records pile up on a shared shader, so tests that
 * count them clear them first and run a single frame. The last tests need no GL: they cover
 * OnValidate on bare components and the pass-through on a device without compute.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/compute_shader.h"
#include "game/imageeffects/bilateral_blur.h"
#include "game/imageeffects/edge_detection.h"
#include "game/imageeffects/gaussian_blur.h"
#include "image_effects_fixture.h"

namespace ie {
namespace {
using Dispatch = engine::ComputeShader::DispatchRecord;

// Relies on Load handing back the instance the filter used, since the records are kept on the
// shader. The list is returned as a copy, so a later clear doesn't affect it.
std::vector<Dispatch> DispatchesOf(const char* program) {
  return engine::ComputeShader::Load(program)->dispatches();
}

// Returns int rather than a byte so that callers can subtract channels and get a signed result.
int Channel(const Picture& p, int x, int y, int c = 0) {
  return p.at(x, y)[c];
}

// A step from black (left half) to white (right half).
Picture StepPicture(int w, int h) {
  // Starts black and opaque, so only the right half has to be written. For w = 40 the first white
  // column is 20.
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = w / 2; x < w; ++x) p.Set(x, y, 255, 255, 255);
  }
  return p;
}

using ConvolutionTest = GlEffectsTest;

// The expected counts follow size / 32 + 1 in whole numbers: 100 gives 3 + 1 = 4 and 1080 gives 33
// + 1 = 34. An exact multiple still gets the extra group, so 64 gives 2 + 1 = 3.
TEST_F(ConvolutionTest, DispatchesOneGroupMoreThanTheWholeTilesEachWay) {
  struct Case {
    int width, height, groupsX, groupsY;
  };
  for (const Case c : {Case{100, 50, 4, 2}, Case{1920, 1080, 61, 34}, Case{64, 64, 3, 3}}) {
    engine::ComputeShader::Load("ConvolutionKernels/Identity")->ClearDispatches();
    // One frame only, because every further filtered frame would add two more records and break
    // the count below.
    Apply("ConvolutionKernel", Picture(c.width, c.height, 10, 20, 30), nlohmann::json::object(), 1);
    const auto d = DispatchesOf("ConvolutionKernels/Identity");
    ASSERT_EQ(d.size(), 2u) << c.width << "x" << c.height;
    EXPECT_EQ(d[0].kernel, "FirstPass");
    EXPECT_EQ(d[1].kernel, "SecondPass");
    for (const Dispatch& one : d) {
      EXPECT_EQ(one.x, c.groupsX) << c.width << "x" << c.height;
      EXPECT_EQ(one.y, c.groupsY) << c.width << "x" << c.height;
      EXPECT_EQ(one.z, 1);
    }
  }
}

TEST_F(ConvolutionTest, EdgeDetectionRunsThreePassesOrFourWithTheOverlay) {
  for (bool overlay : {false, true}) {
    engine::ComputeShader::Load("ConvolutionKernels/EdgeDetection")->ClearDispatches();
    Apply("EdgeDetection", StepPicture(40, 20), {{"overlayAgainstOriginalImage", overlay}}, 1);
    std::vector<std::string> kernels;
    for (const Dispatch& d : DispatchesOf("ConvolutionKernels/EdgeDetection"))
      kernels.push_back(d.kernel);
    // The order matters as well as the count: the gradients come before the pass that combines
    // them, and the overlay comes last.
    std::vector<std::string> expected = {"HorizontalGradient", "VerticalGradient", "Combined"};
    if (overlay) expected.push_back("Overlay");
    EXPECT_EQ(kernels, expected);
  }
}

TEST_F(ConvolutionTest, IdentityReturnsThePictureExactly) {
  // Neither side is a multiple of 32, so the partly filled groups at the right and top edges are
  // covered too. The largest red and green values are 36 * 7 = 252 and 28 * 9 = 252, so neither
  // wraps.
  Picture in(37, 29);
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x)
      in.Set(x, y, static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 9),
             static_cast<std::uint8_t>((x * y) % 256));
  }
  const Picture out = Apply("ConvolutionKernel", in);
  EXPECT_EQ(out.rgba, in.rgba);
}

TEST_F(ConvolutionTest, GaussianBlurOfAnImpulseIsSymmetricAndKeepsItsSum) {
  const int n = 41, c = 20;
  Picture in(n, n);
  // A single white pixel on black makes the output the kernel itself. It sits 20 pixels from each
  // border, far beyond the radius of 3, so border handling can't disturb the symmetry or the sum.
  in.Set(c, c, 255, 255, 255);
  const Picture out = Apply("GaussianBlur", in, {{"radius", 3}});
  long sum = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) sum += Channel(out, x, y);
  }
  EXPECT_LT(Channel(out, c, c), 255) << "the impulse spreads";
  EXPECT_GT(Channel(out, c, c), Channel(out, c + 2, c));
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(Channel(out, c - d, c), Channel(out, c + d, c)) << d;
    EXPECT_EQ(Channel(out, c, c - d), Channel(out, c, c + d)) << d;
    // Rows are rounded to 8 bits before the columns run: across the diagonal within 1.
    EXPECT_NEAR(Channel(out, c + d, c), Channel(out, c, c + d), 1) << d;
  }
  EXPECT_EQ(Channel(out, c + 4, c), 0) << "nothing beyond the radius";
  // Each pass rounds to 8 bits: the sum holds within the rounding of the touched pixels.
  EXPECT_NEAR(static_cast<double>(sum), 255.0, 25.0);
}

// Both filters get the same step and radius. The Gaussian mixes black and white across it, while
// the bilateral blur also weighs neighbours by tone and so leaves both sides nearly untouched.
TEST_F(ConvolutionTest, BilateralBlurKeepsAHardEdgeSharperThanTheGaussian) {
  const Picture in = StepPicture(40, 8);
  const Picture gauss = Apply("GaussianBlur", in, {{"radius", 5}});
  const Picture bilateral = Apply("BilateralBlur", in, {{"radius", 5}});
  // Just left and right of the step.
  const int left = in.width / 2 - 1, right = in.width / 2, y = 4;
  EXPECT_GT(Channel(gauss, left, y), 40);
  EXPECT_LT(Channel(gauss, right, y), 215);
  EXPECT_LE(Channel(bilateral, left, y), 2);
  EXPECT_GE(Channel(bilateral, right, y), 253);
}

TEST_F(ConvolutionTest, BilateralBlurStillSmoothsGentleNoise) {
  Picture in(32, 8, 128, 128, 128);
  // Row 4 alternates between 136 at even x and 128 at odd x, a difference of 8 that the blur must
  // more than halve. Columns 10 and 11 keep a radius of 3 inside the picture.
  for (int x = 0; x < in.width; x += 2) in.Set(x, 4, 136, 136, 136);
  const Picture out = Apply("BilateralBlur", in, {{"radius", 3}});
  EXPECT_LT(std::abs(Channel(out, 10, 4) - Channel(out, 11, 4)), 8 / 2);
}

TEST_F(ConvolutionTest, EdgeDetectorMarksAStepAndNothingOnAFlatField) {
  const Picture flat = Apply("EdgeDetection", Picture(30, 20, 90, 160, 40));
  for (std::size_t i = 0; i < flat.rgba.size(); i += 4) {
    // The channels can't be negative, so a zero sum means all three are zero.
    ASSERT_EQ(flat.rgba[i] + flat.rgba[i + 1] + flat.rgba[i + 2], 0) << "pixel " << i / 4;
  }
  const Picture edges = Apply("EdgeDetection", StepPicture(30, 20), {{"radius", 2}});
  // The step lies between columns 14 and 15, so both see it. Columns 5 and 25 are too far away for
  // a radius of 2 to reach it.
  EXPECT_EQ(Channel(edges, 14, 10), 255);
  EXPECT_EQ(Channel(edges, 15, 10), 255);
  EXPECT_EQ(Channel(edges, 5, 10), 0);
  EXPECT_EQ(Channel(edges, 25, 10), 0);

  const Picture over =
      Apply("EdgeDetection", StepPicture(30, 20), {{"radius", 2}, {"overlayAgainstOriginalImage", true}});
  EXPECT_EQ(Channel(over, 25, 10), 255) << "the white half away from the edge stays";
  EXPECT_EQ(Channel(over, 15, 10), 0) << "the edge is drawn dark over the original";
}

TEST_F(ConvolutionTest, EdgeMultiplierScalesTheEdges) {
  Picture in(30, 20, 100, 100, 100);
  for (int y = 0; y < in.height; ++y) {
    // The step is 50 high, so the edge reads 50 without a multiplier and 150 with 3. Both stay
    // below 255, where clipping would hide the scaling.
    for (int x = 15; x < in.width; ++x) in.Set(x, y, 150, 150, 150);
  }
  const Picture one = Apply("EdgeDetection", in, {{"radius", 2}});
  const Picture three = Apply("EdgeDetection", in, {{"radius", 2}, {"edgeMultiplier", 3.0}});
  EXPECT_NEAR(Channel(one, 15, 10), 50, 2);
  EXPECT_NEAR(Channel(three, 15, 10), 150, 3);
}

TEST_F(ConvolutionTest, AFrameBeforeStartIsCopiedUnchanged) {
  engine::GameObject* go = scene().CreateObject("Blur");
  auto* blur = go->AddComponent<GaussianBlur>();
  // No frame has been stepped, so Start hasn't run and the filter must fall back to a plain copy.
  ASSERT_FALSE(blur->set);
  Picture in(16, 8);
  in.Set(3, 3, 255, 0, 0);
  engine::RenderTextureDescriptor d;
  d.width = in.width;
  d.height = in.height;
  auto src = engine::RenderTexture::Make(d), dst = engine::RenderTexture::Make(d);
  ASSERT_TRUE(src->Write(in.rgba));
  blur->OnRenderImage(*src, *dst);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(dst->Read(out));
  EXPECT_EQ(out, in.rgba);
  EXPECT_FALSE(blur->tmp_alpha) << "no temporaries before the first processed frame";
}

TEST_F(ConvolutionTest, TemporariesAreMadeOnceAndFollowAResize) {
  engine::GameObject* go = scene().CreateObject("Blur");
  auto* blur = go->AddComponent<GaussianBlur>();
  // Runs Start, which sets the flag that lets OnRenderImage filter instead of copying.
  Step();
  ASSERT_TRUE(blur->set);
  engine::RenderTextureDescriptor d;
  d.width = 20;
  d.height = 10;
  auto src = engine::RenderTexture::Make(d), dst = engine::RenderTexture::Make(d);
  blur->OnRenderImage(*src, *dst);
  const engine::RenderTexture* first = blur->tmp_alpha.get();
  ASSERT_NE(first, nullptr);
  // The compute kernels write into the temporary, which needs random write access.
  EXPECT_TRUE(blur->tmp_alpha->descriptor().enableRandomWrite);
  blur->OnRenderImage(*src, *dst);
  // The same pointer after a second frame of equal size shows the texture was reused rather than
  // made again.
  EXPECT_EQ(blur->tmp_alpha.get(), first);
  // Only the width changes, from 20 to 30, so a size check that looked at height alone would miss
  // it. Both temporaries have to follow.
  d.width = 30;
  auto bigger = engine::RenderTexture::Make(d), biggerOut = engine::RenderTexture::Make(d);
  blur->OnRenderImage(*bigger, *biggerOut);
  EXPECT_EQ(blur->tmp_alpha->width(), 30);
  EXPECT_EQ(blur->tmp_beta->width(), 30);
}

// The components are made directly, with no scene or renderer, so OnValidate has to work on the
// fields alone.
TEST(ConvolutionValidation, RadiusBelowOneBecomesOneExceptForTheBilateralBlur) {
  GaussianBlur gauss;
  gauss.radius = 0;
  gauss.OnValidate();
  EXPECT_EQ(gauss.radius, 1);
  EdgeDetection edges;
  edges.radius = -3;
  edges.OnValidate();
  EXPECT_EQ(edges.radius, 1);

  BilateralBlur bilateral;
  bilateral.radius = 0;
  bilateral.spatialWeight = -1.0f;
  bilateral.tonalWeight = -0.5f;
  bilateral.OnValidate();
  EXPECT_EQ(bilateral.radius, 0) << "its own validation touches only the weights";
  EXPECT_EQ(bilateral.spatialWeight, 0.0f);
  EXPECT_EQ(bilateral.tonalWeight, 0.0f);
}

// The null renderer's image device has no compute: every filter passes frames through, and
// the run says so once.
TEST_F(EffectsTest, WithoutComputeFiltersPassFramesThroughAndSaySoOnce) {
  // Capture starts before either effect is set up, so a message from setup is counted as well as
  // one from a frame.
  engine::LogCapture log;
  // Two different effects are used so that the count below shows the message is shared between
  // them, not given once for each.
  ImageEffectRunner gauss, edges;
  std::string error;
  ASSERT_TRUE(gauss.Setup("GaussianBlur", nlohmann::json::object(), 8, 4, error)) << error;
  ASSERT_TRUE(edges.Setup("EdgeDetection", nlohmann::json::object(), 8, 4, error)) << error;
  Picture in(8, 4);
  // One coloured pixel on black, which a working blur would spread, so an equal output really
  // means pass-through.
  in.Set(2, 1, 200, 100, 50);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(gauss.Run(in.rgba, out));
  EXPECT_EQ(out, in.rgba);
  ASSERT_TRUE(edges.Run(in.rgba, out));
  EXPECT_EQ(out, in.rgba);
  int said = 0;
  for (const auto& line : log.lines()) {
    if (line.text.find("no compute programs") != std::string::npos) ++said;
  }
  EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace ie
