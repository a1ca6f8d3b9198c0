/*
 * Feeds the template loader a table of broken inputs and checks that each one fails as a whole: a
 * null result, one error line that names the requested path and the fault, and no new objects. The
 * table holds the files to write, the path to load and a piece of the expected message. One loop
 * runs all rows against a freshly emptied Resources folder. A separate test shows that a failed
 * load does not block a later one of the same path.
 */
#include "resources_fixture.h"

namespace rs_test {
namespace {
using namespace engine;

// One row of the table; the label appears in the test output when a check on that row fails.
struct BrokenCase {
  const char* label;
  // Pairs of file name and text, as Write takes them: relative to Resources and with the
  // extension. An empty list means that no file exists at all.
  std::vector<std::pair<std::string, std::string>> files;
  // The path as given to LoadTemplate, without an extension.
  std::string path;
  std::string fault;  // a fragment the one error line must hold
};

const std::vector<BrokenCase>& BrokenCases() {
  // Where a fault has a place in the JSON, the fragment often includes it, as in
  // children[0].layer, so the position is tested along with the wording. The range rows use
  // numbers that are valid JSON but do not fit the field: 1e308 fits a double but not a float,
  // whose limit is about 3.4e38, and 3000000000 is above the int limit of 2147483647. Cycle rows
  // expect the full chain, ending at the template it began with. To add a case, add a row here;
  // the loop needs no change.
  static const std::vector<BrokenCase> cases = {
      {"missing file", {}, "Prefabs/Nope", "no such file"},
      {"path climbs out", {}, "../layers", "'..' segments are not allowed"},
      {"absolute path", {}, "/etc/passwd", "absolute paths are not allowed"},
      {"backslash", {}, "Prefabs\\X", "backslashes are not allowed"},
      {"empty segment", {}, "Prefabs//X", "empty path segments"},
      {"bad JSON", {{"Prefabs/X.json", R"({"name": "X",})"}}, "Prefabs/X", "not valid JSON"},
      {"not an object", {{"Prefabs/X.json", "[1, 2]"}}, "Prefabs/X", "a template is a JSON object"},
      {"duplicate key",
       {{"Prefabs/X.json", R"({"children": [{"name": "A", "name": "B"}]})"}},
       "Prefabs/X",
       "\"name\" appears twice"},
      {"misspelt node key",
       {{"Prefabs/X.json", R"({"postion": [0, 0, 0]})"}},
       "Prefabs/X",
       "unknown key \"postion\""},
      {"unknown layer",
       {{"Prefabs/X.json", R"({"children": [{"layer": "Lava"}]})"}},
       "Prefabs/X",
       "children[0].layer: unknown layer \"Lava\""},
      {"empty tag",
       {{"Prefabs/X.json", R"({"tag": ""})"}},
       "Prefabs/X",
       "tag: expected a non-empty"},
      {"short position",
       {{"Prefabs/X.json", R"({"position": [1, 2]})"}},
       "Prefabs/X",
       "position: expected an array of 3 numbers"},
      {"unknown component type",
       {{"Prefabs/X.json", R"({"components": [{"type": "Ghost"}]})"}},
       "Prefabs/X",
       "components[0]: unknown component type \"Ghost\""},
      {"unregistered component type",
       {{"Prefabs/X.json", R"({"components": [{"type": "Unregistered"}]})"}},
       "Prefabs/X",
       "unknown component type"},
      {"component without type",
       {{"Prefabs/X.json", R"({"components": [{"fields": {}}]})"}},
       "Prefabs/X",
       "needs \"type\""},
      {"unknown field",
       {{"Prefabs/X.json", R"({"components": [{"type": "Probe", "fields": {"sped": 1}}]})"}},
       "Prefabs/X",
       "unknown field \"sped\" of Probe"},
      {"wrong field kind",
       {{"Prefabs/X.json", R"({"components": [{"type": "Probe", "fields": {"speed": "fast"}}]})"}},
       "Prefabs/X",
       "components[0].fields.speed: expected a number"},
      {"float out of range",
       {{"Prefabs/X.json", R"({"components": [{"type": "Probe", "fields": {"speed": 1e308}}]})"}},
       "Prefabs/X",
       "components[0].fields.speed: number out of range: 1e+308"},
      {"integer out of range",
       {{"Prefabs/X.json",
         R"({"components": [{"type": "Probe", "fields": {"count": 3000000000}}]})"}},
       "Prefabs/X",
       "fields.count: integer out of range"},
      {"list integer out of range",
       {{"Prefabs/X.json",
         R"({"components": [{"type": "Probe", "fields": {"values": [1, -3000000000]}}]})"}},
       "Prefabs/X",
       "fields.values: integer out of range"},
      {"vector element out of range",
       {{"Prefabs/X.json", R"({"position": [0, 1e39, 0]})"}},
       "Prefabs/X",
       "position: number out of range"},
      {"wrong list element",
       {{"Prefabs/X.json",
         R"({"components": [{"type": "Probe", "fields": {"values": [1, 2.5]}}]})"}},
       "Prefabs/X",
       "fields.values: expected an integer"},
      {"unresolved reference",
       {{"Prefabs/X.json",
         R"({"components": [{"type": "Probe", "fields": {"target": {"ref": "Arm"}}}]})"}},
       "Prefabs/X",
       "no object at reference path \"Arm\""},
      {"ambiguous reference",
       {{"Prefabs/X.json", R"({"children": [{"name": "Arm"}, {"name": "Arm"}],
           "components": [{"type": "Probe", "fields": {"target": {"ref": "Arm"}}}]})"}},
       "Prefabs/X",
       "ambiguous"},
      {"reference as text",
       {{"Prefabs/X.json", R"({"components": [{"type": "Probe", "fields": {"target": "Arm"}}]})"}},
       "Prefabs/X",
       "a reference is {\"ref\""},
      {"component reference without type",
       {{"Prefabs/X.json",
         R"({"components": [{"type": "Probe", "fields": {"peer": {"ref": ""}}}]})"}},
       "Prefabs/X",
       "needs \"component\""},
      {"component missing on the object",
       {{"Prefabs/X.json", R"({"children": [{"name": "Arm"}],
           "components": [{"type": "Probe",
                           "fields": {"peer": {"ref": "Arm", "component": "Probe"}}}]})"}},
       "Prefabs/X",
       "no Probe on \"Arm\""},
      {"component of the wrong type",
       {{"Prefabs/X.json", R"({"components": [{"type": "Marker"}, {"type": "Probe",
           "fields": {"peer": {"ref": "", "component": "Marker"}}}]})"}},
       "Prefabs/X",
       "components[1].fields.peer: unresolved component reference"},
      {"internal reference form in a file",
       {{"Prefabs/X.json",
         R"({"components": [{"type": "Probe", "fields": {"target": {"node": 0}}}]})"}},
       "Prefabs/X",
       "a reference is {\"ref\""},
      {"nested template missing",
       {{"Prefabs/X.json", R"({"children": [{"template": "Prefabs/Y"}]})"}},
       "Prefabs/X",
       "children[0]: nested template \"Prefabs/Y\": no such file"},
      {"nested template broken",
       {{"Prefabs/X.json", R"({"children": [{"template": "Prefabs/Y"}]})"},
        {"Prefabs/Y.json", R"({"components": [{"type": "Ghost"}]})"}},
       "Prefabs/X",
       "nested template \"Prefabs/Y\": components[0]: unknown component type"},
      {"nested template with components",
       {{"Prefabs/X.json", R"({"children": [{"template": "Prefabs/Y", "components": []}]})"},
        {"Prefabs/Y.json", "{}"}},
       "Prefabs/X",
       "unknown key \"components\""},
      {"template embeds itself",
       {{"Prefabs/X.json", R"({"children": [{"template": "Prefabs/X"}]})"}},
       "Prefabs/X",
       "cycle: Prefabs/X -> Prefabs/X"},
      {"templates embed each other",
       {{"Prefabs/X.json", R"({"children": [{"template": "Prefabs/Y"}]})"},
        {"Prefabs/Y.json",
         R"({"children": [{"name": "Deep", "children": [{"template": "Prefabs/X"}]}]})"}},
       "Prefabs/X",
       "cycle: Prefabs/X -> Prefabs/Y -> Prefabs/X"},
  };
  return cases;
}

