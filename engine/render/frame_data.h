#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class Model;

struct InstanceData {
  // Left unset, so that lists sized ahead for filling on several threads are not written twice.
  InstanceData() {}  // NOLINT(modernize-use-equals-default): `= default` would zero on resize
  InstanceData(const Mat4& m, Vec4 c) : model(m), color(c) {}
  Mat4 model;
  Vec4 color;
};

// Every instance of one (mesh, material) pair this frame: one instanced draw.
struct MeshBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  std::vector<InstanceData> instances;
  int idleFrames = 0;
};

struct LineVertex {
  Vec3 position;
  Vec4 color;
};

struct BillboardInstance {
  Vec3 position;
  float size;
  Vec4 color;
};

struct TexturedVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct TextBatch {
  TextureHandle texture;
  std::vector<TexturedVertex> vertices;  // quads, four per glyph
};

struct OverlayCommand {
  TextureHandle texture;
  std::size_t first = 0;
  std::size_t count = 0;
};

struct FrameView {
  bool hasCamera = false;
  int width = 1, height = 1;
  Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  Vec3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  // World size of one pixel at unit distance, for keeping thin lines visible.
  float pixelSpread = 0.002f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Vec4 background{0, 0, 0, 1};
};

// What one frame draws, gathered from the live renderers. Buffers keep their capacity from
// frame to frame so the steady state allocates nothing.
struct FrameData {
  FrameView view;
  std::vector<MeshBatch*> opaque;
  std::vector<MeshBatch*> transparent;
  std::vector<InstanceData> shadows;
  std::vector<LineVertex> lineVertices;
  std::vector<std::uint32_t> lineIndices;
  std::vector<BillboardInstance> billboards;
  std::vector<TextBatch*> texts;
  std::vector<Vertex2D> overlayVertices;
  std::vector<OverlayCommand> overlay;
};

// Walks the live renderers for a camera and fills a FrameData.
class FrameBuilder {
 public:
  void Build(Camera* camera, int width, int height, FrameData& frame);
  // The draws, instances and triangles a frame costs, as the GPU renderer issues them.
  static FrameStats Predict(const FrameData& frame);

 private:
  MeshBatch& BatchFor(const Mesh* mesh, const Material* material, FrameData& frame);
  TextBatch& TextBatchFor(TextureHandle texture, FrameData& frame);
  void CollectMeshes(FrameData& frame);
  // What one mesh renderer adds to the frame, read from its objects (which lie all over the
  // heap) by the workers into a packed array. The main thread then hands out, in renderer
  // order, the places its instances take in the batches, and the workers fill them in.
  struct MeshDraw {
    Mat4 world;
    Vec4 color;
    const Mesh* mesh;
    const Model* model;
    const Material* material;
    const Mat4* parts;  // model-space matrices of the drawn parts, when visible
    Vec3 shadowAt;      // the blob shadow's centre on the ground
    float shadowRadius;
    float shadowAlpha;
    std::uint32_t slot;      // the first of its places in slots_
    std::uint32_t shadowIn;  // its place in the frame's shadows
    enum class State : std::uint8_t { None, Deferred, Ready } state;
    enum class Shadow : std::uint8_t { None, Probe, Drawn } shadow;
    bool visible;
  };
  struct Slot {
    MeshBatch* batch;
    std::uint32_t index;
  };
  // Off the main thread (`onMain` false) a transform whose world pose is not cached is left
  // Deferred: filling its cache may refresh parents other renderers share. The ground probe
  // is game code, so shadows that need it are left to the main thread as well.
  void GatherMesh(const MeshRenderer& r, bool onMain, MeshDraw& d) const;
  void PlaceShadow(MeshDraw& d, float footprint, bool probe) const;
  // Hands out the places of a gathered renderer's instances (and shadow), then fills them.
  void PlaceMesh(MeshDraw& d, FrameData& frame);
  void FillMesh(const MeshDraw& d, FrameData& frame) const;
  void CollectInstanceSets(FrameData& frame);
  void CollectLines(FrameData& frame);
  void CollectDebugLines(FrameData& frame);
  void CollectParticles(FrameData& frame);
  void CollectTexts(FrameData& frame);

  struct Key {
    const Mesh* mesh;
    const Material* material;
    bool operator==(const Key& o) const { return mesh == o.mesh && material == o.material; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      const auto a = reinterpret_cast<std::uintptr_t>(k.mesh),
                 b = reinterpret_cast<std::uintptr_t>(k.material);
      return static_cast<std::size_t>(a * 0x9E3779B97F4A7C15ull ^
                                      (b + 0x632BE59BD9B4E019ull + (a << 6)));
    }
  };
  std::unordered_map<Key, std::unique_ptr<MeshBatch>, KeyHash> batches_;
  std::unordered_map<std::uint32_t, std::unique_ptr<TextBatch>> textBatches_;
  Key recentKey_[8] = {};
  MeshBatch* recentBatch_[8] = {};
  int recentNext_ = 0;
  Vec4 planes_[6];
  std::vector<MeshDraw> meshDraws_;
  std::vector<Slot> slots_;
  std::vector<std::uint8_t> lineDrawn_;  // per live line renderer
  // The batches of the drawn parts of the last model and material placed.
  const Model* placedModel_ = nullptr;
  const Material* placedMaterial_ = nullptr;
  std::vector<MeshBatch*> placedBatches_;
};

}  // namespace engine
