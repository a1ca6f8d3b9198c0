// The app's image-effect paths: the ImageEffects scene and one picture through one effect.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <sstream>

#include "app_run.h"

namespace scenario {
namespace {

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first
};

// Asking stb for four channels makes every pixel four bytes whatever the file holds, so the size
// is width * height * 4. The pixels are copied before stb's buffer is freed, and a file that
// cannot be decoded returns false.
bool ReadPng(const std::string& path, Png& png) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
  if (!data) return false;
  png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
  stbi_image_free(data);
  return true;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ScenarioImageEffects, TheSceneSplashesAndTheLastKeyTurnsThePictureGrey) {
  const std::string dir = TempDir("image_effects_scene");
  const std::string input =
      WriteFile(dir, "keys.json",
                R"([{"frame":60,"type":"key","key":"2"},{"frame":100,"type":"key","key":"7"}])");
  const std::string shot = dir + "/shot.png";
  const scenario::Run run =
      RunApp("image_effects_scene_run",
             "--scene ImageEffects --frames 110 --width 90 --height 160 --watch Ball --input '" +
                 input + "' --screenshot '" + shot + "'");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 110u);
  // The ball falls from where the scene puts it, reaches the water and drops again from high up.
  float previous = run.trace.front()["watch"]["Ball"]["pos"][1].get<float>();
  // A falling ball only loses height, so a rise of more than one unit between two frames counts as
  // a respawn, and the new height must be at least 44.
  int respawns = 0;
  for (const auto& line : run.trace) {
    EXPECT_EQ(line["scene"], "ImageEffects");
    const float y = line["watch"]["Ball"]["pos"][1].get<float>();
    if (y > previous + 1.0f) {
      ++respawns;
      EXPECT_GE(y, 44.0f);
    }
    previous = y;
  }
  EXPECT_EQ(respawns, 1);
  Png png;
  ASSERT_TRUE(ReadPng(shot, png));
  EXPECT_EQ(png.width, 90);
  // Grey means red, green and blue are equal in each pixel; alpha is not compared. ASSERT stops at
  // the first coloured pixel instead of reporting thousands.
  for (std::size_t i = 0; i < png.rgba.size(); i += 4) {
    ASSERT_EQ(png.rgba[i], png.rgba[i + 1]) << "pixel " << i / 4;
    ASSERT_EQ(png.rgba[i], png.rgba[i + 2]) << "pixel " << i / 4;
  }
}

TEST(ScenarioImageEffects, OnePictureThroughOneEffectAndBadRequestsGetOneLine) {
  const std::string dir = TempDir("image_effect_tool");
  // 8 x 4: black left half, white right half.
  std::vector<unsigned char> step(8 * 4 * 4, 255);
  for (int y = 0; y < 4; ++y) {
    // Clears only the three colour bytes and leaves alpha at 255. For x 2, y 1 the offset is (8 +
    // 2) * 4 = 40, so bytes 40 to 42 become 0 and 43 stays.
    for (int x = 0; x < 4; ++x) std::fill_n(&step[static_cast<std::size_t>((y * 8 + x) * 4)], 3, 0);
  }
  const std::string in = dir + "/in.png";
  ASSERT_TRUE(stbi_write_png(in.c_str(), 8, 4, 4, step.data(), 8 * 4));
  const std::string app =
      std::string("SDL_VIDEODRIVER=offscreen ") + RS_BINARY_DIR + "/app/ropeswarm";
  // Starts the binary through the shell so that stdout and stderr land in separate files,
  // overwritten by each call. A process that did not exit normally gives -1, which matches neither
  // the 0 nor the 2 expected below.
  const auto run = [&](const std::string& args) {
    const int status = std::system(
        (app + " " + args + " > '" + dir + "/out.txt' 2> '" + dir + "/err.txt'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  ASSERT_EQ(run("--image-effect Posterize --image '" + in + "' --out '" + dir +
                "/out.png' --effect-arg numberOfBins=2"),
            0);
  Png out;
  ASSERT_TRUE(ReadPng(dir + "/out.png", out));
  ASSERT_EQ(out.width, 8);
  Png original;
  ASSERT_TRUE(ReadPng(in, original));
  // Compared with the input as decoded from disk, so both sides go through the same PNG reader.
  EXPECT_EQ(out.rgba, original.rgba) << "two bins keep black and white";
  ASSERT_EQ(run("--image-effect EdgeDetection --image '" + in + "' --out '" + dir +
                "/edges.png' --effect-arg radius=1"),
            0);
  Png edges;
  ASSERT_TRUE(ReadPng(dir + "/edges.png", edges));
  EXPECT_EQ(edges.rgba[0], 0) << "no edge in the black corner";
  // Pixel x 3, y 1 is byte (3 + 8) * 4 = 44, in the last black column, right beside the white
  // half; with radius 1 it must light up, while the corner at x 0 stays black.
  EXPECT_EQ(edges.rgba[(3 + 8) * 4], 255) << "the step is an edge";

  struct Bad {
    std::string args;
    std::string says;
  };
  // Each case pairs a bad request with text its message must contain. The err.txt case works
  // because the shell creates that file for the redirect before the app starts: it can be opened
  // but holds no picture.
  const Bad bad[] = {
      {"--image-effect Sharpen --image '" + in + "' --out x.png", "unknown effect \"Sharpen\""},
      {"--image-effect GaussianBlur --image '" + dir + "/none.png' --out x.png",
       "cannot read the image"},
      {"--image-effect GaussianBlur --image '" + dir + "/err.txt' --out x.png",
       "not a readable image"},
      {"--image-effect GaussianBlur --image '" + in + "' --out x.png --effect-arg sigma=2",
       "no field \"sigma\""},
      {"--image-effect GaussianBlur --image '" + in + "' --out x.png --effect-arg radius=0",
       "radius must be at least 1"},
      {"--image-effect Posterize --image '" + in + "' --out x.png --effect-arg numberOfBins=many",
       "numberOfBins"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(run(b.args), 2) << b.args;
    const std::string err = ReadText(dir + "/err.txt");
    EXPECT_NE(err.find(b.says), std::string::npos) << err;
    // Exactly one newline means the user gets a single line, with no extra output around it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace scenario
