/*
 * Describes the render components to the component registry as named fields, each with a set that
 * takes JSON and a get that returns it. Plain members go through Field; values that need a setter
 * call, a check or a conversion go through Custom, with a FieldInfo from Make, EnumField,
 * ColorField or ObjectRefField. A set that fails leaves a message in error and returns false.
 * Null, where a set accepts it, clears the value.
 */
#include "engine/render/register_render_components.h"

#include <array>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/world_text.h"

namespace engine {
namespace {
using nlohmann::json;

// Wraps a set and a get written for the concrete type T in a FieldInfo that works on any
// Component&. The casts inside are unchecked, so T must be the type the field is registered on.
template <class T>
FieldInfo Make(std::string name, std::string kind,
               std::function<bool(T&, const json&, const FieldContext&, std::string&)> set,
               std::function<json(const T&)> get) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = std::move(kind);
  // The closure keeps its own copy of set, because the parameter is gone once Make returns.
  f.set = [set](Component& c, const json& j, const FieldContext& ctx, std::string& error) {
    return set(static_cast<T&>(c), j, ctx, error);
  };
  f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
  return f;
}

// An enumeration read from its name or its number.
template <class T, class E, std::size_t N>
FieldInfo EnumField(std::string name, E T::*member, const std::array<std::string_view, N>& names) {
  // names[i] is the name of enumerator value i, so the array must follow the enum's order. For
  // ParticleSystem's shape, "Cone" and 2 both select ParticleShape::Cone. The closures copy the
  // string_views but not their text, which therefore has to outlive the registry; the callers pass
  // string literals.
  return Make<T>(
      name, "enum",
      [member, names](T& c, const json& j, const FieldContext&, std::string& error) {
        // Takes whole numbers only: 1.0 is a floating-point JSON value and ends up at the error
        // below.
        if (j.is_number_integer()) {
          const auto v = j.get<long long>();
          // With two names, 0 and 1 pass and 2 is refused. The comma expression stores the message
          // first and then returns false, a form the other setters use too.
          if (v < 0 || v >= static_cast<long long>(N))
            return error = "enumeration value out of range: " + j.dump(), false;
          c.*member = static_cast<E>(v);
          return true;
        }
        if (j.is_string()) {
          // Names must match exactly, including case, and a number inside a string is not
          // converted.
          for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == j.get<std::string>()) {
              c.*member = static_cast<E>(i);
              return true;
            }
          }
        }
        // Reached by an unmatched string and by any other JSON type; the member keeps its old
        // value.
        error = "unknown value " + j.dump();
        return false;
      },
      [member, names](const T& c) {
        // Writes the name, which set accepts again. The value is used as an index directly, so
        // every enumerator needs an entry in names.
        return json(std::string(names[static_cast<std::size_t>(c.*member)]));
      });
}

template <class T>
FieldInfo ColorField(std::string name, Vec4 T::*member) {
  return Make<T>(
      name, "color",
      [member](T& c, const json& j, const FieldContext&, std::string& error) {
        // The member itself is the output argument, so no setter of the component runs when a
        // colour changes.
        return ReadColorJson(j, c.*member, error);
      },
      [member](const T& c) { return json_values::Write(c.*member); });
}

template <class T>
FieldInfo ObjectRefField(std::string name, Ref<GameObject> T::*member) {
  // The get returns null whatever the member holds, so a reference cannot be read back through
  // this field, and passing that null to set clears it.
  return Make<T>(
      name, "object",
      [member](T& c, const json& j, const FieldContext& ctx, std::string& error) {
        if (j.is_null()) {
          c.*member = nullptr;
          return true;
        }
        // References are looked up by the caller's context. Without a resolver, every value except
        // null fails as unresolved.
        GameObject* g = ctx.resolveObject ? ctx.resolveObject(j) : nullptr;
        if (!g) return error = "unresolved object reference " + j.dump(), false;
        c.*member = g;
        return true;
      },
      [](const T&) { return json(); });
}
}  // namespace

