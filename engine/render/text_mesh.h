#pragma once
#include <vector>

#include "engine/core/callback.h"
#include "engine/math/color32.h"
#include "engine/math/math.h"

namespace engine {

class Object;

// A displayed character of a text label.
struct TextCharacterInfo {
  char32_t character = 0;
  int index = 0;                   // among the displayed characters (markup removed)
  bool isVisible = false;          // has a quad in a mesh; blanks and line breaks do not
  int materialReferenceIndex = 0;  // which mesh of TextInfo::meshInfo holds the quad
  // Its first vertex there. A quad's vertices 0 and 2 are always opposite corners; the UI
  // text runs LL, UL, UR, LR, the world text LL, LR, UR, UL.
  int vertexIndex = -1;
  int lineNumber = 0;
  Vec2 bottomLeft{0.0f}, topRight{0.0f};  // the label's own space
  Color32 color;
  float pointSize = 0.0f;
};

// The quads of the characters drawn from one font texture.
struct TextMeshInfo {
  std::vector<Vec3> vertices;  // the label's own space
  std::vector<Vec2> uvs0;
  std::vector<Color32> colors32;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int quadCount() const { return vertexCount() / 4; }
  // Reorders whole quads: quad i becomes what quad order[i] was. `order` must be a
  // permutation of the quads; anything else is logged and changes nothing.
  bool SortGeometry(const std::vector<int>& order);
};

struct TextInfo {
  int characterCount = 0;
  int lineCount = 0;
  std::vector<TextCharacterInfo> characterInfo;
  std::vector<TextMeshInfo> meshInfo;

  std::vector<TextMeshInfo> CopyMeshInfoVertexData() const { return meshInfo; }
};

// Which mesh channels UpdateVertexData sends to the screen.
enum TextVertexData : int {
  kTextVertexPositions = 1,
  kTextVertexUv0 = 2,
  kTextVertexColors32 = 4,
  kTextVertexAll = 7,
};

// A text label whose character quads can be edited: the world-space label and the UI text.
// textInfo() holds an editable copy of the quads (rebuilt, and the edits lost, when the text
// or a layout value changes); what is drawn changes only when the edits are sent with
// UpdateVertexData / UpdateGeometry. Every rebuild tells the text-changed listeners, with the
// label's component as the argument.
class MeshText {
 public:
  virtual ~MeshText() = default;

  // The character and mesh data, rebuilt first when something changed.
  virtual TextInfo& textInfo() = 0;
  // Rebuilds the quads now, whether or not anything changed.
  virtual void ForceMeshUpdate() = 0;
  // Shows the edited channels of every mesh of textInfo().
  virtual void UpdateVertexData(int channels = kTextVertexAll) = 0;
  // Shows every channel of one mesh of textInfo(); an index out of range does nothing.
  virtual void UpdateGeometry(int meshIndex) = 0;

  using TextChangedListener = Callback<void(Object*)>;
  static void AddTextChangedListener(const TextChangedListener& listener);  // once per listener
  static void RemoveTextChangedListener(const TextChangedListener& listener);

 protected:
  static void NotifyTextChanged(Object* text);
  // The shown meshes take the chosen channels of the edited ones.
  static void CopyChannels(const std::vector<TextMeshInfo>& from, std::vector<TextMeshInfo>& to,
                           int channels);
};

}  // namespace engine
