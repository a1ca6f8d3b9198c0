/*
 * Builds shader programs on demand, keeps them by the name a material carries, and copies a
 * material's properties into their uniforms. Find returns a pointer the library owns.
 * ApplyMaterial's glUniform calls write to the program in use, so p must already be current when
 * it runs.
 */
#include "engine/render/gl_shader_library.h"

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"

namespace engine {

GlProgram* GlShaderLibrary::Find(const std::string& shader) {
  auto it = programs_.find(shader);
  if (it != programs_.end()) return it->second.get();
  auto program = std::make_unique<GlProgram>();
  std::string error;
  // Searching back from position 0 tests the prefix alone: "Hidden/Blur" matches, "My/Hidden/Blur"
  // does not.
  const bool fullScreen = shader.rfind("Hidden/", 0) == 0;
  if (!program->Load(dir_, fullScreen ? "blit" : shader, shader, error)) {
    Log::Error("Shader \"" + shader + "\": " + error);
    program.reset();
  }
  GlProgram* out = program.get();
  programs_.emplace(shader, std::move(program));
  return out;
}

void GlShaderLibrary::ApplyMaterial(GlProgram& p, const Material& m) {
  if (const int loc = p.Location("_Color"); loc >= 0)
    glUniform4f(loc, m.color.r, m.color.g, m.color.b, m.color.a);
  for (const auto& [name, v] : m.colors()) {
    if (const int loc = p.Location(name); loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
  }
  for (const auto& [name, v] : m.floats()) {
    if (const int loc = p.Location(name); loc >= 0) glUniform1f(loc, v);
  }
  for (const auto& [name, v] : m.ints()) {
    if (const int loc = p.Location(name); loc >= 0) glUniform1i(loc, v);
  }
  for (const auto& [name, v] : m.vectorArrays()) {
    // &v[0] needs an element, so an empty array is skipped and the uniform keeps its earlier
    // value.
    if (const int loc = p.Location(name); loc >= 0 && !v.empty())
      glUniform4fv(loc, static_cast<GLsizei>(v.size()), &v[0].x);
  }
  for (const auto& [name, v] : m.floatArrays()) {
    if (const int loc = p.Location(name); loc >= 0 && !v.empty())
      glUniform1fv(loc, static_cast<GLsizei>(v.size()), v.data());
  }
}

}  // namespace engine
