/*
 * Builds the engine's stock meshes in code. Each Make function fills its own Builder with vertices
 * and triangle indices, then Build moves both arrays into a shared Mesh. Sphere, capsule, cylinder
 * and cone hand Lathe a profile, a callback giving height, radius and normal for each ring; Cap
 * makes flat discs, and the other shapes place their vertices directly. Normals are supplied
 * rather than computed from triangles, so a sharp edge is made by repeating its vertices with
 * different normals.
 */
#include <cmath>

#include "engine/render/mesh.h"

namespace engine::primitives {
namespace {
struct Builder {
  std::vector<MeshVertex> v;
  std::vector<std::uint32_t> i;
  // Normalises n, so callers may pass any length except zero. The result is the index to hand to
  // Tri or QuadIdx.
  std::uint32_t Add(Vec3 p, Vec3 n) {
    v.push_back({p, glm::normalize(n)});
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { i.insert(i.end(), {a, b, c}); }
  void QuadIdx(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Moves the arrays out, so it must be the last call on a builder.
  std::shared_ptr<Mesh> Build(const char* name) {
    return std::make_shared<Mesh>(name, std::move(v), std::move(i));
  }
};

// A grid of rings around the y axis: ring r sits at height y(r) with radius rad(r); the
// normal is given per ring as (radial weight, y weight).
template <class Profile>
void Lathe(Builder& b, int segments, int rings, Profile profile) {
  // Indices count from what the builder already holds, so one mesh can be put together from
  // several parts.
  const auto base = static_cast<std::uint32_t>(b.v.size());
  for (int r = 0; r <= rings; ++r) {
    float y, rad, nr, ny;
    profile(r, y, rad, nr, ny);
    // The last column repeats the first after a full turn: 8 segments give 9 vertices per ring,
    // and a + 1 below needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), sz = std::sin(a);
      Vec3 n(cx * nr, ny, sz * nr);
      // Add could not normalise a zero-length normal, so a profile that gives one gets straight up
      // or down instead.
      if (SqrMagnitude(n) < 1e-12f) n = Vec3(0, ny >= 0 ? 1.0f : -1.0f, 0);
      b.Add(Vec3(cx * rad, y, sz * rad), n);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // With 4 segments the stride is 5, so ring 1, segment 2 joins base plus 7, 8, 13 and 12.
      const std::uint32_t a =
          base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      b.QuadIdx(a, a + 1, a + 1 + stride, a + stride);
    }
  }
}

// A triangle fan around a centre vertex. The rim gets vertices of its own with a vertical normal,
// so a cap meets a side wall in a hard edge.
void Cap(Builder& b, int segments, float y, float radius, float ny) {
  const std::uint32_t centre = b.Add(Vec3(0, y, 0), Vec3(0, ny, 0));
  const auto first = static_cast<std::uint32_t>(b.v.size());
  for (int s = 0; s < segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Add(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), Vec3(0, ny, 0));
  }
  // The modulo closes the fan: with 8 segments the last triangle joins rim vertices 7 and 0.
  for (int s = 0; s < segments; ++s) {
    b.Tri(centre, first + static_cast<std::uint32_t>(s),
          first + static_cast<std::uint32_t>((s + 1) % segments));
  }
}
}  // namespace

std::shared_ptr<Mesh> MakeBox() {
  Builder b;
  // Four vertices per face, 24 in all, so each corner exists three times, once for each flat
  // normal.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // u is never parallel to n, so the cross product is a unit vector and each face is 1 by 1.
    const Vec3 w = glm::cross(n, u);
    const Vec3 c = n * 0.5f;
    const std::uint32_t a = b.Add(c - u * 0.5f - w * 0.5f, n);
    const std::uint32_t b1 = b.Add(c + u * 0.5f - w * 0.5f, n);
    const std::uint32_t c1 = b.Add(c + u * 0.5f + w * 0.5f, n);
    const std::uint32_t d = b.Add(c - u * 0.5f + w * 0.5f, n);
    b.QuadIdx(a, b1, c1, d);
  }
  return b.Build("Box");
}