// Each Register call starts a chain whose Field and Custom calls describe one component. The
// string given there is the field's name, separate from the C++ member's, so renaming a member
// leaves the field name as it was.
void RegisterRenderComponents() {
  auto& reg = ComponentRegistry::Get();

  reg.Register<MeshRenderer>("MeshRenderer")
      .Custom(Make<MeshRenderer>(
          "mesh", "text",
          [](MeshRenderer& r, const json& j, const FieldContext&, std::string& error) {
            if (j.is_null()) {  // no mesh yet: how a copy of an empty renderer reads
              // The typed empty pointer selects the overload that takes a mesh; a bare nullptr
              // could also be read as a string argument.
              r.SetMesh(std::shared_ptr<const Mesh>());
              return true;
            }
            if (!j.is_string()) return error = "expected a mesh name", false;
            // SetMesh reports whether the name was known, and that result becomes the field's
            // error.
            if (!r.SetMesh(j.get<std::string>())) return error = "unknown mesh " + j.dump(), false;
            return true;
          },
          [](const MeshRenderer& r) { return r.meshName().empty() ? json() : json(r.meshName()); }))
      .Custom(Make<MeshRenderer>(
          "material", "text",
          [](MeshRenderer& r, const json& j, const FieldContext&, std::string& error) {
            if (j.is_null()) {
              r.SetSharedMaterial(nullptr);
              return true;
            }
            if (!j.is_string()) return error = "expected a material resource path", false;
            if (!r.SetMaterial(j.get<std::string>()))
              return error = "material " + j.dump() + " did not load", false;
            return true;
          },
          // A copy loads the file the material came from; a renderer's own modified instance
          // goes back to that file's settings (its colour is a field of its own).
          [](const MeshRenderer& r) {
            // A material without a resource path reads as null, which the set above turns into
            // SetSharedMaterial(nullptr).
            const std::string& path = r.sharedMaterial()->resourcePath;
            return path.empty() ? json() : json(path);
          }))
      .Custom(Make<MeshRenderer>(
          "color", "color",
          [](MeshRenderer& r, const json& j, const FieldContext&, std::string& error) {
            // Null is different from white: it removes the override, while a colour creates one.
            if (j.is_null()) {
              r.ClearColor();
              return true;
            }
            // Parsed into a local first, so a value that cannot be read never reaches SetColor.
            Vec4 c;
            if (!ReadColorJson(j, c, error)) return false;
            r.SetColor(c);
            return true;
          },
          [](const MeshRenderer& r) {
            // Null when there is no override, so a renderer that receives this value gets none
            // either.
            return r.hasColorOverride() ? json_values::Write(r.color()) : json();
          }))
      .Field("castBlobShadow", &MeshRenderer::castBlobShadow)
      .Field("blobShadowRadius", &MeshRenderer::blobShadowRadius);

  // The std::array type is written out because EnumField deduces N, its upper limit for numbers,
  // from it.
  reg.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Custom(EnumField(std::string("clearFlags"), &Camera::clearFlags,
                        std::array<std::string_view, 2>{"Skybox", "SolidColor"}))
      .Custom(ColorField(std::string("backgroundColor"), &Camera::backgroundColor))
      .Field("depth", &Camera::depth);

  reg.Register<CameraBrain>("CameraBrain")
      .Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);

  // Priority is private to its accessors here: set goes through SetPriority and get through
  // priority(), while the offsets, damping and field of view are written directly.
  reg.Register<VirtualCamera>("VirtualCamera")
      .Custom(Make<VirtualCamera>(
          "priority", "int",
          [](VirtualCamera& v, const json& j, const FieldContext&, std::string& error) {
            // Refuses fractions and also 10.0, which JSON holds as a floating-point number.
            if (!j.is_number_integer()) return error = "expected an integer priority", false;
            v.SetPriority(j.get<int>());
            return true;
          },
          [](const VirtualCamera& v) { return json(v.priority()); }))
      .Custom(ObjectRefField(std::string("follow"), &VirtualCamera::follow))
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("followDamping", &VirtualCamera::followDamping)
      .Custom(ObjectRefField(std::string("lookAt"), &VirtualCamera::lookAt))
      .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);

  reg.Register<CameraImpulseSource>("CameraImpulseSource")
      .Field("amplitude", &CameraImpulseSource::amplitude)
      .Field("frequency", &CameraImpulseSource::frequency)
      .Field("duration", &CameraImpulseSource::duration)
      .Field("defaultVelocity", &CameraImpulseSource::defaultVelocity);

  reg.Register<LineRenderer>("LineRenderer")
      .Custom(Make<LineRenderer>(
          "positions", "list",
          [](LineRenderer& l, const json& j, const FieldContext&, std::string& error) {
            // SetPositions is called once with the complete list, and only after every point has
            // been read.
            std::vector<Vec3> points;
            if (!json_values::Read(j, points, error)) return false;
            l.SetPositions(points);
            return true;
          },
          [](const LineRenderer& l) { return json_values::Write(l.positions()); }))
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Custom(ColorField(std::string("startColor"), &LineRenderer::startColor))
      .Custom(ColorField(std::string("endColor"), &LineRenderer::endColor))
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);

  reg.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Custom(ColorField(std::string("startColor"), &ParticleSystem::startColor))
      .Custom(ColorField(std::string("startColorAlt"), &ParticleSystem::startColorAlt))
      .Field("randomColor", &ParticleSystem::randomColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Custom(Make<ParticleSystem>(
          "bursts", "list",
          [](ParticleSystem& p, const json& j, const FieldContext&, std::string& error) {
            // An empty list is valid and removes all bursts; null is refused, unlike in the
            // material field.
            if (!j.is_array()) return error = "expected a list of {\"time\", \"count\"}", false;
            // Collected apart from p.bursts, so one bad entry leaves the existing bursts
            // untouched.
            std::vector<ParticleSystem::Burst> out;
            for (const auto& b : j) {
              // The order of the tests matters: the const operator[] requires the key to exist, so
              // contains has to come first. count is required and must be an integer; time may be
              // left out.
              if (!b.is_object() || !b.contains("count") || !b["count"].is_number_integer() ||
                  (b.contains("time") && !b["time"].is_number())) {
                return error = "bad burst " + b.dump(), false;
              }
              // A missing time means the start of the cycle: {"count": 20} becomes a burst of 20
              // at 0 seconds.
              out.push_back({b.value("time", 0.0f), b["count"].get<int>()});
            }
            p.bursts = std::move(out);
            return true;
          },
          [](const ParticleSystem& p) {
            // Starts as an array so that no bursts reads as [], which set accepts, and not as
            // null, which it refuses.
            json out = json::array();
            for (const auto& b : p.bursts) out.push_back({{"time", b.time}, {"count", b.count}});
            return out;
          }))
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Custom(EnumField(std::string("shape"), &ParticleSystem::shape,
                        std::array<std::string_view, 4>{"Point", "Sphere", "Cone", "Box"}))
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("boxSize", &ParticleSystem::boxSize)
      .Custom(EnumField(std::string("simulationSpace"), &ParticleSystem::simulationSpace,
                        std::array<std::string_view, 2>{"World", "Local"}))
      .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Custom(EnumField(std::string("renderMode"), &ParticleSystem::renderMode,
                        std::array<std::string_view, 2>{"Billboard", "Mesh"}))
      .Field("meshName", &ParticleSystem::meshName)
      .Custom(Make<ParticleSystem>(
          "material", "text",
          [](ParticleSystem& p, const json& j, const FieldContext&, std::string& error) {
            if (j.is_null()) {
              p.material = nullptr;
              return true;
            }
            if (!j.is_string()) return error = "expected a material resource path", false;
            // Loaded and checked before the assignment, so a path that fails keeps the current
            // material.
            auto m = Material::Load(j.get<std::string>());
            if (!m) return error = "material " + j.dump() + " did not load", false;
            p.material = std::move(m);
            return true;
          },
          [](const ParticleSystem& p) { return p.material ? json(p.material->name) : json(); }))
      .Field("randomSeed", &ParticleSystem::randomSeed);

  // The nine anchors run row by row, so a name's number is row times 3 plus column: "MiddleRight"
  // is 1 * 3 + 2 = 5.
  reg.Register<WorldText>("WorldText")
      .Field("text", &WorldText::text)
      .Custom(ColorField(std::string("color"), &WorldText::color))
      .Field("characterSize", &WorldText::characterSize)
      .Custom(EnumField(std::string("anchor"), &WorldText::anchor,
                        std::array<std::string_view, 9>{"UpperLeft", "UpperCenter", "UpperRight",
                                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                        "LowerLeft", "LowerCenter", "LowerRight"}))
      .Custom(EnumField(std::string("alignment"), &WorldText::alignment,
                        std::array<std::string_view, 3>{"Left", "Center", "Right"}))
      .Field("lineSpacing", &WorldText::lineSpacing)
      .Field("faceCamera", &WorldText::faceCamera);
}

}  // namespace engine
