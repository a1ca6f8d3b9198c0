#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/resources/resources.h"
#include "game/services/audio/sound_manager_script.h"
#include "session_fixture.h"

namespace session_test {
namespace {

namespace fs = std::filesystem;

// The shipped content copied aside, so that one file can be damaged.
class GameBootTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    content_ = dir_ / "content";
    fs::copy(RS_CONTENT_DIR, content_, fs::copy_options::recursive);
    engine::Application::setContentPath(content_.string());
    engine::Resources::ClearCache();
    engine::AudioClip::ClearLoadCache();
  }
  // Cuts the file to `keep` bytes, or to half its length.
  void Truncate(const std::string& relative, std::uintmax_t keep = 0) {
    const fs::path path = content_ / "Resources" / relative;
    ASSERT_TRUE(fs::exists(path)) << path;
    fs::resize_file(path, keep ? keep : fs::file_size(path) / 2);
  }
  fs::path content_;
};

TEST_F(GameBootTest, TruncatedSceneFileFailsTheStartAndNamesTheFile) {
  for (const char* file : {"Scenes/Game.json", "UI/Menus.json", "Audio/SoundManager.json"}) {
    SCOPED_TRACE(file);
    ResetProcessState();
    fs::remove_all(content_);
    fs::copy(RS_CONTENT_DIR, content_, fs::copy_options::recursive);
    Truncate(file);
    log_.Clear();
    EXPECT_FALSE(GameBoot::Start());
    const std::string path = std::string(file).substr(0, std::string(file).size() - 5);
    EXPECT_GE(LineIndex(path), 0) << "no line names " << path;
  }
}

// One broken music track leaves the game playing the others.
TEST_F(GameBootTest, UnreadableMusicTrackIsLeftOut) {
  Truncate("Audio/Music/Tailwind.ogg", 100);  // the stream's headers cut short
  ASSERT_TRUE(GameBoot::Start());
  ASSERT_NE(Main::Instance(), nullptr);
  auto* manager = engine::Scene::Active().FindObjectOfType<SoundManagerScript>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->bgMusicFiles.size(), 1u);
  EXPECT_GE(LineIndex("Audio/Music/Tailwind"), 0);
}

}  // namespace
}  // namespace session_test
