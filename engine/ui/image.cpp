/*
 * Copies the image's settings into an ImageShape, has it turned into triangles and passes those to
 * the sink with the sprite's texture.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = rectTransform();
  rt->SetSizeWithCurrentAnchors(0, static_cast<float>(sprite->width()));
  rt->SetSizeWithCurrentAnchors(1, static_cast<float>(sprite->height()));
}

void Image::PopulateMesh(UiMeshSink& sink) {
  RectTransform* rt = rectTransform();
  ImageShape shape;
  shape.rect = rt->rect();
  // Fitting comes before filling, so the fill fraction applies to the fitted picture, not to the
  // whole rectangle.
  if (preserveAspect && sprite) shape.rect = FitAspect(shape.rect, sprite->size(), rt->pivot());
  shape.color = color;
  shape.type = type;
  shape.fillMethod = fillMethod;
  shape.fillAmount = fillAmount;
  shape.fillOrigin = fillOrigin;
  shape.fillClockwise = fillClockwise;
  // Clearing keeps the capacity, so repeated calls can reuse the memory.
  scratch_.clear();
  BuildImageTriangles(shape, scratch_);
  if (scratch_.empty()) return;
  sink.Add(sprite ? sprite->texture() : TextureHandle{}, scratch_.data(), scratch_.size());
}

}  // namespace engine
