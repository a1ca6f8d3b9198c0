/*
 * Exercises the plane cut on plain geometry, with no scene or physics: solids are built from a box
 * or the library sphere, cut, and judged by closedness, side of the plane and volume. ExpectCut
 * carries these checks for cuts that must succeed, on fresh solids and on halves of an earlier
 * cut. Cuts that would leave an empty or too small half, or have no usable normal, must return no
 * value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/destruction/convex_mesh.h"
#include "engine/destruction/mesh_slicer.h"
#include "engine/render/mesh.h"

namespace {

using engine::ConvexMesh;
using engine::MeshSlicer;
using engine::SlicePlane;
using engine::Vec3;

ConvexMesh Ball() {
  const auto mesh = engine::MeshLibrary::Find("Sphere");
  std::vector<Vec3> positions;
  for (const auto& v : mesh->vertices()) positions.push_back(v.position);
  return ConvexMesh::Welded(positions, mesh->indices());
}

// Every vertex of a half on its side of the plane, both halves closed, volumes adding up.
void ExpectCut(const ConvexMesh& whole, const SlicePlane& plane, float minVolume = 1e-4f) {
  const auto halves = MeshSlicer::Slice(whole, plane, minVolume);
  ASSERT_TRUE(halves.has_value());
  const Vec3 n = glm::normalize(plane.normal);
  // Scaled by the bounding box diagonal, so rounding is judged relative to size: about 0.00035 for
  // a box of side 2.
  const float tolerance = 1e-4f * glm::length(whole.BoundsMax() - whole.BoundsMin());
  for (const Vec3& v : halves->front.vertices) EXPECT_GE(glm::dot(v - plane.point, n), -tolerance);
  for (const Vec3& v : halves->back.vertices) EXPECT_LE(glm::dot(v - plane.point, n), tolerance);
  EXPECT_TRUE(halves->front.IsClosed());
  EXPECT_TRUE(halves->back.IsClosed());
  EXPECT_GT(halves->front.Volume(), 0.0f);
  EXPECT_GT(halves->back.Volume(), 0.0f);
  EXPECT_NEAR(halves->front.Volume() + halves->back.Volume(), whole.Volume(),
              1e-4f * whole.Volume());
}

TEST(ConvexMeshTest, BoxAndBallAreClosedSolids) {
  const ConvexMesh box = ConvexMesh::Box({2.0f, 3.0f, 4.0f});
  EXPECT_TRUE(box.IsClosed());
  EXPECT_FLOAT_EQ(box.Volume(), 24.0f);
  EXPECT_NEAR(glm::length(box.Centroid()), 0.0f, 1e-6f);
  const ConvexMesh ball = Ball();
  EXPECT_TRUE(ball.IsClosed());
  EXPECT_NEAR(ball.Volume(), 4.0f / 3.0f * 3.14159265f * 0.125f, 0.05f);  // diameter 1, faceted

  ConvexMesh open = box;
  // Dropping the last triangle leaves its three edges with a triangle on one side only.
  open.indices.resize(open.indices.size() - 3);
  EXPECT_FALSE(open.IsClosed());
}

TEST(MeshSlicerTest, CutsAreClosedOnTheirSidesAndKeepTheVolume) {
  const ConvexMesh box = ConvexMesh::Box(Vec3(2.0f));
  // Several planes run through corners, where a vertex has distance zero and belongs to both
  // halves: x + y = 0 contains the two edges at (1, -1) and (-1, 1). The normals need not have
  // unit length.
  const struct {
    const char* what;
    SlicePlane plane;
  } cases[] = {
      {"through the centre", {Vec3(0.0f), {1.0f, 0.0f, 0.0f}}},
      {"off centre", {{0.0f, 0.7f, 0.0f}, {0.0f, -1.0f, 0.0f}}},
      {"oblique", {{0.2f, 0.1f, -0.3f}, {1.0f, 2.0f, 3.0f}}},
      {"through two edges", {Vec3(0.0f), {1.0f, 1.0f, 0.0f}}},
      {"through a corner", {{1.0f, 1.0f, 1.0f}, {1.0f, -1.0f, 0.5f}}},
      {"along the face diagonals", {Vec3(0.0f), {1.0f, 0.0f, -1.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectCut(box, c.plane);
  }
  ExpectCut(Ball(), {{0.1f, 0.05f, 0.0f}, {0.3f, 1.0f, -0.2f}});
}

TEST(MeshSlicerTest, HalvesCanBeCutAgain) {
  auto halves = MeshSlicer::Slice(Ball(), {Vec3(0.0f), {1.0f, 0.0f, 0.0f}}, 1e-4f);
  ASSERT_TRUE(halves.has_value());
  // The input now includes the faces that closed the first cut, so those must hold up to being cut
  // themselves.
  ExpectCut(halves->front, {{0.2f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.2f}});
  ExpectCut(halves->back, {{-0.1f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}});
}

TEST(MeshSlicerTest, DegenerateCutsLeaveTheBodyWhole) {
  const ConvexMesh box = ConvexMesh::Box(Vec3(2.0f));
  // In the corner case one vertex is at distance zero and the rest lie behind, so the front is
  // empty. The sliver has a volume of 0.001 * 2 * 2 = 0.004, under its limit of 0.01.
  const struct {
    const char* what;
    SlicePlane plane;
    float minVolume;
  } cases[] = {
      {"misses", {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, 1e-4f},
      {"on a face", {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, 1e-4f},
      {"touches a corner", {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}, 1e-4f},
      {"leaves a sliver", {{0.0f, 0.999f, 0.0f}, {0.0f, 1.0f, 0.0f}}, 0.01f},
      {"zero normal", {Vec3(0.0f), Vec3(0.0f)}, 1e-4f},
      {"NaN normal", {Vec3(0.0f), {std::nanf(""), 0.0f, 0.0f}}, 1e-4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(MeshSlicer::Slice(box, c.plane, c.minVolume).has_value());
  }
}

}  // namespace
