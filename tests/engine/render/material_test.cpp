/*
 * Exercises loading materials from JSON and the way mesh renderers share, copy and override them.
 * The fixture writes a small content folder of good and broken files and points the application's
 * content path at it until teardown. The content path and the material cache outlive a single
 * test, so set-up and teardown both change the path and clear the cache, which keeps one test's
 * materials out of the next. The tests then load by resource path, hand the result to renderers
 * and read back colours, keywords and pointers, with a log capture where a refusal is expected.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec4;

// A throwaway content folder with a few material files.
class MaterialTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    saved_ = engine::Application::contentPath();
    // One folder per process: ctest runs the tests of this fixture side by side.
    root_ = std::filesystem::path(RS_BINARY_DIR) /
            ("test_render_content_" + std::to_string(::getpid()));
    // Process ids get reused, so a folder from a run that ended before its teardown could still be
    // here and mix old files in.
    std::filesystem::remove_all(root_);
    Write("Materials/Inner/Red.json",
          R"({"shader": "Lit", "color": "#F44336", "keywords": ["_EMISSION"],
              "colors": {"_EmissionColor": [0.2, 0, 0]}, "floats": {"_Glossiness": 0.6}})");
    Write(
        "Materials/Sky/Dawn.json",
        R"({"shader": "Unlit", "colors": {"_TopColor": [0.1, 0.2, 0.9], "_HorizonColor": "#FFD0A0"}})");
    // Cut off after the key, so the parser itself fails; the next two files parse and fail on
    // their values instead.
    Write("Materials/Broken.json", R"({"shader": "Lit", "color": )");
    Write("Materials/WrongShader.json", R"({"shader": "Chrome"})");
    Write("Materials/BadColor.json", R"({"color": [1, "x", 0]})");
    // A valid file one level above Materials. "Materials/../Secret" would therefore resolve to
    // something loadable, and a null answer has to come from the path check, not from a file that
    // isn't there.
    Write("Secret.json", R"({"color": [1, 1, 1]})");
    engine::Application::setContentPath(root_.string());
    engine::Material::ClearCache();
  }
  void TearDown() override {
    // The path goes back before the folder is deleted, so the application is not left pointing at
    // a directory that is gone.
    engine::Application::setContentPath(saved_);
    engine::Material::ClearCache();
    std::filesystem::remove_all(root_);
    SceneTest::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    // Load takes paths without the Resources folder and the .json ending: "Materials/Inner/Red" is
    // the file Resources/Materials/Inner/Red.json.
    const auto p = root_ / "Resources" / rel;
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test can load the file.
    std::ofstream(p) << text;
  }
  std::filesystem::path root_;
  std::string saved_;
};

TEST_F(MaterialTest, LoadsFromContentByResourcePathOnceAndCaches) {
  auto red = engine::Material::Load("Materials/Inner/Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->name, "Red");
  EXPECT_EQ(red->shader, "Lit");
  // "#F44336" splits into F4, 43 and 36, so red is 244 / 255, about 0.957. With no alpha digits
  // given, alpha comes out as 1.
  EXPECT_NEAR(red->color.r, 0xF4 / 255.0f, 1e-6f);
  EXPECT_NEAR(red->color.b, 0x36 / 255.0f, 1e-6f);
  EXPECT_EQ(red->color.a, 1.0f);
  EXPECT_TRUE(red->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(red->GetColor("_EmissionColor"), Vec4(0.2f, 0, 0, 1));
  EXPECT_FLOAT_EQ(red->GetFloat("_Glossiness"), 0.6f);
  // Compares pointers: the second load hands back the same object, not an equal one parsed again.
  EXPECT_EQ(engine::Material::Load("Materials/Inner/Red"), red);

  auto dawn = engine::Material::Load("Materials/Sky/Dawn");
  ASSERT_NE(dawn, nullptr);
  EXPECT_TRUE(dawn->unlit());
  engine::RenderSettings::SetSkybox(*dawn);
  EXPECT_EQ(engine::RenderSettings::Get().skyTopColor, engine::Vec3(0.1f, 0.2f, 0.9f));
  // The material sets no fog colour; setting the skybox makes the fog take the horizon colour.
  EXPECT_EQ(engine::RenderSettings::Get().fogColor, engine::RenderSettings::Get().skyHorizonColor);
}

TEST_F(MaterialTest, MissingMalformedAndEscapingPathsAreLoggedAndAnswerNothing) {
  struct Case {
    const char* path;
    const char* logged;
  };
  const Case cases[] = {
      {"Materials/Nope", "Material not found: Materials/Nope"},
      {"Materials/Broken", "not valid JSON"},
      {"Materials/WrongShader", "unknown shader"},
      {"Materials/BadColor", "colour"},
      {"Materials/../Secret", "rejected"},
      {"/etc/passwd", "rejected"},
      {"", "rejected"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a message logged for one path cannot satisfy the check for
    // the next.
    engine::LogCapture log;
    EXPECT_EQ(engine::Material::Load(c.path), nullptr) << c.path;
    EXPECT_TRUE(log.Contains(c.logged)) << c.path;
  }
  // A renderer asked for a missing material keeps the one it had.
  auto* r = scene().CreateObject("Box")->AddComponent<engine::MeshRenderer>();
  engine::LogCapture log;
  EXPECT_FALSE(r->SetMaterial("Materials/Nope"));
  // This renderer was never given a material, so what it keeps is the default one.
  EXPECT_EQ(r->sharedMaterial(), engine::Material::Default());
  EXPECT_FALSE(r->SetMesh("Teapot"));
  EXPECT_EQ(r->mesh(), nullptr);
  EXPECT_TRUE(log.Contains("unknown mesh \"Teapot\""));
}

TEST_F(MaterialTest, WritingARenderersMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
  auto red = engine::Material::Load("Materials/Inner/Red");
  ASSERT_NE(red, nullptr);
  auto* a = scene().CreateObject("A")->AddComponent<engine::MeshRenderer>();
  auto* b = scene().CreateObject("B")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(red);
  b->SetSharedMaterial(red);
  // The first call to material() makes the private copy that later calls return. Reading through
  // sharedMaterial() makes no such copy, which is why b still holds red itself below.
  engine::Material& own = a->material();
  EXPECT_NE(&own, red.get());
  EXPECT_EQ(&a->material(), &own);  // one copy, reused
  EXPECT_EQ(own.name, "Red (Instance)");
  EXPECT_NE(own.id(), red->id());
  own.DisableKeyword("_EMISSION");
  own.SetColor("_Color", Vec4(0, 1, 0, 1));
  EXPECT_TRUE(red->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(b->sharedMaterial(), red);
  EXPECT_EQ(b->color(), red->color);
  // Writing "_Color" on the copy changes what color() reports, so that name reaches the main
  // colour.
  EXPECT_EQ(a->color(), Vec4(0, 1, 0, 1));
  // The per-renderer colour wins over the material's and can be cleared again.
  b->SetColor(Vec4(0, 0, 1, 1));
  EXPECT_EQ(b->color(), Vec4(0, 0, 1, 1));
  b->ClearColor();
  EXPECT_EQ(b->color(), red->color);
}

TEST_F(MaterialTest, ACopiedRendererLoadsTheSameMaterialFile) {
  engine::RegisterRenderComponents();
  auto red = engine::Material::Load("Materials/Inner/Red");
  ASSERT_NE(red, nullptr);
  auto* original = scene().CreateObject("Original");
  original->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
  auto* tinted = scene().CreateObject("Tinted");
  auto* own = tinted->AddComponent<engine::MeshRenderer>();
  own->SetSharedMaterial(red);
  // This edit lives in the instance only. The clone below comes back with red, the material the
  // instance was made from, and the green is not carried over.
  own->material().SetColor("_Color", Vec4(0, 1, 0, 1));
  auto* plain = scene().CreateObject("Plain");
  plain->AddComponent<engine::MeshRenderer>();

  // Opened before the three clones, so a complaint about leaving something out of any of them is
  // caught.
  engine::LogCapture log;
  auto* copy = engine::Resources::CloneTemplate(*original);
  auto* tintedCopy = engine::Resources::CloneTemplate(*tinted);
  auto* plainCopy = engine::Resources::CloneTemplate(*plain);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(tintedCopy, nullptr);
  ASSERT_NE(plainCopy, nullptr);
  EXPECT_FALSE(log.Contains("leaves out"));
  EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->sharedMaterial(), red);
  EXPECT_EQ(tintedCopy->GetComponent<engine::MeshRenderer>()->sharedMaterial(), red);
  EXPECT_EQ(plainCopy->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
            engine::Material::Default());
}

}  // namespace
}  // namespace rt
