/*
 * Covers how resource names turn into files: text loading, the search through extensions, and the
 * rules that keep a path inside the Resources folder. Names are tested first as plain strings and
 * then through a symbolic link, which a check of the text alone cannot catch.
 */
#include <fstream>

#include "engine/resources/resource_path.h"
#include "resources_fixture.h"

namespace rs_test {
namespace {
using namespace engine;

TEST_F(ResourcesTest, LoadTextPrefersTxtThenJson) {
  Write("LevelData/leveldata1.txt", "{\"a\":1}\nline two");
  Write("LevelData/leveldata2.json", "[2]");
  Write("LevelData/leveldata3.txt", "");
  EXPECT_EQ(Resources::LoadText("LevelData/leveldata1"), "{\"a\":1}\nline two");
  EXPECT_EQ(Resources::LoadText("LevelData/leveldata2"), "[2]");
  // An empty file gives an empty string, while a missing one gives nullopt and an error.
  EXPECT_EQ(Resources::LoadText("LevelData/leveldata3"), "");
  EXPECT_EQ(ErrorCount(), 0u);

  EXPECT_EQ(Resources::LoadText("LevelData/leveldata9"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("../layers"), std::nullopt);
  ASSERT_EQ(ErrorCount(), 2u);
  EXPECT_TRUE(log_.Contains("text \"LevelData/leveldata9\" not found"));
  EXPECT_TRUE(log_.Contains("text \"../layers\" not found: invalid resource path"));
}

TEST_F(ResourcesTest, ResolveFileTriesExtensionsInOrder) {
  Write("Sounds/pop.ogg", "o");
  Write("Sounds/pop.wav", "w");
  Write("Fonts/Main.ttf", "f");
  // Both files exist, so the caller's order decides and .wav wins; in the next call .mp3 is
  // missing and the search moves on to .ogg.
  EXPECT_EQ(Resources::ResolveFile("Sounds/pop", {".wav", ".ogg"}, "audio clip"),
            root_ / "Resources/Sounds/pop.wav");
  EXPECT_EQ(Resources::ResolveFile("Sounds/pop", {".mp3", ".ogg"}),
            root_ / "Resources/Sounds/pop.ogg");
  // An empty extension uses the path as it stands, for names that already carry their own.
  EXPECT_EQ(Resources::ResolveFile("Fonts/Main.ttf", {""}), root_ / "Resources/Fonts/Main.ttf");
  // A folder is not a resource file.
  EXPECT_EQ(Resources::ResolveFile("Sounds", {""}), std::nullopt);
  // Extensions are the caller's, never a way to climb out.
  EXPECT_EQ(Resources::ResolveFile("Sounds/pop", {"/../../layers.json"}), std::nullopt);
  // The third argument is the word the error message uses for the kind of file.
  EXPECT_EQ(Resources::ResolveFile("Sounds/boom", {".wav"}, "audio clip"), std::nullopt);
  EXPECT_TRUE(log_.Contains("audio clip \"Sounds/boom\" not found"));
}

TEST_F(ResourcesTest, ResourcePathsNeverLeaveTheResourceFolder) {
  struct Case {
    const char* path;
    bool valid;
  };
  const Case cases[] = {
      {"Prefabs/PlayerNew", true},
      {"Levels/Level3", true},
      {"a b/c-d_e.f", true},
      {"", false},
      {"/abs", false},
      {"..", false},
      {"a/../b", false},
      {"a/./b", false},
      {"a/", false},
      {"a//b", false},
      {"a\\b", false},
      {"C:x", false},
      {"a\nb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    // The reason is printed if the verdict is wrong, and each rejected path must supply one.
    EXPECT_EQ(IsValidResourcePath(c.path, &why), c.valid) << why;
    if (!c.valid) {
      EXPECT_FALSE(why.empty());
    }
  }
  // The explicit length keeps the zero byte; read as a C string, this would be just "a", a valid
  // path.
  EXPECT_FALSE(IsValidResourcePath(std::string("a\0b", 3)));

  // A link planted in content that leads outside is refused as well.
  std::ofstream(root_ / "secret.txt") << "outside";
  std::filesystem::create_directories(root_ / "Resources/Data");
  std::filesystem::create_symlink(root_ / "secret.txt", root_ / "Resources/Data/link.txt");
  std::string why;
  // "Data/link" is a well-formed name, so the refusal has to come from where the link leads.
  EXPECT_EQ(ResolveResourceFile("Data/link", {".txt"}, &why), std::nullopt);
  EXPECT_NE(why.find("outside the resource folder"), std::string::npos) << why;
  EXPECT_EQ(Resources::LoadText("Data/link"), std::nullopt);
}

}  // namespace
}  // namespace rs_test
