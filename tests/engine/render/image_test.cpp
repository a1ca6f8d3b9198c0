#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;
using engine::Vec4;

class ImageTest : public GlSceneTest {
 protected:
  // A bright day: sky, a wide ground plane, and an unlit red box in the middle distance.
  void BuildScene() {
    auto& rs = engine::RenderSettings::Get();
    rs.fog = false;
    camera_ = MakeCamera({0, 3, -12}, engine::LookRotation(Vec3(0, -0.15f, 1)));
    engine::GameObject* ground = scene().CreateObject("Ground");
    ground->transform().setLocalScale({20, 1, 40});
    auto* gr = ground->AddComponent<engine::MeshRenderer>();
    gr->SetMesh("Plane");
    groundMat_ = std::make_shared<engine::Material>("Ground", "Unlit");
    groundMat_->color = Vec4(0.2f, 0.7f, 0.3f, 1);
    gr->SetSharedMaterial(groundMat_);

    box_ = scene().CreateObject("Box");
    box_->transform().setPosition({1.5f, 1.0f, 4.0f});
    auto* br = box_->AddComponent<engine::MeshRenderer>();
    br->SetMesh("Box");
    auto boxMat = std::make_shared<engine::Material>("Red", "Unlit");
    boxMat->color = Vec4(0.9f, 0.1f, 0.1f, 1);
    br->SetSharedMaterial(boxMat);
  }
  engine::Camera* camera_ = nullptr;
  engine::GameObject* box_ = nullptr;
  std::shared_ptr<engine::Material> groundMat_;
};

TEST_F(ImageTest, SkyGroundAndObjectLandWhereTheCameraProjectsThem) {
  BuildScene();
  RenderAndRead();
  ASSERT_EQ(width_, kWidth);
  ASSERT_EQ(height_, kHeight);
  const auto& rs = engine::RenderSettings::Get();

  // Top of the screen looks up into the sky gradient: bluer than the horizon.
  const Vec4 top = Pixel(kWidth / 2, kHeight - 2);
  EXPECT_GT(top.b, top.r + 0.2f) << "sky should be blue at the top";
  EXPECT_NEAR(top.b, rs.skyTopColor.b, 0.1f);
  // Lower half: the ground.
  EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 8), Vec3(groundMat_->color)));
  EXPECT_TRUE(ColorNear(Pixel(10, kHeight / 4), Vec3(groundMat_->color)));

  // The box at its projected centre.
  const Vec3 p = camera_->WorldToScreenPoint(box_->transform().position());
  ASSERT_GT(p.z, 0.0f);
  EXPECT_TRUE(
      ColorNear(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), Vec3(0.9f, 0.1f, 0.1f)));

  // Moving the box moves its pixels with it.
  box_->transform().setPosition({-2.0f, 1.0f, 4.0f});
  RenderAndRead();
  const Vec3 q = camera_->WorldToScreenPoint(box_->transform().position());
  EXPECT_TRUE(
      ColorNear(Pixel(static_cast<int>(q.x), static_cast<int>(q.y)), Vec3(0.9f, 0.1f, 0.1f)));
  EXPECT_FALSE(
      ColorNear(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), Vec3(0.9f, 0.1f, 0.1f)));
}

TEST_F(ImageTest, LitSurfacesFacingTheSunAreBrighterAndFogFadesDistanceToTheHorizon) {
  auto& rs = engine::RenderSettings::Get();
  rs.lightDirection = Vec3(0, -1, 0);  // straight down: tops lit, sides ambient only
  rs.fog = false;
  // Looking down at a big white box from above and in front: its top and front both show.
  engine::Camera* cam = MakeCamera({0, 6, -6}, engine::LookRotation(Vec3(0, -1, 1)));
  engine::GameObject* box = scene().CreateObject("Box");
  box->transform().setLocalScale(Vec3(4));
  auto* r = box->AddComponent<engine::MeshRenderer>();
  r->SetMesh("Box");
  r->SetSharedMaterial(std::make_shared<engine::Material>("White", "Lit"));
  RenderAndRead();
  const Vec3 topFace = cam->WorldToScreenPoint({0, 2, 0.5f});
  const Vec3 frontFace = cam->WorldToScreenPoint({0, 0.5f, -2});
  const Vec4 top = Pixel(static_cast<int>(topFace.x), static_cast<int>(topFace.y));
  const Vec4 front = Pixel(static_cast<int>(frontFace.x), static_cast<int>(frontFace.y));
  EXPECT_GT(top.r, front.r + 0.15f) << "the face toward the sun should be brighter";
  EXPECT_GT(front.r, 0.25f) << "ambient keeps faces away from the sun readable";

  // With fog the far box melts into the fog colour.
  rs.fog = true;
  rs.fogStart = 1.0f;
  rs.fogEnd = 2.0f;
  RenderAndRead();
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(topFace.x), static_cast<int>(topFace.y)),
                        rs.fogColor, 0.02f));
}

TEST_F(ImageTest, ScreenshotsAreReadablePngsOfTheFrameAndOfAnyResolution) {
  BuildScene();
  Step();
  // Its own folder: other tests write screenshots beside it at the same time.
  const auto dir = std::filesystem::path(RS_BINARY_DIR) / ("test_render_out_" + std::to_string(::getpid())) / "nested";
  std::filesystem::remove_all(dir.parent_path());
  const std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(engine::Renderer::Get().SaveScreenshot(path));

  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // PNG rows run top-down: the first row is sky, the last is ground.
  const unsigned char* first = data + (static_cast<std::size_t>(w) / 2) * 4;
  const unsigned char* last =
      data + (static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(w) + w / 2) * 4;
  EXPECT_GT(first[2], first[0] + 40);
  EXPECT_TRUE(ColorNear(Vec4(last[0], last[1], last[2], 255) / 255.0f, Vec3(groundMat_->color)));
  EXPECT_EQ(first[3], 255);
  stbi_image_free(data);

  const std::string big = (dir / "big.png").string();
  ASSERT_TRUE(engine::Renderer::Get().SaveScreenshot(big, 640, 360));
  data = stbi_load(big.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  stbi_image_free(data);
  // The capture leaves the camera on the screen size.
  EXPECT_EQ(camera_->pixelWidth(), kWidth);
}

TEST_F(ImageTest, ScreenshotToAnUnwritablePlaceFailsAndSaysSo) {
  BuildScene();
  Step();
  const auto file = std::filesystem::path(RS_BINARY_DIR) / "test_render_out" / "blocker";
  std::filesystem::create_directories(file.parent_path());
  { std::ofstream(file.string()) << "x"; }
  engine::LogCapture log;
  EXPECT_FALSE(engine::Renderer::Get().SaveScreenshot((file / "shot.png").string()));
  EXPECT_TRUE(log.Contains("Screenshot"));
}

}  // namespace
}  // namespace rt
