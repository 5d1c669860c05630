/*
 * Small value types that the rest of the engine passes by copy. Sizes and points combine into
 * rectangles, and a transform carries points from one space to the next, composing right to left.
 * The defaults are neutral: zero points and sizes, opaque white, the identity transform and
 * ordinary alpha blending, so a value left unset changes nothing. Edge tests treat rectangles as
 * closed, and the defaulted comparisons are exact.
 */
#pragma once
// Points, sizes, rectangles, colours, blend factors and 2D affine transforms.
// Coordinates are design points with the origin at the lower-left corner and
// y pointing up.

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be zero, as the division is not guarded and would give infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Bitwise-close results of different sums can differ here; use equals() for computed
    // positions.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // Each axis is tested by itself, so the accepted area is a square and not a circle. With
    // tolerance 1, (0,0) and (1,1) are equal although their distance is about 1.41.
    bool equals(Vec2 o, float tolerance = 1e-4f) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};
using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    // Edges included.
    bool containsPoint(Vec2 p) const {
        // A point on a shared edge belongs to both neighbours: x = 10 lies in a rect spanning 0 to
        // 10 and in one spanning 10 to 20. Width and height must not be negative, because the
        // minimum would then exceed the maximum and no point could pass.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Two rects are apart when one ends before the other begins on either axis. The
        // comparisons are strict, so touching counts: spans 0 to 10 and 10 to 15 intersect, since
        // 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
};

struct Color3B {
    // White is the neutral tint, because multiplying a channel by 255 / 255 leaves it as it was.
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// Source and destination factors, as the classic fixed-function blend
// describes them. The renderer maps them onto what the backend can do.
enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendFunc {
    // With the default factors, a source of alpha 0.25 contributes a quarter of its colour and the
    // destination keeps three quarters.
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // src alpha, 1 - src alpha (default)
    static const BlendFunc ALPHA_PREMULTIPLIED;      // one, 1 - src alpha
    static const BlendFunc ADDITIVE;                 // src alpha, one
    static const BlendFunc DISABLE;                  // one, zero
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    // (a, b) is where the unit x axis lands, (c, d) where the unit y axis lands, and (tx, ty)
    // where the origin lands. Brace initialisation relies on this field order.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this ∘ other): apply other first, then this.
    AffineTransform operator*(const AffineTransform& o) const {
        // The other transform's translation passes through this one's linear part before tx and ty
        // are added, so order matters. Scale by 2 times translation(3, 0) gives tx = 2 * 3 = 6,
        // while the reverse product gives tx = 3.
        return {a * o.a + c * o.b,  b * o.a + d * o.b,  a * o.c + c * o.d,
                b * o.c + d * o.d,  a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const;
    Rect applyToRect(const Rect& r) const;  // bounding box of the mapped corners
};

}  // namespace eng
