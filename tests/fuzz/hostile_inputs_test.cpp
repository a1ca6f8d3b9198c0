// Hand-made hostile inputs for every reader of outside input: each is refused with one error
// line (or read, where the reader's rules take it), never a crash, a hang or a stack overflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/resources/resources.h"
#include "engine/storage/device_store.h"
#include "fuzz/fuzz_entries.h"
#include "game/leveleditor/level_data_file.h"
#include "game/services/persistence/file_service.h"
#include "game/services/persistence/game_data_service.h"

namespace rs_test {
namespace {
namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a reader made of one input: whether it took it, and the warning and error lines.
struct Outcome {
  bool accepted = false;
  std::vector<std::string> complaints;
};

std::vector<std::string> Complaints(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level != engine::LogLevel::Info) out.push_back(line.text);
  }
  return out;
}

struct Reader {
  const char* name;
  std::string valid;                                  // a text the reader takes
  std::function<std::string(const std::string&)> at;  // the text with a value in a number's place
  std::function<Outcome(const std::string&)> read;
};

fs::path Scratch() {
  return fs::path(engine::Application::persistentDataPath());
}

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"player record",
       R"({"Level":3,"hardCurrency":0,"highScore":12,"name":"Player","softCurrency":45,)"
       R"("levelProgress":0.5,"level":3})",
       [](const std::string& v) { return R"({"level":2,"levelProgress":)" + v + "}"; },
       [](const std::string& bytes) {
         engine::DeviceStore::DeleteAll();
         engine::DeviceStore::SetString(GameDataService::SAVE_GAME_KEY, bytes);
         engine::LogCapture log;
         GameDataService().LoadGame();
         return Outcome{log.lines().empty(), Complaints(log)};
       }},
      {"level data file",
       R"({"puddles":[],"obstacles":[{"gameElementType":6,"obstacleType":0,"pathDistance":100.0,)"
       R"("position":{"x":-5.5,"y":1.0,"z":100.0},"scale":{"x":1.0,"y":1.0,"z":1.0}}]})",
       [](const std::string& v) {
         return R"({"obstacles":[{"pathDistance":1.0,"position":{"x":)" + v + "}}]}";
       },
       [](const std::string& bytes) {
         WriteFile(Scratch() / "Resources" / "LevelData" / "leveldata1.txt", bytes);
         FileService files;
         files.OnInit();
         engine::LogCapture log;
         const bool read = LevelDataFile::Load(files, 1).has_value();
         return Outcome{read, Complaints(log)};
       }},
      {"template file",
       R"({"name":"Crate","layer":"Default","position":[0,1,0],"children":[{"name":"Lid"}]})",
       [](const std::string& v) { return R"({"name":"Crate","position":[)" + v + ",0,0]}"; },
       [](const std::string& bytes) {
         WriteFile(
             fs::path(engine::Application::contentPath()) / "Resources" / "Hostile" / "Case.json",
             bytes);
         engine::Resources::ClearCache();
         engine::LogCapture log;
         const bool read = engine::Resources::LoadTemplate("Hostile/Case") != nullptr;
         return Outcome{read, Complaints(log)};
       }},
      {"input script",
       R"([{"frame":1,"type":"down","x":10,"y":20},{"frame":9,"type":"up","x":10,"y":20}])",
       [](const std::string& v) { return R"([{"frame":1,"type":"down","y":1,"x":)" + v + "}]"; },
       [](const std::string& bytes) {
         const fs::path file = Scratch() / "script.json";
         WriteFile(file, bytes);
         const engine::InputScript script = engine::ReadInputScript(file.string());
         Outcome out{script.ok(), {}};
         if (!script.ok()) out.complaints.push_back(script.error);
         return out;
       }},
  };
  return readers;
}

// 'A': the reader takes the input without a complaint; 'R': it refuses it (or, for the player
// record, keeps it aside or resets a value) with exactly one line saying why.
struct HostileCase {
  const char* label;
  std::function<std::string(const Reader&)> input;
  const char* expected;  // one letter per reader, in the order of Readers()
};

