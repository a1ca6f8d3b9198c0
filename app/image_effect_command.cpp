/*
 * Runs one image effect without starting the game. The request is checked first, from effect name
 * to output path, so most mistakes are refused before a renderer exists. The picture is then
 * loaded bottom row first, rendered through ImageEffectRunner on an offscreen renderer and written
 * as a PNG. After the renderer is installed, every outcome passes through the same teardown.
 */
#include "app/image_effect_command.h"

#include <stb_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "game/imageeffects/image_effect_runner.h"
#include "game/imageeffects/register_image_effect_components.h"

namespace app {
namespace {

// Returns the status for a bad request, so callers can print and leave in one statement.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "ropeswarm: --image-effect: %s\n", why.c_str());
  return 2;
}

// A value as the field would read it from a template: true/false, a number, or a text.
nlohmann::json ValueOf(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // Whole numbers are tried before doubles so that "3" stays an integer. "0.5" stops at the dot in
  // the first attempt and becomes a double; "12px" fails both and stays text.
  const char* end = text.data() + text.size();
  long long whole = 0;
  if (auto [p, ec] = std::from_chars(text.data(), end, whole); ec == std::errc() && p == end)
    return whole;
  double number = 0.0;
  if (auto [p, ec] = std::from_chars(text.data(), end, number); ec == std::errc() && p == end)
    return number;
  return text;
}

// Four bytes per pixel without row padding, so rgba holds width * height * 4 bytes.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // bottom row first
};

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read the image \"" + path + "\"";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb convert to RGBA whatever the file holds; channels only receives the
  // file's own count. The stride below relies on this.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = "\"" + path + "\" is not a readable image (" + stbi_failure_reason() + ")";
    return false;
  }
  picture.width = w;
  picture.height = h;
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  picture.rgba.resize(stride * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // stb delivers the top row first, so the rows are turned over: with h = 3, row 0 is copied
    // from source row 2.
    std::copy_n(
        data + static_cast<std::size_t>(h - 1 - y) * stride, stride,
        picture.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
  }
  stbi_image_free(data);
  return true;
}

}  // namespace

int RunImageEffect(const ImageEffectRequest& request) {
  RegisterImageEffectComponents();
  const auto& names = ImageEffectRunner::EffectNames();
  if (std::find(names.begin(), names.end(), request.effect) == names.end()) {
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    return Refuse("unknown effect \"" + request.effect + "\" (one of " + known + ")");
  }
  if (request.imagePath.empty()) return Refuse("--image IN.png is missing");
  if (request.outPath.empty()) return Refuse("--out OUT.png is missing");
  nlohmann::json fields = nlohmann::json::object();
  for (const std::string& arg : request.args) {
    const std::size_t eq = arg.find('=');
    // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". A pair with nothing
    // before the '=' is refused.
    if (eq == std::string::npos || eq == 0)
      return Refuse("--effect-arg \"" + arg + "\" is not key=value");
    const std::string key = arg.substr(0, eq);
    if (fields.contains(key)) return Refuse("--effect-arg " + key + " is given twice");
    fields[key] = ValueOf(arg.substr(eq + 1));
  }
  Picture in;
  std::string error;
  if (!ReadPng(request.imagePath, in, error)) return Refuse(error);
  std::error_code ec;
  // Tested before any rendering, so a folder given as output counts as a bad request (2) and not
  // as a failed write (1).
  if (std::filesystem::is_directory(request.outPath, ec))
    return Refuse("--out \"" + request.outPath + "\" is a folder");

  engine::GLRendererOptions options;
  options.offscreen = true;
  options.width = in.width;
  options.height = in.height;
  auto renderer = engine::GLRenderer::Create(options, &error);
  if (!renderer) {
    std::fprintf(stderr, "ropeswarm: --image-effect: no offscreen renderer: %s\n", error.c_str());
    return 1;
  }
  engine::Renderer::Install(std::move(renderer));
  int status = 0;
  {
    // The inner block destroys the runner before the runtime is reset and the renderer removed.
    // Failures set status instead of returning, because an early return would skip that teardown.
    ImageEffectRunner runner;
    std::vector<std::uint8_t> out;
    if (!runner.Setup(request.effect, fields, in.width, in.height, error)) {
      status = Refuse(error);
    } else if (!runner.Run(in.rgba, out) ||
               !engine::WritePng(request.outPath, out, in.width, in.height)) {
      std::fprintf(stderr, "ropeswarm: --image-effect: could not write %s\n",
                   request.outPath.c_str());
      status = 1;
    }
  }
  engine::Runtime::Get().Reset();
  // GL objects go while the context lives; the window goes with the process.
  engine::Renderer::Install(nullptr);
  return status;
}

}  // namespace app