TEST_F(ResourcesTest, BrokenTemplatesLogOneErrorAndCreateNothing) {
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.label);
    // Nearly all rows reuse Prefabs/X, so both the cache and the files of the previous row must
    // go, or a row could be judged by its predecessor's content.
    Resources::ClearCache();
    std::filesystem::remove_all(root_ / "Resources");
    std::filesystem::create_directories(root_ / "Resources");
    for (const auto& [file, text] : c.files) Write(file, text);
    // Taken anew for each row as the baseline for the check that a failed clone adds nothing to
    // the scene.
    const std::size_t objectsBefore = Scene::Active().objectCount();

    // Drops what earlier rows logged, so the count below covers this load alone.
    log_.Clear();
    EXPECT_EQ(Resources::LoadTemplate(c.path), nullptr);
    // This has to be a fatal check, since back() on an empty log is undefined. It also ends the
    // whole test, so the rows after a failing one are not run.
    ASSERT_EQ(ErrorCount(), 1u);
    // Takes the last line of any level, so the error must be the last thing the load logs.
    const std::string& line = log_.lines().back().text;
    // The requested path must be named even when the fault sits in an embedded template: a
    // Prefabs/X that fails because of Prefabs/Y still has to mention Prefabs/X.
    EXPECT_NE(line.find("\"" + c.path + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;

    // The same path goes through CloneTemplate next. Exactly one error is expected again: the
    // earlier failure must not silence it, and loading and cloning must not each report it.
    log_.Clear();
    EXPECT_EQ(Resources::CloneTemplate(c.path), nullptr);
    EXPECT_EQ(ErrorCount(), 1u);
    // An unchanged object count and an empty Awake list show that the fault was found before any
    // part of the tree came to life.
    EXPECT_EQ(Scene::Active().objectCount(), objectsBefore);
    EXPECT_TRUE(Probe::AwakeOrder().empty());
  }
}

TEST_F(ResourcesTest, FixedTemplateLoadsAfterAFailure) {
  Write("Prefabs/X.json", R"({"components": [{"type": "Ghost"}]})");
  EXPECT_EQ(Resources::LoadTemplate("Prefabs/X"), nullptr);
  Write("Prefabs/X.json", R"({"components": [{"type": "Marker"}]})");
  // There is no ClearCache between the two loads, so this passes only if the failure was not
  // remembered.
  EXPECT_NE(Resources::LoadTemplate("Prefabs/X"), nullptr);
}

}  // namespace
}  // namespace rs_test
