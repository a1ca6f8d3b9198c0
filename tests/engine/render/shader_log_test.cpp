/*
 * Checks that shader compile errors name the source file they come from. The first test passes log
 * text straight to the renaming function and needs no GL; the second loads a program with a broken
 * shared file and looks for the new name in the error.
 */
#include "engine/render/shader_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(ShaderLog, EachMessageNamesTheFileOfItsSourceString) {
  // A name's position is its source string number: 0 is common.glsl and 1 is lit.frag. Number 5
  // has no entry, so that message stays as it was.
  const std::vector<std::string> names = {"common.glsl", "lit.frag"};
  const struct {
    const char* log;
    const char* named;
  } cases[] = {
      {"0:2(1): error: syntax error", "common.glsl:2(1): error: syntax error"},
      {"1:14(3): error: `x' undeclared\n0:7(2): warning: unused",
       "lit.frag:14(3): error: `x' undeclared\ncommon.glsl:7(2): warning: unused"},
      {"1(14) : error C0000: syntax error", "lit.frag(14) : error C0000: syntax error"},
      {"5:1(1): error: out of range source", "5:1(1): error: out of range source"},
      {"error: no location\n", "error: no location\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::NameShaderSources(c.log, names), c.named);
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/render/gl_program.h"
#include "tests/engine/render/render_fixture.h"

namespace rt {
namespace {

// A syntax error in the shared file is reported against that file, with its own line.
TEST_F(GlSceneTest, ShaderErrorInTheSharedFileNamesThatFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("rs_shaders_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shipped = fs::path(engine::Application::contentPath()) / "shaders";
  fs::copy_file(shipped / "lit.vert", dir / "lit.vert");
  fs::copy_file(shipped / "lit.frag", dir / "lit.frag");
  std::ofstream(dir / "common.glsl") << "// shared\nfloat broken(;\n";
  engine::GlProgram program;
  std::string error;
  EXPECT_FALSE(program.Load(dir.string(), "lit", error));
  EXPECT_NE(error.find("common.glsl:2"), std::string::npos) << error;
  // This is what would appear if the shared file's line were credited to the file that uses it.
  EXPECT_EQ(error.find("lit.frag:2"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rt
