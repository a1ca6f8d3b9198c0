#include <malloc.h>

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "render_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rt {
namespace {

// Bytes the process holds in live heap blocks, the driver's included.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

class FrameMemoryTest : public GlSceneTest {};

// Offscreen nothing retires a drawn frame: unless the renderer waits for old frames, the
// driver keeps the commands and data of every frame queued, tens of kilobytes to megabytes each.
TEST_F(FrameMemoryTest, DrawingManyFramesHoldsNoMoreMemory) {
  engine::Camera* cam = MakeCamera({0, 0, 0});
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  auto m = std::make_shared<engine::Material>("M");
  for (int i = 0; i < 500; ++i) {
    engine::GameObject* g = scene().CreateObject("Clone");
    g->transform().setPosition(engine::Vec3(static_cast<float>(i % 25) * 0.3f - 3.75f,
                                            static_cast<float>(i / 25) * 0.3f - 3.0f, 60.0f));
    g->transform().setLocalScale(engine::Vec3(0.2f));
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetMesh("Box");
    r->SetSharedMaterial(m);
    r->castBlobShadow = i % 3 == 0;
  }
  Step(20);
  const std::size_t before = LiveHeapBytes();
  Step(200);
  const std::size_t after = LiveHeapBytes();
  EXPECT_LT(after, before + (4u << 20)) << "grew by " << (after - before) / 1024 << " KiB";
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, 500);
}

}  // namespace
}  // namespace rt
