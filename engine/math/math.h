#pragma once
// The engine's math vocabulary: glm types with the engine's conventions. World space is
// left-handed: x right, y up, z forward. Euler angles are degrees, applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace axis {
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
}  // namespace axis

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat FromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 ToEuler(Quat q);
// Rotation whose forward (z) axis points along `forward` and whose up is as near `up` as
// possible. A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = axis::kUp);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation that turns `from` onto `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
Quat Slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);  // degrees
float Angle(Vec3 a, Vec3 b);  // degrees, 0 for a zero vector

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// Length-limited copy of v.
Vec3 ClampMagnitude(Vec3 v, float maxLength);
// Unit vector of v, or zero when v is (nearly) zero.
Vec3 SafeNormalize(Vec3 v);
float Magnitude(Vec3 v);
float SqrMagnitude(Vec3 v);
float Distance(Vec3 a, Vec3 b);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // degrees in (-180, 180]
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);

// 2D Perlin noise in about [0, 1], smooth in x and y.
float PerlinNoise(float x, float y);

}  // namespace engine
