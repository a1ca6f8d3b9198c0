#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/jobs/parallel.h"
#include "engine/render/frame_data.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;
using engine::Vec4;

// Every renderer is told apart by its colour's red channel: its index in the scene.
float Tag(int i) {
  return static_cast<float>(i + 1) / 8192.0f;
}

// The parts of a frame the mesh and line walks fill, in their order.
struct Snapshot {
  std::vector<std::vector<engine::InstanceData>> batches;  // in the frame's draw order
  std::vector<engine::InstanceData> shadows;
  std::vector<engine::LineVertex> lines;
  std::vector<std::uint32_t> lineIndices;
};

bool SameBytes(const void* a, const void* b, std::size_t n) {
  return n == 0 || std::memcmp(a, b, n) == 0;
}

template <class T>
bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size() * sizeof(T));
}

class FrameGatherTest : public SceneTest {
 protected:
  void TearDown() override {
    engine::Jobs::SetWorkerCount(0);
    SceneTest::TearDown();
  }

  // A crowd of several kinds: posed models, boxes in two materials, children of a parent,
  // some out of view, some casting blob shadows, ropes held in the hand and stretched ones.
  void BuildMixedScene(int count) {
    camera_ = MakeCamera({0, 2, -10});
    auto red = std::make_shared<engine::Material>("Red");
    auto blue = std::make_shared<engine::Material>("Blue");
    engine::GameObject* parent = scene().CreateObject("Parent");
    parent->transform().setPosition(Vec3(0.5f, 0, 0));
    parent->transform().setLocalScale(Vec3(1.5f));
    for (int i = 0; i < count; ++i) {
      engine::GameObject* g = scene().CreateObject("Clone");
      const float x = static_cast<float>(i % 40) * 0.5f - 10.0f;
      const float z = static_cast<float>(i / 40) * 0.5f + (i % 11 == 0 ? -40.0f : 0.0f);
      g->transform().setPosition(Vec3(x, static_cast<float>(i % 5) * 0.4f, z));
      if (i % 9 == 0) g->transform().SetParent(&parent->transform());
      auto* r = g->AddComponent<engine::MeshRenderer>();
      r->SetMesh(i % 3 == 0 ? "Box" : "Character");
      r->SetSharedMaterial(i % 4 == 0 ? red : blue);
      r->SetColor(Vec4(Tag(i), 0.5f, 0.5f, 1.0f));
      if (i % 6 == 1) r->SetPartLocalRotation(3, engine::AngleAxis(0.3f * i, Vec3(1, 0, 0)));
      r->castBlobShadow = i % 2 == 0;
      auto* rope = g->AddComponent<engine::LineRenderer>();
      const Vec3 hand = g->transform().position();
      rope->SetPositions({hand, i % 5 == 0 ? Vec3(0, 20, 30) : hand});
      rope->SetWidth(i % 13 == 0 ? 0.0f : 0.03f);
      objects_.push_back(g);
    }
  }

  // Marks some transforms as moved since their world pose was last read, so the walk meets
  // both cached and stale ones.
  void MoveSome() {
    for (std::size_t i = 0; i < objects_.size(); i += 7) {
      engine::Transform& t = objects_[i]->transform();
      t.setLocalPosition(t.localPosition());
    }
  }

  Snapshot Gather(int workers) {
    engine::Jobs::SetWorkerCount(workers);
    MoveSome();
    // One builder and frame for every call, as a renderer keeps them from frame to frame.
    builder_.Build(camera_, 180, 320, frame_);
    const engine::FrameData& frame = frame_;
    Snapshot s;
    for (const auto* list : {&frame.opaque, &frame.transparent}) {
      for (const engine::MeshBatch* b : *list) s.batches.push_back(b->instances);
    }
    s.shadows = frame.shadows;
    s.lines = frame.lineVertices;
    s.lineIndices = frame.lineIndices;
    return s;
  }

  engine::Camera* camera_ = nullptr;
  std::vector<engine::GameObject*> objects_;
  engine::FrameBuilder builder_;
  engine::FrameData frame_;
};

