#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/prefetch.h"
#include "engine/core/transform.h"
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

float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

bool SphereVisible(const Vec4 (&planes)[6], Vec3 c, float r) {
  for (const Vec4& p : planes) {
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

const Mesh* DiscMesh() {
  static const std::shared_ptr<const Mesh> disc = MeshLibrary::Find("Disc");
  return disc.get();
}
}  // namespace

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
  if (slot->vertices.empty()) {
    slot->texture = texture;
    frame.texts.push_back(slot.get());
  }
  return *slot;
}

void FrameBuilder::Build(Camera* camera, int width, int height, FrameData& frame) {
  // Reset last frame's lists, keeping their memory.
  for (auto& [key, b] : batches_) {
    b->idleFrames = b->instances.empty() ? b->idleFrames + 1 : 0;
    b->instances.clear();
  }
  for (auto& [id, t] : textBatches_) t->vertices.clear();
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
  v.width = std::max(1, width);
  v.height = std::max(1, height);
  v.hasCamera = camera != nullptr;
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

void FrameBuilder::CollectMeshes(FrameData& frame) {
  const RenderSettings& rs = RenderSettings::Get();
  const std::vector<MeshRenderer*>& live = MeshRenderer::live();
  for (std::size_t i = 0; i < live.size(); ++i) {
    // The renderers of a crowd lie all over the heap: ask for them, then for their
    // transforms, a few steps ahead.
    if (i + 2 * kAhead < live.size()) Prefetch(live[i + 2 * kAhead]);
    if (i + kAhead < live.size()) Prefetch(&live[i + kAhead]->transform());
    MeshRenderer* r = live[i];
    const Mesh* mesh = r->mesh();
    const Model* model = r->model();
    if (!mesh && !model) continue;
    const Mat4& world = r->transform().localToWorldMatrix();
    const float scale = MaxScale(world);
    const Vec3 centre =
        Vec3(world * Vec4(model ? model->boundsCenter() : mesh->boundsCenter(), 1.0f));
    const float radius = (model ? model->boundsRadius() : mesh->boundsRadius()) * scale;
    const bool visible = SphereVisible(planes_, centre, radius);
    const Material* material = r->sharedMaterial().get();
    const Vec4 color = r->color();
    if (visible) {
      if (model) {
        const auto& matrices = r->partMeshMatrices();
        std::size_t k = 0;
        for (const ModelPart& part : model->parts()) {
          if (!part.mesh) continue;
          BatchFor(part.mesh.get(), material, frame)
              .instances.push_back({world * matrices[k++], color * part.tint});
        }
      } else {
        BatchFor(mesh, material, frame).instances.push_back({world, color});
      }
    }
    if (r->castBlobShadow && rs.blobShadows) {
      const Vec3 p(world[3]);
      float ground = rs.blobShadowGroundY;
      if (rs.groundProbe && !rs.groundProbe(p, ground)) continue;
      const float height = p.y - ground;
      if (height < -0.25f) continue;  // below the ground: nothing to shade
      const float fade = 1.0f - Clamp01(height / std::max(rs.blobShadowFadeHeight, 1e-3f));
      const float radius2 = r->footprintRadius() * 2.0f * (1.0f + 0.25f * Clamp01(height / 4.0f));
      if (fade <= 0.0f || radius2 <= 0.0f) continue;
      const Vec3 at(p.x, ground + 0.02f, p.z);
      if (!SphereVisible(planes_, at, radius2)) continue;
      Mat4 s = glm::translate(Mat4(1.0f), at);
      s = glm::scale(s, Vec3(radius2, 1.0f, radius2));
      frame.shadows.push_back({s, Vec4(Vec3(rs.blobShadowColor), rs.blobShadowColor.a * fade)});
    }
  }
}

void FrameBuilder::CollectInstanceSets(FrameData& frame) {
  for (MeshInstanceSet* set : MeshInstanceSet::live()) {
    const Mesh* mesh = set->mesh();
    if (!mesh || set->count() == 0) continue;
    if (!SphereVisible(planes_, set->worldBoundsCentre(), set->worldBoundsRadius())) continue;
    const Material* material = set->material() ? set->material() : Material::Default().get();
    MeshBatch* batch = nullptr;
    for (const MeshInstanceSet::WorldCopy& c : set->worldCopies()) {
      if (!SphereVisible(planes_, c.centre, c.radius)) continue;
      if (!batch) batch = &BatchFor(mesh, material, frame);
      batch->instances.push_back({c.model, c.color});
    }
  }
}

void FrameBuilder::CollectLines(FrameData& frame) {
  const Vec3 eye = frame.view.position;
  const std::vector<LineRenderer*>& live = LineRenderer::live();
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (i + kAhead < live.size()) Prefetch(live[i + kAhead]);
    const LineRenderer* l = live[i];
    const int n = l->positionCount();
    if (n < 2 || (l->startWidth <= 0.0f && l->endWidth <= 0.0f) || l->widthMultiplier <= 0.0f)
      continue;
    // Every point in one place (a rope held in the hand) draws nothing; told apart here
    // without a world position per point, since a crowd holds thousands of such ropes.
    if (l->collapsed()) continue;
    const auto base = static_cast<std::uint32_t>(frame.lineVertices.size());
    bool any = false;
    for (int i = 0; i < n; ++i) {
      const Vec3 p = l->WorldPosition(i);
      const Vec3 prev = l->WorldPosition(std::max(i - 1, 0));
      const Vec3 next = l->WorldPosition(std::min(i + 1, n - 1));
      const Vec3 tangent = SafeNormalize(next - prev);
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      float half = 0.5f * l->widthMultiplier * (l->startWidth + (l->endWidth - l->startWidth) * t);
      // Never thinner than about a pixel: a far rope would otherwise break into dots.
      if (half > 0.0f) half = std::max(half, 0.5f * frame.view.pixelSpread * Distance(eye, p));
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
