#pragma once
// Value types and helpers shared by every animation. Single precision throughout: the game's
// thresholds (0.05, 0.1, steps of 0.03 per frame) are tuned for float arithmetic.
//
// Equality rules: floats compare exactly; 2D and 3D vectors are equal when the square of their
// distance is below 1e-10; colours are equal when the square of their distance as four channels
// is below 1e-10 (a difference of about 0.00001).

#include <algorithm>
#include <cmath>

namespace velmora {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    // Component-wise product (scales).
    constexpr Vector3 Scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr Vector2 XY() const { return {x, y}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(Color o) const {
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
    // "#RRGGBB" or "#RRGGBBAA"; returns false (and leaves out untouched) on anything else.
    static bool FromHex(const char* text, Color& out);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner

    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

namespace Mathf {

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Hermite smooth step between from and to, t clamped to 0..1.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3), as every number on screen does.
inline float RoundHalfAwayFromZero(float v) {
    return std::round(v);
}
inline int RoundToInt(float v) {
    return static_cast<int>(std::lround(v));
}
inline float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

}  // namespace Mathf

// Moves current towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Mathf::Sign(target - current) * maxDelta;
}

// Vectors move along the straight line, so every component arrives together.
template <class V>
V MoveTowardsVector(V current, V target, float maxDistance) {
    V delta = target - current;
    float sqr = delta.SqrMagnitude();
    if (sqr == 0 || (maxDistance >= 0 && sqr <= maxDistance * maxDistance)) return target;
    return current + delta / std::sqrt(sqr) * maxDistance;
}
inline Vector2 MoveTowards(Vector2 c, Vector2 t, float d) {
    return MoveTowardsVector(c, t, d);
}
inline Vector3 MoveTowards(Vector3 c, Vector3 t, float d) {
    return MoveTowardsVector(c, t, d);
}

// Colours move each channel separately.
inline Color MoveTowards(Color c, Color t, float d) {
    return {MoveTowards(c.r, t.r, d), MoveTowards(c.g, t.g, d), MoveTowards(c.b, t.b, d),
            MoveTowards(c.a, t.a, d)};
}

inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

}  // namespace velmora
