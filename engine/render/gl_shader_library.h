#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/gl_program.h"

namespace engine {

class Material;

// Programs of the shader folder named by materials. "Hidden/..." programs are full-screen
// image passes (blit.vert with Hidden/<Name>.frag); any other name is a surface program
// (<Name>.vert and <Name>.frag) drawn like the lit meshes. Each is built on first use; one
// that fails is logged once and answers nullptr from then on.
class GlShaderLibrary {
 public:
  explicit GlShaderLibrary(std::string shaderDir) : dir_(std::move(shaderDir)) {}

  GlProgram* Find(const std::string& shader);
  // Hands every property of the material to the program in use (colours as vec4, floats,
  // ints, arrays); uniforms the program lacks are skipped.
  static void ApplyMaterial(GlProgram& program, const Material& material);
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::unordered_map<std::string, std::unique_ptr<GlProgram>> programs_;
};

}  // namespace engine
