// Three-component vectors and the few operations the game's pure rules need on them.
#pragma once

#include <cmath>

struct Vec3f {
    float x, y, z;
};

inline Vec3f minus(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3f cross(const Vec3f& a, const Vec3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3f& v) { return std::sqrt(dot(v, v)); }
// v scaled to length 1; v must not be zero.
inline Vec3f unit(const Vec3f& v)
{
    const float size = length(v);
    return {v.x / size, v.y / size, v.z / size};
}
