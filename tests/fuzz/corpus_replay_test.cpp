// The fuzz targets' seeds (content files and fuzz/corpus/<target>/) and every input a fuzzer
// once broke on (kept in the same folders) go through the same entries in every build, so a
// fixed fault stays fixed without a fuzzing run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "fuzz/fuzz_entries.h"

namespace rs_test {
namespace {
namespace fs = std::filesystem;

// Gathers a target's inputs from two places: the shipped content, filtered by extension and slow
// list, and the target's own corpus folder, where any regular file counts whatever its extension.
std::vector<fs::path> Seeds(const fuzz::Target& target) {
  std::vector<fs::path> files;
  const fs::path resources = fs::path(RS_CONTENT_DIR) / "Resources";
  for (const std::string& folder : target.contentFolders) {
    // The iterator throws when the folder does not exist, so a wrong content folder fails the test
    // instead of quietly shrinking the seed list.
    for (const auto& entry : fs::recursive_directory_iterator(resources / folder)) {
      // Slow seeds are matched by their path below Resources with forward slashes, so an entry has
      // to read like "Folder/file.ext" on every platform.
      const std::string relative = entry.path().lexically_relative(resources).generic_string();
      const auto& slow = target.slowSeeds;
      if (entry.is_regular_file() && entry.path().extension() == target.extension &&
          std::find(slow.begin(), slow.end(), relative) == slow.end()) {
        files.push_back(entry.path());
      }
    }
  }
  const fs::path own = fs::path(RS_FUZZ_CORPUS_DIR) / target.name;
  // A target without a corpus folder is allowed and runs on its content seeds alone.
  if (fs::is_directory(own)) {
    for (const auto& entry : fs::directory_iterator(own)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  // Directory iteration has no defined order; sorting keeps runs and their failure output
  // comparable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadAll(const fs::path& file) {
  // Binary mode hands the bytes over unchanged, line endings included, since a single byte can
  // decide whether an input reproduces a failure.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CorpusReplayTest : public ::testing::TestWithParam<fuzz::Target> {
 protected:
  static void SetUpTestSuite() { fuzz::Setup(RS_CONTENT_DIR); }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing out of the suite's teardown.
    fs::remove_all(engine::Application::persistentDataPath(), ec);
  }
};

TEST_P(CorpusReplayTest, EverySeedAndFormerCrasherPasses) {
  const fuzz::Target& target = GetParam();
  const std::vector<fs::path> seeds = Seeds(target);
  // Without this check an empty list would pass with nothing replayed.
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << target.name;
  for (const fs::path& seed : seeds) {
    // The entry returns an empty string on success. A mismatch does not stop the loop, so one run
    // reports every failing seed.
    EXPECT_EQ(target.entry(ReadAll(seed)), "") << seed;
  }
}

// The target's name becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest, ::testing::ValuesIn(fuzz::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs_test
