/*
 * Small value types for 2D geometry and colour, with a few scalar helpers. Vectors carry positions
 * and directions, Bounds tests points against a box, and Affine2 moves points between coordinate
 * frames: trs() builds a map, operator* chains maps and inverse() leads back. The operators return
 * new values; only the compound assignments and expand() change their object.
 */
#pragma once

#include <climits>
#include <cmath>

namespace leap {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // A zero vector stays zero instead of dividing by zero; Physics::raycast relies on this to
    // recognise a missing direction.
    Vec2 normalized() const {
        float len = length();
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT: a 2D point is a 3D point at z 0

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned box by centre and size.
struct Bounds {
    Vec2 center;
    Vec2 size;

    constexpr Vec2 min() const { return {center.x - size.x / 2, center.y - size.y / 2}; }
    constexpr Vec2 max() const { return {center.x + size.x / 2, center.y + size.y / 2}; }
    constexpr Vec2 extents() const { return size / 2; }
    // The amount is added to the whole size, so each side moves by half of it: a box from -2 to 2
    // expanded by 2 runs from -3 to 3.
    constexpr void expand(float amount) { size += Vec2{amount, amount}; }
    // Points exactly on an edge count as inside.
    constexpr bool contains(Vec2 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
};

// 2D affine map: p' = (a c; b d) p + (tx, ty).
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // Scales first, then rotates, then translates. With t (10, 0), 90 degrees and scale (2, 2),
    // the point (1, 0) becomes (2, 0), then (0, 2), and ends at (10, 2).
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        float rad = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as a direction or an offset has no position to move.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand map is applied first: (m * o).apply(p) equals m.apply(o.apply(p)), rounding
    // aside, so swapping the operands changes the result.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 inverse() const {
        float det = a * d - b * c;
        // A map that flattens the plane, such as one with a zero scale, has no inverse; the
        // identity is returned in its place.
        if (det == 0.0f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// Lands exactly on the target once it is within reach: from 0 towards 10 by 3 gives 3, from 9 it
// gives 10 and not 12.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// a + b, held at the ends of int instead of wrapping.
inline int addSaturated(int a, int b) {
    // The sum is formed in long long, because overflow of a signed int is undefined and could not
    // be tested for afterwards.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

}  // namespace leap