std::shared_ptr<Mesh> MakeSphere(int segments, int rings) {
  Builder b;
  Lathe(b, segments, rings, [rings](int r, float& y, float& rad, float& nr, float& ny) {
    // With 2 rings, r = 0, 1, 2 gives y -0.5, 0, 0.5 and radius 0, 0.5, 0. rings is a divisor and
    // must be at least 1.
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
    y = -0.5f * std::cos(phi);
    rad = 0.5f * std::sin(phi);
    nr = std::sin(phi);
    ny = -std::cos(phi);
  });
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> MakeCapsule(int segments, int capRings) {
  Builder b;
  // Bottom hemisphere rings, then the top one; the straight part joins the two equators.
  const int rings = capRings * 2 + 1;
  Lathe(b, segments, rings, [capRings](int r, float& y, float& rad, float& nr, float& ny) {
    // With capRings 2, r from 0 to 5 gives k 0, 1, 2, 2, 3, 4. The equator comes twice, at y -0.5
    // and 0.5, and the band between is the wall; the capsule spans y -1 to 1.
    const bool top = r > capRings;
    const int k = top ? r - 1 : r;  // 0..2*capRings, capRings at either equator
    const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
    const float sy = -std::cos(phi);
    rad = 0.5f * std::sin(phi);
    nr = std::sin(phi);
    ny = sy;
    y = sy * 0.5f + (top ? 0.5f : -0.5f);
  });
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
  Builder b;
  Lathe(b, segments, 1, [](int r, float& y, float& rad, float& nr, float& ny) {
    y = r == 0 ? -1.0f : 1.0f;
    rad = 0.5f;
    nr = 1.0f;
    ny = 0.0f;
  });
  Cap(b, segments, 1.0f, 0.5f, 1.0f);
  Cap(b, segments, -1.0f, 0.5f, -1.0f);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MakeCone(int segments) {
  Builder b;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  Lathe(b, segments, 1, [](int r, float& y, float& rad, float& nr, float& ny) {
    // The tip is a full ring of vertices at one point, each keeping the normal of its own
    // direction.
    y = r == 0 ? -0.5f : 0.5f;
    rad = r == 0 ? 0.5f : 0.0f;
    nr = 1.0f;
    ny = 0.5f;
  });
  Cap(b, segments, -0.5f, 0.5f, -1.0f);
  return b.Build("Cone");
}

std::shared_ptr<Mesh> MakePlane() {
  Builder b;
  const Vec3 n(0, 1, 0);
  // The Add calls may run in any order, but each returns its own index, so the corners still join
  // correctly.
  b.QuadIdx(b.Add({-5, 0, -5}, n), b.Add({5, 0, -5}, n), b.Add({5, 0, 5}, n), b.Add({-5, 0, 5}, n));
  return b.Build("Plane");
}

std::shared_ptr<Mesh> MakeGridPlane(int cells) {
  Builder b;
  const Vec3 n(0, 1, 0);
  // Anything below 1 becomes one cell, which also keeps the division valid. 4 cells give a step of
  // 2.5, 25 vertices and 16 quads.
  const int c = cells < 1 ? 1 : cells;
  const float step = 10.0f / static_cast<float>(c);
  for (int z = 0; z <= c; ++z) {
    for (int x = 0; x <= c; ++x) {
      b.Add({-5.0f + step * static_cast<float>(x), 0, -5.0f + step * static_cast<float>(z)}, n);
    }
  }
  const auto row = static_cast<std::uint32_t>(c + 1);
  for (int z = 0; z < c; ++z) {
    for (int x = 0; x < c; ++x) {
      const std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
      b.QuadIdx(a, a + 1, a + row + 1, a + row);
    }
  }
  return b.Build("GridPlane");
}

std::shared_ptr<Mesh> MakeQuad() {
  Builder b;
  const Vec3 n(0, 0, -1);
  b.QuadIdx(b.Add({-0.5f, -0.5f, 0}, n), b.Add({0.5f, -0.5f, 0}, n), b.Add({0.5f, 0.5f, 0}, n),
            b.Add({-0.5f, 0.5f, 0}, n));
  return b.Build("Quad");
}

// The ring lies in the xy plane around the z axis. radius must not be zero, as the outward
// direction comes from normalising the tube's centre.
std::shared_ptr<Mesh> MakeTorus(int segments, int tubeSegments, float radius, float tubeRadius) {
  Builder b;
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const Vec3 centre(std::cos(a) * radius, std::sin(a) * radius, 0);
    const Vec3 out = glm::normalize(Vec3(centre.x, centre.y, 0));
    for (int t = 0; t <= tubeSegments; ++t) {
      const float c = 2.0f * kPi * static_cast<float>(t) / static_cast<float>(tubeSegments);
      // The angle c starts outward, passes +z at a quarter turn and faces the axis at half: radius
      // 1 with tube 0.25 reaches from 0.75 to 1.25.
      const Vec3 n = out * std::cos(c) + Vec3(0, 0, 1) * std::sin(c);
      b.Add(centre + n * tubeRadius, n);
    }
  }
  const auto stride = static_cast<std::uint32_t>(tubeSegments + 1);
  for (int s = 0; s < segments; ++s) {
    for (int t = 0; t < tubeSegments; ++t) {
      const std::uint32_t a =
          static_cast<std::uint32_t>(s) * stride + static_cast<std::uint32_t>(t);
      b.QuadIdx(a, a + 1, a + 1 + stride, a + stride);
    }
  }
  return b.Build("Torus");
}

std::shared_ptr<Mesh> MakeDisc(int segments) {
  Builder b;
  Cap(b, segments, 0.0f, 0.5f, 1.0f);
  return b.Build("Disc");
}

}  // namespace engine::primitives