const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"a valid text", [](const Reader& r) { return r.valid; }, "AAAA"},
      {"empty", [](const Reader&) { return std::string(); }, "RRRR"},
      {"truncated", [](const Reader& r) { return r.valid.substr(0, r.valid.size() / 2); }, "RRRR"},
      {"100,000 brackets", [](const Reader&) { return kDeep; }, "RRRR"},
      {"100,000 open brackets", [](const Reader&) { return std::string(100000, '['); }, "RRRR"},
      {"100,000 brackets for a number", [](const Reader& r) { return r.at(kDeep); }, "RRRR"},
      {"100,000 braces for a number",
       [](const Reader& r) {
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
         return r.at(deep + "1" + std::string(100000, '}'));
       },
       "RRRR"},
      {"a number past double", [](const Reader& r) { return r.at("1e400"); }, "RRRR"},
      {"a number past float", [](const Reader& r) { return r.at("1e39"); }, "RRRR"},
      // 1e30 is a float; the level data and the input script bound their coordinates.
      {"a 30-digit number", [](const Reader& r) { return r.at(std::string(30, '9')); }, "ARAR"},
      {"NaN", [](const Reader& r) { return r.at("NaN"); }, "RRRR"},
      {"\"NaN\"", [](const Reader& r) { return r.at("\"NaN\""); }, "RRRR"},
      {"\"-Infinity\"", [](const Reader& r) { return r.at("\"-Infinity\""); }, "RRRR"},
      {"invalid UTF-8 in a text",
       [](const Reader& r) {
         std::string text = r.valid;
         return text.insert(text.find('"') + 1, "\xff\xfe\xc3");
       },
       "RRRR"},
      {"a NUL byte", [](const Reader& r) { return r.valid + std::string(1, '\0') + "]]"; }, "RRRR"},
      // Records apply their members in order, the later one winning; templates and scripts are
      // strict about every key.
      {"a duplicate key",
       [](const Reader& r) {
         std::string text = r.valid;
         const std::size_t colon = text.find(':');
         const std::size_t open = text.rfind('{', colon);
         const std::string member = text.substr(open + 1, text.find(',', colon) - open);
         return text.insert(open + 1, member);
       },
       "AARR"},
      {"50 MB", [](const Reader& r) { return r.valid + std::string(50u << 20, ' '); }, "RRRR"},
  };
  return cases;
}

class HostileInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fuzz::Setup(RS_CONTENT_DIR); }
  void SetUp() override {
    // Templates are read from a content folder of this test's own, with the real layer table.
    content_ = Scratch() / "content";
    fs::create_directories(content_ / "Resources");
    fs::remove(content_ / "layers.json");
    fs::create_symlink(fs::path(RS_CONTENT_DIR) / "layers.json", content_ / "layers.json");
    engine::Application::setContentPath(content_.string());
  }
  void TearDown() override {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Resources::ClearCache();
  }
  fs::path content_;
};

TEST_F(HostileInputTest, EveryReaderRefusesWithOneLineOrReads) {
  for (const HostileCase& c : Cases()) {
    for (std::size_t i = 0; i < Readers().size(); ++i) {
      const Reader& reader = Readers()[i];
      SCOPED_TRACE(std::string(reader.name) + ", " + c.label);
      const Outcome outcome = reader.read(c.input(reader));
      const bool accept = c.expected[i] == 'A';
      EXPECT_EQ(outcome.accepted, accept);
      ASSERT_EQ(outcome.complaints.size(), accept ? 0u : 1u)
          << (outcome.complaints.empty() ? "" : outcome.complaints.front().substr(0, 300));
      if (!accept) {
        const std::string& line = outcome.complaints.front();
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line.substr(0, 300);
        EXPECT_LT(line.size(), 1000u) << line.substr(0, 300);
      }
    }
  }
}

}  // namespace
}  // namespace rs_test
