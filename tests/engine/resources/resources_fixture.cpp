/*
 * Registers the test components once for the suite and gives each test its own content folder and
 * a clean runtime. SetUp points the application at that folder, Write fills its Resources part,
 * and TearDown restores the earlier content path and layers.
 */
#include "resources_fixture.h"

#include <unistd.h>

#include <fstream>

namespace rs_test {
using namespace engine;

void ResourcesTest::SetUpTestSuite() {
  auto& registry = ComponentRegistry::Get();
  registry.Register<Probe>("Probe")
      .Field("speed", &Probe::speed)
      .Field("count", &Probe::count)
      .Field("flag", &Probe::flag)
      .Field("label", &Probe::label)
      .Field("offset", &Probe::offset)
      .Field("values", &Probe::values)
      .Ref("target", &Probe::target)
      .Ref("peer", &Probe::peer)
      .RefList("targets", &Probe::targets);
  registry.Register<Marker>("Marker").Field("id", &Marker::id);
  // &Marker::id has the type int Marker::*, so the cast turns it into a member pointer of
  // SpecialMarker to match the class being registered.
  registry.Register<SpecialMarker>("SpecialMarker")
      .Field("id", static_cast<int SpecialMarker::*>(&Marker::id))
      .Field("extra", &SpecialMarker::extra);
}

void ResourcesTest::SetUp() {
  Runtime::Get().Reset();
  Resources::ClearCache();
  Probe::AwakeOrder().clear();
  // Process id and test name keep test runs going on at the same time out of each other's folders.
  root_ = std::filesystem::temp_directory_path() /
          ("rs_resources_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_ / "Resources");
  { std::ofstream(root_ / "layers.json") << R"(["Default", "", "Ground", "Player"])"; }
  // Saved before the path is replaced, because TearDown needs it.
  oldContent_ = Application::contentPath();
  Application::setContentPath(root_.string());
  ASSERT_TRUE(Layers::Load((root_ / "layers.json").string()));
}

void ResourcesTest::TearDown() {
  Runtime::Get().Reset();
  Resources::ClearCache();
  Application::setContentPath(oldContent_);
  Layers::Load(oldContent_ + "/layers.json");
  std::filesystem::remove_all(root_);
}

void ResourcesTest::Write(const std::string& path, const std::string& text) {
  const auto file = root_ / "Resources" / path;
  std::filesystem::create_directories(file.parent_path());
  // Opening the stream truncates the file, so a second Write to a path replaces its text.
  std::ofstream(file) << text;
}

GameObject* ResourcesTest::Child(GameObject* g, const std::string& path) {
  Transform* t = g->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

std::size_t ResourcesTest::ErrorCount() const {
  // Counts error lines captured since the last log_.Clear(); other levels are ignored.
  std::size_t n = 0;
  for (const auto& line : log_.lines()) n += line.level == LogLevel::Error ? 1 : 0;
  return n;
}

}  // namespace rs_test
