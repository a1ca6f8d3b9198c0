/*
 * Turns the live scene objects into the lists that one camera's frame is drawn from: instanced
 * mesh batches, blob shadows, line ribbons, billboards and text quads. Build empties last frame's
 * lists, works out the view and its frustum planes, runs the collectors, which depend on both, and
 * sorts the result. The batches belong to the builder and are reused between frames; FrameData
 * only points at them, so its contents hold until the next Build. Predict works out draw counts
 * from a finished frame without drawing it.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/prefetch.h"
#include "engine/core/transform.h"
#include "engine/jobs/parallel.h"
#include "engine/render/debug_lines.h"
#include "engine/render/frame_data.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_set.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/world_text.h"

namespace engine {
namespace {
// Batches unused this long are dropped (materials made per renderer come and go).
constexpr int kBatchIdleFrames = 120;
// How many objects ahead the walks ask for memory.
constexpr std::size_t kAhead = 8;
// Renderers (and ropes) per job: fewer are walked on the calling thread, where a hand-off
// would cost more than it saves.
constexpr std::size_t kMeshGrain = 1024;
constexpr std::size_t kLineGrain = 2048;

// The longest of the three axis columns, with one square root at the end: a scale of (1, 3, 2)
// gives max(1, 9, 4) = 9, so 3. Bounding radii multiplied by it still enclose the object under
// uneven scale.
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// Needs normalised planes, so that the dot product is a distance. A sphere is dropped only when it
// lies wholly behind one plane: with r = 1, a distance of -0.5 keeps it and -1.5 drops it. One
// near a frustum corner may pass although it is out of view.
bool SphereVisible(const Vec4 (&planes)[6], Vec3 c, float r) {
  for (const Vec4& p : planes) {
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

// Looked up once; the static pointer then keeps the mesh alive.
const Mesh* DiscMesh() {
  static const std::shared_ptr<const Mesh> disc = MeshLibrary::Find("Disc");
  return disc.get();
}
}  // namespace

// Finds or makes the batch for a mesh and material, trying the eight recent pairs before the map.
// A batch found empty through the map is also listed in the frame, so callers must add an instance
// to what they get. Batches sit behind unique_ptr, which keeps the raw pointers held elsewhere
// valid while the map grows.
MeshBatch& FrameBuilder::BatchFor(const Mesh* mesh, const Material* material, FrameData& frame) {
  const Key key{mesh, material};
  for (int i = 0; i < 8; ++i) {
    if (recentBatch_[i] && recentKey_[i] == key) return *recentBatch_[i];
  }
  auto& slot = batches_[key];
  if (!slot) slot = std::make_unique<MeshBatch>();
  MeshBatch& b = *slot;
  if (b.instances.empty()) {
    b.mesh = mesh;
    b.material = material;
    (material->transparent ? frame.transparent : frame.opaque).push_back(&b);
  }
  // Round-robin replacement keeps the few pairs a frame alternates between at hand.
  recentNext_ = (recentNext_ + 1) & 7;
  recentKey_[recentNext_] = key;
  recentBatch_[recentNext_] = &b;
  return b;
}

TextBatch& FrameBuilder::TextBatchFor(TextureHandle texture, FrameData& frame) {
  auto& slot = textBatches_[texture.id];
  if (!slot) slot = std::make_unique<TextBatch>();
  // No vertices means not yet listed this frame. CollectTexts calls this only when it has vertices
  // to add, so a texture is listed once.
  if (slot->vertices.empty()) {
    slot->texture = texture;
    frame.texts.push_back(slot.get());
  }
  return *slot;
}

void FrameBuilder::Build(Camera* camera, int width, int height, FrameData& frame) {
  // Reset last frame's lists, keeping their memory.
  for (auto& [key, b] : batches_) {
    // Must read the instances before the clear below: an empty list here means that the batch went
    // unused in the last frame.
    b->idleFrames = b->instances.empty() ? b->idleFrames + 1 : 0;
    b->instances.clear();
  }
  for (auto& [id, t] : textBatches_) t->vertices.clear();
  // A hit in this cache skips the listing step in BatchFor, so entries from last frame would leave
  // their batches out of this one, and could point at batches erased below.
  for (auto& r : recentBatch_) r = nullptr;
  if (static_cast<int>(batches_.size()) > 64) {
    std::erase_if(batches_,
                  [](const auto& kv) { return kv.second->idleFrames > kBatchIdleFrames; });
  }
  frame.opaque.clear();
  frame.transparent.clear();
  frame.shadows.clear();
  frame.lineVertices.clear();
  frame.lineIndices.clear();
  frame.billboards.clear();
  frame.texts.clear();

  FrameView& v = frame.view;
  // At least 1, because pixelSpread divides by the height.
  v.width = std::max(1, width);
  v.height = std::max(1, height);
  v.hasCamera = camera != nullptr;
  // Without a camera the frame is just a background colour; every list cleared above stays empty.
  if (!camera) {
    v.clearFlags = CameraClearFlags::SolidColor;
    v.background = Vec4(RenderSettings::Get().skyHorizonColor, 1.0f);
    return;
  }
  const Transform& ct = camera->transform();
  v.view = camera->worldToCameraMatrix();
  v.projection = camera->projectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.position = ct.position();
  v.right = ct.right();
  v.up = ct.up();
  v.forward = ct.forward();
  // The world size of one pixel at distance 1. With a 60 degree field of view and 1080 rows it is
  // 2 * 0.577 / 1080, about 0.00107, so a pixel covers about 0.107 units at distance 100.
  v.pixelSpread = 2.0f * std::tan(Clamp(camera->fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f) /
                  static_cast<float>(v.height);
  v.clearFlags = camera->clearFlags;
  v.background = camera->backgroundColor;

  // Frustum planes (inward normals, normalised) from the combined matrix.
  const Mat4 m = glm::transpose(v.viewProjection);
  planes_[0] = m[3] + m[0];
  planes_[1] = m[3] - m[0];
  planes_[2] = m[3] + m[1];
  planes_[3] = m[3] - m[1];
  planes_[4] = m[3] + m[2];
  planes_[5] = m[3] - m[2];
  for (Vec4& p : planes_) p /= std::max(glm::length(Vec3(p)), 1e-12f);

  CollectMeshes(frame);
  CollectInstanceSets(frame);
  CollectLines(frame);
  CollectDebugLines(frame);
  CollectParticles(frame);
  CollectTexts(frame);

  // A stable order: by shader, then material, then mesh.
  auto order = [](const MeshBatch* a, const MeshBatch* b) {
    // false sorts before true, so lit materials come first. Only the pointers move; instances keep
    // their order inside each batch.
    if (a->material->unlit() != b->material->unlit())
      return a->material->unlit() < b->material->unlit();
    if (a->material->id() != b->material->id()) return a->material->id() < b->material->id();
    return a->mesh->id() < b->mesh->id();
  };
  std::sort(frame.opaque.begin(), frame.opaque.end(), order);
  std::sort(frame.transparent.begin(), frame.transparent.end(), order);
  std::sort(frame.texts.begin(), frame.texts.end(),
            [](const TextBatch* a, const TextBatch* b) { return a->texture.id < b->texture.id; });
}

// Reads one renderer into d without touching shared lists, so workers can run it side by side.
// When state ends as None or Deferred the other fields may be left over from earlier use, so
// callers must look at state first.
void FrameBuilder::GatherMesh(const MeshRenderer& r, bool onMain, MeshDraw& d) const {
  d.mesh = r.mesh();
  d.model = r.model();
  if (!d.mesh && !d.model) {
    d.state = MeshDraw::State::None;
    return;
  }
  const Transform& t = r.transform();
  // Off the calling thread only poses that are already cached are read; CollectMeshes gathers the
  // others again itself.
  if (!onMain && !t.worldPoseCached()) {
    d.state = MeshDraw::State::Deferred;
    return;
  }
  d.state = MeshDraw::State::Ready;
  d.world = t.localToWorldMatrix();
  const float scale = MaxScale(d.world);
  const Vec3 centre =
      Vec3(d.world * Vec4(d.model ? d.model->boundsCenter() : d.mesh->boundsCenter(), 1.0f));
  const float radius = (d.model ? d.model->boundsRadius() : d.mesh->boundsRadius()) * scale;
  d.visible = SphereVisible(planes_, centre, radius);
  d.material = r.sharedMaterial().get();
  d.color = r.color();
  // Part matrices are fetched only for models in view. The pointer is borrowed, so they must stay
  // in place until FillMesh has read them.
  d.parts = d.visible && d.model ? r.partMeshMatrices().data() : nullptr;
  d.shadow = MeshDraw::Shadow::None;
  // Not tied to d.visible: an object above the view can still have its shadow on ground that is in
  // view.
  if (r.castBlobShadow && RenderSettings::Get().blobShadows)
    PlaceShadow(d, r.footprintRadius(), onMain);
}

// Decides whether a blob shadow is drawn, and where. With probe false it does not call the ground
// probe but marks the draw as Probe and leaves the footprint in shadowRadius, from which
// CollectMeshes calls it again with probe true.
void FrameBuilder::PlaceShadow(MeshDraw& d, float footprint, bool probe) const {
  const RenderSettings& rs = RenderSettings::Get();
  d.shadowRadius = footprint;
  if (rs.groundProbe && !probe) {
    d.shadow = MeshDraw::Shadow::Probe;
    return;
  }
  d.shadow = MeshDraw::Shadow::None;
  const Vec3 p(d.world[3]);
  float ground = rs.blobShadowGroundY;
  if (rs.groundProbe && !rs.groundProbe(p, ground)) return;
  const float height = p.y - ground;
  if (height < -0.25f) return;  // below the ground: nothing to shade
  // Higher objects get a fainter and wider shadow. At height 2 with a fade height of 4 and a
  // footprint of 0.5, fade is 0.5 and radius2 is 0.5 * 2 * (1 + 0.25 * 0.5) = 1.125.
  const float fade = 1.0f - Clamp01(height / std::max(rs.blobShadowFadeHeight, 1e-3f));
  const float radius2 = footprint * 2.0f * (1.0f + 0.25f * Clamp01(height / 4.0f));
  if (fade <= 0.0f || radius2 <= 0.0f) return;
  // Lifted slightly so that the disc does not lie in the same plane as the ground and flicker
  // against it.
  const Vec3 at(p.x, ground + 0.02f, p.z);
  if (!SphereVisible(planes_, at, radius2)) return;
  d.shadow = MeshDraw::Shadow::Drawn;
  d.shadowAt = at;
  d.shadowRadius = radius2;
  d.shadowAlpha = rs.blobShadowColor.a * fade;
}

// Large scenes go through three passes: workers gather, the calling thread places, workers fill.
// Only placing resizes the shared lists, so in the last pass each job writes to elements reserved
// for its own renderers and needs no lock.
void FrameBuilder::CollectMeshes(FrameData& frame) {
  const std::vector<MeshRenderer*>& live = MeshRenderer::live();
  slots_.clear();
  placedModel_ = nullptr;  // batches are listed in the frame by their first BatchFor
  if (live.size() <= kMeshGrain || Jobs::workerCount() == 1) {
    // Few renderers or one thread: a single walk reads, places and fills each in turn.
    MeshDraw d;
    for (std::size_t i = 0; i < live.size(); ++i) {
      // The renderer is asked for first, further ahead, because the next line has to read it to
      // reach its transform.
      if (i + 2 * kAhead < live.size()) Prefetch(live[i + 2 * kAhead]);
      if (i + kAhead < live.size()) Prefetch(&live[i + kAhead]->transform());
      GatherMesh(*live[i], true, d);
      if (d.state == MeshDraw::State::None) continue;
      PlaceMesh(d, frame);
      FillMesh(d, frame);
    }
    return;
  }
  meshDraws_.resize(live.size());
  Jobs::ParallelForRange(live.size(), kMeshGrain, [this](std::size_t begin, std::size_t end) {
    const std::vector<MeshRenderer*>& renderers = MeshRenderer::live();
    for (std::size_t i = begin; i < end; ++i) {
      // Ask for the renderers, then for their objects and transforms, a few steps ahead.
      if (i + 3 * kAhead < end) Prefetch(renderers[i + 3 * kAhead]);
      if (i + 2 * kAhead < end) Prefetch(&renderers[i + 2 * kAhead]->gameObject());
      if (i + kAhead < end) Prefetch(&renderers[i + kAhead]->transform());
      GatherMesh(*renderers[i], false, meshDraws_[i]);
    }
  });
  // Places in renderer order, so the batches list their instances as a walk in that order
  // would, whatever the number of threads.
  for (std::size_t i = 0; i < live.size(); ++i) {
    MeshDraw& d = meshDraws_[i];
    // Gathering on this thread also runs the ground probe straight away, so a deferred renderer
    // never reaches the Probe step below.
    if (d.state == MeshDraw::State::Deferred) GatherMesh(*live[i], true, d);
    if (d.state == MeshDraw::State::None) continue;
    if (d.shadow == MeshDraw::Shadow::Probe) PlaceShadow(d, d.shadowRadius, true);
    PlaceMesh(d, frame);
  }
  // Two pointers captured: std::function keeps the body in place instead of on the heap.
  Jobs::ParallelForRange(
      live.size(), kMeshGrain, [this, f = &frame](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          // Renderers posed on their own keep their part matrices apart, on the heap.
          if (i + kAhead < end) {
            const MeshDraw& ahead = meshDraws_[i + kAhead];
            // The state test comes first because meshDraws_ is reused between frames: a None entry
            // may still hold an old parts pointer.
            if (ahead.state != MeshDraw::State::None && ahead.parts) {
              const auto* p = reinterpret_cast<const char*>(ahead.parts);
              const auto bytes =
                  static_cast<std::size_t>(ahead.model->meshPartCount()) * sizeof(Mat4);
              for (std::size_t b = 0; b < bytes; b += 64) __builtin_prefetch(p + b);
            }
          }
          if (meshDraws_[i].state != MeshDraw::State::None) FillMesh(meshDraws_[i], *f);
        }
      });
}

// Reserves room for one draw and notes where it is; FillMesh writes the contents. A batch that
// holds 5 instances gives index 5 and grows to 6. A model takes one slot per part that has a mesh,
// in a row from d.slot.
void FrameBuilder::PlaceMesh(MeshDraw& d, FrameData& frame) {
  if (d.visible) {
    d.slot = static_cast<std::uint32_t>(slots_.size());
    if (d.model) {
      // Neighbouring renderers with the same model and material reuse the batch list, which saves
      // a lookup per part.
      if (d.model != placedModel_ || d.material != placedMaterial_) {
        placedModel_ = d.model;
        placedMaterial_ = d.material;
        placedBatches_.clear();
        for (const ModelPart& part : d.model->parts()) {
          if (part.mesh) placedBatches_.push_back(&BatchFor(part.mesh.get(), d.material, frame));
        }
      }
      for (MeshBatch* b : placedBatches_) {
        slots_.push_back({b, static_cast<std::uint32_t>(b->instances.size())});
        b->instances.resize(b->instances.size() + 1);
      }
    } else {
      MeshBatch& b = BatchFor(d.mesh, d.material, frame);
      slots_.push_back({&b, static_cast<std::uint32_t>(b.instances.size())});
      b.instances.resize(b.instances.size() + 1);
    }
  }
  if (d.shadow == MeshDraw::Shadow::Drawn) {
    d.shadowIn = static_cast<std::uint32_t>(frame.shadows.size());
    frame.shadows.resize(frame.shadows.size() + 1);
  }
}

// Must walk the parts just as PlaceMesh did, skipping those without a mesh, or slots and matrices
// would drift apart. For parts A, one without a mesh, and B, it uses two slots and matrices 0 and
// 1.
void FrameBuilder::FillMesh(const MeshDraw& d, FrameData& frame) const {
  if (d.visible) {
    const Slot* slot = &slots_[d.slot];
    if (d.model) {
      std::size_t k = 0;
      for (const ModelPart& part : d.model->parts()) {
        if (!part.mesh) continue;
        slot->batch->instances[slot->index] = {d.world * d.parts[k++], d.color * part.tint};
        ++slot;
      }
    } else {
      slot->batch->instances[slot->index] = {d.world, d.color};
    }
  }
  if (d.shadow == MeshDraw::Shadow::Drawn) {
    Mat4 s = glm::translate(Mat4(1.0f), d.shadowAt);
    s = glm::scale(s, Vec3(d.shadowRadius, 1.0f, d.shadowRadius));
    const Vec4& c = RenderSettings::Get().blobShadowColor;
    frame.shadows[d.shadowIn] = {s, Vec4(Vec3(c), d.shadowAlpha)};
  }
}

void FrameBuilder::CollectInstanceSets(FrameData& frame) {
  for (MeshInstanceSet* set : MeshInstanceSet::live()) {
    const Mesh* mesh = set->mesh();
    if (!mesh || set->count() == 0) continue;
    // The bounds of the whole set are tested first, so a set out of view costs one test instead of
    // one per copy.
    if (!SphereVisible(planes_, set->worldBoundsCentre(), set->worldBoundsRadius())) continue;
    const Material* material = set->material() ? set->material() : Material::Default().get();
    MeshBatch* batch = nullptr;
    for (const MeshInstanceSet::WorldCopy& c : set->worldCopies()) {
      if (!SphereVisible(planes_, c.centre, c.radius)) continue;
      // Asked for at the first visible copy, since asking lists the batch and a set with no copy
      // in view would leave an empty one in the frame.
      if (!batch) batch = &BatchFor(mesh, material, frame);
      batch->instances.push_back({c.model, c.color});
    }
  }
}

void FrameBuilder::CollectLines(FrameData& frame) {
  const Vec3 eye = frame.view.position;
  const std::vector<LineRenderer*>& live = LineRenderer::live();
  // Which lines draw anything, found on the workers: a crowd holds thousands of ropes, most
  // of them held in the hand, and each lies elsewhere on the heap.
  lineDrawn_.resize(live.size());
  Jobs::ParallelForRange(live.size(), kLineGrain, [this](std::size_t begin, std::size_t end) {
    const std::vector<LineRenderer*>& lines = LineRenderer::live();
    for (std::size_t i = begin; i < end; ++i) {
      if (i + kAhead < end) Prefetch(lines[i + kAhead]);
      const LineRenderer* l = lines[i];
      // Every point in one place (a rope held in the hand) draws nothing; told apart here
      // without a world position per point.
      lineDrawn_[i] = l->positionCount() >= 2 && !(l->startWidth <= 0.0f && l->endWidth <= 0.0f) &&
                      !(l->widthMultiplier <= 0.0f) && !l->collapsed();
    }
  });
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (i + kAhead < live.size() && lineDrawn_[i + kAhead]) Prefetch(live[i + kAhead]);
    if (!lineDrawn_[i]) continue;
    const LineRenderer* l = live[i];
    const int n = l->positionCount();
    const auto base = static_cast<std::uint32_t>(frame.lineVertices.size());
    bool any = false;
    for (int i = 0; i < n; ++i) {
      const Vec3 p = l->WorldPosition(i);
      // The tangent runs from the previous point to the next, so the ribbon bends smoothly; the
      // end points use their single neighbour.
      const Vec3 prev = l->WorldPosition(std::max(i - 1, 0));
      const Vec3 next = l->WorldPosition(std::min(i + 1, n - 1));
      const Vec3 tangent = SafeNormalize(next - prev);
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      float half = 0.5f * l->widthMultiplier * (l->startWidth + (l->endWidth - l->startWidth) * t);
      // Never thinner than about a pixel: a far rope would otherwise break into dots.
      if (half > 0.0f) half = std::max(half, 0.5f * frame.view.pixelSpread * Distance(eye, p));
      // Perpendicular to both the line and the direction to the eye, so the ribbon faces the
      // camera. Where the line points straight at the eye the cross product vanishes and the
      // camera's up vector stands in.
      Vec3 side = SafeNormalize(glm::cross(tangent, eye - p));
      if (SqrMagnitude(side) == 0.0f) side = SafeNormalize(glm::cross(tangent, frame.view.up));
      const Vec4 c = l->startColor + (l->endColor - l->startColor) * t;
      frame.lineVertices.push_back({p - side * half, c});
      frame.lineVertices.push_back({p + side * half, c});
      if (i > 0 && SqrMagnitude(tangent) > 0.0f) any = true;
    }
    if (!any) {
      // Every point in one place (a rope held in the hand): nothing to draw.
      frame.lineVertices.resize(base);
      continue;
    }
    // Each point left two vertices, and each pair of neighbouring points makes two triangles: 3
    // points give 6 vertices and 12 indices.
    for (int i = 0; i + 1 < n; ++i) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(i) * 2;
      frame.lineIndices.insert(frame.lineIndices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
}

void FrameBuilder::CollectDebugLines(FrameData& frame) {
  const Vec3 eye = frame.view.position;
  for (const DebugLines::Line& l : DebugLines::lines()) {
    const Vec3 tangent = SafeNormalize(l.to - l.from);
    // A line without length has no direction to widen across, so it is skipped.
    if (SqrMagnitude(tangent) == 0.0f) continue;
    const auto base = static_cast<std::uint32_t>(frame.lineVertices.size());
    for (const Vec3 p : {l.from, l.to}) {
      // About two pixels wide at any distance.
      const float half = frame.view.pixelSpread * std::max(Distance(eye, p), 1e-3f);
      Vec3 side = SafeNormalize(glm::cross(tangent, eye - p));
      if (SqrMagnitude(side) == 0.0f) side = SafeNormalize(glm::cross(tangent, frame.view.up));
      frame.lineVertices.push_back({p - side * half, l.color});
      frame.lineVertices.push_back({p + side * half, l.color});
    }
    frame.lineIndices.insert(frame.lineIndices.end(),
                             {base, base + 1, base + 3, base, base + 3, base + 2});
  }
}

// Particles become mesh instances or billboards. In local space the system's transform moves and
// scales them; otherwise their positions are already in the world. If the named mesh is not found,
// mesh stays null and they are drawn as billboards.
void FrameBuilder::CollectParticles(FrameData& frame) {
  for (ParticleSystem* ps : ParticleSystem::live()) {
    if (ps->particles().empty()) continue;
    const bool local = ps->simulationSpace == ParticleSpace::Local;
    const Mat4& world = ps->transform().localToWorldMatrix();
    const float worldScale = local ? MaxScale(world) : 1.0f;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    if (ps->renderMode == ParticleRenderMode::Mesh) {
      const auto found = MeshLibrary::Find(ps->meshName);
      mesh = found.get();
      material = ps->material ? ps->material.get() : Material::Default().get();
    }
    for (const ParticleSystem::Particle& p : ps->particles()) {
      const float life = p.age / p.lifetime;
      // Size moves evenly towards its end value: 0.2 with an end multiplier of 0.5 is 0.2 * 0.75 =
      // 0.15 halfway through life.
      const float size = p.size * worldScale * (1.0f + (ps->endSizeMultiplier - 1.0f) * life);
      Vec4 c = p.color;
      if (ps->fadeOut) c.a *= 1.0f - life;
      const Vec3 pos = local ? Vec3(world * Vec4(p.position, 1.0f)) : p.position;
      if (mesh) {
        Mat4 m = glm::translate(Mat4(1.0f), pos);
        m = glm::scale(m, Vec3(size));
        BatchFor(mesh, material, frame).instances.push_back({m, c});
      } else {
        frame.billboards.push_back({pos, size, c});
      }
    }
  }
}

void FrameBuilder::CollectTexts(FrameData& frame) {
  for (WorldText* tm : WorldText::live()) {
    const Font* font = tm->activeFont();
    if (!font) continue;
    const TextMeshInfo& mesh = tm->shownMesh();
    // Edits may leave the channels of unequal length: draw the whole quads all of them have.
    const std::size_t count =
        std::min({mesh.vertices.size(), mesh.uvs0.size(), mesh.colors32.size()}) / 4 * 4;
    if (count == 0) continue;
    TextBatch& batch = TextBatchFor(font->texture(), frame);
    const Transform& t = tm->transform();
    if (tm->faceCamera) {
      // The camera's axes replace the object's rotation, while its position and scale still apply.
      const Vec3 origin = t.position();
      const Vec3 s = t.lossyScale();
      const Vec3 right = frame.view.right * s.x, up = frame.view.up * s.y,
                 fwd = frame.view.forward * s.z;
      for (std::size_t i = 0; i < count; ++i) {
        const Vec3& p = mesh.vertices[i];
        batch.vertices.push_back(
            {origin + right * p.x + up * p.y + fwd * p.z, mesh.uvs0[i], mesh.colors32[i].ToVec4()});
      }
    } else {
      const Mat4& m = t.localToWorldMatrix();
      for (std::size_t i = 0; i < count; ++i) {
        batch.vertices.push_back(
            {Vec3(m * Vec4(mesh.vertices[i], 1.0f)), mesh.uvs0[i], mesh.colors32[i].ToVec4()});
      }
    }
  }
}

// Counts one draw call per mesh batch, text batch and overlay command, and one each for all
// shadows, all lines and all billboards together. Only mesh batches add to batches and instances.
FrameStats FrameBuilder::Predict(const FrameData& frame) {
  FrameStats s;
  if (frame.view.hasCamera && frame.view.clearFlags == CameraClearFlags::Skybox) {
    s.drawCalls += 1;
    s.triangles += 1;
  }
  for (const auto* list : {&frame.opaque, &frame.transparent}) {
    for (const MeshBatch* b : *list) {
      s.drawCalls += 1;
      s.batches += 1;
      s.instances += static_cast<int>(b->instances.size());
      s.triangles += static_cast<int>(b->instances.size()) * b->mesh->triangleCount();
    }
  }
  if (!frame.shadows.empty()) {
    s.drawCalls += 1;
    s.triangles += static_cast<int>(frame.shadows.size()) * DiscMesh()->triangleCount();
  }
  if (!frame.lineIndices.empty()) {
    s.drawCalls += 1;
    s.triangles += static_cast<int>(frame.lineIndices.size() / 3);
  }
  if (!frame.billboards.empty()) {
    s.drawCalls += 1;
    s.triangles += static_cast<int>(frame.billboards.size()) * 2;
  }
  for (const TextBatch* t : frame.texts) {
    s.drawCalls += 1;
    // Four vertices make a quad of two triangles, so 8 vertices count as 4 triangles.
    s.triangles += static_cast<int>(t->vertices.size() / 2);
  }
  for (const OverlayCommand& c : frame.overlay) {
    s.drawCalls += 1;
    s.triangles += static_cast<int>(c.count / 3);
    s.overlayTriangles += static_cast<int>(c.count / 3);
  }
  return s;
}

}  // namespace engine
