#pragma once
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_types.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial90 (the corner it turns about): 0 bottom-left, 1 top-left, 2 top-right,
// 3 bottom-right. Radial180 (the edge whose midpoint it turns about): 0 bottom, 1 left, 2 top,
// 3 right. Radial360 (the side the sweep starts towards): 0 bottom, 1 right, 2 top, 3 left.
struct ImageShape {
  Rect rect;                        // where the whole picture goes, local space
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture it shows
  Vec4 color{1.0f};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;  // clamped to 0..1
  int fillOrigin = 0;
  bool fillClockwise = true;
};

// Triangles (three vertices each) of an image, appended to `out`.
void BuildImageTriangles(const ImageShape& shape, std::vector<Vertex2D>& out);

// The largest rectangle of the picture's proportions inside `rect`, placed by `pivot` in the
// spare room (0.5 centres it).
Rect FitAspect(const Rect& rect, Vec2 pictureSize, Vec2 pivot);

}  // namespace engine
