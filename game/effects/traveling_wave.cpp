#include "game/effects/traveling_wave.h"

#include <algorithm>
#include <numeric>

#include "engine/math/random.h"
#include "engine/render/text_mesh.h"
#include "game/services/core/dbg.h"

namespace {

constexpr float kEmptyLabelWait = 0.25f;

engine::MeshText::TextChangedListener Listener(TravelingWave* self) {
  return engine::MeshText::TextChangedListener(self, &TravelingWave::ON_TEXT_CHANGED);
}

// Whether quad `v..v+3` exists in every channel of the mesh.
bool HasQuad(const engine::TextMeshInfo& mesh, int v) {
  const int end = v + 4;
  return v >= 0 && end <= mesh.vertexCount() && end <= static_cast<int>(mesh.uvs0.size()) &&
         end <= static_cast<int>(mesh.colors32.size());
}

}  // namespace

void TravelingWave::Awake() {
  m_TextComponent = GetComponent<engine::MeshText>();
  if (!m_TextComponent) Dbg::LogError(this, "no text label on '" + name() + "': nothing to move");
}

void TravelingWave::OnEnable() {
  engine::MeshText::AddTextChangedListener(Listener(this));
  if (!m_TextComponent) return;
  // Only one wave at a time, also when just the component was switched off and on again.
  StopRoutine(routine_);
  routine_ = StartRoutine(AnimateVertexPositions());
}

void TravelingWave::OnDisable() {
  engine::MeshText::RemoveTextChangedListener(Listener(this));
}

void TravelingWave::ON_TEXT_CHANGED(engine::Object* obj) {
  if (obj && m_TextComponent && dynamic_cast<engine::MeshText*>(obj) == m_TextComponent) {
    hasTextChanged = true;
  }
}

engine::Routine TravelingWave::AnimateVertexPositions() {
  m_TextComponent->ForceMeshUpdate();
  std::vector<engine::TextMeshInfo> source = m_TextComponent->textInfo().CopyMeshInfoVertexData();
  hasTextChanged = true;
  activeCharacter_ = -1;
  // Per mesh, the scale of each of its quads, and the drawing order sorted by it.
  std::vector<std::vector<float>> quadScales;
  std::vector<int> quadOrder;

  for (;;) {
    // Taking the info applies a pending rebuild first, whose notification sets the flag: the
    // source copy then always matches the mesh it is written into.
    engine::TextInfo& info = m_TextComponent->textInfo();
    if (hasTextChanged) {
      source = info.CopyMeshInfoVertexData();
      hasTextChanged = false;
    }
    const int n = std::min(info.characterCount, static_cast<int>(info.characterInfo.size()));
    if (n == 0) {
      co_await engine::WaitForSeconds{kEmptyLabelWait};
      continue;
    }
    activeCharacter_ = (activeCharacter_ + 1) % (n + 1);
    const int a = activeCharacter_;
    const bool paint = !colorOptions.empty();
    engine::Color32 c;
    if (paint) {
      const int pick = engine::Random::Global().Range(0, static_cast<int>(colorOptions.size()));
      c = colorOptions[static_cast<std::size_t>(pick)];
    }

    quadScales.resize(info.meshInfo.size());
    for (std::size_t m = 0; m < info.meshInfo.size(); ++m) {
      quadScales[m].assign(static_cast<std::size_t>(info.meshInfo[m].quadCount()), 1.0f);
    }
    for (int i = 0; i < n; ++i) {
      const engine::TextCharacterInfo& ch = info.characterInfo[static_cast<std::size_t>(i)];
      if (!ch.isVisible) continue;
      const auto mi = static_cast<std::size_t>(ch.materialReferenceIndex);
      const int v = ch.vertexIndex;
      if (ch.materialReferenceIndex < 0 || mi >= info.meshInfo.size() || mi >= source.size() ||
          !HasQuad(info.meshInfo[mi], v) || !HasQuad(source[mi], v)) {
        continue;
      }
      const engine::TextMeshInfo& from = source[mi];
      engine::TextMeshInfo& to = info.meshInfo[mi];
      const auto at = static_cast<std::size_t>(v);
      const engine::Vec3 A = from.vertices[at], C = from.vertices[at + 2];
      const engine::Vec3 o((A.x + C.x) * 0.5f, (A.y + C.y) * 0.5f, 0.0f);
      const float s = a == n ? 1.0f : (i <= a ? characterScale : 1.0f);
      quadScales[mi][at / 4] = s;
      for (std::size_t k = 0; k < 4; ++k) {
        to.vertices[at + k] = (from.vertices[at + k] - o) * s + o;
        to.uvs0[at + k] = from.uvs0[at + k];
        to.colors32[at + k] = paint ? c : from.colors32[at + k];
      }
    }

    // Enlarged quads go last in their mesh, so they are drawn over the normal ones.
    for (std::size_t m = 0; m < info.meshInfo.size(); ++m) {
      const std::vector<float>& scale = quadScales[m];
      quadOrder.resize(scale.size());
      std::iota(quadOrder.begin(), quadOrder.end(), 0);
      std::stable_sort(quadOrder.begin(), quadOrder.end(), [&](int x, int y) {
        return scale[static_cast<std::size_t>(x)] < scale[static_cast<std::size_t>(y)];
      });
      info.meshInfo[m].SortGeometry(quadOrder);
      m_TextComponent->UpdateGeometry(static_cast<int>(m));
    }
    co_await engine::WaitForSeconds{animationInterval};
  }
}
