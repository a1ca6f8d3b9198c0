/*
 * Builds an image's triangles: one quad for a simple picture, and for a filled one either a
 * cropped quad or a triangle fan swept about a point. Texture coordinates come from a point's
 * place in the whole rectangle, so a partial fill reveals part of the picture instead of squeezing
 * it. Angles are in degrees, counter-clockwise from the +x axis with y up. Results are appended to
 * the caller's vector, and a rectangle without area adds nothing.
 */
#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Holds only a reference, so the shape has to outlive it. In a rectangle with x = 10 and width
// 200, a point at x = 60 gets fx = 0.25, a quarter of the way across the uv range.
struct Mapper {
  const ImageShape& shape;
  Vertex2D At(Vec2 p) const {
    const Rect& r = shape.rect;
    const float fx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    const float fy = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return {p, Vec2(shape.uv.x + fx * shape.uv.width, shape.uv.y + fy * shape.uv.height),
            shape.color};
  }
};

void Quad(const Mapper& m, Vec2 lo, Vec2 hi, std::vector<Vertex2D>& out) {
  const Vertex2D a = m.At(lo), b = m.At({lo.x, hi.y}), c = m.At(hi), d = m.At({hi.x, lo.y});
  out.insert(out.end(), {a, d, c, a, c, b});  // counter-clockwise
}

// Where a ray from `c` at `degrees` leaves the rectangle.
Vec2 Exit(const Rect& r, Vec2 c, float degrees) {
  const float rad = degrees * kDeg2Rad;
  Vec2 d(std::cos(rad), std::sin(rad));
  // The cosine of 90 degrees comes out as a tiny negative float. For a centre on the left edge
  // that would count as already leaving through that edge, giving t = 0 and a collapsed wedge.
  if (std::abs(d.x) < 1e-6f) d.x = 0.0f;
  if (std::abs(d.y) < 1e-6f) d.y = 0.0f;
  float t = std::numeric_limits<float>::infinity();
  if (d.x > 0.0f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < 0.0f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 0.0f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < 0.0f) t = std::min(t, (r.y - c.y) / d.y);
  if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
  return c + d * t;
}

// The part of the rectangle swept by a hand turning about `c` from `start` by `sweep`
// degrees (negative: clockwise), as a triangle fan.
void Wedge(const Mapper& m, Vec2 c, float start, float sweep, std::vector<Vertex2D>& out) {
  const Rect& r = m.shape.rect;
  const float dir = sweep < 0.0f ? -1.0f : 1.0f;
  const float span = std::abs(sweep);
  std::vector<std::pair<float, Vec2>> points;  // progress along the sweep, boundary point
  points.emplace_back(0.0f, Exit(r, c, start));
  const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  // The outline bends at each corner the hand passes, so those corners become fan points; without
  // them the fan would cut straight across.
  for (const Vec2& corner : corners) {
    const Vec2 v = corner - c;
    // A hand turning about a corner has no direction towards that corner.
    if (glm::dot(v, v) < 1e-10f) continue;
    const float angle = std::atan2(v.y, v.x) * kRad2Deg;
    // Progress is measured the way the hand turns: clockwise from 90, a corner at 45 gives -1 *
    // (45 - 90) = 45.
    const float progress = Repeat(dir * (angle - start), 360.0f);
    // Corners at either end are dropped, since the end points already cover them and would form
    // slivers.
    if (progress > 1e-4f && progress < span - 1e-4f) points.emplace_back(progress, corner);
  }
  points.emplace_back(span, Exit(r, c, start + sweep));
  // The corners were added in a fixed order, but the fan needs neighbours along the sweep.
  std::sort(points.begin(), points.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const Vertex2D centre = m.At(c);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vertex2D a = m.At(points[i].second), b = m.At(points[i + 1].second);
    // Keep every triangle counter-clockwise, whichever way the hand turns.
    if (dir > 0.0f) {
      out.insert(out.end(), {centre, a, b});
    } else {
      out.insert(out.end(), {centre, b, a});
    }
  }
}

void Filled(const ImageShape& s, std::vector<Vertex2D>& out) {
  const float f = Clamp01(s.fillAmount);
  if (f <= 0.0f) return;
  const Mapper m{s};
  const Rect& r = s.rect;
  // The mask keeps the table lookups below in range: an origin of 5 picks entry 1.
  const int origin = s.fillOrigin & 3;
  switch (s.fillMethod) {
    case FillMethod::Horizontal: {
      const float w = r.width * f;
      if (s.fillOrigin == 1) {
        Quad(m, {r.x + r.width - w, r.y}, r.max(), out);
      } else {
        Quad(m, r.min(), {r.x + w, r.y + r.height}, out);
      }
      return;
    }
    case FillMethod::Vertical: {
      const float h = r.height * f;
      if (s.fillOrigin == 1) {
        Quad(m, {r.x, r.y + r.height - h}, r.max(), out);
      } else {
        Quad(m, r.min(), {r.x + r.width, r.y + h}, out);
      }
      return;
    }
    case FillMethod::Radial90: {
      // Corner and the counter-clockwise-first edge direction of the quarter it spans.
      static constexpr Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // The quarter inside the rectangle runs from this angle to 90 degrees more: about the
      // top-left corner, from 270 (down) to 360 (right).
      static constexpr float kFirst[4] = {0.0f, 270.0f, 180.0f, 90.0f};
      const Vec2 c = r.min() + r.size() * kCorner[origin];
      const float lo = kFirst[origin];
      if (s.fillClockwise) {
        // Clockwise starts at the quarter's far end and turns back: origin 0 at half fill goes
        // from 90 to 45.
        Wedge(m, c, lo + 90.0f, -90.0f * f, out);
      } else {
        Wedge(m, c, lo, 90.0f * f, out);
      }
      return;
    }
    case FillMethod::Radial180: {
      static constexpr Vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr float kFirst[4] = {0.0f, 270.0f, 180.0f, 90.0f};
      const Vec2 c = r.min() + r.size() * kEdge[origin];
      const float lo = kFirst[origin];
      if (s.fillClockwise) {
        Wedge(m, c, lo + 180.0f, -180.0f * f, out);
      } else {
        Wedge(m, c, lo, 180.0f * f, out);
      }
      return;
    }
    case FillMethod::Radial360: {
      static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
      // A full turn starts and ends at the same edge midpoint with four corners between, making
      // six points and five triangles.
      Wedge(m, r.center(), kStart[origin], (s.fillClockwise ? -360.0f : 360.0f) * f, out);
      return;
    }
  }
}

}  // namespace

void BuildImageTriangles(const ImageShape& shape, std::vector<Vertex2D>& out) {
  if (shape.rect.width <= 0.0f || shape.rect.height <= 0.0f) return;
  if (shape.type == ImageType::Filled) {
    Filled(shape, out);
  } else {
    Quad(Mapper{shape}, shape.rect.min(), shape.rect.max(), out);
  }
}

Rect FitAspect(const Rect& rect, Vec2 pictureSize, Vec2 pivot) {
  if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
    return rect;
  }
  const float pictureAspect = pictureSize.x / pictureSize.y;
  Rect out = rect;
  // The rectangle is too wide, so the height stays: a 100 x 100 picture in 300 x 200 becomes 200 x
  // 200, and a pivot of 0.5 moves it right by 50.
  if (rect.width / rect.height > pictureAspect) {
    out.width = rect.height * pictureAspect;
    out.x += (rect.width - out.width) * pivot.x;
  } else {
    out.height = rect.width / pictureAspect;
    out.y += (rect.height - out.height) * pivot.y;
  }
  return out;
}

}  // namespace engine
