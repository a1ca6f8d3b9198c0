/*
 * Looks up the text label in Awake and, when there is one, starts an endless coroutine in Start
 * that writes one random palette colour into the vertex colours of the visible characters. Label
 * data and palette are read again on every pass, so later changes to either are picked up.
 */
#include "game/effects/color_cycler.h"

#include "engine/math/random.h"
#include "engine/render/text_mesh.h"
#include "game/services/core/dbg.h"

namespace {
constexpr float kEmptyLabelWait = 0.25f;
}

void ColorCycler::Awake() {
  m_TextComponent = GetComponent<engine::MeshText>();
  if (!m_TextComponent) Dbg::LogError(this, "no text label on '" + name() + "': nothing to colour");
}

void ColorCycler::Start() {
  if (!m_TextComponent) return;
  if (colorOptions.empty()) {
    Dbg::LogWarning(this, "no colours to pick from on '" + name() + "': the label keeps its own");
  }
  StartRoutine(AnimateVertexColors());
}

engine::Routine ColorCycler::AnimateVertexColors() {
  for (;;) {
    engine::TextInfo& info = m_TextComponent->textInfo();
    const int n = info.characterCount;
    // An empty label, a character count beyond the stored records or an empty palette leads to
    // another try after the short wait, so the routine does not end.
    if (n == 0 || n > static_cast<int>(info.characterInfo.size()) || colorOptions.empty()) {
      co_await engine::WaitForSeconds{kEmptyLabelWait};
      continue;
    }
    const int pick = engine::Random::Global().Range(0, static_cast<int>(colorOptions.size()));
    const engine::Color32 c = colorOptions[static_cast<std::size_t>(pick)];
    for (int i = 0; i < n; ++i) {
      const engine::TextCharacterInfo& ch = info.characterInfo[static_cast<std::size_t>(i)];
      if (!ch.isVisible || ch.materialReferenceIndex < 0 ||
          ch.materialReferenceIndex >= static_cast<int>(info.meshInfo.size())) {
        continue;
      }
      std::vector<engine::Color32>& colors =
          info.meshInfo[static_cast<std::size_t>(ch.materialReferenceIndex)].colors32;
      // A character owns four consecutive vertices, so a vertexIndex of 8 needs at least 12
      // colours.
      if (ch.vertexIndex < 0 || ch.vertexIndex + 4 > static_cast<int>(colors.size())) continue;
      for (int k = 0; k < 4; ++k) colors[static_cast<std::size_t>(ch.vertexIndex + k)] = c;
      m_TextComponent->UpdateVertexData(engine::kTextVertexColors32);
    }
    co_await engine::WaitForSeconds{colorInterval};
  }
}
