#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/math.h"

namespace engine {

// A linked GLSL program built from shader bodies in content/shaders. The version header
// is added here, so the same bodies can serve desktop GL 3.3 core and GLSL ES 300.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Reads <dir>/<name>.vert and <dir>/<name>.frag (the fragment body after common.glsl).
  // False with `error` set on a missing file or a compile / link failure.
  bool Load(const std::string& shaderDir, const std::string& name, std::string& error);
  // As Load, with the vertex and fragment bodies named apart (<dir>/<vertex>.vert,
  // <dir>/<fragment>.frag).
  bool Load(const std::string& shaderDir, const std::string& vertex, const std::string& fragment,
            std::string& error);
  // A compute program from its whole source (version line included).
  bool LoadCompute(const std::string& source, const std::string& label, std::string& error);
  // -1 when the program has no such uniform.
  int Location(std::string_view uniform);
  void Use() const;
  std::uint32_t id() const { return program_; }

  void Set(std::string_view uniform, float v);
  void Set(std::string_view uniform, int v);
  void Set(std::string_view uniform, Vec3 v);
  void Set(std::string_view uniform, Vec4 v);
  void Set(std::string_view uniform, const Mat4& m);

 private:
  std::uint32_t program_ = 0;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> locations_;
};

}  // namespace engine
