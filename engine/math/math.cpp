#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <limits>

namespace engine {

Quat FromEuler(Vec3 d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, axis::kRight);
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, axis::kUp);
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, axis::kForward);
  return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 ToEuler(Quat q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = -m[2][1];  // row 1, column 2
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Identity();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: pick any perpendicular right axis.
    r = glm::cross(std::abs(f.y) < 0.9f ? axis::kUp : axis::kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, Vec3 ax) {
  const float len = glm::length(ax);
  if (len < 1e-9f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, ax / len);
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
  if (glm::length(a) == 0 || glm::length(b) == 0) return Identity();
  const float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return Identity();
  if (d < -0.999999f) {
    Vec3 ortho = glm::cross(axis::kRight, a);
    if (glm::length(ortho) < 1e-6f) ortho = glm::cross(axis::kUp, a);
    return glm::angleAxis(kPi, glm::normalize(ortho));
  }
  return glm::normalize(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b))));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

float Angle(Quat a, Quat b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

float Angle(Vec3 a, Vec3 b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  const float sq = glm::dot(v, v);
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vec3 SafeNormalize(Vec3 v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

float Magnitude(Vec3 v) { return glm::length(v); }
float SqrMagnitude(Vec3 v) { return glm::dot(v, v); }
float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8);
}

namespace {

// A fixed shuffle of 0..255 (Fisher-Yates driven by a 32-bit LCG), twice over so corner
// hashes need no wrap. Fixed, so the noise is the same on every run and platform.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
  std::uint32_t state = 0x2545F491u;
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
    const std::uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<std::uint8_t, 512> twice{};
  for (int i = 0; i < 512; ++i) twice[i] = p[i & 255];
  return twice;
}
constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

// Dot product of one of eight gradients (the four diagonals and the four axes) with (x, y),
// from a table: a switch on the hash would mispredict at almost every corner.
constexpr float kGradientX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr float kGradientY[8] = {1, 1, -1, -1, 0, 0, 1, -1};
float Gradient(std::uint8_t hash, float x, float y) {
  return kGradientX[hash & 7] * x + kGradientY[hash & 7] * y;
}

float Fade(float t) {
  return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The lattice cell of v (its floor, wrapped to 0..255) and v's place in it. Floats from 2^23
// up are whole numbers; NaN folds to cell 0.
int Cell(float v, float& frac) {
  if (std::abs(v) < 8388608.0f) {
    std::int32_t i = static_cast<std::int32_t>(v);  // toward zero; floor is at most one below
    if (static_cast<float>(i) > v) --i;
    frac = v - static_cast<float>(i);  // exact in this range
    return static_cast<int>(i & 255);
  }
  frac = 0.0f;
  return std::abs(v) < 9.0e18f ? static_cast<int>(static_cast<std::int64_t>(v) & 255) : 0;
}

}  // namespace

float PerlinNoise(float x, float y) {
  // Classic gradient noise on the unit lattice: zero at lattice points, about -1..1 between.
  float fx, fy;
  const int ix = Cell(x, fx), iy = Cell(y, fy);
  const std::uint8_t* p = kPermutation.data();
  const int a = p[ix] + iy, b = p[ix + 1] + iy;
  const float u = Fade(fx), v = Fade(fy);
  const float n00 = Gradient(p[a], fx, fy), n10 = Gradient(p[b], fx - 1.0f, fy);
  const float n01 = Gradient(p[a + 1], fx, fy - 1.0f),
              n11 = Gradient(p[b + 1], fx - 1.0f, fy - 1.0f);
  const float bottom = n00 + u * (n10 - n00), top = n01 + u * (n11 - n01);
  return Clamp01((bottom + v * (top - bottom)) * 0.5f + 0.5f);
}

}  // namespace engine