TEST_F(FrameGatherTest, EveryWorkerCountGivesTheFrameOfAWalkInRendererOrder) {
  BuildMixedScene(3000);  // several jobs of renderers
  const Snapshot serial = Gather(0);
  ASSERT_FALSE(serial.batches.empty());
  ASSERT_FALSE(serial.shadows.empty());
  ASSERT_FALSE(serial.lines.empty());

  // Within a batch, instances come in the order of the live list, each renderer's once per
  // part: a slot left unfilled or filled twice shows as a tag out of that order.
  std::vector<int> liveIndexOfTag(objects_.size() + 1, -1);
  const auto& live = engine::MeshRenderer::live();
  for (std::size_t k = 0; k < live.size(); ++k) {
    const int tag = static_cast<int>(std::lround(live[k]->color().r * 8192.0f));
    liveIndexOfTag[static_cast<std::size_t>(tag)] = static_cast<int>(k);
  }
  std::size_t instances = 0;
  for (const auto& batch : serial.batches) {
    int last = -1;
    for (const engine::InstanceData& d : batch) {
      const long tag = std::lround(d.color.r * 8192.0f);
      ASSERT_GE(tag, 1);
      ASSERT_LE(tag, static_cast<long>(objects_.size()));
      const int at = liveIndexOfTag[static_cast<std::size_t>(tag)];
      EXPECT_GE(at, last) << "instances out of renderer order";
      last = at;
    }
    instances += batch.size();
  }
  EXPECT_GT(instances, objects_.size());  // models add several parts each

  for (int workers : {1, 2, 6}) {
    SCOPED_TRACE(workers);
    const Snapshot s = Gather(workers);
    ASSERT_EQ(s.batches.size(), serial.batches.size());
    for (std::size_t b = 0; b < s.batches.size(); ++b)
      EXPECT_TRUE(SameList(s.batches[b], serial.batches[b])) << "batch " << b;
    EXPECT_TRUE(SameList(s.shadows, serial.shadows));
    EXPECT_TRUE(SameList(s.lines, serial.lines));
    EXPECT_TRUE(SameList(s.lineIndices, serial.lineIndices));
  }
}

TEST_F(FrameGatherTest, AMovedRendererIsDrawnWhereItIsNow) {
  camera_ = MakeCamera({0, 2, -10});
  engine::Jobs::SetWorkerCount(2);
  engine::GameObject* parent = scene().CreateObject("Parent");
  std::vector<engine::MeshRenderer*> boxes;
  for (int i = 0; i < 2400; ++i) {
    engine::GameObject* g = scene().CreateObject("Box");
    g->transform().SetParent(&parent->transform());
    g->transform().setLocalPosition(Vec3(static_cast<float>(i % 30) * 0.2f - 3.0f, 0, 5));
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetMesh("Box");
    boxes.push_back(r);
  }
  engine::FrameBuilder builder;
  engine::FrameData frame;
  builder.Build(camera_, 180, 320, frame);
  // Every child's cached pose goes stale at once through the shared parent.
  parent->transform().setPosition(Vec3(0, 1, 0));
  builder.Build(camera_, 180, 320, frame);
  ASSERT_EQ(frame.opaque.size(), 1u);
  const auto& instances = frame.opaque[0]->instances;
  ASSERT_EQ(instances.size(), boxes.size());
  const auto& live = engine::MeshRenderer::live();
  for (std::size_t k = 0; k < live.size(); ++k) {
    EXPECT_EQ(instances[k].model, live[k]->transform().localToWorldMatrix()) << k;
  }
}

TEST_F(FrameGatherTest, TheGroundProbeIsAskedOnTheMainThreadOnly) {
  BuildMixedScene(2500);
  const std::thread::id main = std::this_thread::get_id();
  int calls = 0, offThread = 0;
  engine::RenderSettings::Get().groundProbe = [&](Vec3 p, float& ground) {
    ++calls;
    if (std::this_thread::get_id() != main) ++offThread;
    ground = -0.5f;
    return p.x > 0.0f;  // no ground on the left
  };
  const Snapshot serial = Gather(0);
  const Snapshot parallel = Gather(4);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(offThread, 0);
  ASSERT_FALSE(serial.shadows.empty());
  EXPECT_TRUE(SameList(parallel.shadows, serial.shadows));
  for (const engine::InstanceData& s : serial.shadows) {
    EXPECT_GT(s.model[3].x, 0.0f);
    EXPECT_FLOAT_EQ(s.model[3].y, -0.48f);
  }
}

}  // namespace
}  // namespace rt
