#pragma once
// Cutting rigid bodies by planes.
//
//   ConvexMesh        a closed convex solid (welded triangles): Volume, Centroid, IsClosed,
//                     bounds; Welded (from a renderer's triangle soup), Box
//   MeshSlicer::Slice cuts a ConvexMesh by a SlicePlane into two capped, closed halves, or
//                     nothing for a miss, a graze or a sliver below a minimum volume
//   DestructibleBody  component on a body with a RigidBody and a MeshRenderer: CanSlice (the
//                     readiness check), QueueSlice(point, normal), sliceForce, affectInactive;
//                     a queued cut replaces the object with two bodies in its next Update
//   SliceEvent        listeners told of each cut, with both new objects
//   RegisterDestructionComponents()
#include "engine/destruction/convex_mesh.h"
#include "engine/destruction/destructible_body.h"
#include "engine/destruction/mesh_slicer.h"
#include "engine/destruction/slice_event.h"
