#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/live_list.h"

namespace engine {

class Material;
class Mesh;

// Many still copies of one mesh with one material, each with its own placement and colour,
// held by a single component: scenery by the thousand without an object per copy. The frame
// walk puts them in the same instanced batches as mesh renderers (one draw per mesh and
// material) after a test of the whole set's bounds and then of each copy's.
class MeshInstanceSet : public Component {
 public:
  MeshInstanceSet() = default;
  ~MeshInstanceSet() override;

  // A built-in primitive by name; false (logged) for an unknown one.
  bool SetMesh(std::string_view name);
  const Mesh* mesh() const { return mesh_.get(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const Material* material() const { return material_.get(); }

  // A copy placed by `local` (relative to this object) and drawn in `color`.
  void Add(const Mat4& local, Vec4 color);
  void Clear();
  std::size_t count() const { return copies_.size(); }

  struct Copy {
    Mat4 local;
    Vec4 color;
    Vec3 centre;   // of the copy's bounding sphere, local
    float radius;  // local
  };
  const std::vector<Copy>& copies() const { return copies_; }
  // The sphere around every copy, local.
  Vec3 boundsCentre() const { return boundsCentre_; }
  float boundsRadius() const { return boundsRadius_; }

  // The copies in world space, worked out again only when the object has moved or copies
  // were added: a still set costs the frame walk a sphere test per copy.
  struct WorldCopy {
    Mat4 model;
    Vec4 color;
    Vec3 centre;
    float radius;
  };
  const std::vector<WorldCopy>& worldCopies() const;
  // The sphere around every copy, world.
  Vec3 worldBoundsCentre() const;
  float worldBoundsRadius() const;

  const char* typeName() const override { return "MeshInstanceSet"; }
  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<MeshInstanceSet*>& live() { return LiveList<MeshInstanceSet>::items(); }

 private:
  friend class LiveList<MeshInstanceSet>;
  void GrowBounds(const Copy& copy);

  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<Material> material_;
  std::vector<Copy> copies_;
  mutable std::vector<WorldCopy> world_;
  mutable Mat4 worldFrom_{0.0f};  // the object's matrix world_ was made with
  mutable bool worldStale_ = true;
  Vec3 boundsCentre_{0.0f};
  float boundsRadius_ = -1.0f;  // none yet
  int liveSlot_ = -1;
};

}  // namespace engine
