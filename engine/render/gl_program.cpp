/*
 * Builds GLSL programs from shader files or a whole compute source, and sets their uniforms by
 * name. Both loading paths go through Compile and Link, which return 0 and fill the error text on
 * failure. Uniform lookups are cached per program in Location, which the Set overloads share. Set
 * writes to whichever program is current, so Use has to come first.
 */
#include "engine/render/gl_program.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl.h"
#include "engine/render/shader_log.h"

namespace engine {
namespace {
// The shading language of the current context: GLSL 330 core on desktop GL, GLSL ES 300 on
// OpenGL ES 3 and WebGL 2 (whose version string starts "OpenGL ES"), where precision must be
// stated.
std::string VersionHeader() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // A null version string falls through to the desktop header.
  if (version && std::string_view(version).find("OpenGL ES") != std::string_view::npos) {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\n";
  }
  return "#version 330 core\n";
}

bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// `names` are the files of the source strings, in "#line 1 N" order.
GLuint Compile(GLenum type, const std::string& source, const std::vector<std::string>& names,
               std::string& error) {
  const GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte keeps the log a valid empty string when the driver reports length
    // 0.
    std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = NameShaderSources(log.data(), names);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
// Links the compiled shaders (and deletes them); 0 with `error` set when linking fails.
GLuint Link(std::initializer_list<GLuint> shaders, const std::string& label, std::string& error) {
  const GLuint program = glCreateProgram();
  for (GLuint s : shaders) glAttachShader(program, s);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it when the program goes, so nothing is
  // left over whether or not linking worked.
  for (GLuint s : shaders) glDeleteShader(s);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  GLint len = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
  glGetProgramInfoLog(program, len, nullptr, log.data());
  error = "linking " + label + ": " + log.data();
  glDeleteProgram(program);
  return 0;
}
}  // namespace

GlProgram::~GlProgram() {
  // An object that never loaded makes no GL call here, so it needs no context to be destroyed.
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Load(const std::string& shaderDir, const std::string& name, std::string& error) {
  return Load(shaderDir, name, name, error);
}

bool GlProgram::LoadCompute(const std::string& source, const std::string& label,
                            std::string& error) {
  // Compiling comes before the old program is dropped, so a compile error leaves the previous
  // kernel usable. A link error does not: program_ is then 0.
  const GLuint cs = Compile(GL_COMPUTE_SHADER, source, {label}, error);
  if (!cs) return false;
  if (program_) glDeleteProgram(program_);
  // Locations belong to one linked program, so those of the old one must go.
  locations_.clear();
  program_ = Link({cs}, label, error);
  return program_ != 0;
}

bool GlProgram::Load(const std::string& shaderDir, const std::string& vertex,
                     const std::string& fragment, std::string& error) {
  const std::string& name = fragment;
  std::string vert, frag, common;
  const std::filesystem::path dir(shaderDir);
  if (!ReadFile(dir / (vertex + ".vert"), vert) || !ReadFile(dir / (fragment + ".frag"), frag)) {
    error = "shader " + fragment + " not found in " + shaderDir;
    return false;
  }
  if (!ReadFile(dir / "common.glsl", common)) {
    error = "common.glsl not found in " + shaderDir;
    return false;
  }
  const std::string header = VersionHeader();
  const GLuint vs =
      Compile(GL_VERTEX_SHADER, header + "#line 1 0\n" + vert, {vertex + ".vert"}, error);
  if (!vs) return false;
  const GLuint fs =
      Compile(GL_FRAGMENT_SHADER, header + "#line 1 0\n" + common + "\n#line 1 1\n" + frag,
              {"common.glsl", name + ".frag"}, error);
  if (!fs) {
    // Link deletes the shaders it is given, but it isn't reached here, so the vertex shader is
    // deleted by hand.
    glDeleteShader(vs);
    return false;
  }
  program_ = Link({vs, fs}, name, error);
  return program_ != 0;
}

void GlProgram::Use() const {
  glUseProgram(program_);
}

// The transparent hash lets a cached name be found without building a string. A result of -1 is
// cached too, so an absent uniform asks the driver only once.
int GlProgram::Location(std::string_view uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A string_view need not end in a null character, which GL expects, hence the copy.
  const int loc = glGetUniformLocation(program_, std::string(uniform).c_str());
  locations_.emplace(std::string(uniform), loc);
  return loc;
}

// As in the other overloads, a uniform the program lacks gives location -1, which GL silently
// ignores.
void GlProgram::Set(std::string_view u, float v) {
  glUniform1f(Location(u), v);
}
// Also serves samplers, whose value is the texture unit to read from.
void GlProgram::Set(std::string_view u, int v) {
  glUniform1i(Location(u), v);
}
void GlProgram::Set(std::string_view u, Vec3 v) {
  glUniform3f(Location(u), v.x, v.y, v.z);
}
void GlProgram::Set(std::string_view u, Vec4 v) {
  glUniform4f(Location(u), v.x, v.y, v.z, v.w);
}
void GlProgram::Set(std::string_view u, const Mat4& m) {
  // No transpose, since glm stores matrices by column as GL expects.
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
